#include "document/files/ProjectTextFile.h"

#include "document/CTolvenhartDoc.h"
#include "document/DocumentView.h"
#include "document/files/TextImportCompletion.h"
#include "model/BlockTextRecords.h"
#include "model/GabionTextRecords.h"
#include "model/LoadTextRecords.h"
#include "model/OBlock.h"
#include "model/OForce.h"
#include "model/OOstrel.h"
#include "model/OPressure.h"
#include "model/OstrelTextRecords.h"
#include "model/SoilTextRecords.h"
#include "model/TagReader.h"
#include "model/TagWriter.h"
#include "model/TextFields.h"
#include "platform/CFormat.h"
#include "platform/Prompter.h"
#include "platform/ShownName.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ProjectTextFile {

namespace {

// Keyword indexes of the project level, in the order of ProjectTextKeywords().
enum Keyword
{
    kSoil = 1,
    kStrata,
    kWater,
    kBlock,
    kLinear,
    kForce,
    kTie,
    kPressure,
    kHorizontal,
    kVertical,
    kWall,
    kOstrel,
    kNormativa,
    kNViews,
    kProject,
    kSection,
    kSite,
    kFile,
    kCritical,
    kSurcharge
};

template <class T> T& FindOrCreate(std::vector<std::unique_ptr<T>>& list, const QString& name)
{
    for (auto& object : list) {
        if (object->Name.compare(name, Qt::CaseInsensitive) == 0)
            return *object;
    }
    list.push_back(std::make_unique<T>());
    list.back()->Name = name;
    return *list.back();
}

using TextImportCompletion::RecordLines;

// A word of the language pack the messages of the reader put in their sentences.
QString Word(int id)
{
    return TagReader::Message(id, {});
}

// Reads the object named `name` of `list` with `read`, its lines refused
// naming it as the pack's word `kind` and its name; notes the line of its record.
template <class T, class Read>
void ReadNamed(TagReader& in, RecordLines& lines, std::vector<std::unique_ptr<T>>& list,
               const QString& name, int kind, Read read)
{
    T& object = FindOrCreate(list, name);
    lines.try_emplace(&object, in.RecordLine());
    in.Holder = TagReader::Named(Word(kind), name);
    read(object);
    in.Holder.clear();
}

// Reads as ReadNamed an object that has a size. An object the text creates
// is left out and listed when a line of its size was refused (SizeRefused),
// or when no line of its record gave it: `unset` marks its sizes as not given
// before the reading, `unsized` then says what is missing (empty when
// nothing is). The program would refuse such an object in its dialog; kept,
// it would be saved with a size of 0, which no reading takes again. An
// object that was there before keeps its size, since a line not read
// changes nothing. The line of the record of an object kept is noted.
template <class T, class Read, class Unset, class Unsized>
void ReadSized(TagReader& in, RecordLines& lines, std::vector<std::unique_ptr<T>>& list,
               const QString& name, int kind, Read read, Unset unset, Unsized unsized)
{
    const size_t before = list.size();
    T& object = FindOrCreate(list, name);
    const bool created = list.size() > before;
    const qint64 line = in.RecordLine();
    const QString what = TagReader::Named(Word(kind), name);
    if (created)
        unset(object);
    in.SizeRefused = false;
    in.Holder = what;
    read(object);
    in.Holder.clear();
    bool kept = true;
    if (created && in.SizeRefused) {
        list.pop_back();
        in.LeaveOut(line, what);
        kept = false;
    } else if (created) {
        if (const QString missing = unsized(object, line, what); !missing.isEmpty()) {
            list.pop_back();
            in.Refused << missing;
            kept = false;
        }
    }
    if (kept)
        lines.try_emplace(&object, line);
    in.SizeRefused = false;
}

// A size no line gave keeps the mark `unset` put there.
constexpr float kUnsetSize = std::numeric_limits<float>::quiet_NaN();

QString NoSizeLine(qint64 line, const QString& what, const char* tag)
{
    return TagReader::Message(TextRecordString::NoSizeLine,
                              {QString::number(line), what, QString::fromLatin1(tag)});
}

// The first of `sizes` (float fields with their tags) that no line gave, as
// the message of an object left out; empty when every one was given.
template <class T>
QString MissingSize(const T& object, qint64 line, const QString& what,
                    std::initializer_list<std::pair<float T::*, const char*>> sizes)
{
    for (const auto& [member, tag] : sizes)
        if (std::isnan(object.*member))
            return NoSizeLine(line, what, tag);
    return QString();
}

void UnsetBlock(OBlock& block)
{
    block.Width = block.Height = kUnsetSize;
}

QString UnsizedBlock(const OBlock& block, qint64 line, const QString& what)
{
    return MissingSize(block, line, what, {{&OBlock::Width, "Width"}, {&OBlock::Height, "Height"}});
}

// Only a tie has a size: a force's pitch and length are not needed.
void UnsetTie(OForce& force, bool tie)
{
    if (tie)
        force.Pitch = force.Length = kUnsetSize;
}

QString UnsizedTie(const OForce& force, qint64 line, const QString& what)
{
    return MissingSize(force, line, what, {{&OForce::Pitch, "Pitch"}, {&OForce::Length, "Length"}});
}

// An Ostrel wall has its height and the length of its lowest block's layers.
void UnsetOstrel(OOstrel& wall)
{
    wall.WallHeight = wall.Block1LayerLength = kUnsetSize;
}

QString UnsizedOstrel(const OOstrel& wall, qint64 line, const QString& what)
{
    return MissingSize(
        wall, line, what,
        {{&OOstrel::WallHeight, "WallHeight"}, {&OOstrel::Block1LayerLength, "Block1LayerLength"}});
}

// A surcharge spans from one abscissa to another, which its dialog wants
// different.
void UnsetPressure(OPressure& pressure)
{
    pressure.FromX = pressure.ToX = kAbsentFixed;
}

QString UnsizedPressure(const OPressure& pressure, qint64 line, const QString& what)
{
    if (pressure.FromX == kAbsentFixed)
        return NoSizeLine(line, what, "FromAbscissa");
    if (pressure.ToX == kAbsentFixed)
        return NoSizeLine(line, what, "ToAbscissa");
    if (pressure.FromX == pressure.ToX)
        return TagReader::Message(
            TextRecordString::SameEnds,
            {QString::number(line), what,
             QString::fromLatin1(TagWriter::Fixed(pressure.FromX)).trimmed()});
    return QString();
}

void WriteTitles(const CTolvenhartDoc& doc, TagWriter& out)
{
    if (!doc.m_strProject.isEmpty())
        out.WriteTextLine("@Project\t", doc.m_strProject);
    if (!doc.m_strSection.isEmpty())
        out.WriteTextLine("@Section\t", doc.m_strSection);
    if (!doc.m_strSite.isEmpty())
        out.WriteTextLine("@Site\t", doc.m_strSite);
    if (!doc.m_strFile.isEmpty())
        out.WriteTextLine("@File\t", doc.m_strFile);
    const auto& c = doc.m_TypeClass;
    out.Write(cFormat("@Normativa \t%ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld %ld\r\n",
                      doc.m_nStandardId, doc.m_nSeismicClass, c[0], c[1], c[2], c[3], c[4], c[5],
                      c[6], c[7], c[8], c[9], c[10], c[11]));
}

void WriteObjects(const CTolvenhartDoc& doc, TagWriter& out)
{
    for (const auto& soil : doc.m_Soils)
        WriteText(out, *soil);
    for (const auto& stratum : doc.m_Strata)
        WriteText(out, *stratum);
    for (const auto& water : doc.m_WaterLines)
        WriteText(out, *water);
    for (const auto& block : doc.m_BlockWalls)
        WriteText(out, *block);
    for (const auto& wall : doc.m_GabionWalls)
        WriteText(out, *wall);
    for (const auto& wall : doc.m_OstrelWalls)
        WriteText(out, *wall);
    for (const auto& force : doc.m_Forces)
        WriteText(out, *force);
    for (const auto& pressure : doc.m_Pressures)
        WriteText(out, *pressure);
}

// The number of views written: the document's views, or for a document held
// without windows the number its project text named.
int ViewCount(const CTolvenhartDoc& doc)
{
    return doc.Views().empty() ? doc.m_nViewsInText : static_cast<int>(doc.Views().size());
}

void WriteSeismicAndViews(const CTolvenhartDoc& doc, TagWriter& out)
{
    if (doc.m_fSeismicKh != 0.0f)
        out.Write(cFormat("@HorizontalAcceleration\t%.*g\r\n", 6, doc.m_fSeismicKh));
    if (doc.m_fSeismicKv != 0.0f)
        out.Write(cFormat("@VerticalAcceleration\t%.*g\r\n", 6, doc.m_fSeismicKv));
    // The seismic surcharge (kPa) and the search for the critical seismic
    // coefficient, each written only when set, so that texts without them read
    // as before.
    if (doc.m_fSeismicThird != 0.0f)
        out.Write(cFormat("@SeismicSurcharge\t%.*g\r\n", 6, doc.m_fSeismicThird));
    if (doc.m_bCriticalAcceleration)
        out.Write("@CriticalAcceleration\t1\r\n");
    out.Write(cFormat("@NVIEWS\t%d\r\n", ViewCount(doc)));
    for (const DocumentView* view : doc.Views())
        view->WriteText(out);
}

// Reads records until the end of the objects: true at "@NVIEWS" or the end of
// the file, false at a record of no project keyword. `records` counts the
// project-level records met; values not taken are in the reader's Refused;
// `lines` gets the line of each object's record.
bool ReadObjects(CTolvenhartDoc& doc, TagReader& in, int& records, RecordLines& lines)
{
    // What the project's own records belong to, in the message of a line not read.
    const QString projectHolder = Word(TextRecordString::TheProject);
    const SoilByName soilByName = [&doc](const QString& name) {
        return FindOrCreateSoil(name, doc.m_Soils);
    };
    const FacingLoader facing = doc.Services().loadOstrelFacing;
    in.ReadTagLine();
    for (;;) {
        in.Keywords = ProjectTextKeywords();
        const int keyword = in.MatchTagKeyword();
        const QString name = in.TextValue();
        if (keyword != -1)
            ++records;
        switch (keyword) {
        case -1:
        case kNViews:
            return true;
        case kSoil:
            ReadNamed(in, lines, doc.m_Soils, name, TextRecordString::KindSoil,
                      [&](OSoil& soil) { ReadText(in, soil); });
            break;
        case kStrata:
            ReadNamed(in, lines, doc.m_Strata, name, TextRecordString::KindStratum,
                      [&](OStrata& stratum) { ReadText(in, stratum, soilByName); });
            break;
        case kWater:
            ReadNamed(in, lines, doc.m_WaterLines, name, TextRecordString::KindWaterLine,
                      [&](OWater& water) { ReadText(in, water); });
            break;
        case kBlock:
            ReadSized(
                in, lines, doc.m_BlockWalls, name, TextRecordString::KindBlockWall,
                [&](OBlock& block) { ReadText(in, block, soilByName); }, UnsetBlock, UnsizedBlock);
            break;
        case kLinear:
        case kForce:
        case kTie:
            ReadSized(
                in, lines, doc.m_Forces, name,
                keyword == kTie      ? TextRecordString::KindTie
                : keyword == kLinear ? TextRecordString::KindLinearForce
                                     : TextRecordString::KindForce,
                [&](OForce& force) {
                    force.Type = keyword == kLinear  ? OForce::kLinear
                                 : keyword == kForce ? OForce::kSingle
                                                     : OForce::kTie;
                    ReadText(in, force);
                },
                [&](OForce& force) { UnsetTie(force, keyword == kTie); },
                [&](const OForce& force, qint64 line, const QString& what) {
                    return keyword == kTie ? UnsizedTie(force, line, what) : QString();
                });
            break;
        case kPressure:
            ReadSized(
                in, lines, doc.m_Pressures, name, TextRecordString::KindSurcharge,
                [&](OPressure& pressure) { ReadText(in, pressure); }, UnsetPressure,
                UnsizedPressure);
            break;
        case kWall:
            ReadNamed(in, lines, doc.m_GabionWalls, name, TextRecordString::KindGabionWall,
                      [&](OGabionWall& wall) { ReadText(in, wall, soilByName); });
            break;
        case kOstrel:
            ReadSized(
                in, lines, doc.m_OstrelWalls, name, TextRecordString::KindOstrelWall,
                [&](OOstrel& wall) { ReadText(in, wall, soilByName, facing); }, UnsetOstrel,
                UnsizedOstrel);
            break;
        case kHorizontal:
        case kVertical:
        case kSurcharge:
            in.Holder = projectHolder;
            TakeFloat(in,
                      keyword == kHorizontal ? doc.m_fSeismicKh
                      : keyword == kVertical ? doc.m_fSeismicKv
                                             : doc.m_fSeismicThird,
                      keyword == kHorizontal ? FieldRanges::kSeismicKh
                      : keyword == kVertical ? FieldRanges::kSeismicKv
                                             : FieldRanges::kSeismicSurcharge);
            in.Holder.clear();
            in.ReadTagLine();
            break;
        case kCritical: {
            in.Holder = projectHolder;
            if (const std::optional<qint32> asked = ParseTextInt(ValueWords(in.Value).value(0)))
                doc.m_bCriticalAcceleration = *asked != 0 ? 1 : 0;
            else
                in.Refuse(Word(TextRecordString::ZeroOrOne),
                          in.Keeps(QString::number(doc.m_bCriticalAcceleration)));
            in.Holder.clear();
            in.ReadTagLine();
            break;
        }
        case kNormativa: {
            in.Holder = projectHolder;
            auto& c = doc.m_TypeClass;
            TakeInts(in, {&doc.m_nStandardId, &doc.m_nSeismicClass, &c[0], &c[1], &c[2], &c[3],
                          &c[4], &c[5], &c[6], &c[7], &c[8], &c[9], &c[10], &c[11]});
            in.Holder.clear();
            in.ReadTagLine();
            break;
        }
        case kProject:
        case kSection:
        case kSite:
        case kFile: {
            QString* texts[] = {&doc.m_strProject, &doc.m_strSection, &doc.m_strSite,
                                &doc.m_strFile};
            *texts[keyword - kProject] = name;
            in.ReadTagLine();
            break;
        }
        default:
            return false;
        }
    }
}

// The views' part after the objects: opens the views the file names (bounded)
// and lets each read its record, stopping at the first that fails.
void ReadViews(CTolvenhartDoc& doc, TagReader& in, TextImportReport& report)
{
    if (in.AtEnd || in.Tag.compare(QStringLiteral("NViews"), Qt::CaseInsensitive) != 0)
        return;
    qint32 count = 0;
    if (!ReadIntField(in.Value, count) || count < 0)
        count = 0;
    if (count > kMaxViews) {
        report.ViewsAsked = count;
        count = kMaxViews;
    }
    doc.m_nViewsInText = count;
    const auto& openView = doc.Services().openAnotherView;
    if (!doc.Views().empty() && openView) {
        for (int i = 1; i < count; ++i) {
            if (!openView(doc))
                break;
        }
    }
    if (report.ViewsAsked)
        report.ViewsOpened = count;
    in.ReadTagLine();
    for (DocumentView* view : doc.Views()) {
        if (!view->ReadText(in))
            break;
    }
}

Error OverlongLine(const TagReader& in)
{
    return makeError(Error::BadFormat,
                     QStringLiteral("Line %1 of the file is longer than %2 characters: the file "
                                    "is not a project text.")
                         .arg(in.LineNumber())
                         .arg(TagReader::kMaxLineLength),
                     in.LineNumber());
}

// Reads a file that can be read twice once through before anything is merged, so
// that a line no project text holds refuses the file while the document is still
// untouched. A sequential file is checked as it is read instead.
Result<void> CheckLineLengths(QIODevice& file)
{
    if (file.isSequential())
        return {};
    const qint64 start = file.pos();
    TagReader scan(file);
    while (!scan.AtEnd)
        scan.ReadTagLine();
    if (scan.Overlong)
        return OverlongLine(scan);
    if (!file.seek(start))
        return makeError(Error::Io, QStringLiteral("The project text could not be read again."));
    return {};
}

// How many bytes of a file's start tell what it is.
constexpr qint64 kHeadLength = 512;

// Whether `head`, the first bytes of a file, are UTF-8: a sequence cut by the
// end of a full head is not held against it.
bool IsUtf8(const QByteArray& head)
{
    const int cut = head.size() == kHeadLength ? 3 : 0;
    for (int chopped = 0; chopped <= cut; ++chopped)
        if (QByteArrayView(head).chopped(chopped).isValidUtf8())
            return true;
    return false;
}

// Whether a byte is an ASCII character a text holds: a printing one, a tab or
// a line end.
bool IsAsciiText(char c)
{
    return c == '\t' || c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F);
}

