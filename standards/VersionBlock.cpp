/*
 * Parses the JSON version block and finds it inside a file's bytes. findInBytes hands a file that
 * begins with "{" straight to fromJson; otherwise it walks each marker occurrence, cuts the text
 * up to the next NUL byte and tries fromJson on it. fromJson fills the two versions with parseQuad
 * and the three texts with stringEntry, then drops a fixed part that is not complete.
 */
#include "standards/VersionBlock.h"

#include "platform/CFormat.h"

#include <QByteArrayView>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A block is a few hundred bytes; a longer stretch after a marker is no block.
constexpr qsizetype kMaxBlockLength = 64 * 1024;

const QString kFileVersion = QStringLiteral("FileVersion");
const QString kProductVersion = QStringLiteral("ProductVersion");
const QString kCompanyName = QStringLiteral("CompanyName");
const QString kProductName = QStringLiteral("ProductName");
const QString kLegalCopyright = QStringLiteral("LegalCopyright");

// "a.b.c.d" with four numbers 0-65535; anything else gives nothing.
std::optional<VersionBlock::Quad> parseQuad(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QString text = value.toString();
    const QList<QStringView> parts = QStringView(text).split(QLatin1Char('.'));
    if (parts.size() != 4)
        return std::nullopt;
    VersionBlock::Quad quad{};
    // Example: " 2026. 12 .14.5" splits into four parts that trim to {2026, 12, 14, 5}; "1.2.3"
    // has three parts and "70000.0.0.0" exceeds 65535, so both give nothing.
    for (int i = 0; i < 4; ++i) {
        const std::optional<int> n = cParseInt(parts[i].trimmed());
        if (!n || *n < 0 || *n > 0xFFFF)
            return std::nullopt;
        quad[static_cast<size_t>(i)] = static_cast<quint16>(*n);
    }
    return quad;
}

std::optional<QString> stringEntry(const QJsonObject& table, const QString& key)
{
    const QJsonValue value = table.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

} // namespace

Result<VersionBlock> VersionBlock::fromJson(const QByteArray& json)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return makeError(
            Error::BadFormat,
            QStringLiteral("The version block is not readable: %1").arg(parseError.errorString()),
            parseError.offset);
    const QJsonObject root = doc.object();

    VersionBlock block;
    block.fileVersion = parseQuad(root.value(kFileVersion));
    block.productVersion = parseQuad(root.value(kProductVersion));
    // Both versions must parse; if only one does, it is dropped too, so the two optionals always
    // agree with hasFixedPart. The block counts as damaged only when a version key was present, so
    // a block holding just strings is not damaged.
    if (!block.hasFixedPart()) {
        block.fixedPartDamaged = root.contains(kFileVersion) || root.contains(kProductVersion);
        block.fileVersion.reset();
        block.productVersion.reset();
    }
    block.companyName = stringEntry(root, kCompanyName);
    block.productName = stringEntry(root, kProductName);
    block.legalCopyright = stringEntry(root, kLegalCopyright);
    // A key whose value is not a string counts as absent, so {"CompanyName": 5} has no string
    // table.
    block.hasStringTable = block.companyName || block.productName || block.legalCopyright;
    return block;
}

Result<VersionBlock> VersionBlock::findInBytes(const QByteArray& bytes)
{
    // Leading whitespace is skipped before the test, so a JSON file beginning with a newline is
    // still read whole.
    if (QByteArrayView(bytes).trimmed().startsWith('{'))
        return fromJson(bytes);

    // The marker also stands in the code that searches for it, without a block
    // after it: take the first occurrence that holds a block.
    const QByteArray marker(kMarker);
    qsizetype at = bytes.indexOf(marker);
    while (at >= 0) {
        const qsizetype start = at + marker.size();
        const qsizetype end = bytes.indexOf('\0', start);
        // Without a NUL after the marker, the candidate runs to the end of the bytes.
        const qsizetype length = end < 0 ? bytes.size() - start : end - start;
        if (length > kMaxBlockLength) {
            at = bytes.indexOf(marker, start);
            continue;
        }
        const QByteArray candidate = bytes.mid(start, length);
        Result<VersionBlock> block = fromJson(candidate);
        // The marker text in the searching code is followed directly by its NUL, giving an empty
        // candidate that fails to parse; a candidate that parses but holds neither part, such as
        // "{}", is passed over the same way.
        if (block.ok() && (block.value().hasFixedPart() || block.value().hasStringTable))
            return block;
        // The search resumes just after this marker, so overlapping or later occurrences are still
        // tried.
        at = bytes.indexOf(marker, start);
    }
    return makeError(Error::NotFound, QStringLiteral("The file holds no version block."));
}
