#include "view/ViewState.h"

#include "document/CTolvenhartDoc.h"
#include "model/OAashto.h"
#include "model/RecordVersion.h"
#include "model/TagReader.h"
#include "model/TagWriter.h"
#include "model/TextFields.h"
#include "platform/Archive.h"
#include "platform/CFormat.h"

#include <algorithm>
#include <climits>

namespace {

constexpr quint16 kViewRecordVersion = 5;

void SerializeSwitch(Archive& ar, bool& value)
{
    qint32 stored = value ? 1 : 0;
    ar.serialize(stored);
    value = stored != 0;
}

void SerializeRect(Archive& ar, QRect& rect)
{
    qint32 left = rect.left(), top = rect.top(), right = rect.right(), bottom = rect.bottom();
    ar.serialize(left);
    ar.serialize(top);
    ar.serialize(right);
    ar.serialize(bottom);
    rect.setCoords(left, top, right, bottom);
}

void SerializePoint(Archive& ar, QPoint& point)
{
    qint32 x = point.x(), y = point.y();
    ar.serialize(x);
    ar.serialize(y);
    point = QPoint(x, y);
}

void SerializeSize(Archive& ar, QSize& size)
{
    qint32 width = size.width(), height = size.height();
    ar.serialize(width);
    ar.serialize(height);
    size = QSize(width, height);
}

// The six mapping fields the record keeps; the origins are not stored.
void SerializeMapping(Archive& ar, WDCParams& params)
{
    ar.serialize(params.XMin);
    ar.serialize(params.YMin);
    ar.serialize(params.ScaleX);
    ar.serialize(params.ScaleY);
    ar.serialize(params.OffsetX);
    ar.serialize(params.OffsetY);
}

void SerializePlacement(Archive& ar, ViewPlacement& placement)
{
    ar.serialize(placement.Length);
    ar.serialize(placement.Flags);
    ar.serialize(placement.ShowCommand);
    SerializePoint(ar, placement.MinPosition);
    SerializePoint(ar, placement.MaxPosition);
    SerializeRect(ar, placement.Normal);
}

// trunc(length * zoom / 100) in 64 bits, held to the int32 range.
int ZoomedLength(int length, qint32 zoom)
{
    const qint64 zoomed = static_cast<qint64>(length) * zoom / 100;
    return static_cast<int>(std::clamp<qint64>(zoomed, INT_MIN, INT_MAX));
}

enum ViewKeyword
{
    kView = 1,
    kEndView,
    kLSearch,
    kISearch,
    kFSearch,
    kLoadCombination,
    kBlockWall,
    kGabionWall,
    kOstrelWall,
    kAashtoWall,
    kNormativa,
    kSurfacPoint,
    kBoolView,
};

const QStringList& ViewKeywords()
{
    static const QStringList keywords{
        QStringLiteral("View"),       QStringLiteral("endView"),
        QStringLiteral("lSearch"),    QStringLiteral("iSearch"),
        QStringLiteral("fSearch"),    QStringLiteral("LoadCombination"),
        QStringLiteral("BlockWall"),  QStringLiteral("GabionWall"),
        QStringLiteral("OstrelWall"), QStringLiteral("AashtoWall"),
        QStringLiteral("Normativa"),  QStringLiteral("SurfacPoint"),
        QStringLiteral("BoolView"),
    };
    return keywords;
}

void WriteNameLine(TagWriter& out, const char* prefix, const QString& name)
{
    if (!name.isEmpty())
        out.WriteTextLine(prefix, name);
}

// A wall named by a view record: the document's wall of that name, or the
// name alone when the record is read without a document.
template <class Wall, class Find>
bool ReadWallName(const TagReader& in, const CTolvenhartDoc* doc, QString& name,
                  ObjectLink<Wall>& link, Find find)
{
    name = in.TextValue();
    if (!doc)
        return true;
    Wall* wall = (doc->*find)(name);
    if (!wall)
        return false;
    link = wall;
    return true;
}

} // namespace

ViewState::ViewState() : m_Search(std::make_unique<OSearch>()) {}

