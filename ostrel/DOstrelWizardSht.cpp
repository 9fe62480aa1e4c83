#include "ostrel/DOstrelWizardSht.h"

#include "dialogs/controls/FormHelpers.h"
#include "document/CTolvenhartDoc.h"
#include "model/OPoint.h"
#include "model/OStrata.h"
#include "ostrel/OstrelDialogs.h"
#include "ostrel/OstrelGeometry.h"
#include "standards/CADODatabase.h"
#include "standards/Settings.h"
#include "standards/tables/TClassiMoltiplicatori.h"
#include "standards/tables/TOstrelStandard.h"

#include <QLineEdit>

namespace {

constexpr int kOstrelWizardCaptionSoils = 2053;
constexpr int kOstrelWizardCaptionWall = 2057;
constexpr int kOstrelWizardMsgNoName = 2058;
constexpr int kMsgNoStructural = 2152;
constexpr int kMsgNoBackfill = 2151;
constexpr int kMsgNoFoundation = 2148;

// The first class id of a multiplier type of a standard, or nothing.
std::optional<qint32> firstClass(int standard, int type)
{
    if (standard == 0 || !g_StandardsDb.IsOpen())
        return std::nullopt;
    TClassiMoltiplicatori table(g_StandardsDb);
    if (!table.Open(table.FormatSelect(g_LanguageId, standard, type)) || table.IsEof())
        return std::nullopt;
    qint32 id = 0;
    if (!table.GetFieldValue(QStringLiteral("ID Classe"), id))
        return std::nullopt;
    return id;
}

} // namespace

using OstrelPageText::ErrorBox;

// --- general data

DOstrelGeneralDataPrp::DOstrelGeneralDataPrp(DOstrelWizardSht& sheet)
    : DAashtoGeneralDataPrp(sheet.m_doc, kTemplateId), m_sheet(sheet), m_fields(*this, sheet.m_Wall)
{
}

bool DOstrelGeneralDataPrp::onInitDialog()
{
    m_fields.Fill();
    return DAashtoGeneralDataPrp::onInitDialog();
}

bool DOstrelGeneralDataPrp::onKillActive()
{
    QString name;
    if (auto* e = itemAs<QLineEdit>(kName))
        name = e->text().trimmed().toUpper();
    if (name.isEmpty()) {
        ErrorBox(kOstrelWizardMsgNoName, kOstrelWizardCaptionWall);
        FocusControl(this, kName);
        return false;
    }
    if (!m_fields.Read())
        return false;
    OOstrel& w = m_sheet.m_Wall;
    w.Name = name;
    m_sheet.m_StandardId = 0;
    if (g_StandardsDb.IsOpen()) {
        TOstrelStandard table(g_StandardsDb);
        if (table.Open(table.FormatSelectById(w.ReinforceStandard)) && !table.IsEof()) {
            qint32 standard = 0;
            table.GetFieldValue(QStringLiteral("ID Normativa"), standard);
            if (standard != 0) {
                m_sheet.m_StandardId = standard;
                m_doc.m_nStandardId = standard;
            }
        }
        table.Close();
    }
    m_doc.LoadStandardClasses();
    return updateData(true);
}

// --- geometry

DOstrelGeometryPrp::DOstrelGeometryPrp(DOstrelWizardSht& sheet)
    : OstrelGeometryPage(sheet.m_Wall, sheet.m_nUnitSystem)
{
}

bool DOstrelGeometryPrp::onKillActive()
{
    updateData(true);
    if (m_bValidated)
        return true;
    m_bValidated = true;
    return checkLengths() && checkDepth(true);
}

bool DOstrelGeometryPrp::SaveData()
{
    if (!isCreated())
        return true;
    readFields({BackingFillHeight, BackingFillSlope, BackingFillBacking, ToeBacking, ToeSlope,
                LoadBacking, LoadLength});
    return true;
}

