#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Where the program keeps its configuration. Two scopes: the user's own values
// (read and written) and the values of the installation for all users (read only).
// A registry key of the program such as "Software\Tolvenhart\Gravolux\Settings" is
// the group "Settings"; a sub-key is a sub-group ("Language/English"). Values are
// texts; DWORD values are decimal texts.
class SettingsStore
{
public:
    enum class Scope
    {
        User,
        AllUsers
    };

    virtual ~SettingsStore() = default;

    // The value, or nothing when it is missing.
    virtual std::optional<QString> readString(Scope scope, const QString& group,
                                              const QString& name) const = 0;
    // False when the value could not be written (the all-users scope is never written).
    virtual bool writeString(Scope scope, const QString& group, const QString& name,
                             const QString& value) = 0;
    // Whether the group holds any value or sub-group.
    virtual bool hasGroup(Scope scope, const QString& group) const = 0;
    // Names of the direct sub-groups of a group, sorted.
    virtual QStringList childGroups(Scope scope, const QString& group) const = 0;

    // A DWORD value; nothing when it is missing or not a number that fits 32 bits.
    // Values above 0x7FFFFFFF read back as the signed int the program stores.
    std::optional<qint32> readDWord(Scope scope, const QString& group, const QString& name) const;
    bool writeDWord(Scope scope, const QString& group, const QString& name, qint32 value);
};

// The group of a registry key path of the program: "Software\Tolvenhart\Gravolux\X\Y"
// gives "X/Y". A path outside the program's root keeps its separators turned into "/".
QString registryKeyToGroup(const QString& keyPath);

// The group of a profile section ("Gravolux\Help"); profile sections lie under
// "Software\Tolvenhart", so "Gravolux\Help" is the key "Software\Tolvenhart\Gravolux\Help".
QString profileSectionToGroup(const QString& section);
