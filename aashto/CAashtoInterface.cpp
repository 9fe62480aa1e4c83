#include "aashto/CAashtoInterface.h"

#include "document/CTolvenhartDoc.h"
#include "document/DocumentMessages.h"
#include "model/OAashto.h"
#include "model/OBlock.h"
#include "model/ORinfo.h"
#include "model/OSearch.h"
#include "model/OSoil.h"
#include "platform/Prompter.h"
#include "platform/office/OfficeSuite.h"
#include "platform/office/Workbook.h"
#include "platform/office/WorkbookCopy.h"
#include "platform/office/WorkbookInputRange.h"
#include "standards/Settings.h"

#include <QDir>
#include <QFileInfo>

#include <cmath>

namespace {

const QString kCaption = QStringLiteral("AASHTO workbook");

QVariant number(double v)
{
    return QVariant(v);
}

QVariant text(const QString& v)
{
    return QVariant(v);
}

// A value read back: a number, or 0 for text, an empty cell or an error.
float cellValue(const QVariant& v)
{
    if (v.typeId() != QMetaType::Double)
        return 0.0f;
    const double d = v.toDouble();
    return std::isfinite(d) ? static_cast<float>(d) : 0.0f;
}

const ORinfo* firstDefinition(const OBlock& wall)
{
    return wall.Rinfos.empty() ? nullptr : wall.Rinfos.front().get();
}

const ORinfo* lastDefinition(const OBlock& wall)
{
    return wall.Rinfos.size() > 1 ? wall.Rinfos.back().get() : nullptr;
}

// The design strength of a definition: its strength over its rupture factor
// (a factor of 0 or less leaves the strength as it is).
double designStrength(const ORinfo& r)
{
    return r.RuptureSafety > 0.0f ? double(r.Strength) / r.RuptureSafety : double(r.Strength);
}

QString productText(const ORinfo& r)
{
    return r.Producer + QStringLiteral(" - ") + r.Family + QStringLiteral(" - ") + r.Model;
}

// Days since 30 December 1899, as spreadsheets count dates.
double serialDate(const ArchiveDate& date)
{
    return date.status == ArchiveDate::Valid ? date.days : 0.0;
}

} // namespace

float CAashtoInterface::SafetyFactor(float resistance, float load)
{
    return OAashto::SafetyFactor(resistance, load);
}

