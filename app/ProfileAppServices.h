#pragma once

#include "app/AppServices.h"

#include <QSettings>

// The application's services over the per-user profile file: the four integer
// settings, the recent files and the language pack named by "Language/Path"
// (by default the pack built beside the program). Stands in until the settings
// loader, the standards database and the catalogue take over these duties.
class ProfileAppServices : public AppServices
{
public:
    // The profile file; empty takes the per-user file of the program.
    explicit ProfileAppServices(const QString& fileName = QString());

    void loadSettings(int& unitSystem, int& wizard) override;
    bool hasSettingsGroup() const override;
    std::optional<int> readSetting(const QString& name) const override;
    void writeSetting(const QString& name, int value) override;
    QStringList recentFiles() const override;
    void setRecentFiles(const QStringList& files) override;
    QString catalogueSource() const override { return {}; }
    QStringList versionStrings() const override;
    QString pictureFolder() const override;
    QString helpFile() const override;
    void setHideExportCommand(int value) override { m_hideExportCommand = value; }
    void freeCatalogue() override {}

    int hideExportCommand() const { return m_hideExportCommand; }

    // The pack used when the profile names none: data/lang/English.rcc beside bin/.
    static QString defaultLanguagePack();

private:
    QString string(const QString& key) const;

    mutable QSettings m_settings;
    int m_hideExportCommand = 1;
};
