#include "ostrel/DOstrelSht.h"

#include "dialogs/controls/FormHelpers.h"
#include "document/CTolvenhartDoc.h"
#include "model/LengthLimit.h"
#include "ostrel/OstrelEditDialogs.h"
#include "ostrel/OstrelGeometry.h"
#include "platform/CFormat.h"
#include "platform/LanguagePack.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/QtPrompter.h"
#include "standards/ComboResource.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

using OstrelPageText::ErrorBox;

namespace {

constexpr int kOstrelSheetCaptionWall = 2057;
constexpr int kOstrelSheetMsgNoName = 2058;
constexpr int kOstrelSheetMsgNameTaken = 2059;
constexpr int kOstrelSideItems = 229;

} // namespace

// --- general data

DOstrelDatiGeneraliPrp::DOstrelDatiGeneraliPrp(DOstrelSht& sheet)
    : PropertyPage(kTemplateId),
      m_fAbscissa(static_cast<float>(ToUserUnits(sheet.m_Wall.Abscissa, kQtyLength, sheet.m_nUnitSystem))),
      m_fOrdinate(static_cast<float>(ToUserUnits(sheet.m_Wall.Ordinate, kQtyLength, sheet.m_nUnitSystem))),
      m_strName(sheet.m_Wall.Name), m_sheet(sheet), m_fields(*this, sheet.m_Wall)
{
}

void DOstrelDatiGeneraliPrp::doDataExchange(DataExchange& dx)
{
    dx.length(kAbscissa, m_fAbscissa, MaxUserLength(m_sheet.m_nUnitSystem));
    dx.length(kOrdinate, m_fOrdinate, MaxUserLength(m_sheet.m_nUnitSystem));
    dx.text(kName, m_strName);
}

bool DOstrelDatiGeneraliPrp::onInitDialog()
{
    m_fields.Fill();
    const QString unit = m_sheet.m_nUnitSystem == kUnitsImperial ? QStringLiteral(" [ft]:")
                                                                 : QStringLiteral(" [m]:");
    for (const char* label : {"label1", "label2"})
        if (auto* l = findChild<QLabel*>(QLatin1String(label)))
            l->setText(l->text() + unit);
    if (QWidget* name = item(kName))
        name->setEnabled(m_sheet.m_bNew != 0);
    if (auto* side = itemAs<QComboBox>(kSide)) {
        side->clear();
        if (const auto items = FillComboFromResource(kOstrelSideItems, 0, -1))
            side->addItems(*items);
        side->setCurrentIndex(m_sheet.m_Wall.WallSide > 0 ? 0 : 1);
    }
    return PropertyPage::onInitDialog();
}

bool DOstrelDatiGeneraliPrp::onSetActive()
{
    PostWizardButtons(*this, WizardSheet::Next);
    if (!m_bFirst)
        updateData(false);
    m_bFirst = false;
    return true;
}

bool DOstrelDatiGeneraliPrp::onKillActive()
{
    // A value refused by its field keeps the page, with the field's message.
    if (!updateData(true))
        return false;
    OOstrel& w = m_sheet.m_Wall;
    if (m_sheet.m_bNew) {
        const QString name = m_strName.trimmed().toUpper();
        bool taken = false;
        for (int i = 0; m_sheet.m_pWalls && i < m_sheet.m_pWalls->count(); ++i)
            taken = taken || m_sheet.m_pWalls->itemText(i).compare(name, Qt::CaseInsensitive) == 0;
        if (name.isEmpty() || taken) {
            ErrorBox(name.isEmpty() ? kOstrelSheetMsgNoName : kOstrelSheetMsgNameTaken,
                     kOstrelSheetCaptionWall);
            FocusControl(this, kName);
            return false;
        }
        m_strName = name;
    }
    if (!m_fields.Read())
        return false;
    if (m_sheet.m_bNew)
        w.Name = m_strName;
    const UnitSystem u = m_sheet.m_nUnitSystem;
    w.Abscissa = static_cast<float>(FromUserUnits(m_fAbscissa, kQtyLength, u));
    w.Ordinate = static_cast<float>(FromUserUnits(m_fOrdinate, kQtyLength, u));
    if (const auto* side = itemAs<QComboBox>(kSide)) {
        if (side->currentIndex() == 0)
            w.WallSide = 1;
        else if (side->currentIndex() == 1)
            w.WallSide = -1;
    }
    return true;
}

// --- geometry

DOstrelGeometriaPrp::DOstrelGeometriaPrp(DOstrelSht& sheet)
    : OstrelGeometryPage(sheet.m_Wall, sheet.m_nUnitSystem), m_sheet(sheet)
{
    m_fVertical = sheet.m_doc.m_fSeismicKv;
}