QString CAashtoInterface::RefusedInput(const OSearch& search)
{
    const OAashto* a = search.Aashto.get();
    const OBlock* wall = search.AashtoWall.get();
    if (!a || !wall)
        return QString();
    const OBlock* lower = a->UpperBlock.get();
    using Low = WorkbookInputRange::Low;
    constexpr double kAny = WorkbookInputRange::kNoUpper;
    const QString deg = QStringLiteral("degrees"), m = QStringLiteral("m"), kpa = QStringLiteral("kPa"),
                  kn3 = QStringLiteral("kN/m3"), knm = QStringLiteral("kN/m");
    const auto soilChecks = [&](WorkbookInputRange& r, const OSoil* s, const QString& name, bool frictionless) {
        if (!s) {
            r.require(false, QStringLiteral("%1 has no soil.").arg(name));
            return;
        }
        r.check(QStringLiteral("the friction angle of %1").arg(name), s->Friction, 0.0, 60.0, deg,
                frictionless ? Low::Closed : Low::Open);
        r.check(QStringLiteral("the cohesion of %1").arg(name), s->Cohesion, 0.0, 1000.0, kpa);
        r.check(QStringLiteral("the unit weight of %1").arg(name), s->DryUnitWeight, 0.0, 30.0, kn3, Low::Open);
    };
    const auto wallChecks = [&](WorkbookInputRange& r, const OBlock& w) {
        r.check(QStringLiteral("the height"), w.Height, 0.0, 50.0, m, Low::Open);
        r.check(QStringLiteral("the reinforcement length"), w.Width, 0.0, 100.0, m, Low::Open);
        r.check(QStringLiteral("the foundation depth"), w.FoundationDepth, 0.0, kAny, m);
        r.require(!w.Rinfos.empty(), QStringLiteral("the wall has no reinforcement definition."));
        if (const ORinfo* first = firstDefinition(w))
            r.check(QStringLiteral("the block height"), first->WrapHeight, 0.0, w.Height, m, Low::Open);
        // The layers take the strength of the second definition when there is
        // one (a facing unit such as a block carries no load), else the first's.
        const ORinfo* layers = lastDefinition(w) ? lastDefinition(w) : firstDefinition(w);
        if (layers)
            r.check(QStringLiteral("the design strength of the reinforcement"), designStrength(*layers),
                    0.0, kAny, knm, Low::Open);
    };

    WorkbookInputRange r(wall->Name);
    wallChecks(r, *wall);
    soilChecks(r, wall->EmbankmentSoil.get(), QStringLiteral("the reinforced fill"), false);
    soilChecks(r, wall->BackfillSoil.get(), QStringLiteral("the retained fill"), false);
    soilChecks(r, a->FoundationSoil.get(), QStringLiteral("the foundation soil"), true);
    soilChecks(r, wall->FoundationSoil.get(), QStringLiteral("the soil under the wall"), true);
    if (lower) {
        WorkbookInputRange below(lower->Name);
        wallChecks(below, *lower);
        if (below.failed())
            return below.failure();
    }
    const OBlock& bottom = lower ? *lower : *wall;
    const double total = double(wall->Height) + (lower ? double(lower->Height) : 0.0);
    r.require(total > double(bottom.FoundationDepth),
              QStringLiteral("the wall (%1 m high) is not higher than its embedment (%2 m).")
                  .arg(WorkbookInputRange::number(total), WorkbookInputRange::number(bottom.FoundationDepth)));
    const OAashto::OptionValues& o = a->Options;
    const double retained = wall->BackfillSoil ? double(wall->BackfillSoil->Friction) : 0.0;
    r.check(QStringLiteral("the backslope angle"), o.B1, 0.0, 60.0, deg);
    r.require(o.B1 == 0.0f || double(o.B1) < retained,
              QStringLiteral("the backslope angle (%1 degrees) must be less than the friction angle of the "
                             "retained fill (%2 degrees).")
                  .arg(WorkbookInputRange::number(o.B1), WorkbookInputRange::number(retained)));
    r.check(QStringLiteral("the backslope length"), o.B2, 0.0, kAny, m);
    r.check(QStringLiteral("the live load"), o.B3, 0.0, 1000.0, kpa);
    r.check(QStringLiteral("the dead load"), o.B4, 0.0, 1000.0, kpa);
    r.check(QStringLiteral("the peak ground acceleration coefficient"), o.B5, 0.0, 2.0, QString());
    r.check(QStringLiteral("the dynamic amplification"), o.B6, 0.0, 5.0, QString(), Low::Open);
    r.check(QStringLiteral("the reduction factor of the seismic coefficient"), o.B7, 0.0, 1.0, QString(), Low::Open);
    r.check(QStringLiteral("the scale effect correction"), o.C1, 0.0, 1.0, QString(), Low::Open);
    r.check(QStringLiteral("the coverage ratio"), o.C2, 0.0, 1.0, QString(), Low::Open);
    r.check(QStringLiteral("the durability factor of the connection"), o.C3, 1.0, 10.0, QString());
    r.check(QStringLiteral("the anchorage length"), o.C4, 0.0, kAny, m);
    r.check(QStringLiteral("the importance factor"), o.C5, 0.0, 2.0, QString(), Low::Open);
    if (!r.failed() && o.B5 > 0.0f) {
        // The seismic thrust (Mononobe-Okabe) has no real value when the seismic
        // angle theta = atan(kh) and the equivalent backslope together exceed
        // the retained fill's friction angle: the workbook would show none.
        const double kh0 = double(o.B5) * (o.B6 > 0.0f ? double(o.B6) : 1.0);
        const double kh = (o.B7 > 0.0f && o.B7 <= 1.0f ? double(o.B7) : 1.0) * kh0;
        const double theta = std::atan(kh) * 180.0 / M_PI;
        const double slope = EquivalentBackslope(o.B1, o.B2, total);
        r.require(retained - theta - slope >= 0.0,
                  QStringLiteral("the earthquake leaves no seismic earth thrust (Mononobe-Okabe): the friction "
                                 "angle of the retained fill (%1 degrees) is less than the seismic angle atan(kh) "
                                 "(%2 degrees, kh = %3) plus the equivalent backslope angle (%4 degrees). Lower "
                                 "the peak ground acceleration or the backslope, or take a retained fill of "
                                 "a larger friction angle.")
                      .arg(WorkbookInputRange::number(retained), WorkbookInputRange::number(theta),
                           WorkbookInputRange::number(kh), WorkbookInputRange::number(slope)));
    }
    return r.failure();
}

