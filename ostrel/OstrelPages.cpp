#include "ostrel/OstrelPages.h"

#include "dialogs/controls/CueEdits.h"
#include "dialogs/controls/FormHelpers.h"
#include "model/FieldRanges.h"
#include "model/LengthLimit.h"
#include "ostrel/OstrelDialogs.h"
#include "ostrel/OstrelGeometry.h"
#include "platform/CFormat.h"
#include "platform/LanguagePack.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/QtPrompter.h"
#include "platform/ui/WizardSheet.h"
#include "standards/CADODatabase.h"
#include "standards/Settings.h"
#include "standards/WordFiles.h"
#include "standards/tables/TFacingStandard.h"
#include "standards/tables/TMetallicStandard.h"
#include "standards/tables/TOstrelStandard.h"
#include "standards/tables/TPolymericStandard.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <vector>

namespace {

constexpr int kOstrelPageCaptionWall = 2057;
constexpr int kMsgLife = 2163;
constexpr int kMsgFacing = 2164;
constexpr int kCaptionGeometry = 2153;
constexpr int kMsgDeeperThanHigh = 2155;
constexpr int kMsgNoLength = 2592; // block number, the length as typed

qint32 ostrelSelectedData(const QComboBox* combo, qint32 none)
{
    if (!combo || combo->count() == 0)
        return none;
    const int index = combo->currentIndex() >= 0 ? combo->currentIndex() : 0;
    return combo->itemData(index).toInt();
}

int selectedIndex(const QComboBox* combo)
{
    return combo ? combo->currentIndex() : -1;
}

// Every row of a standards table, its name with its "ID" as item data, at the
// end of each combo.
void addRows(CADORecordset& table, const QString& nameColumn, const std::vector<QComboBox*>& combos)
{
    if (!g_StandardsDb.IsOpen() || !table.OpenDefault())
        return;
    for (; !table.IsEof(); table.MoveNext()) {
        QString name;
        qint32 id = 0;
        table.GetFieldValue(nameColumn, name);
        table.GetFieldValue(QStringLiteral("ID"), id);
        for (QComboBox* c : combos)
            if (c)
                c->addItem(name, id);
    }
    table.Close();
}

QString lengthSuffix(UnitSystem u)
{
    return u == kUnitsImperial ? QStringLiteral(" [ft]:")
           : u == kUnitsSI || u == kUnitsTonne ? QStringLiteral(" [m]:")
                                               : QString();
}

// The unit an edit without a value shows: "[m]", "[ft]", "[°]".
bool IsUnitCue(const QString& text)
{
    return text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']'));
}

} // namespace

namespace OstrelPageText {

QString LengthCue(UnitSystem u)
{
    return u == kUnitsImperial ? QStringLiteral("[ft]")
           : u == kUnitsSI || u == kUnitsTonne ? QStringLiteral("[m]")
                                               : QString();
}

void ErrorBox(int text, int caption)
{
    QtPrompter::current().message(text, caption, Prompter::Icon::Error, Prompter::Buttons::Ok);
}

} // namespace OstrelPageText

using OstrelPageText::ErrorBox;

// --- general data

void OstrelGeneralFields::Fill()
{
    OOstrel& w = m_wall;
    if (auto* standards = m_page.itemAs<QComboBox>(kStandard)) {
        standards->clear();
        TOstrelStandard table(g_StandardsDb);
        addRows(table, QStringLiteral("Name"), {standards});
        // A new wall has no standard yet: the first one shows, as it is the
        // one the wall takes when the page is left.
        const int selected = standards->findData(w.ReinforceStandard);
        standards->setCurrentIndex(selected >= 0 ? selected : (standards->count() ? 0 : -1));
    }
    const auto words = [](QComboBox* combo, std::initializer_list<int> numbers) {
        if (!combo)
            return;
        combo->clear();
        for (int n : numbers)
            combo->addItem(g_OstrelWords.word(n));
    };
    words(m_page.itemAs<QComboBox>(kCategory), {8, 9});
    words(m_page.itemAs<QComboBox>(kFacingType), {10, 11, 12});
    words(m_page.itemAs<QComboBox>(kReinforceType), {13, 14});
    if (auto* e = m_page.itemAs<QLineEdit>(kName))
        e->setText(w.Name);
    for (auto [id, index] : {std::pair{kCategory, w.StructureCategory}, {kLife, w.StructureLife},
                             {kFacingType, w.FacingType}, {kReinforceType, w.ReinforceType}})
        if (auto* combo = m_page.itemAs<QComboBox>(id))
            combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    FillFacingStandards(w.FacingStandard);
    FillProducts(w.Reinforce1, w.Reinforce2, w.Reinforce3);
    if (auto* count = m_page.itemAs<QComboBox>(kProductCount)) {
        const int index = w.ReinforceNumber - 1;
        count->setCurrentIndex(index >= 0 && index < count->count() ? index : 0);
        QObject::connect(count, QOverload<int>::of(&QComboBox::currentIndexChanged), &m_page,
                         [this] { OnSelChangeProductCount(); });
    }
    OnSelChangeProductCount();
    if (auto* types = m_page.itemAs<QComboBox>(kReinforceType))
        QObject::connect(types, QOverload<int>::of(&QComboBox::activated), &m_page,
                         [this] { OnSelChangeReinforceType(); });
}

