#pragma once

#include "standards/SettingsStore.h"

#include <QSettings>

#include <memory>
#include <vector>

// The real SettingsStore: INI files read through QSettings. The user's file
// (~/.config/Tolvenhart/Gravolux.ini, or under $XDG_CONFIG_HOME) is read and written;
// the installation's file (/etc/xdg/Tolvenhart/Gravolux.ini, or the first folder of
// $XDG_CONFIG_DIRS that holds it) is only read. Optionally a third file, the one
// installed with the program, gives the all-users values that the installation's
// file does not: its groups are added to that file's, value by value. Missing files
// read as empty stores. Groups and names are found without regard to case when no
// exact match exists.
class QSettingsStore : public SettingsStore
{
public:
    // The stores at the standard places.
    QSettingsStore();
    // The stores in the given files (tests, or a program started with other files).
    QSettingsStore(const QString& userFile, const QString& allUsersFile);
    // The same, with the all-users file installed with the program (empty: none).
    QSettingsStore(const QString& userFile, const QString& allUsersFile,
                   const QString& installedFile);

    static QString defaultUserFile();
    static QString defaultAllUsersFile();

    std::optional<QString> readString(Scope scope, const QString& group,
                                      const QString& name) const override;
    bool writeString(Scope scope, const QString& group, const QString& name,
                     const QString& value) override;
    bool hasGroup(Scope scope, const QString& group) const override;
    QStringList childGroups(Scope scope, const QString& group) const override;

private:
    QSettings& settings(Scope scope) const;
    // The files a scope reads, first the one whose values win.
    std::vector<QSettings*> sources(Scope scope) const;
    QStringList keysUnder(Scope scope, const QString& group) const;

    // QSettings reads lazily and keeps a cache; const reads still need a non-const object.
    mutable QSettings m_user;
    mutable QSettings m_allUsers;
    std::unique_ptr<QSettings> m_installed;
};