bool DOstrelGeometriaPrp::onInitDialog()
{
    for (int f = 0; f < kFieldCount; ++f) {
        const float value = *field(f);
        if (!(value > 0.0f))
            continue;
        const double shown = f == BackingFillSlope || f == ToeSlope
                                 ? double(value)
                                 : ToUserUnits(value, kQtyLength, m_nUnitSystem);
        m_str[size_t(f)] = cFormatText("%.2f", shown);
    }
    const bool done = OstrelGeometryPage::onInitDialog();
    if (!m_wall.LoadTag.isEmpty())
        setLoadCaption(m_wall.LoadTag);
    if (m_wall.HorizontalAcceleration != 0.0f)
        if (auto* button = qobject_cast<QAbstractButton*>(item(kQuakeButton)))
            button->setText(cFormatText("%.4f", m_wall.HorizontalAcceleration));
    return done;
}

bool DOstrelGeometriaPrp::onKillActive()
{
    updateData(true);
    if (m_bValidated)
        return true;
    m_bValidated = true;
    if (!checkLengths() || !checkDepth(false) || !checkReductionFactor())
        return false;
    readFields({LoadLength});
    return true;
}

// The wall may have taken the project's horizontal coefficient without ever
// passing the seismic dialog, which refuses a reduction factor r outside 1 to 2
// with a coefficient: refused here in the same terms, with the keys on the
// button of that dialog.
bool DOstrelGeometriaPrp::checkReductionFactor()
{
    const OOstrel& w = m_wall;
    if (!(w.HorizontalAcceleration > 0.0f) ||
        (w.ReductionFactor >= 1.0f && w.ReductionFactor <= 2.0f))
        return true;
    // The dialog as its button names it before it shows a value.
    QString button = m_strQuakeCaption;
    button = button.remove(QLatin1Char('&')).remove(QStringLiteral("...")).trimmed();
    QtPrompter::current().messageText(
        tr("%1, Reduction factor: %2 is out of range with the horizontal coefficient %3 that the "
           "wall takes from the project: enter a number from 1 to 2.")
            .arg(button.isEmpty() ? tr("Seismic values") : button,
                 cFormatText("%g", w.ReductionFactor), cFormatText("%g", w.HorizontalAcceleration)),
        QString(), Prompter::Icon::Warning, Prompter::Buttons::Ok);
    FocusControl(this, kQuakeButton);
    m_bValidated = false;
    return false;
}

bool DOstrelGeometriaPrp::SaveData()
{
    if (!isCreated())
        return true;
    readFields({BackingFillHeight, BackingFillSlope, BackingFillBacking, ToeBacking, ToeSlope,
                LoadBacking});
    return true;
}

void DOstrelGeometriaPrp::OnLoad()
{
    if (!m_sheet.m_pLoad)
        return;
    DOstrelCaricoDLg dlg(m_nUnitSystem, *m_sheet.m_pLoad, m_wall.LoadType, m_sheet, this);
    if (dlg.doModal() != 1)
        return;
    m_sheet.SetLoad(dlg.m_pSurcharge);
    m_wall.LoadType = dlg.m_nLoadType;
    m_wall.LoadValue = dlg.m_pSurcharge->Intensity;
    m_wall.LoadTag = dlg.m_pSurcharge->Name;
    setLoadCaption(m_wall.LoadTag);
}

void DOstrelGeometriaPrp::OnQuake()
{
    runQuake(m_fVertical);
}

// --- soils

DOstrelTerrenoPrp::DOstrelTerrenoPrp(DOstrelSht& sheet)
    : OstrelSoilPage(sheet.m_Wall, sheet.m_nUnitSystem), m_sheet(sheet)
{
}

namespace {

ObjectLink<OSoil>& linkOf(OOstrel& w, OstrelSoilPage::Which which)
{
    return which == OstrelSoilPage::Structural ? w.StructuralSoil
           : which == OstrelSoilPage::Backfill ? w.BackfillSoil
                                               : w.FoundationSoil;
}

qint32& numberOf(OOstrel& w, OstrelSoilPage::Which which)
{
    return which == OstrelSoilPage::Structural ? w.StructuralSoilNumber
           : which == OstrelSoilPage::Backfill ? w.BackfillSoilNumber
                                               : w.FoundationSoilNumber;
}

} // namespace

bool DOstrelTerrenoPrp::onInitDialog()
{
    for (Which which : {Backfill, Foundation, Structural})
        if (const OSoil* soil = linkOf(m_wall, which).get())
            SetButtonText(which, soil->Name);
    return OstrelSoilPage::onInitDialog();
}

bool DOstrelTerrenoPrp::onKillActive()
{
    m_bValidated = true;
    return true;
}

void DOstrelTerrenoPrp::OnSoil(Which which)
{
    ObjectLink<OSoil>& link = linkOf(m_wall, which);
    const auto [first, second] = WeightsOf(which);
    DOstrelTerrenoDLg dlg(m_sheet.m_doc, m_nUnitSystem, link.get(), first, second,
                          which == Structural, CaptionOf(which), this);
    if (dlg.doModal() != 1 || !dlg.Soil())
        return;
    StoreValues(which, dlg.m_fFriction, dlg.m_fCohesion, dlg.m_fFirstWeight, dlg.m_fSecondWeight,
                dlg.m_fWeight);
    link = dlg.Soil();
    numberOf(m_wall, which) = dlg.Soil()->Number;
    SetButtonText(which, dlg.Soil()->Name);
}

// --- wall