void OstrelGeneralFields::FillFacingStandards(qint32 id)
{
    auto* combo = m_page.itemAs<QComboBox>(kFacingStandard);
    if (!combo)
        return;
    combo->clear();
    TFacingStandard table(g_StandardsDb);
    addRows(table, QStringLiteral("Name"), {combo});
    const int selected = combo->findData(id);
    combo->setCurrentIndex(selected >= 0 ? selected : (combo->count() ? 0 : -1));
}

void OstrelGeneralFields::fillStrips(bool polymeric, const std::array<qint32, 3>& ids)
{
    std::vector<QComboBox*> combos;
    for (int id : kProducts) {
        combos.push_back(m_page.itemAs<QComboBox>(id));
        if (combos.back())
            combos.back()->clear();
    }
    if (polymeric) {
        TPolymericStandard table(g_StandardsDb);
        addRows(table, QStringLiteral("Name"), combos);
    } else {
        TMetallicStandard table(g_StandardsDb);
        addRows(table, QStringLiteral("Nome"), combos);
    }
    for (int i = 0; i < 3; ++i) {
        QComboBox* c = combos[size_t(i)];
        if (!c || c->count() == 0)
            continue;
        const qint32 wanted = ids[size_t(i)];
        c->setCurrentIndex(wanted < 0 ? 0 : c->findData(wanted));
    }
}

void OstrelGeneralFields::FillProducts(qint32 id1, qint32 id2, qint32 id3)
{
    const int type = selectedIndex(m_page.itemAs<QComboBox>(kReinforceType));
    if (type == 0 || type == 1)
        fillStrips(type == 1, {id1, id2, id3});
    if (auto* count = m_page.itemAs<QComboBox>(kProductCount))
        count->setCurrentIndex(count->count() ? 0 : -1);
    OnSelChangeProductCount();
}

void OstrelGeneralFields::OnSelChangeProductCount()
{
    const int n = std::max(0, selectedIndex(m_page.itemAs<QComboBox>(kProductCount)));
    if (QWidget* second = m_page.item(kProducts[1]))
        second->setEnabled(n > 0);
    if (QWidget* third = m_page.item(kProducts[2]))
        third->setEnabled(n > 1);
}

void OstrelGeneralFields::OnSelChangeReinforceType()
{
    FillProducts(-1, -1, -1);
}

bool OstrelGeneralFields::Read()
{
    OOstrel& w = m_wall;
    // The design life indexes the table of lives the check works with.
    const int life = selectedIndex(m_page.itemAs<QComboBox>(kLife));
    if (life < 0 || life >= int(std::size(OstrelGeometry::kDesignLifeYears))) {
        ErrorBox(kMsgLife, kOstrelPageCaptionWall);
        FocusControl(&m_page, kLife);
        return false;
    }
    // The facing's values divide the wall into panels: a facing unit whose
    // values cannot be read leaves the wall as it was and keeps the page.
    const qint32 facing =
        ostrelSelectedData(m_page.itemAs<QComboBox>(kFacingStandard), w.FacingStandard);
    const qint32 before = w.FacingStandard;
    w.FacingStandard = facing;
    const bool loaded = g_StandardsDb.IsOpen() && w.LoadFacingValues(g_StandardsDb).ok();
    if (!loaded && !(facing == before && w.FacingPitch > 0.0f)) {
        w.FacingStandard = before;
        ErrorBox(kMsgFacing, kOstrelPageCaptionWall);
        FocusControl(&m_page, kFacingStandard);
        return false;
    }
    w.ReinforceStandard = ostrelSelectedData(m_page.itemAs<QComboBox>(kStandard), 0);
    w.StructureCategory = selectedIndex(m_page.itemAs<QComboBox>(kCategory));
    w.StructureLife = life;
    w.FacingType = selectedIndex(m_page.itemAs<QComboBox>(kFacingType));
    w.ReinforceType = selectedIndex(m_page.itemAs<QComboBox>(kReinforceType));
    w.ReinforceNumber = selectedIndex(m_page.itemAs<QComboBox>(kProductCount)) + 1;
    qint32* products[3] = {&w.Reinforce1, &w.Reinforce2, &w.Reinforce3};
    for (int i = 0; i < 3; ++i) {
        const auto* c = m_page.itemAs<QComboBox>(kProducts[i]);
        *products[i] = c && c->currentIndex() >= 0 ? c->currentData().toInt() : -1;
    }
    return true;
}

