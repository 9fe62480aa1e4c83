#include "model/TextFields.h"

#include "model/TagReader.h"
#include "platform/CFormat.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

QList<QStringView> ValueWords(QStringView value)
{
    QList<QStringView> words;
    for (QStringView word : value.tokenize(u' ', Qt::SkipEmptyParts))
        words.append(word);
    return words;
}

std::optional<float> ParseTextFloat(QStringView word)
{
    const std::optional<double> value = cParseDouble(word);
    if (!value || !(std::fabs(*value) <= double(FLT_MAX)))
        return std::nullopt;
    return float(*value);
}

std::optional<qint32> ParseTextInt(QStringView word)
{
    return cParseInt(word);
}

std::optional<qint32> ParseTextFixed(QStringView word)
{
    const std::optional<double> metres = cParseDouble(word);
    if (!metres)
        return std::nullopt;
    const qint32 fixed = LengthToFixed(*metres);
    if (fixed == kAbsentFixed)
        return std::nullopt;
    return fixed;
}

namespace {

QStringView firstWord(QStringView value)
{
    const QList<QStringView> words = ValueWords(value);
    return words.isEmpty() ? QStringView() : words.first();
}

template <class T, class Parse>
int readFields(QStringView value, std::initializer_list<T*> fields, Parse parse)
{
    const QList<QStringView> words = ValueWords(value);
    int converted = 0;
    for (T* field : fields) {
        if (converted >= words.size())
            break;
        const auto number = parse(words[converted]);
        if (!number)
            break;
        *field = *number;
        ++converted;
    }
    return converted;
}

} // namespace

bool ReadFloatField(QStringView value, float& field)
{
    return readFields<float>(value, {&field}, ParseTextFloat) == 1;
}

bool ReadIntField(QStringView value, qint32& field)
{
    return readFields<qint32>(value, {&field}, ParseTextInt) == 1;
}

bool ReadFixedField(QStringView value, qint32& field)
{
    const std::optional<qint32> fixed = ParseTextFixed(firstWord(value));
    if (fixed)
        field = *fixed;
    return fixed.has_value();
}

int ReadFloatFields(QStringView value, std::initializer_list<float*> fields)
{
    return readFields<float>(value, fields, ParseTextFloat);
}

int ReadIntFields(QStringView value, std::initializer_list<qint32*> fields)
{
    return readFields<qint32>(value, fields, ParseTextInt);
}

std::optional<OPoint> ReadPointValue(QStringView value, int maxValues)
{
    OPoint point;
    const QList<QStringView> words = ValueWords(value);
    qint32* fields[4] = {&point.X, &point.Y, &point.Z, &point.W};
    int converted = 0;
    for (; converted < maxValues && converted < 4 && converted < words.size(); ++converted) {
        const std::optional<qint32> fixed = ParseTextFixed(words[converted]);
        if (!fixed)
            break;
        *fields[converted] = *fixed;
    }
    if (converted < 2)
        return std::nullopt;
    return point;
}

bool AppendIncreasingPoint(OPointList& points, const OPoint& point)
{
    if (!points.empty() && point.X <= points.back()->X)
        return false;
    points.push_back(std::make_unique<OPoint>(point));
    return true;
}

QString RangeWanted(const FieldRange& range)
{
    const QString written = QStringLiteral("a number written with a point, ");
    if (range.Min == FieldRanges::kAnyNumber.Min && range.Max == FieldRanges::kAnyNumber.Max)
        return written + QStringLiteral("within ±3.4e38");
    const QString min = cFormatText("%.*g", 6, range.Min);
    const QString max = cFormatText("%.*g", 6, range.Max);
    const QString unit = QString::fromUtf8(range.Unit);
    if (range.MinOpen)
        return written + QStringLiteral("more than %1 and at most %2%3").arg(min, max, unit);
    return written + QStringLiteral("from %1 to %2%3").arg(min, max, unit);
}

bool TakeFloat(const TagReader& in, float& field, const FieldRange& range)
{
    const FieldRange& held = in.InputRanges ? range : FieldRanges::kAnyNumber;
    const std::optional<float> number = ParseTextFloat(firstWord(in.Value));
    if (!number || !held.Holds(double(*number))) {
        in.Refuse(RangeWanted(held));
        return false;
    }
    field = *number;
    return true;
}

std::optional<qint32> TakeLengthWord(const TagReader& in, QStringView word)
{
    if (!in.InputRanges)
        return ParseTextFixed(word);
    const std::optional<double> metres = cParseDouble(word);
    if (!metres || !FieldRanges::kSectionLength.Holds(*metres))
        return std::nullopt;
    return LengthToFixed(*metres);
}

QString LengthWanted(const TagReader& in)
{
    return in.InputRanges ? RangeWanted(FieldRanges::kSectionLength)
                          : QStringLiteral("a length in metres within ±214748");
}

bool TakeFixed(const TagReader& in, qint32& field)
{
    const std::optional<qint32> fixed = TakeLengthWord(in, firstWord(in.Value));
    if (!fixed) {
        in.Refuse(LengthWanted(in));
        return false;
    }
    field = *fixed;
    return true;
}

bool TakeInt(const TagReader& in, qint32& field)
{
    const std::optional<qint32> number = ParseTextInt(firstWord(in.Value));
    if (!number) {
        in.Refuse(QStringLiteral("a whole number"));
        return false;
    }
    field = *number;
    return true;
}

namespace {

// The leading words that convert into `fields`, as ReadFloatFields and
// ReadIntFields take them; false when a word given for a field did not.
template <class T, class Parse>
bool takeLeading(const TagReader& in, std::initializer_list<T*> fields, Parse parse)
{
    const qsizetype given = std::min<qsizetype>(ValueWords(in.Value).size(), fields.size());
    return readFields<T>(in.Value, fields, parse) == given;
}

} // namespace

bool TakeFloats(const TagReader& in, std::initializer_list<float*> fields)
{
    if (takeLeading<float>(in, fields, ParseTextFloat))
        return true;
    in.Refuse(QStringLiteral("numbers written with a point, each within ±3.4e38"));
    return false;
}

bool TakeInts(const TagReader& in, std::initializer_list<qint32*> fields)
{
    if (takeLeading<qint32>(in, fields, ParseTextInt))
        return true;
    in.Refuse(QStringLiteral("whole numbers"));
    return false;
}