void ViewState::Serialize(Archive& ar)
{
    const quint16 version = SerializeRecordVersion(ar, kViewRecordVersion, "View");
    if (ar.isStoring() || version >= 2)
        ar.serialize(m_strViewName);
    ar.serialize(m_nZoom);
    m_Search->serialize(ar);
    for (bool* sw : {&m_bSoilFill, &m_bWater, &m_bSoilTable, &m_bWaterTable, &m_bBlockTable})
        SerializeSwitch(ar, *sw);
    if (ar.isStoring() || version >= 5)
        SerializeSwitch(ar, m_bGabionTable);
    if (ar.isStoring() || version >= 4)
        SerializeSwitch(ar, m_bResultTable);
    SerializeSwitch(ar, m_bLoads);
    SerializeSize(ar, m_PageSize);
    SerializeSize(ar, m_PaperSize);
    ar.serialize(m_nOrientation);
    ar.serialize(m_nPaperCode);
    for (QRect* rect : {&m_Margins, &m_rcLegend, &m_rcUpper, &m_rcDrawing, &m_rcTitle})
        SerializeRect(ar, *rect);
    ar.serialize(m_nTableColumns);
    SerializeMapping(ar, m_StoredParams);
    if (ar.isStoring() || version >= 1)
        SerializeMapping(ar, m_WorkParams);
    SerializePlacement(ar, m_Placement);
    SerializePoint(ar, m_ScrollPos);
    if (ar.isStoring() || version >= 3)
        SerializeSwitch(ar, m_bOstrelTable);
    if (ar.isStoring())
        return;

    if (version == 0)
        m_WorkParams = m_StoredParams;
    m_ZoomedPageSize = QSize(ZoomedLength(m_PageSize.width(), m_nZoom),
                             ZoomedLength(m_PageSize.height(), m_nZoom));
    m_bLayoutLoaded = true;
    m_Search->ColourByClass = m_bResultTable ? 1 : 0;
}

void ViewState::WriteText(TagWriter& out) const
{
    const OSearch& s = *m_Search;
    const SearchParameters& p = s.Params;
    out.WriteTextLine("\t@VIEW\t", m_strViewName);
    out.Write(cFormat("\t@BOOLVIEW\t%d %d %d %d %d %d %d %d %d\r\n", int(m_bSoilFill),
                      int(m_bWater), int(m_bSoilTable), int(m_bWaterTable), int(m_bBlockTable),
                      int(m_bResultTable), int(m_bLoads), int(m_bGabionTable),
                      int(m_bOstrelTable)));
    WriteNameLine(out, "\t@LOADCOMBINATION\t", s.CombinationName);
    WriteNameLine(out, "\t@BLOCKWALL\t", s.BlockWallName);
    WriteNameLine(out, "\t@GABIONWALL\t", s.GabionWallName);
    WriteNameLine(out, "\t@OSTRELWALL\t", s.OstrelWallName);
    WriteNameLine(out, "\t@AASHTOWALL\t", s.AashtoWallName);
    out.Write(cFormat("\t@NORMATIVA\t%d %d %d %d %d %d %d %d %d %d %d %d %d\r\n",
                      s.BaseAdhesionClass, s.ExtraClass1, s.BaseFrictionClass, s.StabilityFsClass,
                      s.OverturningFsClass, s.SlidingFsClass, s.ExtraClass4, s.ExtraClass3,
                      s.ExtraClass2, s.PressureFsClass, s.ShearFsClass, s.BearingFsClass,
                      s.CombinationId));
    out.Write(cFormat("\t\t@LSEARCH\t%d %d %d %d %d %d %d\r\n", p.AllLevels, p.Mirrored,
                      p.DisplacementInputs, s.CheckSliding, s.CheckBearing, s.CheckOverturning,
                      s.CheckFourth));
    out.Write(cFormat("\t\t@ISEARCH\t%d %d %d %d %d %d %d %d %d %d %d %d %d %d %d %d\r\n", p.Kind,
                      p.DisplacementMethod, p.SurfaceShape, p.CircularVariant, p.GabionCourse,
                      p.SearchType, p.StartPointCount, p.SurfacesPerStart, p.EntryStartX,
                      p.EntryEndX, p.EntryY, p.ExitStartX, p.ExitEndX, p.ExitY, p.BaseY,
                      p.WallPointsToDrop));
    // The displacement increment and the fixed displacement follow the eight
    // values a reader of older files knows: it reads those and leaves the rest.
    out.Write(cFormat("\t\t@FSEARCH\t%f %f %f %f %f %f %f %f %f %f\r\n",
                      double(p.GivenBearingPressure), double(p.BaseFrictionAngle),
                      double(p.BaseAdhesion), double(p.SegmentLength), double(p.UpperLimit),
                      double(p.LowerLimit), double(p.BackInclination), double(p.WallFrictionAngle),
                      double(p.DisplacementIncrement), double(p.FixedDisplacement)));
    for (const auto& point : s.SearchPoints)
        out.Write(cFormat("\t\t@SurfacPoint\t%d %d\r\n", point->X, point->Y));
    out.Write("\t@ENDVIEW\r\n");
}