// Whether `head` holds a UTF-16 character first, high byte first (`bigEndian`)
// or low byte first, that is an ASCII one of a text.
bool StartsWithUtf16Ascii(const QByteArray& head, bool bigEndian)
{
    return head.size() >= 2 && head.at(bigEndian ? 0 : 1) == 0 &&
           IsAsciiText(head.at(bigEndian ? 1 : 0));
}

// What a file that is no project text was found to be, from its first bytes:
// a UTF-8 text (with its mark or without, as editors on Linux save one), a
// text of other 8-bit characters, a UTF-16 text of the other byte order, an
// empty file or other data.
QString FoundToBe(const QByteArray& head)
{
    const bool text = std::none_of(head.begin(), head.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 && b != '\t' && b != '\r' && b != '\n';
    });
    int id = TextRecordString::FoundData;
    if (head.isEmpty())
        id = TextRecordString::FoundEmpty;
    else if (head.startsWith("\xEF\xBB\xBF") || (text && IsUtf8(head)))
        id = TextRecordString::FoundUtf8;
    else if (head.startsWith("\xFE\xFF") || StartsWithUtf16Ascii(head, true))
        id = TextRecordString::FoundBigEndian;
    else if (text)
        id = TextRecordString::FoundEightBit;
    return TagReader::Message(id, {});
}

