/*
 * Implements the last wizard page of each wall kind and the gabion mesh dialog. The block page
 * builds its facing choice from the product catalogue as producer, family and model combos,
 * filtered by product type and by the soil-layer page's system choice. From these it fills a
 * block, a facing reinforcement definition and an optional second definition; its onKillActive
 * checks everything and converts it to metres, so SaveData only commits. The gabion page reads its
 * courses from an editable grid, together with friction options, and lets the mesh dialog edit its
 * wall, which the dialog changes only on OK. Each wall page's SaveData stores the corners that the
 * sheet then uses for the strata.
 */
#include "walls/DWizardWallPages.h"

#include "dialogs/controls/CFlexGrid.h"
#include "dialogs/controls/CFlexGridEditor.h"
#include "dialogs/controls/ReplaceControl.h"
#include "document/CTolvenhartDoc.h"
#include "model/LengthLimit.h"
#include "platform/CFormat.h"
#include "platform/FrameworkIds.h"
#include "platform/LanguagePack.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/QtPrompter.h"
#include "standards/ComboResource.h"
#include "standards/Geotessuto.h"
#include "standards/ProductCatalogue.h"
#include "standards/tables/TPu.h"
#include "walls/CourseTable.h"
#include "walls/DWizardSht.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kCaptionBlock = 2057;
constexpr int kMsgNoBlockName = 2058;
constexpr int kWallPageMsgNoProduct = 2060;
constexpr int kMsgNotPositive = 2061;
// "%1: %2 is cut to %3 ..." (field, typed, cut, facing depth, zone width)
constexpr int kMsgLengthCut = 2742;
// "%1: %2 is cut to %3 ..." (field, typed, cut, zone width)
constexpr int kMsgExtraLengthCut = 2801;
constexpr int kCaptionGabion = 2144;
constexpr int kMsgNoGabionName = 2145;
constexpr int kStringUnitPitch = 1038, kStringUnitFlap = 1039;
constexpr int kStringPitch = 1040, kStringFlap = 1041;

// Label suffix for a length; any unit system other than imperial shows metres.
QString UnitSuffix(UnitSystem units)
{
    return units == kUnitsImperial ? QStringLiteral(" [ft]:") : QStringLiteral(" [m]:");
}

// Does nothing when the control is not a label.
void SetLabel(QWidget* w, const QString& text)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        label->setText(text);
}

// Does nothing when the control is not a line edit.
void SetWallPageReadOnly(QWidget* w, bool on)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setReadOnly(on);
}

// True when `value` is a whole number of `step` within 0.1 % of the value.
bool WholeSteps(float value, float step)
{
    // A zero value counts as whole, so an unset offset or pitch passes.
    if (value == 0)
        return true;
    // The 1.001 factor lets a value just under a whole multiple count. For example, 0.8999 with a
    // step of 0.3 gives 3 steps and about a 0.01 % leftover, which is accepted, while 1.0 with a
    // step of 0.3 gives 3 steps and a 10 % leftover, which is refused.
    const double n = std::trunc(1.001 * value / step);
    return std::abs((value - n * step) / value) <= 0.001;
}

} // namespace

// --- block page

DWizardBlockPrp::DWizardBlockPrp(DWizardSht& sheet) : DWizardPage(sheet, kTemplateId) {}

bool DWizardBlockPrp::Admits(int definition, qint16 type) const
{
    // Definition 2 (the additional layers) takes product types 3 and above.
    if (definition == 2)
        return type >= 3;
    // Definition 1 takes types 1 and below while the system is on, and types 2 and above while it
    // is off.
    return m_sheet.m_pSoilGeometry->m_nSystem ? type <= 1 : type >= 2;
}

QComboBox* DWizardBlockPrp::Combo(int definition, int level) const
{
    // Rows are the two definitions and columns are producer, family and model; any definition
    // other than 2 maps to the first row.
    static constexpr int ids[2][3] = {{kProducer1, kFamily1, kModel1},
                                      {kProducer2, kFamily2, kModel2}};
    return itemAs<QComboBox>(ids[definition == 2 ? 1 : 0][level]);
}

void DWizardBlockPrp::FillProducers(int definition)
{
    QComboBox* producers = Combo(definition, 0);
    if (!producers)
        return;
    producers->clear();
    // With no catalogue the list stays empty. Each producer is listed once, with names compared
    // case-insensitively.
    if (m_sheet.m_pCatalogue)
        for (const auto& [id, p] : m_sheet.m_pCatalogue->products())
            if (Admits(definition, p->Tipo) &&
                producers->findText(p->Costruttore, Qt::MatchFixedString) < 0)
                producers->addItem(p->Costruttore);
    // Nothing stays selected and the lower combos are emptied, so a stale family or model cannot
    // outlive a new producer list.
    producers->setCurrentIndex(-1);
    for (int level : {1, 2})
        if (QComboBox* c = Combo(definition, level))
            c->clear();
}