bool ViewState::ReadText(TagReader& in)
{
    return ReadText(in, nullptr);
}

bool ViewState::ReadText(TagReader& in, const CTolvenhartDoc* doc)
{
    OSearch& s = *m_Search;
    SearchParameters& p = s.Params;
    s.ResetResults();
    in.Keywords = ViewKeywords();
    bool ended = false;
    bool ok = true;
    while (ok && !ended) {
        switch (in.MatchTagKeyword()) {
        case kView:
            m_strViewName = in.TextValue();
            break;
        case kBoolView: {
            qint32 sw[9];
            bool* targets[9] = {&m_bSoilFill,   &m_bWater,       &m_bSoilTable,
                                &m_bWaterTable, &m_bBlockTable,  &m_bResultTable,
                                &m_bLoads,      &m_bGabionTable, &m_bOstrelTable};
            for (int i = 0; i < 9; ++i)
                sw[i] = *targets[i] ? 1 : 0;
            TakeInts(in,
                     {&sw[0], &sw[1], &sw[2], &sw[3], &sw[4], &sw[5], &sw[6], &sw[7], &sw[8]});
            for (int i = 0; i < 9; ++i)
                *targets[i] = sw[i] != 0;
            break;
        }
        case kLoadCombination:
            s.CombinationName = in.TextValue();
            break;
        case kAashtoWall:
            s.AashtoWallName = in.TextValue();
            break;
        case kBlockWall:
            ok =
                ReadWallName(in, doc, s.BlockWallName, s.BlockWall, &CTolvenhartDoc::FindBlockWall);
            break;
        case kGabionWall:
            ok = ReadWallName(in, doc, s.GabionWallName, s.GabionWall,
                              &CTolvenhartDoc::FindGabionWall);
            break;
        case kOstrelWall:
            ok = ReadWallName(in, doc, s.OstrelWallName, s.OstrelWall,
                              &CTolvenhartDoc::FindOstrelWall);
            break;
        case kNormativa:
            TakeInts(in,
                     {&s.BaseAdhesionClass, &s.ExtraClass1, &s.BaseFrictionClass,
                      &s.StabilityFsClass, &s.OverturningFsClass, &s.SlidingFsClass,
                      &s.ExtraClass4, &s.ExtraClass3, &s.ExtraClass2, &s.PressureFsClass,
                      &s.ShearFsClass, &s.BearingFsClass, &s.CombinationId});
            break;
        case kLSearch:
            TakeInts(in,
                     {&p.AllLevels, &p.Mirrored, &p.DisplacementInputs, &s.CheckSliding,
                      &s.CheckBearing, &s.CheckOverturning, &s.CheckFourth});
            break;
        case kISearch:
            TakeInts(in,
                     {&p.Kind, &p.DisplacementMethod, &p.SurfaceShape, &p.CircularVariant,
                      &p.GabionCourse, &p.SearchType, &p.StartPointCount, &p.SurfacesPerStart,
                      &p.EntryStartX, &p.EntryEndX, &p.EntryY, &p.ExitStartX, &p.ExitEndX,
                      &p.ExitY, &p.BaseY, &p.WallPointsToDrop});
            break;
        case kFSearch:
            TakeFloats(in,
                       {&p.GivenBearingPressure, &p.BaseFrictionAngle, &p.BaseAdhesion,
                        &p.SegmentLength, &p.UpperLimit, &p.LowerLimit, &p.BackInclination,
                        &p.WallFrictionAngle, &p.DisplacementIncrement, &p.FixedDisplacement});
            break;
        case kSurfacPoint: {
            qint32 x = 0, y = 0;
            if (ReadIntFields(in.Value, {&x, &y}) == 2)
                s.SearchPoints.push_back(std::make_unique<OPoint>(x, y, INT_MIN, 0));
            else
                in.Refuse(QStringLiteral("X and Y, whole numbers in 1e-4 m"));
            break;
        }
        case kEndView:
            ended = true;
            break;
        default:
            ok = false;
            break;
        }
        if (ok)
            in.ReadTagLine();
    }
    // An AASHTO analysis always has its data, if only the defaults; the text
    // gives none of them.
    if (p.Kind == SearchParameters::KindAashtoCheck && !s.Aashto)
        s.EnsureAashto().FromProjectText = true;
    m_Search->ColourByClass = m_bResultTable ? 1 : 0;
    return ended;
}