// How a file's characters are held, from its first bytes: UTF-16
// little-endian after the mark FF FE, as the program writes a project text;
// UTF-16 little-endian without the mark where the first character is an
// ASCII one of a text with its high byte zero (a record's "@" is 40 00), as
// another program may save one; or in no form the reader takes.
enum class TextForm
{
    Marked,
    Unmarked,
    Unknown
};

TextForm FormOf(const QByteArray& head)
{
    if (head.startsWith("\xFF\xFE"))
        return TextForm::Marked;
    return StartsWithUtf16Ascii(head, false) ? TextForm::Unmarked : TextForm::Unknown;
}

void ReportDropped(CTolvenhartDoc& doc, const TextImportReport& report)
{
    Prompter* prompter = doc.Services().prompter;
    if (report.IsEmpty() || !prompter)
        return;
    QStringList lines = report.Dropped;
    if (report.ViewsAsked != report.ViewsOpened)
        lines << QStringLiteral("The file asks for %1 views; %2 were opened.")
                     .arg(report.ViewsAsked)
                     .arg(report.ViewsOpened);
    prompter->messageText(QStringLiteral("Some parts of the project text were left out:\n") +
                              lines.join(u'\n'),
                          QString(), Prompter::Icon::Warning, Prompter::Buttons::Ok);
}

} // namespace

