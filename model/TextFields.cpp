#include "model/TextFields.h"

#include "platform/CFormat.h"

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
