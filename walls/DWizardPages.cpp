/*
 * Implements the wizard pages that come before the wall page: project data, wall and ground
 * geometry, water table, soil layers and soils, all built on a shared base page. Each page keeps
 * what it reads in its own members, in the user's units. Later pages and the sheet read those
 * members directly; for example, the soils page decides which soils are in use from the geometry
 * and soil-layer values. The base page runs a page's Checks once per Next or Finish, and it offers
 * numeric edits that show their unit as a placeholder and are read only once something is typed.
 * Nothing reaches the project until the sheet calls each page's SaveData in page order, except the
 * seismic coefficients, which the geometry page writes when their dialog is confirmed.
 */
#include "walls/DWizardPages.h"

#include "dialogs/DQuakeDlg.h"
#include "dialogs/controls/CPictureCtrl.h"
#include "dialogs/controls/DColorButton.h"
#include "dialogs/controls/ReplaceControl.h"
#include "document/CTolvenhartDoc.h"
#include "model/FieldRanges.h"
#include "model/ModelRgb.h"
#include "model/Units.h"
#include "platform/CFormat.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/QtPrompter.h"
#include "standards/Settings.h"
#include "walls/DWizardDialogs.h"
#include "walls/DWizardSht.h"
#include "walls/DWizardWallPages.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLineEdit>

#include <optional>

namespace {

// Strings of the pages.
constexpr int kWizardPageMsgNoName = 1028;
constexpr int kCaptionWater = 2048;
constexpr int kWizardCaptionSoils = 2053;

// Placeholder unit of a length edit; any unit system other than imperial shows metres.
QString LengthUnit(UnitSystem units)
{
    return units == kUnitsImperial ? QStringLiteral("[ft]") : QStringLiteral("[m]");
}

} // namespace

// --- shared

DWizardPage::DWizardPage(DWizardSht& sheet, int templateId)
    : PropertyPage(templateId), m_sheet(sheet)
{
}

// Data exchange runs on every leave, Back included, and a failed exchange keeps the page. Checks
// run only while the flag is clear, which only onWizardNext and onWizardFinish do. Setting the
// flag again before calling Checks means a second kill-activation for the same press does not
// check twice.
bool DWizardPage::onKillActive()
{
    if (!updateData(true))
        return false;
    if (m_bCheck)
        return true;
    m_bCheck = true;
    return Checks();
}

int DWizardPage::onWizardNext()
{
    // Clearing the flag arms Checks for the coming kill-activation; returning 0 lets the move go
    // on.
    m_bCheck = false;
    return 0;
}

bool DWizardPage::onWizardFinish()
{
    m_bCheck = false;
    // onKillActive is virtual, so the wall page's own override and its checks run here. The
    // project is built only when they pass, and CreateProject may still return false after
    // activating another page.
    return onKillActive() && m_sheet.CreateProject();
}

void DWizardPage::AddUnitEdit(int id, bool angle)
{
    // A control missing from the template is skipped silently.
    auto* edit = itemAs<QLineEdit>(id);
    if (!edit)
        return;
    // The unit shows greyed in the empty field, so that a number is typed
    // straight in and never has to replace it.
    edit->clear();
    edit->setPlaceholderText(angle ? QStringLiteral("[°]") : LengthUnit(m_sheet.m_nUnitSystem));
    // Clearing the modified flag after clear() means an untouched edit is never read, so its
    // member keeps the value 0.
    edit->setModified(false);
}

void DWizardPage::Parse(int id, float& value) const
{
    DataExchange::noteExchanged(const_cast<DWizardPage*>(this), id);
    const auto* edit = itemAs<QLineEdit>(id);
    // An unmodified edit leaves `value` as it is. So does text that cParseDouble cannot read, and
    // unlike ParseIn no message is shown.
    if (!edit || !edit->isModified())
        return;
    if (const auto v = cParseDouble(edit->text()))
        value = static_cast<float>(*v);
}

