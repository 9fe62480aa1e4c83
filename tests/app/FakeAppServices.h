#pragma once

#include "app/AppServices.h"
#include "platform/LanguagePack.h"
#include "tests/support/QuietWizards.h"

#include <QMap>

#include <functional>
#include <string>
#include <vector>

// AppServices in memory: a settings group that may be absent, a pack to install
// at the settings step (or none), and a log of what was called.
class FakeAppServices : public AppServices
{
public:
    QString packPath;
    bool group = false;
    QMap<QString, int> values;
    QStringList recent;
    QStringList versions;
    QString catalogue = QStringLiteral("/data/standards.sqlite");
    int hideExport = 1;
    bool catalogueFreed = false;
    std::vector<std::string>* log = nullptr;
    std::function<void()> onLoad;
    // New projects get no dialogs: "no standard, every check on".
    QuietWizards wizards;
    ProjectWizards* projectWizards() override { return &wizards; }

    void loadSettings(int& unitSystem, int& wizard) override
    {
        note("settings");
        if (onLoad)
            onLoad();
        unitSystem = readSetting(QStringLiteral("Units")).value_or(unitSystem);
        wizard = readSetting(QStringLiteral("Wizard")).value_or(wizard);
        if (!packPath.isEmpty())
            if (auto pack = LanguagePack::open(packPath))
                LanguagePack::install(std::move(pack.value()));
    }
    bool hasSettingsGroup() const override { return group; }
    std::optional<int> readSetting(const QString& name) const override
    {
        if (!group || !values.contains(name))
            return std::nullopt;
        return values.value(name);
    }
    void writeSetting(const QString& name, int value) override
    {
        group = true;
        values[name] = value;
    }
    QStringList recentFiles() const override { return recent; }
    void setRecentFiles(const QStringList& files) override { recent = files; }
    QString catalogueSource() const override { return catalogue; }
    QStringList versionStrings() const override { return versions; }
    QString pictureFolder() const override { return {}; }
    QString helpFile() const override { return {}; }
    void setHideExportCommand(int value) override { hideExport = value; }
    void freeCatalogue() override
    {
        catalogueFreed = true;
        note("free catalogue");
    }

private:
    void note(const char* what)
    {
        if (log)
            log->push_back(what);
    }
};
