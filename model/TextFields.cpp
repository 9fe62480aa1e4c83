#include "model/TextFields.h"

#include "model/TagReader.h"
#include "model/TagWriter.h"
#include "platform/CFormat.h"
#include "platform/ShownName.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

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

bool isAnyNumber(const FieldRange& range)
{
    return range.Min == FieldRanges::kAnyNumber.Min && range.Max == FieldRanges::kAnyNumber.Max;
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
    if (isAnyNumber(range))
        return QStringLiteral("a number written with a point");
    const QString written = QStringLiteral("a number written with a point, ");
    const QString min = cFormatText("%.*g", 6, range.Min);
    const QString max = cFormatText("%.*g", 6, range.Max);
    const QString unit = QString::fromUtf8(range.Unit);
    if (range.MinOpen)
        return written + QStringLiteral("more than %1 and at most %2%3").arg(min, max, unit);
    return written + QStringLiteral("from %1 to %2%3").arg(min, max, unit);
}

namespace {

// A number that no float holds, refused as too large where the field would
// take any number; a field of its own range names that instead.
bool refuseTooLarge(const TagReader& in, QStringView word, const FieldRange& held,
                    const QString& instead)
{
    const std::optional<double> number = cParseDouble(word);
    if (!number || !isAnyNumber(held) || std::fabs(*number) <= double(FLT_MAX))
        return false;
    in.RefuseTooLarge(word, instead);
    return true;
}

QString numberText(double value)
{
    return cFormatText("%.*g", 6, value);
}

// What a field of `range` that keeps `value` says instead of the line: nothing
// for a size no line has given yet (its object is then left out).
QString keptNumber(const TagReader& in, float value, const FieldRange& range)
{
    if (std::isnan(value))
        return QString();
    return in.Keeps(numberText(double(value)) + QString::fromUtf8(range.Unit));
}

// The values a record of several numbers keeps: "(0, 0) m", or, of a long
// record, only that it keeps them.
template <class T>
QString keptNumbers(const TagReader& in, std::initializer_list<T*> fields, const char* unit)
{
    if (in.Holder.isEmpty())
        return QString();
    if (fields.size() > 4)
        return TagReader::Message(TextRecordString::KeepsValues,
                                  {in.Holder, ShownName(in.WrittenTag)});
    QStringList values;
    for (const T* field : fields) {
        if constexpr (std::is_floating_point_v<T>) {
            if (std::isnan(*field))
                return QString();
        }
        values << numberText(double(*field));
    }
    return in.Keeps(QStringLiteral("(%1)").arg(values.join(QStringLiteral(", "))) +
                    QString::fromUtf8(unit));
}

} // namespace

namespace {

// TakeFloat, saying what the field keeps when `keeps` is set.
bool takeFloat(const TagReader& in, float& field, const FieldRange& range, bool keeps)
{
    const FieldRange& held = in.InputRanges ? range : FieldRanges::kAnyNumber;
    const QStringView word = firstWord(in.Value);
    const std::optional<float> number = ParseTextFloat(word);
    if (!number || !held.Holds(double(*number))) {
        const QString instead = keeps ? keptNumber(in, field, range) : QString();
        if (!refuseTooLarge(in, word, held, instead))
            in.Refuse(RangeWanted(held), instead);
        return false;
    }
    field = *number;
    return true;
}

} // namespace

bool TakeFloat(const TagReader& in, float& field, const FieldRange& range)
{
    return takeFloat(in, field, range, true);
}

// An object whose size was refused is left out: the line's message says
// nothing of what it keeps; the next one says it was left out.
bool TakeSize(const TagReader& in, float& field, const FieldRange& range)
{
    if (takeFloat(in, field, range, false))
        return true;
    in.SizeRefused = true;
    return false;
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
        in.Refuse(LengthWanted(in),
                  in.Keeps(QString::fromLatin1(TagWriter::Fixed(field)).trimmed() +
                           QStringLiteral(" m")));
        return false;
    }
    field = *fixed;
    return true;
}

bool TakeFixedSize(const TagReader& in, qint32& field)
{
    const std::optional<qint32> fixed = TakeLengthWord(in, firstWord(in.Value));
    if (!fixed) {
        in.Refuse(LengthWanted(in));
        in.SizeRefused = true;
        return false;
    }
    field = *fixed;
    return true;
}

bool TakeInt(const TagReader& in, qint32& field)
{
    const std::optional<qint32> number = ParseTextInt(firstWord(in.Value));
    if (!number) {
        in.Refuse(TagReader::Message(TextRecordString::WholeNumber, {}),
                  in.Keeps(QString::number(field)));
        return false;
    }
    field = *number;
    return true;
}

namespace {

// Every word given for `fields` (at least `required` of them) converted and
// accepted by `holds`, or nothing: a value partly read would leave the
// object with a mix of old and new values. Words after the last field are
// not looked at.
template <class T, class Parse, class Holds>
bool takeAll(const TagReader& in, std::initializer_list<T*> fields, int required, Parse parse,
             Holds holds, QStringView& badWord)
{
    const QList<QStringView> words = ValueWords(in.Value);
    const qsizetype given = std::min<qsizetype>(words.size(), fields.size());
    if (given < required)
        return false;
    std::vector<T> values;
    for (qsizetype i = 0; i < given; ++i) {
        const auto number = parse(words[i]);
        if (!number || !holds(*number)) {
            badWord = words[i];
            return false;
        }
        values.push_back(*number);
    }
    auto field = fields.begin();
    for (const T& value : values)
        **field++ = value;
    return true;
}

QString countWanted(int required, qsizetype fields)
{
    if (required >= fields)
        return QStringLiteral("%1 ").arg(fields);
    return QStringLiteral("%1 to %2 ").arg(required).arg(fields);
}

} // namespace

bool TakeFloats(const TagReader& in, std::initializer_list<float*> fields, int required,
                const FieldRange& range)
{
    const FieldRange& held = in.InputRanges ? range : FieldRanges::kAnyNumber;
    QStringView bad;
    if (takeAll<float>(
            in, fields, required, ParseTextFloat,
            [&held](float v) { return held.Holds(double(v)); }, bad))
        return true;
    const QString instead = keptNumbers(in, fields, range.Unit);
    if (!refuseTooLarge(in, bad, held, instead))
        in.Refuse(countWanted(required, fields.size()) +
                      RangeWanted(held).replace(QStringLiteral("a number written"),
                                                QStringLiteral("numbers written")) +
                      (isAnyNumber(held) ? QString() : QStringLiteral(" each")),
                  instead);
    return false;
}

bool TakeInts(const TagReader& in, std::initializer_list<qint32*> fields, int required, qint32 min,
              qint32 max)
{
    QStringView bad;
    if (takeAll<qint32>(
            in, fields, required, ParseTextInt,
            [min, max](qint32 v) { return v >= min && v <= max; }, bad))
        return true;
    QString wanted = countWanted(required, fields.size()) + QStringLiteral("whole numbers");
    if (min != std::numeric_limits<qint32>::min() || max != std::numeric_limits<qint32>::max())
        wanted += QStringLiteral(", each from %1 to %2").arg(min).arg(max);
    in.Refuse(wanted, keptNumbers(in, fields, ""));
    return false;
}