DOstrelMuroPrp::DOstrelMuroPrp(DOstrelSht& sheet)
    : OstrelWallPage(sheet.m_Wall, sheet.m_nUnitSystem, false), m_sheet(sheet)
{
}

bool DOstrelMuroPrp::SaveSheet()
{
    return m_sheet.SaveData();
}

// --- the sheet

DOstrelSht::DOstrelSht(UnitSystem units, OOstrel& wall, CTolvenhartDoc& doc, QComboBox* walls,
                       int captionId, QWidget* parent)
    : WizardSheet(LanguagePack::text(captionId), parent), m_Wall(wall), m_doc(doc),
      m_bNew(wall.Name.isEmpty() ? 1 : 0), m_nUnitSystem(units), m_pWalls(walls)
{
    wall.TakeSideFromOutline();
    for (const auto& soil : doc.m_Soils)
        m_SoilsBefore.push_back(
            {soil.get(), soil->Legend, soil->Friction, soil->Cohesion, soil->DryUnitWeight, soil->Colour});
    for (const auto& load : doc.m_Pressures)
        m_LoadsBefore.emplace_back(load.get(), *load);
    AddPages();
}

DOstrelSht::~DOstrelSht()
{
    if (!m_bFinished)
        Restore();
    for (PropertyPage* p : {static_cast<PropertyPage*>(m_pWallPage.get()),
                            static_cast<PropertyPage*>(m_pSoils.get()),
                            static_cast<PropertyPage*>(m_pGeometry.get()),
                            static_cast<PropertyPage*>(m_pGeneral.get())})
        removePage(p);
}

void DOstrelSht::Restore()
{
    for (const SoilValues& v : m_SoilsBefore) {
        v.soil->Legend = v.legend;
        v.soil->Friction = v.friction;
        v.soil->Cohesion = v.cohesion;
        v.soil->DryUnitWeight = v.dry;
        v.soil->Colour = v.colour;
    }
    for (auto& [load, before] : m_LoadsBefore)
        *load = before;
}

void DOstrelSht::AddPages()
{
    if (!m_Wall.LoadTag.isEmpty())
        m_pLoad = FindSurcharge(m_Wall.LoadTag);
    if (!m_pLoad) {
        m_pOwnedLoad = std::make_unique<OPressure>();
        if (!m_Wall.LoadTag.isEmpty()) {
            m_Wall.LoadTag.clear();
            m_pOwnedLoad->Intensity = m_Wall.LoadValue;
        }
        m_pLoad = m_pOwnedLoad.get();
    }
    if (m_doc.m_fSeismicKh != 0.0f && m_Wall.HorizontalAcceleration == 0.0f)
        m_Wall.HorizontalAcceleration = m_doc.m_fSeismicKh;
    m_pGeneral = std::make_unique<DOstrelDatiGeneraliPrp>(*this);
    m_pGeometry = std::make_unique<DOstrelGeometriaPrp>(*this);
    m_pSoils = std::make_unique<DOstrelTerrenoPrp>(*this);
    m_pWallPage = std::make_unique<DOstrelMuroPrp>(*this);
    addPage(m_pGeneral.get());
    addPage(m_pGeometry.get());
    addPage(m_pSoils.get());
    addPage(m_pWallPage.get());
}

OPressure* DOstrelSht::FindSurcharge(const QString& name) const
{
    for (const auto& load : m_doc.m_Pressures)
        if (load->Name.compare(name, Qt::CaseInsensitive) == 0)
            return load.get();
    return nullptr;
}

void DOstrelSht::SetLoad(OPressure* load)
{
    if (!load || load == m_pLoad)
        return;
    if (m_pOwnedLoad && m_pOwnedLoad.get() != load)
        m_pOwnedLoad.reset();
    m_pLoad = load;
}

bool DOstrelSht::SaveData()
{
    if (!m_pGeometry->SaveData()) {
        activate(pageIndex(m_pGeometry.get()));
        return false;
    }
    OOstrel& w = m_Wall;
    OstrelGeometry::ComputeVertices(w);
    (void)w.GenerateLayers();
    const qint32 crest = OstrelGeometry::BuildBackfillProfile(w);
    OstrelGeometry::PlaceSurcharge(w, crest, *m_pLoad);
    if (m_pOwnedLoad) {
        if (w.LoadValue != 0.0f) {
            m_doc.m_Pressures.push_back(std::move(m_pOwnedLoad));
        } else {
            // A surcharge of nothing is not kept, nor the wall's name for it.
            m_pOwnedLoad.reset();
            m_pLoad = nullptr;
            w.LoadTag.clear();
        }
    }
    if (w.HorizontalAcceleration != 0.0f)
        m_doc.m_fSeismicKh = w.HorizontalAcceleration;
    if (m_pGeometry->m_bVerticalSet)
        m_doc.m_fSeismicKv = m_pGeometry->m_fVertical;
    m_Renamed.clear();
    for (const auto& [load, before] : m_LoadsBefore)
        if (!before.Name.isEmpty() && load->Name.compare(before.Name, Qt::CaseInsensitive) != 0)
            m_Renamed.emplace_back(before.Name, load->Name);
    m_bFinished = true;
    return true;
}