bool DWizardPage::ParseIn(int id, float& value, const FieldRange& range)
{
    DataExchange::noteRanged(this, id, range);
    const auto* edit = itemAs<QLineEdit>(id);
    if (!edit || !edit->isModified())
        return true;
    const std::optional<double> typed = cParseDouble(edit->text());
    // Both unreadable text and a number outside `range` are refused. In either case `value` stays
    // unchanged and the focus returns to the field.
    if (!typed || !range.Holds(*typed))
        return RefuseText(DataExchange::rangeRefusal(this, id, range), id);
    value = static_cast<float>(*typed);
    return true;
}

bool DWizardPage::ParseLength(int id, float& value)
{
    // The section-length range is converted to the user's unit system before the check, so it is
    // compared with the number as typed.
    return ParseIn(id, value,
                   InUserUnits(FieldRanges::kSectionLength, kQtyLength, m_sheet.m_nUnitSystem));
}

void DWizardPage::ShowValue(int id, float value)
{
    if (auto* edit = itemAs<QLineEdit>(id)) {
        edit->setText(cFormatText("%f", value));
        // Marking the edit modified makes the next Parse or ParseIn read it back, as if the user
        // had typed it.
        edit->setModified(true);
    }
}

void DWizardPage::LoadPicture(const QString& fileName)
{
    auto* picture = itemAs<CPictureCtrl>(kPicture);
    // The first call swaps the template's placeholder control for a CPictureCtrl; later calls find
    // it already replaced.
    if (!picture)
        picture = replaceControl<CPictureCtrl>(item(kPicture));
    // When no picture folder is set, nothing is loaded and the control stays as it is.
    if (picture && !g_PictureFolder.isEmpty())
        picture->LoadPicture(QDir(g_PictureFolder).filePath(fileName));
}

bool DWizardPage::Refuse(int textId, int captionId, int focusId)
{
    QtPrompter::current().message(textId, captionId, Prompter::Icon::Error, Prompter::Buttons::Ok);
    if (QWidget* w = item(focusId))
        w->setFocus();
    return false;
}

bool DWizardPage::RefuseText(const QString& text, int focusId)
{
    QtPrompter::current().messageText(text, QString(), Prompter::Icon::Error,
                                      Prompter::Buttons::Ok);
    if (QWidget* w = item(focusId))
        w->setFocus();
    return false;
}

void DWizardPage::PostButtons(int flags)
{
    m_sheet.setWizardButtons(flags);
}

// --- general data

DWizardGeneralDataPrp::DWizardGeneralDataPrp(DWizardSht& sheet)
    : DWizardPage(sheet, kTemplateId), m_Date(QDate::currentDate())
{
    // A valid current date is recorded as status 0 and an invalid one as 1; SaveData stores the
    // date and its status together.
    m_nDateStatus = m_Date.isValid() ? 0 : 1;
}

bool DWizardGeneralDataPrp::onSetActive()
{
    PostButtons(WizardSheet::Next);
    return true;
}

bool DWizardGeneralDataPrp::onKillActive()
{
    // Only the data exchange runs, so this page has no Checks step and Next is stopped only by a
    // failing field.
    return updateData(true);
}

void DWizardGeneralDataPrp::doDataExchange(DataExchange& dx)
{
    dx.text(kProject, m_strProject);
    dx.text(kSite, m_strSite);
    dx.maxChars(kSite, m_strSite, 40);
    dx.text(kSection, m_strSection);
    dx.text(kFile, m_strFile);
    dx.maxChars(kFile, m_strFile, 12);
    if (auto* date = itemAs<QDateTimeEdit>(kDate)) {
        // The date is read back only on a saving exchange that has not already failed, so a
        // refused field leaves m_Date as it was. When loading, an invalid m_Date leaves the
        // control's own date in place.
        if (dx.saving() && !dx.failed()) {
            m_Date = date->date();
            m_nDateStatus = m_Date.isValid() ? 0 : 1;
        } else if (!dx.saving() && m_Date.isValid()) {
            date->setDate(m_Date);
        }
    }
}

