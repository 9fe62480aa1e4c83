/*
 * Implements the DWORD reading and writing of SettingsStore on top of its text values, and turns
 * registry key paths and profile section names into the store's slash-separated groups, dropping
 * the program's root case-insensitively.
 */
#include "standards/SettingsStore.h"

#include "platform/CFormat.h"

namespace {

const QString kProgramRoot = QStringLiteral("software/tolvenhart/gravolux/");
const QString kProfileRoot = QStringLiteral("Software\\Tolvenhart\\");

} // namespace

std::optional<qint32> SettingsStore::readDWord(Scope scope, const QString& group,
                                               const QString& name) const
{
    const std::optional<QString> text = readString(scope, group, name);
    if (!text)
        return std::nullopt;
    if (const std::optional<qint32> value = cParseInt(*text))
        return value;
    // A DWORD written by another tool may lie above the signed range.
    const std::optional<double> wide = cParseDouble(*text);
    // When the signed parse fails, the text is taken as a whole number from 0 to 4294967295:
    // "4294967295" gives 4294967295.0, which is cast through quint32 to -1, while "1.5", "-3e10"
    // or "5e9" give nothing.
    if (!wide || *wide < 0.0 || *wide > 4294967295.0 || *wide != static_cast<qint64>(*wide))
        return std::nullopt;
    return static_cast<qint32>(static_cast<quint32>(static_cast<qint64>(*wide)));
}

bool SettingsStore::writeDWord(Scope scope, const QString& group, const QString& name, qint32 value)
{
    return writeString(scope, group, name, cFormatText("%d", value));
}

QString registryKeyToGroup(const QString& keyPath)
{
    QString path = keyPath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Trailing separators are dropped, so a key written with a final backslash maps to the same
    // group as the one without.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (path.startsWith(kProgramRoot, Qt::CaseInsensitive))
        return path.mid(kProgramRoot.size());
    return path;
}

QString profileSectionToGroup(const QString& section)
{
    // Example: "Gravolux\Help" becomes "Software\Tolvenhart\Gravolux\Help", then
    // "Software/Tolvenhart/Gravolux/Help", and the matching root leaves the group "Help".
    return registryKeyToGroup(kProfileRoot + section);
}
