#pragma once

#include "standards/SettingsStore.h"

#include <QSettings>

// The real SettingsStore: two INI files read through QSettings. The user's file
// (~/.config/Tolvenhart/Gravolux.ini, or under $XDG_CONFIG_HOME) is read and written;
// the installation's file (/etc/xdg/Tolvenhart/Gravolux.ini, or the first folder of
// $XDG_CONFIG_DIRS that holds it) is only read. Missing files read as empty stores.
// Groups and names are found without regard to case when no exact match exists.
class QSettingsStore : public SettingsStore
{
public:
    // The stores at the standard places.
    QSettingsStore();
    // The stores in the given files (tests, or a program started with other files).
    QSettingsStore(const QString& userFile, const QString& allUsersFile);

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
    QStringList keysUnder(Scope scope, const QString& group) const;

    // QSettings reads lazily and keeps a cache; const reads still need a non-const object.
    mutable QSettings m_user;
    mutable QSettings m_allUsers;
};