void DOstrelGeometryPrp::OnLoad()
{
    DOstrelLoadDLg dlg(m_nUnitSystem, m_Surcharge, m_wall.LoadType, this);
    if (dlg.doModal() != 1)
        return;
    m_wall.LoadType = dlg.m_nLoadType;
    m_wall.LoadValue = m_Surcharge.Intensity;
    m_wall.LoadTag = m_Surcharge.Name;
    setLoadCaption(m_Surcharge.Name);
}

void DOstrelGeometryPrp::OnQuake()
{
    runQuake(m_bVerticalSet ? m_fVertical : 0.0f);
}

// --- soils

DOstrelSoilPrp::DOstrelSoilPrp(DOstrelWizardSht& sheet)
    : OstrelSoilPage(sheet.m_Wall, sheet.m_nUnitSystem), m_sheet(sheet)
{
}

OSoil& DOstrelSoilPrp::SoilOf(Which which) const
{
    return which == Structural ? *m_sheet.m_pStructuralSoil
           : which == Backfill ? *m_sheet.m_pBackfillSoil
                               : *m_sheet.m_pFoundationSoil;
}

bool DOstrelSoilPrp::onKillActive()
{
    if (m_bValidated)
        return true;
    m_bValidated = true;
    const std::pair<Which, int> rules[] = {
        {Structural, kMsgNoStructural}, {Backfill, kMsgNoBackfill}, {Foundation, kMsgNoFoundation}};
    for (auto [which, message] : rules)
        if (SoilOf(which).Name.isEmpty()) {
            ErrorBox(message, kOstrelWizardCaptionSoils);
            FocusControl(this, ButtonOf(which));
            m_bValidated = false;
            return false;
        }
    return true;
}

void DOstrelSoilPrp::OnSoil(Which which)
{
    OSoil& soil = SoilOf(which);
    const auto [first, second] = WeightsOf(which);
    const bool two = which == Structural;
    DOstrelSoilDLg dlg(m_nUnitSystem, soil, first, second, two, CaptionOf(which), this);
    if (dlg.doModal() != 1)
        return;
    StoreValues(which, dlg.m_fFriction, dlg.m_fCohesion, dlg.m_fFirstWeight, dlg.m_fSecondWeight,
                dlg.m_fWeight);
    const OOstrel& w = m_wall;
    if (which == Structural) {
        soil.Cohesion = w.StructuralSoilCohesion;
        soil.DryUnitWeight = (w.StructuralSoilMinWeight + w.StructuralSoilMaxWeight) / 2;
    } else if (which == Backfill) {
        soil.Cohesion = w.BackFillSoilCohesion;
        soil.DryUnitWeight = w.BackFillSoilWeight;
    } else {
        soil.Cohesion = w.FoundationSoilCohesion;
        soil.DryUnitWeight = w.FoundationSoilWeight;
    }
    soil.WetUnitWeight = soil.DryUnitWeight;
    SetButtonText(which, soil.Name);
}

// --- wall

DOstrelWallPrp::DOstrelWallPrp(DOstrelWizardSht& sheet)
    : OstrelWallPage(sheet.m_Wall, sheet.m_nUnitSystem, true), m_sheet(sheet)
{
}

bool DOstrelWallPrp::SaveSheet()
{
    return m_sheet.SaveData();
}

// --- the sheet

DOstrelWizardSht::DOstrelWizardSht(CTolvenhartDoc& doc, QWidget* parent)
    : WizardSheet(QString(), parent), m_doc(doc), m_nUnitSystem(doc.m_nUnitSystem)
{
    AddPages();
}

DOstrelWizardSht::~DOstrelWizardSht()
{
    for (PropertyPage* p : {static_cast<PropertyPage*>(m_pWallPage.get()),
                            static_cast<PropertyPage*>(m_pSoils.get()),
                            static_cast<PropertyPage*>(m_pGeometry.get()),
                            static_cast<PropertyPage*>(m_pGeneral.get())})
        removePage(p);
}