// --- geometry

OstrelGeometryPage::OstrelGeometryPage(OOstrel& wall, UnitSystem units)
    : PropertyPage(kTemplateId), m_wall(wall), m_nUnitSystem(units)
{
    for (int f = 0; f < kFieldCount; ++f)
        m_str[size_t(f)] = (f == BackingFillSlope || f == ToeSlope)
                               ? QStringLiteral("[°]")
                               : OstrelPageText::LengthCue(units);
}

QLineEdit* OstrelGeometryPage::edit(int field) const
{
    return itemAs<QLineEdit>(kEdits[field]);
}

float* OstrelGeometryPage::field(int f) const
{
    OOstrel& w = m_wall;
    float* targets[kFieldCount] = {&w.WallHeight,       &w.EmbeddedDepth,      &w.BackingFillHeight,
                                   &w.BackingFillSlope, &w.BackingFillBacking, &w.ToeBacking,
                                   &w.ToeSlope,         &w.LoadBacking,        &w.LoadLength};
    return f >= 0 && f < kFieldCount ? targets[f] : nullptr;
}

bool OstrelGeometryPage::onInitDialog()
{
    // An edit of a value the wall already has offers that value, selected; an
    // empty one takes a number typed straight in.
    auto* cues = new CueEdits(this);
    for (int f = 0; f < kFieldCount; ++f)
        cues->watch(edit(f));
    cues->setOfferZero([](const QLineEdit*) { return false; });
    if (auto* button = qobject_cast<QAbstractButton*>(item(kQuakeButton))) {
        m_strQuakeCaption = button->text();
        connect(button, &QAbstractButton::clicked, this, [this] { OnQuake(); });
    }
    if (auto* button = qobject_cast<QAbstractButton*>(item(kLoadButton)))
        connect(button, &QAbstractButton::clicked, this, [this] { OnLoad(); });
    ShowPagePicture(*this, kPicture, QStringLiteral("OstrelGeometry.jpg"));
    return PropertyPage::onInitDialog();
}

void OstrelGeometryPage::doDataExchange(DataExchange& dx)
{
    for (int f = 0; f < kFieldCount; ++f) {
        QLineEdit* e = edit(f);
        const bool modified = e && e->isModified();
        QString& text = m_str[size_t(f)];
        // A field without a value shows its unit greyed, as a placeholder: the
        // unit is never part of the text and never has to be deleted.
        if (e && IsUnitCue(text)) {
            e->setPlaceholderText(text);
            if (!dx.saving())
                e->clear();
            else if (!e->text().isEmpty())
                text = e->text();
        } else {
            dx.text(kEdits[f], text);
        }
        if (e)
            e->setModified(modified);
    }
}

bool OstrelGeometryPage::onSetActive()
{
    PostWizardButtons(*this, WizardSheet::Back | WizardSheet::Next);
    if (!m_bFirst)
        updateData(false);
    m_bFirst = false;
    return true;
}

int OstrelGeometryPage::onWizardNext()
{
    m_bValidated = false;
    return 0;
}

// Typed fields into the wall: lengths in metres (text that does not parse
// reads 0), slopes as typed (text that does not parse leaves the value).
void OstrelGeometryPage::readFields(std::initializer_list<int> fields)
{
    for (int f : fields) {
        QLineEdit* e = edit(f);
        if (!e || !e->isModified())
            continue;
        const auto v = cParseDouble(QStringView(e->text()).trimmed());
        if (f == BackingFillSlope || f == ToeSlope) {
            if (v)
                *field(f) = static_cast<float>(*v);
        } else {
            *field(f) = static_cast<float>(FromUserUnits(v.value_or(0.0), kQtyLength, m_nUnitSystem));
        }
    }
}

