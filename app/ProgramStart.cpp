#include "app/ProgramStart.h"

#include "app/CTolvenhartApp.h"
#include "app/ProgramStartupServices.h"
#include "app/SettingsAppServices.h"
#include "platform/office/OfficePlugin.h"
#include "platform/ui/QtPrompter.h"
#include "standards/CADODatabase.h"
#include "standards/QSettingsStore.h"

#include <QCoreApplication>

ProgramStart::ProgramStart(const QString& userFile, const QString& allUsersFile,
                           const MakeApp& makeApp)
{
    // The installation's settings come from the system's folder, and what it
    // does not give from the file installed beside the program.
    m_store = std::make_unique<QSettingsStore>(
        userFile, allUsersFile,
        SettingsAppServices::installedAllUsersFile(QCoreApplication::applicationDirPath()));
    Prompter& prompter = QtPrompter::current();
    m_startup = std::make_unique<ProgramStartupServices>(*m_store, g_StandardsDb, prompter);
    m_services =
        std::make_unique<SettingsAppServices>(*m_store, prompter, *m_startup, g_StandardsDb);
    m_services->useInstalledDefaults();
    m_app = makeApp ? makeApp(*m_services) : std::make_unique<CTolvenhartApp>(*m_services);
}

ProgramStart::~ProgramStart()
{
    // The application goes before the services it stands on.
    m_app.reset();
}

QString ProgramStart::userFile()
{
    return QSettingsStore::defaultUserFile();
}

QString ProgramStart::allUsersFile()
{
    return QSettingsStore::defaultAllUsersFile();
}

bool ProgramStart::start(const QStringList& arguments)
{
    if (!m_app->InitInstance(arguments))
        return false;
    // The office plug-in is loaded now rather than in the middle of a report;
    // where LibreOffice is missing, the reports and checks that need it say so.
    (void)OfficePlugin::load();
    return true;
}