double CAashtoInterface::EquivalentBackslope(double beta, double slopeLength, double height)
{
    if (!(beta > 0.0) || !(height > 0.0))
        return 0.0;
    // A slope longer than 998 m is an infinite one.
    const double tanb = std::tan(beta * M_PI / 180.0);
    if (slopeLength > 998.0)
        return beta;
    const double rise = slopeLength * tanb;
    return rise >= 2.0 * height * tanb ? beta : std::atan(rise / (2.0 * height)) * 180.0 / M_PI;
}

int CAashtoInterface::WallLayerCount(const OBlock& wall)
{
    const ORinfo* first = firstDefinition(wall);
    if (!first || !(first->WrapHeight > 0.0f) || !(wall.Height > 0.0f))
        return -1;
    // Heights and block heights are floats: 0.9 / 0.2 is 4.4999... there, and
    // counts half a block up as the whole number it means.
    return static_cast<int>(std::trunc(double(wall.Height) / first->WrapHeight + 0.5 + 1e-6));
}

QString CAashtoInterface::SavedWorkbookName(const QString& projectPath, const QString& projectTitle,
                                            const QString& workbookPath)
{
    return WorkbookCopyName(projectPath, projectTitle, workbookPath, QStringLiteral("-aashto"));
}

CAashtoInterface::CAashtoInterface(OSearch& search, const QString& projectPath,
                                   const QString& projectTitle, const AashtoExchangeServices& services)
    : m_services(services),
      m_strWorkbook(services.workbookPath.isEmpty() ? g_AashtoWorkbook : services.workbookPath)
{
    if (m_services.showProgress)
        m_services.showProgress(9);
    const Result<void> done = run(search, projectPath, projectTitle);
    if (m_services.hideProgress)
        m_services.hideProgress();
    m_bSucceeded = done.ok();
    if (!done.ok() && m_strFailure.isEmpty())
        fail(done.error().message, kCaption);
}

void CAashtoInterface::fail(const QString& text, const QString& caption)
{
    m_strFailure = text;
    if (m_services.prompter)
        m_services.prompter->messageText(text, caption, Prompter::Icon::Warning,
                                         Prompter::Buttons::Ok);
}

Result<void> CAashtoInterface::run(OSearch& search, const QString& projectPath,
                                   const QString& projectTitle)
{
    OAashto* aashto = search.Aashto.get();
    OBlock* wall = search.AashtoWall.get();
    if (!aashto || !wall)
        return Error{Error::BadFormat, QStringLiteral("The AASHTO check has no wall to check.")};
    const OBlock* lower = aashto->UpperBlock.get();
    if (const QString refused = RefusedInput(search); !refused.isEmpty())
        return Error{Error::OutOfRange, refused};
    const int own = WallLayerCount(*wall);
    const int beneath = lower ? WallLayerCount(*lower) : 0;
    if (own < 0 || beneath < 0)
        return Error{Error::BadFormat,
                     QStringLiteral("Every wall of the AASHTO check needs a reinforcement "
                                    "definition with a block height greater than 0.")};
    LayerCount = own + beneath;
    if (LayerCount > kMaxLayers)
        return Error{Error::BadFormat,
                     QStringLiteral("The walls have %1 reinforcement layers: the AASHTO workbook "
                                    "checks at most %2.")
                         .arg(LayerCount)
                         .arg(kMaxLayers)};
    if (!m_services.startOffice) {
        fail(QStringLiteral("Spreadsheet application don't start"), QStringLiteral("Aashto Workbook"));
        return Error{Error::BadFormat, m_strFailure};
    }
    auto started = m_services.startOffice();
    if (!started.ok()) {
        // Below the message, why: most often that LibreOffice is not installed.
        fail(QStringLiteral("Spreadsheet application don't start\n") + started.error().message,
             QStringLiteral("Aashto Workbook"));
        return Error{Error::BadFormat, m_strFailure};
    }
    std::unique_ptr<OfficeSuite> office = std::move(started).value();
    if (m_services.stepProgress)
        m_services.stepProgress();
    Result<void> outcome;
    {
        auto opened = QFileInfo(m_strWorkbook).isFile()
                          ? office->openWorkbook(m_strWorkbook)
                          : Result<std::unique_ptr<Workbook>>(Error{Error::NotFound, m_strWorkbook});
        if (!opened.ok()) {
            fail(QStringLiteral("Aashtos file not found"), QStringLiteral("Aashtos Workbook"));
            office->quit();
            return Error{Error::NotFound, m_strFailure};
        }
        std::unique_ptr<Workbook> book = std::move(opened).value();
        if (m_services.stepProgress)
            m_services.stepProgress();
        outcome = writeSheets(*book, search);
        if (outcome.ok())
            outcome = book->recalculate();
        if (outcome.ok())
            outcome = readResults(*book, *aashto);
        if (outcome.ok() && aashto->Options.A1 != 0)
            save(*book, *aashto, projectPath, projectTitle);
    }
    office->quit();
    return outcome;
}