bool DWizardGeneralDataPrp::SaveData()
{
    // A page that was never created writes nothing and returns true, so the commits of the other
    // pages still go on.
    if (!isCreated())
        return true;
    CTolvenhartDoc& doc = *m_sheet.m_pDoc;
    doc.m_strProject = m_strProject;
    doc.m_strSite = m_strSite;
    doc.m_strSection = m_strSection;
    doc.m_strFile = m_strFile;
    doc.m_Date = ProjectDate{m_Date, m_nDateStatus};
    return true;
}

// --- geometry

DWizardGeometryPrp::DWizardGeometryPrp(DWizardSht& sheet) : DWizardPage(sheet, kTemplateId) {}

bool DWizardGeometryPrp::onInitDialog()
{
    DWizardPage::onInitDialog();
    for (int id : {kH, kD, kHs, kLs, kB, kXq, kWq, kXf})
        AddUnitEdit(id);
    AddUnitEdit(kPsi, true);
    AddUnitEdit(kAlpha, true);
    // The picture depends on the wall kind chosen when the sheet was made.
    LoadPicture(m_sheet.m_nKind == DWizardSht::kGabion ? QStringLiteral("WizardGabionGeometry.jpg")
                                                       : QStringLiteral("WizardBlockGeometry.jpg"));
    // Connects a button to a member handler; a button missing from the template is skipped.
    const auto wire = [this](int id, void (DWizardGeometryPrp::*handler)()) {
        if (auto* b = itemAs<QAbstractButton>(id))
            connect(b, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    wire(kSurcharge, &DWizardGeometryPrp::OnSurcharge);
    wire(kForce, &DWizardGeometryPrp::OnForce);
    wire(kSeismic, &DWizardGeometryPrp::OnSeismic);
    // The template captions are kept so that ShowOnButton can restore them when a value is
    // cleared.
    for (int id : {kSurcharge, kForce, kSeismic})
        if (auto* b = itemAs<QAbstractButton>(id))
            m_Captions[id] = b->text();
    return true;
}

bool DWizardGeometryPrp::onSetActive()
{
    PostButtons(WizardSheet::Back | WizardSheet::Next);
    // The block page may have changed the height.
    if (m_fH > 0)
        ShowValue(kH, m_fH);
    return true;
}

bool DWizardGeometryPrp::Checks()
{
    // Lengths are checked first, in this order; the first refused one stops the checks with its
    // field focused.
    for (auto [id, value] : {std::pair{kH, &m_fH},
                             {kD, &m_fD},
                             {kHs, &m_fHs},
                             {kLs, &m_fLs},
                             {kB, &m_fB},
                             {kXq, &m_fXq},
                             {kWq, &m_fWq},
                             {kXf, &m_fXf}})
        if (!ParseLength(id, *value))
            return false;
    if (!ParseIn(kPsi, m_fPsi, FieldRanges::kBackfillSlope) ||
        !ParseIn(kAlpha, m_fAlpha, FieldRanges::kGroundSlope))
        return false;
    // An H edit left empty keeps the value 0 and is refused here.
    if (m_fH <= 0)
        return RefuseText(tr("The wall needs a height: type H, a length greater than 0."), kH);
    // For example, H 5 with D 6 is refused on D, while D equal to H passes.
    if (m_fD > m_fH)
        return RefuseText(tr("The embedment cannot be greater than the wall height."), kD);
    // A surcharge counts as present once it has a name, and only then is a positive width Wq
    // required.
    if (!m_Pressure.Name.isEmpty() && m_fWq <= 0)
        return RefuseText(tr("The surcharge needs a width greater than 0."), kWq);
    return true;
}

void DWizardGeometryPrp::OnSurcharge()
{
    DWizardLoadDLg dlg(m_sheet, m_Pressure, this);
    // A result of 1 is taken as OK; only then does the button show the load's name, or its caption
    // when the name is empty.
    if (dlg.doModal() == 1)
        ShowOnButton(kSurcharge, m_Pressure.Name);
}

void DWizardGeometryPrp::OnForce()
{
    DWizardForceDLg dlg(m_sheet, m_Force, this);
    if (dlg.doModal() == 1)
        ShowOnButton(kForce, m_Force.Name);
}

void DWizardGeometryPrp::OnSeismic()
{
    // Unlike the wizard's other values, the coefficients are written to the document as soon as
    // the dialog is confirmed.
    CTolvenhartDoc& doc = *m_sheet.m_pDoc;
    DQuakeDlg dlg(m_sheet.m_nUnitSystem, doc.m_fSeismicKh, doc.m_fSeismicKv, doc.m_fSeismicThird,
                  doc.m_bCriticalAcceleration, this);
    if (dlg.doModal() != 1)
        return;
    doc.m_fSeismicKh = dlg.m_fKh;
    doc.m_fSeismicKv = dlg.m_fKv;
    // The surcharge and the critical-acceleration choice confirmed with them are the
    // project's too: the dialog shows them, so OK must not drop them.
    doc.m_fSeismicThird = dlg.m_fThird;
    doc.m_bCriticalAcceleration = dlg.m_bCritical;
    // A zero horizontal coefficient shows the button's caption; otherwise kh is shown with four
    // decimals, so 0.12 appears as 0.1200.
    ShowOnButton(kSeismic,
                 doc.m_fSeismicKh != 0 ? cFormatText("%.4f", doc.m_fSeismicKh) : QString());
}

// A button shows what it set, or its own caption while that is nothing, so
// that it never stands empty.
void DWizardGeometryPrp::ShowOnButton(int id, const QString& text)
{
    if (auto* b = itemAs<QAbstractButton>(id))
        b->setText(text.isEmpty() ? m_Captions.value(id) : text);
}

bool DWizardGeometryPrp::SaveData()
{
    if (!isCreated())
        return true;
    // These four edits are read again before the loads are committed, together with the whole
    // geometry converted to metres by the sheet.
    Parse(kB, m_fB);
    Parse(kAlpha, m_fAlpha);
    Parse(kXq, m_fXq);
    Parse(kXf, m_fXf);
    WizardProject::CommitLoads(*m_sheet.m_pDoc, m_Pressure, m_Force, m_sheet.GeometryInMetres());
    return true;
}

// --- water table

DWizardFalda::DWizardFalda(DWizardSht& sheet)
    : DWizardPage(sheet, kTemplateId), m_pWater(std::make_unique<OWater>())
{
}

bool DWizardFalda::onInitDialog()
{
    DWizardPage::onInitDialog();
    for (int id : {kFrontLevel, kFrontDistance, kBackLevel, kBackDistance})
        AddUnitEdit(id);
    if (auto* swatch = replaceControl<DColorButton>(item(kSwatch))) {
        // The swatch replaces the template control and starts with the colour of the water object
        // created with the page.
        swatch->SetColor(static_cast<quint32>(m_pWater->Colour));
        // The colour button opens the swatch's colour chooser.
        if (auto* b = itemAs<QAbstractButton>(kColour))
            connect(b, &QAbstractButton::clicked, swatch, [swatch] { swatch->ChooseColor(); });
    }
    LoadPicture(m_sheet.m_nKind == DWizardSht::kGabion ? QStringLiteral("WizardGabionFalda.jpg")
                                                       : QStringLiteral("WizardBlockFalda.jpg"));
    // Puts the stored name and legend into their edits.
    updateData(false);
    return true;
}

bool DWizardFalda::onSetActive()
{
    // The buttons of the page before stay.
    return true;
}

void DWizardFalda::doDataExchange(DataExchange& dx)
{
    dx.text(kName, m_strName);
    dx.text(kLegend, m_strLegend);
}

bool DWizardFalda::Checks()
{
    for (auto [id, value] : {std::pair{kFrontLevel, &m_fHd},
                             {kFrontDistance, &m_fDd},
                             {kBackLevel, &m_fHu},
                             {kBackDistance, &m_fDu}})
        if (!ParseLength(id, *value))
            return false;
    // Both distances 0 means there is no water table, so no name is asked for and the distances
    // are not compared.
    if (m_fDd == 0 && m_fDu == 0)
        return true;
    if (m_strName.isEmpty())
        return Refuse(kWizardPageMsgNoName, kCaptionWater, kName);
    // The front distance must be smaller than the back one. For example, Dd 2 with Du 1, or equal
    // values, is refused, while Dd 0 with Du 3 passes.
    if (m_fDd >= m_fDu)
        return RefuseText(QStringLiteral("Errore posizione falda monte-valle!"), kFrontDistance);
    return true;
}

bool DWizardFalda::SaveData()
{
    if (!isCreated())
        return true;
    Parse(kFrontLevel, m_fHd);
    Parse(kFrontDistance, m_fDd);
    Parse(kBackLevel, m_fHu);
    Parse(kBackDistance, m_fDu);
    // Levels and distances are converted from the user's units to metres before the water table is
    // committed.
    const auto m = [this](float v) { return FromUserUnits(v, kQtyLength, m_sheet.m_nUnitSystem); };
    m_pWater->Name = m_strName;
    m_pWater->Legend = m_strLegend;
    // Without a swatch, the water keeps the colour it already had.
    if (auto* swatch = itemAs<DColorButton>(kSwatch))
        m_pWater->Colour = static_cast<qint32>(swatch->GetColor());
    WizardProject::CommitWater(*m_sheet.m_pDoc, m_pWater, {m(m_fHd), m(m_fDd), m(m_fHu), m(m_fDu)});
    return true;
}

// --- soil geometry

DWizardSoilGeometry::DWizardSoilGeometry(DWizardSht& sheet, int templateId)
    : DWizardPage(sheet, templateId)
{
}

bool DWizardSoilGeometry::onInitDialog()
{
    DWizardPage::onInitDialog();
    AddUnitEdit(kT1);
    AddUnitEdit(kT2);
    AddUnitEdit(kBeta, true);
    const bool block = m_sheet.m_nKind == DWizardSht::kBlock;
    // The system box is shown only for a block wall. It starts checked, matching m_nSystem 1, so a
    // gabion wall always counts as having the system.
    if (auto* box = itemAs<QCheckBox>(kSystem)) {
        box->setVisible(block);
        box->setChecked(true);
        connect(box, &QAbstractButton::clicked, this, [this] { OnSystem(); });
    }
    m_nSystem = 1;
    LoadPicture(block ? QStringLiteral("WizardBlockSoilGeomSystem.jpg")
                      : QStringLiteral("WizardGabionSoilGeom.jpg"));
    return true;
}

bool DWizardSoilGeometry::onSetActive()
{
    PostButtons(WizardSheet::Back | WizardSheet::Next);
    return true;
}

void DWizardSoilGeometry::OnSystem()
{
    if (auto* box = itemAs<QCheckBox>(kSystem))
        m_nSystem = box->isChecked() ? 1 : 0;
    LoadPicture(m_nSystem ? QStringLiteral("WizardBlockSoilGeomSystem.jpg")
                          : QStringLiteral("WizardBlockSoilGeom.jpg"));
}

bool DWizardSoilGeometry::Checks()
{
    if (!ParseLength(kT1, m_fT1) || !ParseLength(kT2, m_fT2) ||
        !ParseIn(kBeta, m_fBeta, FieldRanges::kExcavationAngle))
        return false;
    // H and D are the geometry page's values, already parsed when that page was left with Next.
    const DWizardGeometryPrp& g = *m_sheet.m_pGeometry;
    // The upper retained layer must be thinner than the wall above the embedment; for example, H 6
    // and D 1 allow T2 only below 5.
    if (m_fT2 >= g.m_fH - g.m_fD)
        return RefuseText(QStringLiteral("Strato troppo spesso"), kT2);
    return true;
}

// --- soils

namespace {

struct SoilRoleInfo
{
    // Colour components of the soil that plays this role.
    int r, g, b;
    int caption;
    int missing; // message when in use without a name
};

// Colour, dialog caption and missing-name message of each role.
constexpr SoilRoleInfo kRoleInfo[DWizardSoilPrp::RoleCount] = {
    {0, 128, 0, 1087, 2152},     // embankment
    {192, 192, 192, 1086, 2150}, // fill
    {255, 255, 0, 1084, 2151},   // backfill
    {255, 0, 0, 1085, 2149},     // cover
    {187, 187, 0, 1083, 2148},   // upper foundation
    {128, 128, 64, 1088, 2149},  // foundation
    {0, 255, 0, 2174, 2149},     // upper retained
    {128, 64, 0, 1089, 2149},    // retained
};

} // namespace

DWizardSoilPrp::DWizardSoilPrp(DWizardSht& sheet, int templateId) : DWizardPage(sheet, templateId)
{
    // Each role gets its own soil, coloured from the kRoleInfo row at the same index; the table's
    // rows follow the Role enum order.
    for (int role = 0; role < RoleCount; ++role) {
        m_Soils[role] = std::make_unique<OSoil>();
        const SoilRoleInfo& info = kRoleInfo[role];
        m_Soils[role]->Colour = ModelRgb(info.r, info.g, info.b);
    }
}

bool DWizardSoilPrp::onInitDialog()
{
    DWizardPage::onInitDialog();
    // Each role's button opens the soil dialog for that role.
    for (int role = 0; role < RoleCount; ++role)
        if (auto* b = itemAs<QAbstractButton>(kButtons[role]))
            connect(b, &QAbstractButton::clicked, this,
                    [this, role] { OnSoil(static_cast<Role>(role)); });
    // A gabion wall has no embankment soil, so its button is hidden.
    if (m_sheet.m_nKind == DWizardSht::kGabion)
        if (QWidget* b = item(kButtons[Embankment]))
            b->hide();
    return true;
}

void DWizardSoilPrp::UpdateInUse()
{
    // Reads the other pages' current members; a field that was never typed counts as 0.
    const DWizardGeometryPrp& g = *m_sheet.m_pGeometry;
    const DWizardSoilGeometry& l = *m_sheet.m_pSoilGeometry;
    const bool block = m_sheet.m_nKind == DWizardSht::kBlock;
    m_InUse[Embankment] = block;
    // Fill is used by every gabion wall, and by a block wall only while the system is on.
    m_InUse[Fill] = !block || l.m_nSystem != 0;
    // Backfill needs an excavation angle, cover needs both Hs and Psi positive, and each upper
    // layer needs its own thickness.
    m_InUse[Backfill] = l.m_fBeta != 0;
    m_InUse[Cover] = g.m_fHs > 0 && g.m_fPsi > 0;
    m_InUse[UpperFoundation] = l.m_fT1 != 0;
    m_InUse[Foundation] = true;
    m_InUse[UpperRetained] = l.m_fT2 != 0;
    m_InUse[Retained] = true;
}

bool DWizardSoilPrp::onSetActive()
{
    PostButtons(WizardSheet::Back | WizardSheet::Next);
    UpdateInUse();
    // Only the optional roles are enabled or disabled. For a block wall, the fill button is shown
    // or hidden just below.
    for (Role role : {Backfill, Cover, UpperFoundation, UpperRetained})
        if (QWidget* b = item(kButtons[role]))
            b->setEnabled(m_InUse[role]);
    const bool block = m_sheet.m_nKind == DWizardSht::kBlock;
    if (block) {
        if (QWidget* b = item(kButtons[Fill]))
            b->setVisible(m_InUse[Fill]);
        LoadPicture(m_InUse[Fill] ? QStringLiteral("WizardBlockSoilSystem.jpg")
                                  : QStringLiteral("WizardBlockSoil.jpg"));
    } else {
        LoadPicture(QStringLiteral("WizardGabionSoil.jpg"));
    }
    return true;
}

void DWizardSoilPrp::OnSoil(Role role)
{
    // Only a block wall's embankment dialog offers a soil class.
    const bool withClass = role == Embankment && m_sheet.m_nKind == DWizardSht::kBlock;
    DWizardSoilDLg dlg(m_sheet, *m_Soils[role], kRoleInfo[role].caption, withClass ? 1 : 0, this);
    // The class belongs to the block page's block. It seeds the dialog and is written back only on
    // OK.
    OBlock* block = withClass && m_sheet.m_pBlock ? &m_sheet.m_pBlock->m_Block : nullptr;
    if (block)
        dlg.m_nSoilClass = block->SoilClass;
    const int answer = dlg.doModal();
    // The soil class chosen for the embankment is the block's: it picks the
    // reinforcement coefficients of the products.
    if (block && answer == 1)
        block->SoilClass = dlg.m_nSoilClass;
    // The embankment button is relabelled even on cancel, so it shows the soil's current name
    // either way.
    if (answer == 1 || role == Embankment)
        if (auto* b = itemAs<QAbstractButton>(kButtons[role]))
            b->setText(m_Soils[role]->Name);
}

bool DWizardSoilPrp::Checks()
{
    // Missing names are reported in this order, not the enum's; the first one missing stops the
    // checks with its button focused.
    for (Role role :
         {Embankment, Fill, Backfill, UpperFoundation, Cover, Retained, UpperRetained, Foundation})
        if (m_InUse[role] && m_Soils[role]->Name.isEmpty())
            return Refuse(kRoleInfo[role].missing, kWizardCaptionSoils, kButtons[role]);
    return true;
}

bool DWizardSoilPrp::SaveData()
{
    if (!isCreated())
        return true;
    // In-use flags are recomputed, since the other pages may have changed after this page was last
    // shown.
    UpdateInUse();
    CTolvenhartDoc& doc = *m_sheet.m_pDoc;
    // The document's soils and the sheet's role pointers are rebuilt from empty, so a second
    // CreateProject after a failure does not add the soils twice.
    doc.m_Soils.clear();
    WizardProject::Soils& s = m_sheet.m_Soils;
    s = {};
    // The slots follow the Role enum order, so slot[role] is that role's pointer in the sheet's
    // Soils.
    std::array<OSoil**, RoleCount> slot{
        &s.Embankment,      &s.Fill,       &s.Backfill,      &s.Cover,
        &s.UpperFoundation, &s.Foundation, &s.UpperRetained, &s.Retained};
    const bool block = m_sheet.m_nKind == DWizardSht::kBlock;
    // The order in which soils enter the document; for a block wall the embankment comes first.
    std::vector<Role> order;
    if (block)
        order.push_back(Embankment);
    order.insert(order.end(),
                 {Fill, Backfill, Cover, UpperFoundation, Foundation, Retained, UpperRetained});
    for (Role role : order) {
        if (!m_InUse[role])
            continue;
        // The document takes the soil; the page goes on with a copy of its own.
        OSoil* handed = m_Soils[role].get();
        // `handed` still points to the moved soil, now held in the document's list. The sheet's
        // slot refers to that object, while the page goes on editing its copy.
        auto copy = std::make_unique<OSoil>(*handed);
        doc.m_Soils.push_back(std::move(m_Soils[role]));
        m_Soils[role] = std::move(copy);
        *slot[role] = handed;
    }
    return true;
}
