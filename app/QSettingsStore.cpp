#include "app/QSettingsStore.h"

#include <QFileInfo>
#include <QStandardPaths>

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

} // namespace

QSettingsStore::QSettingsStore() : QSettingsStore(defaultUserFile(), defaultAllUsersFile()) {}

QSettingsStore::QSettingsStore(const QString& userFile, const QString& allUsersFile)
    : m_user(userFile, QSettings::IniFormat), m_allUsers(allUsersFile, QSettings::IniFormat)
{
}

QString QSettingsStore::defaultUserFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           kRelativeFile;
}

QString QSettingsStore::defaultAllUsersFile()
{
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

std::optional<QString> QSettingsStore::readString(Scope scope, const QString& group,
                                                  const QString& name) const
{
    QSettings& s = settings(scope);
    GroupScope inGroup(s, group);
    const QVariant value = s.value(name);
    if (!value.isValid())
        return std::nullopt;
    // An unquoted value with commas comes back from an INI file as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

bool QSettingsStore::writeString(Scope scope, const QString& group, const QString& name,
                                 const QString& value)
{
    if (scope != Scope::User)
        return false;
    {
        GroupScope inGroup(m_user, group);
        m_user.setValue(name, value);
    }
    m_user.sync();
    return m_user.status() == QSettings::NoError;
}

bool QSettingsStore::hasGroup(Scope scope, const QString& group) const
{
    QSettings& s = settings(scope);
    GroupScope inGroup(s, group);
    return !s.allKeys().isEmpty();
}

QStringList QSettingsStore::childGroups(Scope scope, const QString& group) const
{
    QSettings& s = settings(scope);
    GroupScope inGroup(s, group);
    QStringList children = s.childGroups();
    children.sort();
    return children;
}