Result<void> CAashtoInterface::writeSheets(Workbook& book, OSearch& search)
{
    OAashto& a = *search.Aashto;
    const OBlock& wall = *search.AashtoWall;
    const OBlock* lower = a.UpperBlock.get();
    for (const char* sheet : {"Project", "Load", "Soil", "Gabion", "ReinforcementType",
                              "Reinforcement", "Geometry", "ExternalStability", "InternalStability"}) {
        const auto has = book.hasSheet(QString::fromLatin1(sheet));
        if (!has.ok())
            return has.error();
        if (!has.value())
            return Error{Error::BadFormat,
                         QStringLiteral("The AASHTO workbook has no sheet \"%1\".").arg(QLatin1String(sheet))};
    }
    const auto set = [&](const char* sheet, const QString& range, CellBlock values) -> Result<void> {
        return book.setRange(QString::fromLatin1(sheet), range, values);
    };
#define GRAVOLUX_TRY(expr)                                                                         \
    if (auto tried = (expr); !tried.ok())                                                          \
        return tried;

    // Project and loads.
    GRAVOLUX_TRY(set("Project", QStringLiteral("A2:B2"), {{text(a.Text1), text(a.Text2)}}));
    GRAVOLUX_TRY(set("Project", QStringLiteral("D2"), {{number(serialDate(a.Date))}}));
    if (m_services.stepProgress)
        m_services.stepProgress();
    GRAVOLUX_TRY(set("Load", QStringLiteral("A2:B2"), {{number(a.Options.B3), number(a.Options.B4)}}));
    if (m_services.stepProgress)
        m_services.stepProgress();

    // Soils: reinforced fill, retained fill, foundation soil, soil under the wall.
    const OSoil* soils[4] = {wall.EmbankmentSoil.get(), wall.BackfillSoil.get(),
                             a.FoundationSoil.get(), wall.FoundationSoil.get()};
    CellBlock soilRows;
    for (const OSoil* s : soils)
        soilRows.push_back({number(s ? s->Cohesion : 0.0), number(s ? s->Friction : 0.0),
                            number(s ? s->DryUnitWeight : 0.0)});
    GRAVOLUX_TRY(set("Soil", QStringLiteral("C2:E5"), soilRows));
    if (m_services.stepProgress)
        m_services.stepProgress();

    // Facing units of the analysed wall and of the wall beneath.
    const auto gabionRow = [&](const OBlock& w, int row) -> Result<void> {
        const ORinfo& first = *firstDefinition(w);
        const OSoil* cage = w.CageFillSoil.get();
        return set("Gabion", QStringLiteral("A%1:G%1").arg(row),
                   {{text(w.Name), number(first.WrapHeight), number(first.Flap),
                     number(cage ? cage->DryUnitWeight : 0.0), number(w.Width), QVariant(),
                     number(w.Width)}});
    };
    GRAVOLUX_TRY(gabionRow(wall, 2));
    if (lower)
        GRAVOLUX_TRY(gabionRow(*lower, 3));
    if (m_services.stepProgress)
        m_services.stepProgress();

    // Reinforcement types: each wall's first and second definitions in rows of their own.
    const auto typeRow = [&](const ORinfo& r, int row) -> Result<void> {
        GRAVOLUX_TRY(set("ReinforcementType", QStringLiteral("B%1").arg(row), {{text(productText(r))}}));
        return set("ReinforcementType", QStringLiteral("E%1:I%1").arg(row),
                   {{number(designStrength(r)), number(a.Options.C1), number(a.Options.C1),
                     number(a.Options.C2), number(a.Options.C3)}});
    };
    GRAVOLUX_TRY(typeRow(*firstDefinition(wall), 2));
    if (lower)
        GRAVOLUX_TRY(typeRow(*firstDefinition(*lower), 3));
    if (const ORinfo* second = lastDefinition(wall))
        GRAVOLUX_TRY(typeRow(*second, 4));
    if (const ORinfo* second = lower ? lastDefinition(*lower) : nullptr)
        GRAVOLUX_TRY(typeRow(*second, 5));
    if (m_services.stepProgress)
        m_services.stepProgress();

    // One row per layer, numbered from the top one down to 1.
    const int own = WallLayerCount(wall);
    const int ownCode = lastDefinition(wall) ? 3 : 1;
    const int lowerCode = lower && lastDefinition(*lower) ? 4 : 2;
    CellBlock layers;
    for (int i = 0; i < LayerCount; ++i) {
        const bool beneath = i >= own;
        layers.push_back({QVariant(double(LayerCount - i)), QVariant(beneath ? 2.0 : 1.0),
                          QVariant(double(beneath ? lowerCode : ownCode))});
    }
    if (!layers.empty())
        GRAVOLUX_TRY(set("Reinforcement", QStringLiteral("A2:C%1").arg(LayerCount + 1), layers));
    if (LayerCount < kMaxLayers)
        GRAVOLUX_TRY(book.clearRange(QStringLiteral("Reinforcement"),
                                     QStringLiteral("A%1:C%2").arg(LayerCount + 2).arg(kMaxLayers + 1)));
    if (m_services.stepProgress)
        m_services.stepProgress();

    // Geometry of the whole stack.
    const OBlock& bottom = lower ? *lower : wall;
    const double total = double(wall.Height) + (lower ? double(lower->Height) : 0.0);
    const OAashto::OptionValues& o = a.Options;
    GRAVOLUX_TRY(set("Geometry", QStringLiteral("A2:R2"),
                     {{number(total - bottom.FoundationDepth), number(bottom.FoundationDepth),
                       number(double(bottom.Slope) + 90.0), number(o.B1), number(o.B2),
                       number(bottom.FrontSlope), number(o.B5), QVariant(double(LayerCount)),
                       number(o.B6), number(o.B7), number(o.C4), number(o.C4),
                       text(o.D ? QStringLiteral("MIN") : QStringLiteral("MAX")),
                       text(o.A2 ? QStringLiteral("R") : QStringLiteral("S")),
                       text(o.A3 ? QStringLiteral("Y") : QStringLiteral("N")),
                       text(o.A4 ? QStringLiteral("Y") : QStringLiteral("N")), number(o.C5),
                       QVariant(o.E ? 1.0 : 2.0)}}));
    if (m_services.stepProgress)
        m_services.stepProgress();
#undef GRAVOLUX_TRY
    return {};
}