bool OstrelGeometryPage::checkLengths()
{
    DataExchange dx(this, true, QtPrompter::current());
    for (int f : {WallHeight, EmbeddedDepth, BackingFillHeight, BackingFillBacking, ToeBacking,
                  LoadBacking, LoadLength}) {
        const QLineEdit* e = edit(f);
        if (!e || !e->isModified() || e->text().trimmed().isEmpty())
            continue;
        double typed = 0.0;
        dx.length(kEdits[f], typed, MaxUserLength(m_nUnitSystem));
        if (dx.failed()) {
            m_bValidated = false;
            return false;
        }
    }
    return true;
}

bool OstrelGeometryPage::checkDepth(bool equalOk)
{
    readFields({WallHeight, EmbeddedDepth});
    const bool refused = equalOk ? m_wall.EmbeddedDepth > m_wall.WallHeight
                                 : m_wall.EmbeddedDepth >= m_wall.WallHeight;
    if (!refused)
        return true;
    ErrorBox(kMsgDeeperThanHigh, kCaptionGeometry);
    FocusControl(this, kEdits[EmbeddedDepth]);
    m_bValidated = false;
    return false;
}

void OstrelGeometryPage::runQuake(float vertical)
{
    OOstrel& w = m_wall;
    DOstrelQuakeDlg dlg(w.HorizontalAcceleration, vertical, w.ReductionFactor, w.DynamicFactor, this);
    if (dlg.doModal() == 1) {
        w.HorizontalAcceleration = dlg.m_fValues[0];
        m_fVertical = dlg.m_fValues[1];
        m_bVerticalSet = true;
        w.ReductionFactor = dlg.m_fValues[2];
        w.DynamicFactor = dlg.m_fValues[3];
    }
    if (auto* button = qobject_cast<QAbstractButton*>(item(kQuakeButton)))
        button->setText(w.HorizontalAcceleration == 0.0f
                            ? m_strQuakeCaption
                            : cFormatText("%.4f", w.HorizontalAcceleration));
}

void OstrelGeometryPage::setLoadCaption(const QString& name)
{
    if (auto* button = qobject_cast<QAbstractButton*>(item(kLoadButton)))
        button->setText(name);
}

// --- soils

OstrelSoilPage::OstrelSoilPage(OOstrel& wall, UnitSystem units)
    : PropertyPage(kTemplateId), m_wall(wall), m_nUnitSystem(units)
{
}

bool OstrelSoilPage::onInitDialog()
{
    for (Which which : {Structural, Backfill, Foundation})
        if (auto* button = qobject_cast<QAbstractButton*>(item(ButtonOf(which))))
            connect(button, &QAbstractButton::clicked, this, [this, which] { OnSoil(which); });
    ShowPagePicture(*this, kPicture, QStringLiteral("WizardOstrel.jpg"));
    return PropertyPage::onInitDialog();
}

bool OstrelSoilPage::onSetActive()
{
    PostWizardButtons(*this, WizardSheet::Back | WizardSheet::Next);
    return true;
}

int OstrelSoilPage::onWizardNext()
{
    m_bValidated = false;
    return 0;
}

int OstrelSoilPage::ButtonOf(Which which)
{
    return which == Structural ? kStructural : which == Backfill ? kBackfill : kFoundation;
}

int OstrelSoilPage::CaptionOf(Which which)
{
    return which == Structural ? 1087 : which == Backfill ? 1084 : 1083;
}

std::pair<float, float> OstrelSoilPage::WeightsOf(Which which) const
{
    const OOstrel& w = m_wall;
    switch (which) {
    case Structural:
        return {w.StructuralSoilMinWeight, w.StructuralSoilMaxWeight};
    case Backfill:
        return {w.BackFillSoilWeight, 0.0f};
    case Foundation:
        break;
    }
    return {w.FoundationSoilWeight, 0.0f};
}

