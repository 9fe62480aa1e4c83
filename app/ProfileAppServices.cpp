#include "app/ProfileAppServices.h"

#include "platform/LanguagePack.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

const QString kSettingsGroup = QStringLiteral("Settings");
const QString kRecentGroup = QStringLiteral("Recent File List");
constexpr int kRecentCount = 4;

QString defaultFileName()
{
    const QSettings user(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tolvenhart"),
                         QStringLiteral("Gravolux"));
    return user.fileName();
}

} // namespace

ProfileAppServices::ProfileAppServices(const QString& fileName)
    : m_settings(fileName.isEmpty() ? defaultFileName() : fileName, QSettings::IniFormat)
{
}

QString ProfileAppServices::defaultLanguagePack()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../data/lang/English.rcc");
}

void ProfileAppServices::loadSettings(int& unitSystem, int& wizard)
{
    unitSystem = readSetting(QStringLiteral("Units")).value_or(unitSystem);
    wizard = readSetting(QStringLiteral("Wizard")).value_or(wizard);
    QString pack = string(QStringLiteral("Language/Path"));
    if (pack.isEmpty())
        pack = defaultLanguagePack();
    // A pack that is missing or unreadable is not reported here: the main frame
    // cannot be built without it and the start-up ends there.
    if (QFileInfo::exists(pack))
        if (auto opened = LanguagePack::open(pack))
            LanguagePack::install(std::move(opened.value()));
}

bool ProfileAppServices::hasSettingsGroup() const
{
    return m_settings.childGroups().contains(kSettingsGroup);
}

std::optional<int> ProfileAppServices::readSetting(const QString& name) const
{
    const QVariant v = m_settings.value(kSettingsGroup + QLatin1Char('/') + name);
    bool ok = false;
    const int i = v.toInt(&ok);
    return ok ? std::optional<int>(i) : std::nullopt;
}

void ProfileAppServices::writeSetting(const QString& name, int value)
{
    m_settings.setValue(kSettingsGroup + QLatin1Char('/') + name, value);
    m_settings.sync();
}

QStringList ProfileAppServices::recentFiles() const
{
    QStringList files;
    for (int i = 1; i <= kRecentCount; ++i) {
        const QString f = string(kRecentGroup + QStringLiteral("/File%1").arg(i));
        if (!f.isEmpty())
            files.push_back(f);
    }
    return files;
}

void ProfileAppServices::setRecentFiles(const QStringList& files)
{
    m_settings.remove(kRecentGroup);
    for (int i = 0; i < files.size() && i < kRecentCount; ++i)
        m_settings.setValue(kRecentGroup + QStringLiteral("/File%1").arg(i + 1), files[i]);
    m_settings.sync();
}

QStringList ProfileAppServices::versionStrings() const
{
    QStringList texts;
    for (int i = 0; i < 10; ++i)
        texts.push_back(QString());
    return texts;
}

QString ProfileAppServices::pictureFolder() const
{
    return string(QStringLiteral("Settings/BMP"));
}

QString ProfileAppServices::helpFile() const
{
    return string(QStringLiteral("Help/Path"));
}

QString ProfileAppServices::string(const QString& key) const
{
    return m_settings.value(key).toString();
}