Result<void> CAashtoInterface::readResults(Workbook& book, OAashto& aashto)
{
    const auto external = book.getRange(QStringLiteral("ExternalStability"), QStringLiteral("A2:B9"));
    if (!external.ok())
        return external.error();
    const auto internal = book.getRange(QStringLiteral("InternalStability"), QStringLiteral("C6:V30"));
    if (!internal.ok())
        return internal.error();
    OAashto::ResultPairs pairs{};
    for (size_t r = 0; r < pairs.size() && r < external.value().size(); ++r)
        for (size_t c = 0; c < 2 && c < external.value()[r].size(); ++c)
            pairs[r][c] = cellValue(external.value()[r][c]);
    OAashto::ResultTable tables{};
    for (size_t r = 0; r < tables.size() && r < internal.value().size(); ++r)
        for (size_t c = 0; c < tables[r].size() && c < internal.value()[r].size(); ++c)
            tables[r][c] = cellValue(internal.value()[r][c]);
    // A result that is not a finite number, or a force of the wrong sign, is
    // refused: it never reaches the view as a pass.
    const bool seismic = aashto.Options.B5 != 0.0f;
    static const char* const kRows[] = {"net moment",         "vertical resultant",
                                        "bearing resistance", "bearing load",
                                        "horizontal driving force", "sliding resistance",
                                        "eccentricity",       "largest eccentricity allowed"};
    static_assert(std::size(kRows) == std::tuple_size_v<OAashto::ResultPairs>);
    for (size_t r = 0; r < pairs.size(); ++r)
        for (size_t c = 0; c < (seismic ? 2u : 1u); ++c) {
            const QVariant& v = r < external.value().size() && c < external.value()[r].size()
                                    ? external.value()[r][c]
                                    : QVariant();
            const bool finite = v.typeId() == QMetaType::Double && std::isfinite(v.toDouble());
            // The moment and the eccentricity take either sign.
            const bool sign = r == 0 || r == 6 || (finite && v.toDouble() >= 0.0);
            if (!finite || !sign)
                return Error{Error::OutOfRange,
                             QStringLiteral("The AASHTO workbook gave no valid %1 (%2): the check is not "
                                            "shown.")
                                 .arg(QLatin1String(kRows[r]),
                                      c == 0 ? QStringLiteral("static") : QStringLiteral("seismic"))};
        }
    for (int r = 0; r < std::min(LayerCount, int(tables.size())); ++r)
        for (size_t c = 0; c < tables[size_t(r)].size(); ++c) {
            const QVariant& v = size_t(r) < internal.value().size() && c < internal.value()[size_t(r)].size()
                                    ? internal.value()[size_t(r)][c]
                                    : QVariant();
            if (v.typeId() != QMetaType::Double || !std::isfinite(v.toDouble()))
                return Error{Error::OutOfRange,
                             QStringLiteral("The AASHTO workbook gave no valid result for layer %1: the "
                                            "check is not shown.")
                                 .arg(LayerCount - r)};
        }
    aashto.Pairs = pairs;
    aashto.Tables = tables;
    if (m_services.stepProgress)
        m_services.stepProgress();
    return {};
}