void DWizardBlockPrp::OnSelectProducer(int definition)
{
    QComboBox* families = Combo(definition, 1);
    if (!families)
        return;
    families->clear();
    const QString producer = Combo(definition, 0)->currentText();
    // Families of the chosen producer are listed once each, with names compared case-sensitively.
    if (m_sheet.m_pCatalogue)
        for (const auto& [id, p] : m_sheet.m_pCatalogue->products())
            if (Admits(definition, p->Tipo) && p->Costruttore == producer &&
                families->findText(p->Famiglia, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
                families->addItem(p->Famiglia);
    families->setCurrentIndex(-1);
    if (QComboBox* models = Combo(definition, 2))
        models->clear();
    // Focus moves on only for the facing definition.
    if (definition == 1)
        families->setFocus();
}

void DWizardBlockPrp::OnSelectFamily(int definition)
{
    QComboBox* models = Combo(definition, 2);
    if (!models)
        return;
    models->clear();
    const QString producer = Combo(definition, 0)->currentText();
    const QString family = Combo(definition, 1)->currentText();
    // Each model carries its catalogue ID as item data, which the model handlers and onKillActive
    // look up.
    if (m_sheet.m_pCatalogue)
        for (const auto& [id, p] : m_sheet.m_pCatalogue->products())
            if (Admits(definition, p->Tipo) && p->Costruttore == producer && p->Famiglia == family)
                models->addItem(p->Modello, p->ID);
    models->setCurrentIndex(-1);
    if (definition == 1)
        models->setFocus();
}

bool DWizardBlockPrp::onInitDialog()
{
    DWizardPage::onInitDialog();
    const QString unit = UnitSuffix(m_sheet.m_nUnitSystem);
    // Both labels get the unit suffix. The unit label's full text is kept in m_strUnitLabel,
    // because it is blanked below and restored only once a facing model is chosen.
    for (int id : {kUnitLabel, kLengthLabel})
        if (auto* label = itemAs<QLabel>(id))
            label->setText(label->text() + unit);
    if (auto* label = itemAs<QLabel>(kUnitLabel))
        m_strUnitLabel = label->text();
    if (QWidget* box = item(kCageOption))
        box->hide();
    FillProducers(1);
    FillProducers(2);
    for (int id : {kPitchLabel, kFlapLabel, kUnitLabel})
        SetLabel(item(id), QString());
    // Product type starts from the system choice, 1 with it and 2 without; onSetActive compares
    // against this value.
    m_Block.ProductType = m_sheet.m_pSoilGeometry->m_nSystem ? 1 : 2;
    for (int definition : {1, 2}) {
        connect(Combo(definition, 0), &QComboBox::activated, this,
                [this, definition] { OnSelectProducer(definition); });
        connect(Combo(definition, 1), &QComboBox::activated, this,
                [this, definition] { OnSelectFamily(definition); });
    }
    connect(Combo(1, 2), &QComboBox::activated, this, [this] { OnSelectModel1(); });
    connect(Combo(2, 2), &QComboBox::activated, this, [this] { OnSelectModel2(); });
    updateData(false);
    return true;
}

bool DWizardBlockPrp::onSetActive()
{
    PostButtons(WizardSheet::Back | WizardSheet::Finish);
    // The height follows the geometry page each time this page is shown.
    m_fHeight = m_sheet.m_pGeometry->m_fH;
    updateData(false);
    const bool system = m_sheet.m_pSoilGeometry->m_nSystem != 0;
    // If the system choice has changed since the type was set, for example type 1 with the system
    // now off, the facing list is rebuilt and the chosen facing is dropped.
    if ((!system && m_Block.ProductType <= 1) || (system && m_Block.ProductType > 1)) {
        FillProducers(1);
        m_Block.ProductType = system ? 1 : 2;
        m_First.CatalogueId = 0;
    }
    return true;
}

void DWizardBlockPrp::OnSelectModel1()
{
    QComboBox* models = Combo(1, 2);
    // With no model selected, all three labels are blanked.
    if (!models || models->currentIndex() < 0) {
        for (int id : {kPitchLabel, kFlapLabel, kUnitLabel})
            SetLabel(item(id), QString());
        return;
    }
    const Geotessuto* product =
        m_sheet.m_pCatalogue ? m_sheet.m_pCatalogue->find(models->currentData().toInt()) : nullptr;
    // An ID that is not in the catalogue leaves the page as it was.
    if (!product)
        return;
    m_First.CatalogueId = product->ID;
    m_Block.ProductType = product->Tipo;
    // All three edits become editable first; types 1 and 2 then lock whatever the product fixes.
    SetWallPageReadOnly(item(kPitch), false);
    SetWallPageReadOnly(item(kFlap), false);
    SetWallPageReadOnly(item(kSlope), false);
    const UnitSystem u = m_sheet.m_nUnitSystem;
    int pitchString = kStringPitch, flapString = kStringFlap;
    if (product->Tipo == 1 || product->Tipo == 2) {
        // Pitch and flap come from the product's H and W, converted to the user's units.
        m_fPitch = float(ToUserUnits(product->H, kQtyLength, u));
        m_fFlap = float(ToUserUnits(product->W, kQtyLength, u));
        if (auto* e = itemAs<QLineEdit>(kPitch))
            e->setText(cFormatText("%g", m_fPitch));
        if (auto* e = itemAs<QLineEdit>(kFlap))
            e->setText(cFormatText("%g", m_fFlap));
        SetWallPageReadOnly(item(kPitch), true);
        SetWallPageReadOnly(item(kFlap), true);
        // Type 1 gives the fields the unit strings as names; type 2 also takes the slope from the
        // product's S and locks it.
        if (product->Tipo == 1) {
            pitchString = kStringUnitPitch;
            flapString = kStringUnitFlap;
        } else {
            m_fSlope = product->S;
            if (auto* e = itemAs<QLineEdit>(kSlope))
                e->setText(cFormatText("%g", m_fSlope));
            SetWallPageReadOnly(item(kSlope), true);
        }
    }
    const QString unit = UnitSuffix(u);
    SetLabel(item(kPitchLabel), LanguagePack::text(pitchString) + unit);
    SetLabel(item(kFlapLabel), LanguagePack::text(flapString) + unit);
    // Restores the unit label text saved in onInitDialog.
    SetLabel(item(kUnitLabel), m_strUnitLabel);
}

void DWizardBlockPrp::OnSelectModel2()
{
    QComboBox* models = Combo(2, 2);
    // Only the ID is recorded; the second product is looked up when the page is left.
    if (models && models->currentIndex() >= 0)
        m_Second.CatalogueId = models->currentData().toInt();
}

void DWizardBlockPrp::doDataExchange(DataExchange& dx)
{
    dx.text(kName, m_strName);
    // Lengths are limited to the maximum allowed in the user's units, and the slope to the wall
    // tilt range.
    dx.length(kHeight, m_fHeight, MaxUserLength(m_sheet.m_nUnitSystem));
    dx.length(kWidth, m_fWidth, MaxUserLength(m_sheet.m_nUnitSystem));
    dx.number(kSlope, m_fSlope);
    dx.minMax(kSlope, double(m_fSlope), FieldRanges::kWallTilt.Min, FieldRanges::kWallTilt.Max);
    dx.length(kLength1, m_fLength1, MaxUserLength(m_sheet.m_nUnitSystem));
    dx.length(kPitch, m_fPitch, MaxUserLength(m_sheet.m_nUnitSystem));
    dx.length(kFlap, m_fFlap, MaxUserLength(m_sheet.m_nUnitSystem));
    dx.length(kLength2, m_fLength2, MaxUserLength(m_sheet.m_nUnitSystem));
    dx.length(kOffset2, m_fOffset2, MaxUserLength(m_sheet.m_nUnitSystem));
    dx.length(kPitch2, m_fPitch2, MaxUserLength(m_sheet.m_nUnitSystem));
    dx.length(kFlap2, m_fFlap2, MaxUserLength(m_sheet.m_nUnitSystem));
    dx.length(kWrap2, m_fWrap2, MaxUserLength(m_sheet.m_nUnitSystem));
}

bool DWizardBlockPrp::RefuseBlock(int textId, int focusId)
{
    // Selecting the text lets the user type straight over it.
    if (auto* edit = itemAs<QLineEdit>(focusId))
        edit->selectAll();
    return Refuse(textId, kCaptionBlock, focusId);
}

// A length that must be a whole number of courses and is not: the message
// names the length, the facing's course height as its field calls it and the
// nearest whole number of courses (at least `fewest`), in the user's unit.
bool DWizardBlockPrp::RefuseNotWhole(const QString& text, float value, int fewest, int focusId)
{
    const QString unit =
        m_sheet.m_nUnitSystem == kUnitsImperial ? QStringLiteral(" ft") : QStringLiteral(" m");
    const auto length = [&unit](double v) { return cFormatText("%g", v) + unit; };
    QString pitchName;
    // The pitch field's label supplies the name of the course height: its text before '[', without
    // the colon. A label "Course height [m]:" gives "Course height".
    if (auto* label = itemAs<QLabel>(kPitchLabel))
        pitchName = label->text().section(QLatin1Char('['), 0, 0).remove(QLatin1Char(':')).trimmed();
    if (pitchName.isEmpty())
        pitchName = tr("course height");
    // Courses are rounded to the nearest whole number and are at least `fewest`. For example, 2.0
    // with a pitch of 0.3 gives 6.67, so 7 courses and a suggested length of 2.1.
    const int courses = std::max(fewest, int(std::lround(value / m_fPitch)));
    if (auto* edit = itemAs<QLineEdit>(focusId))
        edit->selectAll();
    // The placeholders are %1 the typed length, %2 the pitch name, %3 the pitch, %4 the suggested
    // length and %5 the number of courses.
    QtPrompter::current().messageText(text.arg(length(value), pitchName.toLower(),
                                               length(m_fPitch), length(courses * double(m_fPitch)))
                                          .arg(courses),
                                      LanguagePack::text(kCaptionBlock), Prompter::Icon::Error,
                                      Prompter::Buttons::Ok);
    if (QWidget* w = item(focusId))
        w->setFocus();
    return false;
}

bool DWizardBlockPrp::onKillActive()
{
    if (!updateData(true))
        return false;
    // The height goes back to the geometry page before the flag test, so even Back carries it; the
    // geometry page shows it when it is activated.
    m_sheet.m_pGeometry->m_fH = m_fHeight;
    if (m_bCheck)
        return true;
    m_bCheck = true;

    // The name is uppercased before the empty check, and the final updateData(false) shows it that
    // way.
    m_strName = m_strName.toUpper();
    if (m_strName.isEmpty())
        return RefuseBlock(kMsgNoBlockName, kName);
    m_Block.Name = m_strName;
    QComboBox* models = Combo(1, 2);
    // The facing product is looked up from the selected model's ID.
    const Geotessuto* facing = models && models->currentIndex() >= 0 && m_sheet.m_pCatalogue
                                   ? m_sheet.m_pCatalogue->find(models->currentData().toInt())
                                   : nullptr;
    if (!facing)
        return RefuseBlock(kWallPageMsgNoProduct, kModel1);
    // The reinforcement data come from the product, together with the soil class the soils page
    // set.
    m_First.TakeProduct(*facing, m_Block.SoilClass);
    m_Block.ProductType = facing->Tipo;

    if (m_fHeight <= 0)
        return RefuseBlock(kMsgNotPositive, kHeight);
    if (m_fWidth <= 0)
        return RefuseBlock(kMsgNotPositive, kWidth);
    if (m_fPitch <= 0)
        return RefuseBlock(kMsgNotPositive, kPitch);
    if (m_fFlap <= 0)
        return RefuseBlock(kMsgNotPositive, kFlap);
    // A length of 0 is allowed here: it asks for nothing beyond the facing unit.
    if (m_fLength1 < 0)
        return RefuseBlock(kMsgNotPositive, kLength1);
    // The height must be a whole number of courses within 1 %. H 2.0 with a pitch of 0.3 gives
    // trunc(6.73) = 6 and a 10 % leftover, which is refused; H 1.8 gives 6 courses and no
    // leftover, which is accepted.
    const double courses = std::trunc(1.01 * m_fHeight / m_fPitch);
    if ((m_fHeight - courses * m_fPitch) / m_fHeight > 0.01)
        return RefuseNotWhole(tr("The height, %1, is not a whole number of courses of the %2, "
                                 "%3: make it %4 (%5 courses)."),
                              m_fHeight, 1, kHeight);
    // A reinforcement runs through the facing unit and no further than the
    // back of the reinforced zone: a length beyond is cut, shown and told,
    // and the page stays so that the user sees it before the wall is built.
    // A length of 0 asks for none beyond the facing unit.
    const QString unit =
        m_sheet.m_nUnitSystem == kUnitsImperial ? QStringLiteral(" ft") : QStringLiteral(" m");
    const auto length = [&unit](double v) { return cFormatText("%g", v) + unit; };
    const float typedLength = m_fLength1;
    // The length is first cut to the zone width, then raised to at least the flap. With width 3
    // and flap 0.3, a typed 4 becomes 3 and is reported, while a typed 0 becomes 0.3 without a
    // message.
    if (m_fWidth < m_fLength1)
        m_fLength1 = m_fWidth;
    if (m_fFlap > m_fLength1)
        m_fLength1 = m_fFlap;
    if (m_fLength1 != typedLength && typedLength != 0) {
        // Shows the cut length in its edit before the message appears.
        updateData(false);
        if (auto* edit = itemAs<QLineEdit>(kLength1))
            edit->selectAll();
        return RefuseText(LanguagePack::text(kMsgLengthCut)
                              .arg(DataExchange::fieldName(this, kLength1), length(typedLength),
                                   length(m_fLength1), length(m_fFlap), length(m_fWidth)),
                          kLength1);
    }

    const UnitSystem u = m_sheet.m_nUnitSystem;
    const auto metres = [u](float v) { return float(FromUserUnits(v, kQtyLength, u)); };
    m_First.Pitch = metres(m_fPitch);
    m_First.Length = metres(m_fLength1);
    m_First.Flap = metres(m_fFlap);
    // The facing reinforcement's wrap height equals its pitch.
    m_First.WrapHeight = m_First.Pitch;
    m_Block.Height = metres(m_fHeight);
    m_Block.Width = metres(m_fWidth);
    // The block also keeps pitch and flap as fixed values taken from the metre values.
    m_Block.PitchP = LengthToFixed(m_First.Pitch);
    m_Block.FlapJ = LengthToFixed(m_First.Flap);
    m_Block.Slope = m_fSlope;
    // Only type 1 keeps layers behind the cage; for any other type the cage fill is the embankment
    // soil held by the block.
    if (m_Block.ProductType != 1) {
        m_Block.m_bLayersBehindCage = 0;
        m_Block.CageFillSoil = m_Block.EmbankmentSoil.get();
    }

    QComboBox* models2 = Combo(2, 2);
    // No model selected means no additional layers.
    if (!models2 || models2->currentIndex() < 0) {
        m_Second.CatalogueId = 0;
    } else {
        // Here, too, a length of 0 is allowed; it drops the additional layers further down.
        if (m_fLength2 < 0)
            return RefuseBlock(kMsgNotPositive, kLength2);
        // An additional layer ends at the back of the reinforced zone: a
        // longer one is cut, shown and told, as the facing's.
        if (m_fWidth < m_fLength2) {
            const float typed = m_fLength2;
            m_fLength2 = m_fWidth;
            updateData(false);
            if (auto* edit = itemAs<QLineEdit>(kLength2))
                edit->selectAll();
            return RefuseText(LanguagePack::text(kMsgExtraLengthCut)
                                  .arg(DataExchange::fieldName(this, kLength2), length(typed),
                                       length(m_fLength2), length(m_fWidth)),
                              kLength2);
        }
        // A positive length needs a whole number of courses for the pitch, with at least 1
        // suggested, and for the offset, where 0 courses is allowed.
        if (m_fLength2 > 0) {
            m_Second.CatalogueId = models2->currentData().toInt();
            if (const Geotessuto* product = m_sheet.m_pCatalogue
                                                ? m_sheet.m_pCatalogue->find(m_Second.CatalogueId)
                                                : nullptr) {
                if (!WholeSteps(m_fPitch2, m_fPitch))
                    return RefuseNotWhole(tr("The pitch of the additional layers, %1, is not a "
                                             "whole number of courses of the %2, %3: make it %4 "
                                             "(%5 courses)."),
                                          m_fPitch2, 1, kPitch2);
                if (!WholeSteps(m_fOffset2, m_fPitch))
                    return RefuseNotWhole(tr("The offset of the additional layers, %1, is not a "
                                             "whole number of courses of the %2, %3: make it %4 "
                                             "(%5 courses)."),
                                          m_fOffset2, 0, kOffset2);
                m_Second.TakeProduct(*product, m_Block.SoilClass);
                m_Second.Length = metres(m_fLength2);
                m_Second.Offset = metres(m_fOffset2);
                m_Second.Pitch = metres(m_fPitch2);
                // The additional layers have no flap and no wrap.
                m_Second.Flap = 0;
                m_Second.WrapHeight = 0;
            }
        } else {
            // A length of 0 drops the second definition and clears its model.
            m_Second.CatalogueId = 0;
            models2->setCurrentIndex(-1);
        }
    }
    // Shows the uppercased name and any values set above.
    updateData(false);
    return true;
}

bool DWizardBlockPrp::SaveData()
{
    if (!isCreated())
        return true;
    // Commits the block and both definitions with the sheet's soils; the returned corners are
    // later used for the strata.
    m_sheet.m_Corners = WizardProject::CommitBlock(*m_sheet.m_pDoc, m_Block, m_First, m_Second,
                                                   m_sheet.m_pCatalogue, m_sheet.m_Soils,
                                                   m_sheet.GeometryInMetres());
    return true;
}

// --- gabion page

DWizardGabionPrp::DWizardGabionPrp(DWizardSht& sheet) : DWizardPage(sheet, kTemplateId) {}

DWizardGabionPrp::~DWizardGabionPrp() = default;

bool DWizardGabionPrp::onInitDialog()
{
    DWizardPage::onInitDialog();
    // No cell is being edited when the page opens; the editor shares this counter.
    m_nEditing = 0;
    m_pGrid = replaceControl<CFlexGrid>(item(kGrid));
    auto* editor = itemAs<QLineEdit>(kCellEditor);
    if (m_pGrid && editor) {
        m_pEditor = std::make_unique<CFlexGridEditor>(m_pGrid, editor, &m_nEditing);
        // Headings come from the resource and are padded to three, so each length column gets one.
        QStringList headings = FillComboFromResource(kHeadingString, 1, 3).value_or(QStringList());
        while (headings.size() < 3)
            headings << QString();
        const QString unit =
            m_sheet.m_nUnitSystem < 1 ? QStringLiteral(" [ft]") : QStringLiteral(" [m]");
        for (QString& h : headings)
            h += unit;
        m_pEditor->Setup(headings);
        // Columns 1 to 3 hold width, height and backing in the user's units; the grid starts with
        // no courses.
        m_pEditor->SetLengthColumns({1, 2, 3}, m_sheet.m_nUnitSystem);
        m_pEditor->Load({});
        m_pEditor->OnEnterCellGrid();
    }
    if (QWidget* combo = item(kHeaders))
        combo->hide();
    const auto wire = [this](int id, void (DWizardGabionPrp::*handler)()) {
        if (auto* b = itemAs<QAbstractButton>(id))
            connect(b, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    wire(kBackCheck, &DWizardGabionPrp::OnBackCheck);
    wire(kBaseCheck, &DWizardGabionPrp::OnBaseCheck);
    wire(kMesh, &DWizardGabionPrp::OnMesh);
    updateData(false);
    // The reduction edits start enabled or disabled according to the wall's friction flags.
    if (QWidget* e = item(kBackReduction))
        e->setEnabled(m_Wall.BackFrictionOn != 0);
    if (QWidget* e = item(kBaseReduction))
        e->setEnabled(m_Wall.BaseFrictionOn != 0);
    return true;
}

bool DWizardGabionPrp::onSetActive()
{
    PostButtons(WizardSheet::Back | WizardSheet::Finish);
    return true;
}

void DWizardGabionPrp::doDataExchange(DataExchange& dx)
{
    dx.text(kName, m_strName);
    dx.number(kTilt, m_fTilt);
    // The page takes a negative tilt as its size.
    dx.minMax(kTilt, double(m_fTilt), -FieldRanges::kWallTilt.Max, FieldRanges::kWallTilt.Max);
    dx.number(kBackReduction, m_fBackReduction);
    // Reductions are typed in percent, and SaveData divides them by 100.
    dx.minMax(kBackReduction, double(m_fBackReduction), FieldRanges::kFrictionReduction.Min * 100.0,
              FieldRanges::kFrictionReduction.Max * 100.0); // percent
    dx.number(kBaseReduction, m_fBaseReduction);
    dx.minMax(kBaseReduction, double(m_fBaseReduction), FieldRanges::kFrictionReduction.Min * 100.0,
              FieldRanges::kFrictionReduction.Max * 100.0); // percent
    dx.check(kBackCheck, m_bBack);
    dx.check(kBaseCheck, m_bBase);
}

void DWizardGabionPrp::OnBackCheck()
{
    // Reads the check box first, so its new state decides whether the edit is enabled.
    updateData(true);
    if (QWidget* e = item(kBackReduction))
        e->setEnabled(m_bBack != 0);
}

void DWizardGabionPrp::OnBaseCheck()
{
    updateData(true);
    if (QWidget* e = item(kBaseReduction))
        e->setEnabled(m_bBase != 0);
}

void DWizardGabionPrp::OnMesh()
{
    DWizardWallNetDlg dlg(m_Wall, m_sheet.m_pDatabase, this);
    // The result is not needed, because the dialog changes the wall only on OK.
    dlg.doModal();
}

std::vector<QStringList> DWizardGabionPrp::GridRows() const
{
    std::vector<QStringList> rows;
    if (!m_pGrid)
        return rows;
    // Row 0 is the heading row; each later row gives its three cells, empty ones included.
    for (int r = 1; r < m_pGrid->Rows(); ++r)
        rows.push_back(
            {m_pGrid->TextMatrix(r, 1), m_pGrid->TextMatrix(r, 2), m_pGrid->TextMatrix(r, 3)});
    return rows;
}

bool DWizardGabionPrp::onKillActive()
{
    if (!updateData(true))
        return false;
    // A cell still being edited is written into the grid on every leave, so its value is kept even
    // on Back.
    if (m_pEditor && m_pEditor->editor()->isVisible()) {
        const QString text = m_pEditor->editor()->text();
        if (m_pGrid->Text() != text)
            m_pGrid->SetTextMatrix(m_pGrid->Row(), m_pGrid->Col(), text);
        m_pEditor->editor()->hide();
    }
    if (m_bCheck)
        return true;
    m_bCheck = true;
    if (m_strName.isEmpty())
        return Refuse(kMsgNoGabionName, kCaptionGabion, kName);
    // Widths, heights and backings are numbers within the section's reach.
    if (m_pEditor && !m_pEditor->CheckNumbers({1, 2, 3}))
        return false;
    // A wall without courses has no geometry to check or to draw.
    const std::vector<WizardProject::Course> courses = WizardProject::CoursesFromRows(GridRows());
    // At least one row needs both a positive width and a positive height.
    if (std::none_of(courses.begin(), courses.end(),
                     [](const WizardProject::Course& c) { return c.Width > 0 && c.Height > 0; }))
        return RefuseText(tr("The wall needs at least one course: type its width and height "
                             "(and its backing) in the first row of the table."),
                          kGrid);
    // A course standing out beyond the one below is cut as it will be built: said, and
    // the page kept with the cut courses in the table.
    if (!CourseTable::TellCuts(*m_pGrid, m_sheet.m_nUnitSystem < 1,
                               LanguagePack::text(kCaptionGabion), FrameworkString::ButtonFinish))
        return false;
    // The wall name is stored uppercased.
    m_Wall.Name = m_strName.toUpper();
    return true;
}

bool DWizardGabionPrp::SaveData()
{
    if (!isCreated())
        return true;
    m_Wall.BackFrictionOn = m_bBack ? 1 : 0;
    // A reduction of 50 % is stored as 0.5; with the check off it is stored as 0.
    m_Wall.BackFrictionReduction = m_bBack ? m_fBackReduction / 100.0f : 0.0f;
    m_Wall.BaseFrictionOn = m_bBase ? 1 : 0;
    m_Wall.BaseFrictionReduction = m_bBase ? m_fBaseReduction / 100.0f : 0.0f;
    m_Wall.Tilt = m_fTilt;
    // Courses are read from the grid again and converted to metres.
    std::vector<WizardProject::Course> courses = WizardProject::CoursesFromRows(GridRows());
    for (WizardProject::Course& c : courses) {
        const UnitSystem u = m_sheet.m_nUnitSystem;
        c.Width = FromUserUnits(c.Width, kQtyLength, u);
        c.Height = FromUserUnits(c.Height, kQtyLength, u);
        c.Backing = FromUserUnits(c.Backing, kQtyLength, u);
    }
    m_sheet.m_Corners = WizardProject::CommitGabion(*m_sheet.m_pDoc, m_Wall, courses,
                                                    m_sheet.m_Soils, m_sheet.GeometryInMetres());
    return true;
}

// --- mesh dialog

DWizardWallNetDlg::DWizardWallNetDlg(OGabionWall& wall, CADODatabase* database, QWidget* parent)
    : Dialog(kTemplateId, parent), m_nDiaphragms(wall.Diaphragms), m_strNet(wall.Net),
      m_strWire(wall.Wire), m_Wall(wall), m_pDatabase(database)
{
}

void DWizardWallNetDlg::FillMeshes()
{
    auto* options = itemAs<QComboBox>(kDiaphragms);
    auto* meshes = itemAs<QComboBox>(kMeshes);
    auto* wires = itemAs<QComboBox>(kWires);
    if (!options || !meshes || !wires)
        return;
    wires->clear();
    meshes->clear();
    // Index 0 of the options combo means with diaphragms; the query lists the distinct meshes for
    // that choice.
    if (options->currentIndex() >= 0 && m_pDatabase) {
        TPu table(*m_pDatabase);
        if (table.Open(table.FormatSelectDistinct(options->currentIndex() == 0, std::nullopt))) {
            for (; !table.IsEof(); table.MoveNext()) {
                QString mesh;
                table.GetFieldValue(QStringLiteral("maglia"), mesh);
                meshes->addItem(mesh);
            }
            table.Close();
        }
    }
    // The first mesh is selected, or none when the list is empty, and the wires are refilled to
    // match it.
    meshes->setCurrentIndex(meshes->count() ? 0 : -1);
    FillWires();
}

void DWizardWallNetDlg::FillWires()
{
    auto* options = itemAs<QComboBox>(kDiaphragms);
    auto* meshes = itemAs<QComboBox>(kMeshes);
    auto* wires = itemAs<QComboBox>(kWires);
    if (!options || !meshes || !wires)
        return;
    wires->clear();
    // Wires are listed only for a chosen option and mesh.
    if (options->currentIndex() >= 0 && meshes->currentIndex() >= 0 && m_pDatabase) {
        TPu table(*m_pDatabase);
        if (table.Open(
                table.FormatSelectDistinct(options->currentIndex() == 0, meshes->currentText()))) {
            for (; !table.IsEof(); table.MoveNext()) {
                QString wire;
                table.GetFieldValue(QStringLiteral("D filo"), wire);
                // The displayed text comes from TPu::WireText; the raw value is stored as item
                // data, and that is what onOK saves.
                wires->addItem(TPu::WireText(wire), wire);
            }
            table.Close();
        }
    }
    wires->setCurrentIndex(wires->count() ? 0 : -1);
}

bool DWizardWallNetDlg::onInitDialog()
{
    Dialog::onInitDialog();
    auto* options = itemAs<QComboBox>(kDiaphragms);
    auto* meshes = itemAs<QComboBox>(kMeshes);
    auto* wires = itemAs<QComboBox>(kWires);
    if (!options || !meshes || !wires)
        return true;
    // Index 0 when the wall has diaphragms, 1 otherwise.
    options->setCurrentIndex(m_nDiaphragms ? 0 : 1);
    FillMeshes();
    // A wall with no net yet counts as changed, so OK writes the first choices.
    if (m_strNet.isEmpty()) {
        m_bChanged = 1;
    } else {
        // A stored net that is not among the meshes leaves the first mesh selected.
        const int mesh = meshes->findText(m_strNet, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (mesh >= 0) {
            meshes->setCurrentIndex(mesh);
            FillWires();
            const int wire = wires->findData(m_strWire, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
            // An empty wire also counts as changed; a stored wire that is not in the list leaves
            // the first one selected.
            if (m_strWire.isEmpty())
                m_bChanged = 1;
            else if (wire >= 0)
                wires->setCurrentIndex(wire);
        }
    }
    connect(options, &QComboBox::activated, this, [this] { OnSelectOption(); });
    connect(meshes, &QComboBox::activated, this, [this] { OnSelectMesh(); });
    // Any choice the user makes marks the dialog as changed.
    connect(wires, &QComboBox::activated, this, [this] { m_bChanged = 1; });
    return true;
}

void DWizardWallNetDlg::OnSelectOption()
{
    FillMeshes();
    m_bChanged = 1;
}

void DWizardWallNetDlg::OnSelectMesh()
{
    FillWires();
    m_bChanged = 1;
}

void DWizardWallNetDlg::onOK()
{
    if (m_bChanged) {
        auto* options = itemAs<QComboBox>(kDiaphragms);
        auto* meshes = itemAs<QComboBox>(kMeshes);
        auto* wires = itemAs<QComboBox>(kWires);
        // If any combo has no selection, the function returns before Dialog::onOK, so nothing is
        // written.
        if (!options || !meshes || !wires || options->currentIndex() < 0 ||
            meshes->currentIndex() < 0 || wires->currentIndex() < 0)
            return;
        // Diaphragms becomes 1 for index 0 and 0 otherwise; the wire is taken from the item data.
        m_Wall.Diaphragms = options->currentIndex() == 0 ? 1 : 0;
        m_Wall.Net = meshes->currentText();
        m_Wall.Wire = wires->currentData().toString();
    }
    Dialog::onOK();
}
