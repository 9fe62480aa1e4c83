#include "standards/CADODatabase.h"
#include "app/CTolvenhartApp.h"
#include "app/ProgramStartupServices.h"
#include "standards/QSettingsStore.h"
#include "app/SettingsAppServices.h"
#include "platform/office/OfficePlugin.h"
#include "platform/ui/QtPrompter.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    // The installation's settings come from the system's folder, and what it
    // does not give from the file installed beside the program.
    QSettingsStore store(
        QSettingsStore::defaultUserFile(), QSettingsStore::defaultAllUsersFile(),
        SettingsAppServices::installedAllUsersFile(QCoreApplication::applicationDirPath()));
    Prompter& prompter = QtPrompter::current();
    ProgramStartupServices startup(store, g_StandardsDb, prompter);
    SettingsAppServices services(store, prompter, startup, g_StandardsDb);
    services.useInstalledDefaults();
    CTolvenhartApp app(services);
    if (!app.InitInstance(QCoreApplication::arguments().mid(1)))
        return 1;
    // The office plug-in is loaded now rather than in the middle of a report;
    // where LibreOffice is missing, the reports and checks that need it say so.
    (void)OfficePlugin::load();
    return qapp.exec();
}