void CAashtoInterface::save(Workbook& book, OAashto&, const QString& projectPath,
                            const QString& projectTitle)
{
    const QString name = SavedWorkbookName(projectPath, projectTitle, m_strWorkbook);
    if (!SaveWorkbookCopy(book, name, kCaption, m_services.prompter))
        return;
    SavedPath = name;
    if (m_services.showSaved)
        m_services.showSaved(name);
}

bool PrepareAashtoCheck(CTolvenhartDoc& doc, OSearch& s, Prompter* prompter)
{
    OAashto* a = s.Aashto.get();
    if (!a)
        return false;
    a->FoundationSoil = doc.FindSoil(a->FoundationSoilName);
    if (!a->FoundationSoil && a->FromProjectText) {
        ShowFormattedMessage(prompter, DocumentString::AashtoFromText,
                             DocumentString::AashtoCaption, Prompter::Icon::Error,
                             Prompter::Buttons::Ok, {});
        return false;
    }
    if (!a->FoundationSoil) {
        if (prompter)
            prompter->messageText(QStringLiteral("Foundation soil not found!"), QString(),
                                  Prompter::Icon::Error, Prompter::Buttons::Ok);
        return false;
    }
    OBlock* wall = doc.FindBlockWall(s.AashtoWallName);
    if (!wall)
        return false;
    s.BlockWall = wall;
    s.AashtoWall = wall;
    a->UpperBlock = nullptr;
    if (!wall->PiggyBack.isEmpty()) {
        a->Label = wall->PiggyBack;
        a->UpperBlock = doc.FindBlockWall(wall->PiggyBack);
    }
    return doc.CheckStacking(*wall, a->UpperBlock.get()) != 0;
}

void TakeGoverningFactors(OSearch& s)
{
    const OAashto* a = s.Aashto.get();
    if (!a)
        return;
    // Each factor of the case it governs in: the view says which case that is.
    s.SlidingFs = a->SlidingFs(a->SlidingCase());
    s.BearingFs = a->BearingFs(a->BearingCase());
}

bool ExecuteAashtoCheck(CTolvenhartDoc& doc, OSearch& s, const AashtoExchangeServices& services)
{
    OAashto* a = s.Aashto.get();
    if (!a)
        return false;
    if (s.HasResults) {
        s.ResetResults();
        if (doc.m_nViewsWithResults > 0)
            --doc.m_nViewsWithResults;
    }
    if (!PrepareAashtoCheck(doc, s, services.prompter))
        return false;
    a->Text1 = doc.m_strProject;
    a->Text2 = doc.m_strSection;
    a->Date.status = doc.m_Date.Status;
    a->Date.days = doc.m_Date.Value.isValid()
                       ? double(QDate(1899, 12, 30).daysTo(doc.m_Date.Value))
                       : 0.0;
    const CAashtoInterface exchange(s, doc.GetPathName(), doc.GetTitle(), services);
    if (!exchange.Succeeded()) {
        a->Pairs = {};
        a->Tables = {};
        return false;
    }
    TakeGoverningFactors(s);
    s.HasResults = 1;
    ++doc.m_nViewsWithResults;
    doc.SetModifiedFlag();
    return true;
}