Result<void> Write(const CTolvenhartDoc& doc, QIODevice& file)
{
    TagWriter out(file);
    out.WriteByteOrderMark();
    WriteTitles(doc, out);
    WriteObjects(doc, out);
    WriteSeismicAndViews(doc, out);
    if (!out.ok())
        return makeError(Error::Io, QStringLiteral("The project text could not be written."));
    return {};
}

Result<TextImportReport> Read(CTolvenhartDoc& doc, QIODevice& file)
{
    // The first bytes tell how the text is held, and what a file that is no
    // project text is. A text without its mark is read from its first byte:
    // its first record starts there.
    const QByteArray head = file.peek(kHeadLength);
    const TextForm form = FormOf(head);
    const auto notProjectText = [&head] {
        return makeError(Error::BadFormat,
                         TagReader::Message(TextRecordString::NotProjectText, {FoundToBe(head)}));
    };
    if (form == TextForm::Unknown)
        return notProjectText();
    const bool marked = form == TextForm::Marked;
    if (marked && file.skip(2) != 2)
        return makeError(Error::Io, QStringLiteral("The project text could not be read."));
    if (Result<void> checked = CheckLineLengths(file); !checked)
        return checked.error();
    TagReader in(file);
    in.InputRanges = true;
    int records = 0;
    TextImportReport report;
    RecordLines lines;
    const bool known = ReadObjects(doc, in, records, lines);
    // Values not taken come first in the message, in the order of their lines.
    report.Dropped << in.Refused;
    in.Refused.clear();
    if (in.Overlong)
        return OverlongLine(in);
    if (!known)
        return makeError(
            Error::BadFormat,
            QStringLiteral("The project text holds a record it does not know: @%1")
                .arg(ShownName(in.Tag)));
    // Without its mark and without a single record the file is no project text
    // at all: no empty project is made of it.
    if (!marked && records == 0)
        return notProjectText();
    // A project text without its mark is read all the same, after saying so;
    // a file that is no project text at all gets only its refusal.
    if (!marked && doc.Services().prompter)
        doc.Services().prompter->messageText(QStringLiteral("Error reading unicode TEXT file!"),
                                             QString(), Prompter::Icon::None,
                                             Prompter::Buttons::Ok);
    TextImportCompletion::Complete(doc, report, lines);
    doc.UpdateLoadFlags();
    doc.RebuildUnmirrored();
    ReadViews(doc, in, report);
    report.Dropped << in.Refused;
    if (in.Overlong)
        return OverlongLine(in);
    doc.UpdateAllViews(kHintRepaint);
    ReportDropped(doc, report);
    return report;
}

} // namespace ProjectTextFile