void OstrelSoilPage::StoreValues(Which which, float friction, float cohesion, float first,
                                 float second, float weight)
{
    OOstrel& w = m_wall;
    const UnitSystem u = m_nUnitSystem;
    const auto si = [u](float v, QuantityKind kind) {
        return static_cast<float>(FromUserUnits(v, kind, u));
    };
    switch (which) {
    case Structural:
        w.StructuralSoilFriction = friction;
        w.StructuralSoilCohesion = si(cohesion, kQtyStress);
        w.StructuralSoilMinWeight = si(first, kQtyUnitWeight);
        w.StructuralSoilMaxWeight = si(second, kQtyUnitWeight);
        break;
    case Backfill:
        w.BackFillSoilFriction = friction;
        w.BackFillSoilCohesion = si(cohesion, kQtyStress);
        w.BackFillSoilWeight = si(weight, kQtyUnitWeight);
        break;
    case Foundation:
        w.FoundationSoilFriction = friction;
        w.FoundationSoilCohesion = si(cohesion, kQtyStress);
        w.FoundationSoilWeight = si(weight, kQtyUnitWeight);
        break;
    }
}

void OstrelSoilPage::SetButtonText(Which which, const QString& text)
{
    if (auto* button = qobject_cast<QAbstractButton*>(item(ButtonOf(which))))
        button->setText(text);
}

// --- wall

OstrelWallPage::OstrelWallPage(OOstrel& wall, UnitSystem units, bool storeOnLeave)
    : PropertyPage(kTemplateId), m_wall(wall), m_nUnitSystem(units), m_bStoreOnLeave(storeOnLeave)
{
}

void OstrelWallPage::doDataExchange(DataExchange& dx)
{
    OOstrel& w = m_wall;
    const int floats[9] = {kWallHeight,       kPanelHeight, kMechanicalHeight,
                           kEmbeddedDepth,    kCopingHeight, kRealCopingHeight,
                           kLengths[0],       kLengths[1],  kLengths[2]};
    for (int i = 0; i < 9; ++i)
        dx.length(floats[i], m_f[i], MaxUserLength(m_nUnitSystem));
    const auto count = [&dx](int id, qint32& value) {
        dx.number(id, value);
        dx.minMax(id, value, int(FieldRanges::kOstrelLayers.Min),
                  int(FieldRanges::kOstrelLayers.Max));
    };
    count(kTotalLayers, w.TotalLayers);
    count(kLayers[0], w.Block1Layers);
    count(kLayers[1], w.Block2Layers);
    count(kLayers[2], w.Block3Layers);
}

bool OstrelWallPage::ExchangeValues(bool store)
{
    OOstrel& w = m_wall;
    float* fields[9] = {&w.WallHeight,        &w.PanelHeight,       &w.MechanicalHeight,
                        &w.EmbeddedDepth,     &w.CopingHeight,      &w.RealCopingHeight,
                        &w.Block1LayerLength, &w.Block2LayerLength, &w.Block3LayerLength};
    const UnitSystem u = m_nUnitSystem;
    if (store) {
        if (!updateData(true))
            return false;
        for (int i = 0; i < 9; ++i)
            *fields[i] = static_cast<float>(FromUserUnits(m_f[i], kQtyLength, u));
        return true;
    }
    for (int i = 0; i < 9; ++i)
        m_f[i] = static_cast<float>(ToUserUnits(*fields[i], kQtyLength, u));
    return updateData(false);
}

void OstrelWallPage::UpdateLayout()
{
    ExchangeValues(true);
    OOstrel& w = m_wall;
    (void)OOstrel::ComputeLayout(w);
    w.MechanicalHeight = OstrelGeometry::ComputeMechanicalHeight(w);
    ExchangeValues(false);
    OnSelChangeBlocks();
}

void OstrelWallPage::OnSelChangeBlocks()
{
    ExchangeValues(true);
    OOstrel& w = m_wall;
    const auto* combo = itemAs<QComboBox>(kBlocks);
    const int index = combo && combo->currentIndex() >= 0 ? combo->currentIndex() : 0;
    w.NumberOfBlocks = index + 1;
    bool editable[4] = {false, false, false, false}; // 1277, 1278, 1275, 1276
    if (w.NumberOfBlocks == 1) {
        w.Block1Layers = w.TotalLayers;
        w.Block2Layers = 0;
        w.Block2LayerLength = 0.0f;
        w.Block3Layers = 0;
        w.Block3LayerLength = 0.0f;
    } else if (w.NumberOfBlocks == 2) {
        w.Block2Layers = w.TotalLayers - w.Block1Layers;
        w.Block3Layers = 0;
        w.Block3LayerLength = 0.0f;
        editable[0] = editable[2] = true;
    } else if (w.NumberOfBlocks == 3) {
        w.Block3Layers = w.TotalLayers - w.Block2Layers - w.Block1Layers;
        editable[0] = editable[1] = editable[2] = editable[3] = true;
    }
    const int ids[4] = {kLayers[0], kLayers[1], kLengths[1], kLengths[2]};
    for (int i = 0; i < 4; ++i)
        if (auto* e = itemAs<QLineEdit>(ids[i])) {
            e->setReadOnly(!editable[i]);
            e->setFocusPolicy(editable[i] ? Qt::StrongFocus : Qt::NoFocus);
        }
    ExchangeValues(false);
}

