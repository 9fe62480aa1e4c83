#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CTolvenhartApp;
class ProgramStartupServices;
class QSettingsStore;
class SettingsAppServices;

// The program as main() starts it: the settings store over the user's file and
// the all-users file (what they do not give comes from the file installed
// beside the program), the start-up services, the application object, and,
// once the application has started, the office plug-in. The walks through the
// program start it the same way, with their own settings files.
class ProgramStart
{
public:
    // Makes the application object over the services (a test's own subclass).
    using MakeApp = std::function<std::unique_ptr<CTolvenhartApp>(SettingsAppServices& services)>;

    ProgramStart(const QString& userFile, const QString& allUsersFile, const MakeApp& makeApp = {});
    ~ProgramStart();
    ProgramStart(const ProgramStart&) = delete;
    ProgramStart& operator=(const ProgramStart&) = delete;

    // The settings files of the user and of all users, where the program keeps them.
    static QString userFile();
    static QString allUsersFile();

    // InitInstance with the command line, then the office plug-in is loaded;
    // false when the program ended at once.
    bool start(const QStringList& arguments);

    CTolvenhartApp& app() const { return *m_app; }

private:
    std::unique_ptr<QSettingsStore> m_store;
    std::unique_ptr<ProgramStartupServices> m_startup;
    std::unique_ptr<SettingsAppServices> m_services;
    std::unique_ptr<CTolvenhartApp> m_app;
};
