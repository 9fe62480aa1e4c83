#pragma once

#include "standards/SettingsStore.h"

#include <map>

// A SettingsStore held in memory, for tests. Both scopes can be filled through
// set(); writeString() refuses the all-users scope as the real store does.
class MemorySettingsStore : public SettingsStore
{
public:
    // Puts a value into either scope, bypassing the read-only rule.
    void set(Scope scope, const QString& group, const QString& name, const QString& value);
    void remove(Scope scope, const QString& group, const QString& name);

    std::optional<QString> readString(Scope scope, const QString& group,
                                      const QString& name) const override;
    bool writeString(Scope scope, const QString& group, const QString& name,
                     const QString& value) override;
    bool hasGroup(Scope scope, const QString& group) const override;
    QStringList childGroups(Scope scope, const QString& group) const override;

private:
    using Values = std::map<QString, QString>;
    using Groups = std::map<QString, Values>;
    const Groups& groups(Scope scope) const;

    Groups m_user;
    Groups m_allUsers;
};