void OstrelWallPage::OnKillFocusBlock1Layers()
{
    ExchangeValues(true);
    OOstrel& w = m_wall;
    if (w.NumberOfBlocks == 3)
        w.Block3Layers = w.TotalLayers - w.Block2Layers - w.Block1Layers;
    else if (w.NumberOfBlocks == 2)
        w.Block2Layers = w.TotalLayers - w.Block1Layers;
    ExchangeValues(false);
}

void OstrelWallPage::OnKillFocusBlock2Layers()
{
    ExchangeValues(true);
    OOstrel& w = m_wall;
    if (w.NumberOfBlocks == 3)
        w.Block3Layers = w.TotalLayers - w.Block2Layers - w.Block1Layers;
    ExchangeValues(false);
}

bool OstrelWallPage::onInitDialog()
{
    ExchangeValues(false);
    if (auto* combo = itemAs<QComboBox>(kBlocks)) {
        const int index = m_wall.NumberOfBlocks - 1;
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : 0);
        connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this] { OnSelChangeBlocks(); });
    }
    for (int id : kLabels)
        if (auto* label = itemAs<QLabel>(id))
            label->setText(label->text() + lengthSuffix(m_nUnitSystem));
    const std::pair<int, void (OstrelWallPage::*)()> leaving[] = {
        {kCopingHeight, &OstrelWallPage::UpdateLayout},
        {kLayers[0], &OstrelWallPage::OnKillFocusBlock1Layers},
        {kLayers[1], &OstrelWallPage::OnKillFocusBlock2Layers}};
    for (auto [id, handler] : leaving)
        if (auto* e = itemAs<QLineEdit>(id))
            connect(e, &QLineEdit::editingFinished, this, [this, h = handler] { (this->*h)(); });
    UpdateLayout();
    return true;
}

bool OstrelWallPage::onSetActive()
{
    PostWizardButtons(*this, WizardSheet::Back | WizardSheet::Finish);
    ExchangeValues(false);
    UpdateLayout();
    return true;
}

bool OstrelWallPage::onKillActive()
{
    if (m_bStoreOnLeave)
        ExchangeValues(true);
    if (m_bValidated)
        return true;
    m_bValidated = true;
    UpdateLayout();
    const OOstrel& w = m_wall;
    int focus = 0;
    if (w.Block1Layers <= 0)
        focus = kLayers[0];
    else if (w.NumberOfBlocks >= 2 && w.Block2Layers <= 0)
        focus = w.NumberOfBlocks == 2 ? kLayers[0] : kLayers[1];
    else if (w.NumberOfBlocks == 3 && w.Block3Layers <= 0)
        focus = kLayers[1];
    if (focus != 0) {
        FocusControl(this, focus);
        m_bValidated = false;
        return false;
    }
    // A block without a reinforcement length would be drawn as a bare facing
    // and checked with no reinforced zone.
    const float lengths[3] = {w.Block1LayerLength, w.Block2LayerLength, w.Block3LayerLength};
    for (int b = 0; b < std::clamp(int(w.NumberOfBlocks), 1, 3); ++b) {
        if (lengths[b] > 0.0f) // not positive also catches a value that is no number
            continue;
        const QByteArray format = LanguagePack::text(kMsgNoLength).toUtf8();
        QtPrompter::current().messageText(cFormatText(format.constData(), b + 1, double(m_f[6 + b])),
                                          LanguagePack::text(kOstrelPageCaptionWall),
                                          Prompter::Icon::Error, Prompter::Buttons::Ok);
        FocusControl(this, kLengths[b]);
        m_bValidated = false;
        return false;
    }
    return true;
}

int OstrelWallPage::onWizardNext()
{
    m_bValidated = false;
    return 0;
}

bool OstrelWallPage::onWizardFinish()
{
    m_bValidated = false;
    if (!onKillActive())
        return false;
    return SaveSheet();
}
