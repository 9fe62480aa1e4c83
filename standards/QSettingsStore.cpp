/*
 * Implements SettingsStore on INI files through QSettings. There is a user file that is read and
 * written, an all-users file that is only read, and an optional installed file consulted after it.
 * Reads build a "group/name" key, try each source in turn and fall back to a case-insensitive key
 * match. Writes go only to the user file and are synced at once. Group queries scan the full key
 * lists of the sources instead of asking QSettings for child groups.
 */
#include "standards/QSettingsStore.h"

#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace {

const QString kRelativeFile = QStringLiteral("/Tolvenhart/Gravolux.ini");

// Restores the group of a QSettings object on every exit path.
class GroupScope
{
public:
    GroupScope(QSettings& settings, const QString& group) : m_settings(settings)
    {
        m_settings.beginGroup(group);
    }
    ~GroupScope() { m_settings.endGroup(); }
    GroupScope(const GroupScope&) = delete;
    GroupScope& operator=(const GroupScope&) = delete;

private:
    QSettings& m_settings;
};

std::optional<QString> readFrom(QSettings& s, const QString& wanted)
{
    QString key = wanted;
    // Scans every key of the file without regard to case, so the cost grows with the file; the
    // first match in allKeys() order is used.
    if (!s.contains(key)) {
        // Registry names ignore case; a hand-written file may not match ours.
        const QStringList keys = s.allKeys();
        const auto found = std::find_if(keys.begin(), keys.end(), [&](const QString& k) {
            return k.compare(key, Qt::CaseInsensitive) == 0;
        });
        if (found == keys.end())
            return std::nullopt;
        key = *found;
    }
    const QVariant value = s.value(key);
    // An unquoted value with commas comes back from an INI file as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

} // namespace

QSettingsStore::QSettingsStore() : QSettingsStore(defaultUserFile(), defaultAllUsersFile()) {}

QSettingsStore::QSettingsStore(const QString& userFile, const QString& allUsersFile)
    : m_user(userFile, QSettings::IniFormat), m_allUsers(allUsersFile, QSettings::IniFormat)
{
}

QSettingsStore::QSettingsStore(const QString& userFile, const QString& allUsersFile,
                               const QString& installedFile)
    : QSettingsStore(userFile, allUsersFile)
{
    if (!installedFile.isEmpty())
        m_installed = std::make_unique<QSettings>(installedFile, QSettings::IniFormat);
}

QString QSettingsStore::defaultUserFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + kRelativeFile;
}

QString QSettingsStore::defaultAllUsersFile()
{
    // The list is colon-separated, empty parts are dropped, and /etc/xdg is used when no folder is
    // left. For "/opt/cfg:/etc/xdg" where only /etc/xdg holds the file, that path is returned;
    // when neither folder holds it, the /opt/cfg path is returned.
    QStringList folders = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_DIRS"))
                              .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (folders.isEmpty())
        folders.append(QStringLiteral("/etc/xdg"));
    for (const QString& folder : folders) {
        if (QFileInfo::exists(folder + kRelativeFile))
            return folder + kRelativeFile;
    }
    return folders.first() + kRelativeFile;
}

QSettings& QSettingsStore::settings(Scope scope) const
{
    return scope == Scope::User ? m_user : m_allUsers;
}

std::vector<QSettings*> QSettingsStore::sources(Scope scope) const
{
    // The scope's own file comes first, so its values win over the installed file's.
    std::vector<QSettings*> files{&settings(scope)};
    if (scope == Scope::AllUsers && m_installed)
        files.push_back(m_installed.get());
    return files;
}

std::optional<QString> QSettingsStore::readString(Scope scope, const QString& group,
                                                  const QString& name) const
{
    // An empty group means a value at the root, written with no leading slash.
    const QString key = group.isEmpty() ? name : group + QLatin1Char('/') + name;
    for (QSettings* s : sources(scope))
        if (std::optional<QString> value = readFrom(*s, key))
            return value;
    return std::nullopt;
}

bool QSettingsStore::writeString(Scope scope, const QString& group, const QString& name,
                                 const QString& value)
{
    if (scope != Scope::User)
        return false;
    {
        // The inner block ends the group before sync(), so m_user is back at its root for later
        // calls.
        GroupScope inGroup(m_user, group);
        m_user.setValue(name, value);
    }
    m_user.sync();
    // A write or format error during sync() shows in status() and makes the call return false.
    return m_user.status() == QSettings::NoError;
}

// Groups are found from the full key list: QSettings does not list the sub-groups
// of a group that has no section of its own ("[Language/English]" without "[Language]").
QStringList QSettingsStore::keysUnder(Scope scope, const QString& group) const
{
    QString prefix = group;
    while (prefix.endsWith(QLatin1Char('/')))
        prefix.chop(1);
    // An empty group keeps an empty prefix, so every key matches.
    if (!prefix.isEmpty())
        prefix += QLatin1Char('/');
    QStringList keys;
    for (QSettings* s : sources(scope))
        for (const QString& key : s->allKeys()) {
            if (key.startsWith(prefix))
                keys.append(key.mid(prefix.size()));
        }
    return keys;
}

bool QSettingsStore::hasGroup(Scope scope, const QString& group) const
{
    return !keysUnder(scope, group).isEmpty();
}

QStringList QSettingsStore::childGroups(Scope scope, const QString& group) const
{
    QStringList children;
    for (const QString& key : keysUnder(scope, group)) {
        const qsizetype slash = key.indexOf(QLatin1Char('/'));
        // slash > 0 keeps only keys with a group segment. For group "Language", keys
        // "English/Report" and "Italiano/Words" give English and Italiano, while a plain "Default"
        // value gives nothing. Keys repeated across sources are listed once.
        if (slash > 0 && !children.contains(key.left(slash)))
            children.append(key.left(slash));
    }
    children.sort();
    return children;
}
