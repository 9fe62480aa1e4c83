#include "model/TextRecords.h"

#include "model/TagReader.h"
#include "model/TagWriter.h"
#include "model/TextFields.h"
#include "platform/CFormat.h"

#include <algorithm>

const QStringList& ProjectTextKeywords()
{
    static const QStringList keywords = {
        QStringLiteral("Soil"),      QStringLiteral("Strata"), QStringLiteral("Water"),
        QStringLiteral("Block"),     QStringLiteral("Linear"), QStringLiteral("Force"),
        QStringLiteral("Tie"),       QStringLiteral("Pressu"), QStringLiteral("Horizo"),
        QStringLiteral("Vertic"),    QStringLiteral("Wall"),   QStringLiteral("Ostrel"),
        QStringLiteral("Normativa"), QStringLiteral("NViews"), QStringLiteral("Project"),
        QStringLiteral("Section"),   QStringLiteral("Site"),   QStringLiteral("File"),
        QStringLiteral("Critic"),    QStringLiteral("Seismi"),
    };
    return keywords;
}

bool IsProjectRecord(const TagReader& reader)
{
    return !reader.AtEnd && reader.LineStart &&
           TagReader::MatchKeyword(reader.Tag, ProjectTextKeywords()) > 0;
}

OSoil* FindOrCreateSoil(const QString& name, std::vector<std::unique_ptr<OSoil>>& soils)
{
    if (name.isEmpty())
        return nullptr;
    for (const std::unique_ptr<OSoil>& soil : soils) {
        if (soil->Name.compare(name, Qt::CaseInsensitive) == 0)
            return soil.get();
    }
    soils.push_back(std::make_unique<OSoil>());
    soils.back()->Name = name;
    return soils.back().get();
}

void ReadObjectRecords(TagReader& reader, const QStringList& keywords,
                       const std::function<bool(int keyword)>& field)
{
    reader.ReadTagLine();
    for (;;) {
        if (IsProjectRecord(reader))
            return;
        reader.Keywords = keywords;
        const int keyword = reader.MatchTagKeyword();
        if (keyword <= 0)
            return;
        if (field(keyword))
            reader.ReadTagLine();
    }
}

void WritePointLines(TagWriter& out, const char* prefix, const OPointList& points)
{
    for (const std::unique_ptr<OPoint>& point : points) {
        out.Write(QByteArrayView(prefix));
        out.Write(cFormat("%s %s\r\n", TagWriter::Fixed(point->X), TagWriter::Fixed(point->Y)));
    }
}

void WriteSoilLine(TagWriter& out, const char* prefix, const OSoil* soil)
{
    if (soil)
        out.WriteTextLine(prefix, soil->Name);
}

void ReadPointRecord(const TagReader& in, OPointList& points, int maxValues)
{
    // Every value given must be a length the reader takes: a point with one
    // that is not would end the line somewhere else.
    const QList<QStringView> words = ValueWords(in.Value);
    const qsizetype given = std::min<qsizetype>(words.size(), maxValues);
    OPoint point;
    qint32* fields[4] = {&point.X, &point.Y, &point.Z, &point.W};
    bool sound = given >= 2;
    for (qsizetype i = 0; sound && i < given && i < 4; ++i) {
        const std::optional<qint32> fixed = TakeLengthWord(in, words[i]);
        sound = fixed.has_value();
        if (fixed)
            *fields[i] = *fixed;
    }
    // Without the point the line runs straight from the point before it to the
    // one after it: the message says so.
    QString instead;
    if (!in.Holder.isEmpty())
        instead =
            points.empty()
                ? TagReader::Message(TextRecordString::BeginsLater, {in.Holder})
                : TagReader::Message(
                      TextRecordString::RunsStraight,
                      {in.Holder, QString::fromLatin1(TagWriter::Fixed(points.back()->X)).trimmed(),
                       QString::fromLatin1(TagWriter::Fixed(points.back()->Y)).trimmed()});
    if (!sound) {
        in.Refuse(maxValues == 2
                      ? TagReader::Message(TextRecordString::PointWanted, {LengthWanted(in)})
                      : TagReader::Message(TextRecordString::PointOrMoreWanted,
                                           {QString::number(maxValues - 2), LengthWanted(in)}),
                  instead);
        return;
    }
    if (!AppendIncreasingPoint(points, point))
        in.Refuse(
            TagReader::Message(TextRecordString::IncreasingX,
                               {QString::fromLatin1(TagWriter::Fixed(points.back()->X)).trimmed()}),
            instead);
}

void ReadSoilRecord(const TagReader& in, ObjectLink<OSoil>& link, const SoilByName& soilByName)
{
    if (!soilByName)
        return;
    if (OSoil* soil = soilByName(in.TextValue()))
        link = soil;
}

void WriteNumberLine(TagWriter& out, const char* prefix, float value)
{
    out.Write(QByteArrayView(prefix));
    out.Write(TagWriter::Number(value));
    out.Write(QByteArrayView("\r\n"));
}

void WriteFixedLine(TagWriter& out, const char* prefix, qint32 value)
{
    out.Write(QByteArrayView(prefix));
    out.Write(TagWriter::Fixed(value));
    out.Write(QByteArrayView("\r\n"));
}