void DOstrelWizardSht::AddPages()
{
    const auto soil = [](int r, int g, int b) {
        auto s = std::make_unique<OSoil>();
        s->Colour = ModelRgb(r, g, b);
        return s;
    };
    m_pBackfillSoil = soil(128, 64, 0);
    m_pFoundationSoil = soil(187, 187, 0);
    m_pStructuralSoil = soil(0, 128, 0);
    m_Wall.BackfillSoil = m_pBackfillSoil.get();
    m_Wall.FoundationSoil = m_pFoundationSoil.get();
    m_Wall.StructuralSoil = m_pStructuralSoil.get();
    m_pGeneral = std::make_unique<DOstrelGeneralDataPrp>(*this);
    m_pGeometry = std::make_unique<DOstrelGeometryPrp>(*this);
    m_pSoils = std::make_unique<DOstrelSoilPrp>(*this);
    m_pWallPage = std::make_unique<DOstrelWallPrp>(*this);
    addPage(m_pGeneral.get());
    addPage(m_pGeometry.get());
    addPage(m_pSoils.get());
    addPage(m_pWallPage.get());
}

bool DOstrelWizardSht::SaveData()
{
    if (!m_pGeneral->SaveData()) {
        activate(pageIndex(m_pGeneral.get()));
        return false;
    }
    if (!m_pGeometry->SaveData()) {
        activate(pageIndex(m_pGeometry.get()));
        return false;
    }
    auto wall = std::make_unique<OOstrel>(m_Wall);
    auto backfill = std::make_unique<OSoil>(*m_pBackfillSoil);
    auto structural = std::make_unique<OSoil>(*m_pStructuralSoil);
    auto foundation = std::make_unique<OSoil>(*m_pFoundationSoil);
    wall->BackfillSoil = backfill.get();
    wall->StructuralSoil = structural.get();
    wall->FoundationSoil = foundation.get();
    // The soils' factor classes of the wall's standard.
    for (auto [type, set] : {std::pair{8, &OSoil::FrictionClass}, {3, &OSoil::UnitWeightClass}})
        if (const auto id = firstClass(m_StandardId, type))
            for (OSoil* s : {backfill.get(), structural.get(), foundation.get()})
                s->*set = *id;
    OOstrel& w = *wall;
    w.Ordinate = -w.EmbeddedDepth;
    OstrelGeometry::ComputeVertices(w);
    (void)w.GenerateLayers();
    const qint32 crest = OstrelGeometry::BuildBackfillProfile(w);

    auto stratum = std::make_unique<OStrata>();
    stratum->Name = foundation->Name;
    stratum->Soil = foundation.get();
    for (const OPoint& p : OstrelGeometry::FoundationStratumPoints(w))
        stratum->Points.push_back(std::make_unique<OPoint>(p));

    std::unique_ptr<OPressure> surcharge;
    const OPressure& typed = m_pGeometry->m_Surcharge;
    if (!typed.Name.isEmpty()) {
        surcharge = std::make_unique<OPressure>(typed);
        OstrelGeometry::PlaceSurcharge(w, crest, *surcharge);
        if (const auto id = firstClass(m_StandardId, 1))
            surcharge->Class = *id;
    }

    m_doc.m_OstrelWalls.push_back(std::move(wall));
    m_doc.m_Soils.push_back(std::move(backfill));
    m_doc.m_Soils.push_back(std::move(structural));
    m_doc.m_Soils.push_back(std::move(foundation));
    m_doc.m_Strata.push_back(std::move(stratum));
    if (surcharge)
        m_doc.m_Pressures.push_back(std::move(surcharge));
    if (w.HorizontalAcceleration != 0.0f)
        m_doc.m_fSeismicKh = w.HorizontalAcceleration;
    if (m_pGeometry->m_bVerticalSet)
        m_doc.m_fSeismicKv = m_pGeometry->m_fVertical;
    return true;
}
