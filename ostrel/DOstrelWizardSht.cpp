#include "ostrel/DOstrelWizardSht.h"

#include "dialogs/controls/FormHelpers.h"
#include "dialogs/controls/CueEdits.h"
#include "dialogs/controls/ReplaceControl.h"
#include "document/CTolvenhartDoc.h"
#include "model/OPoint.h"
#include "model/OStrata.h"
#include "ostrel/OstrelDialogs.h"
#include "ostrel/OstrelGeometry.h"
#include "platform/CFormat.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/QtPrompter.h"
#include "standards/CADODatabase.h"
#include "standards/Settings.h"
#include "standards/WordFiles.h"
#include "standards/tables/TClassiMoltiplicatori.h"
#include "standards/tables/TFacingStandard.h"
#include "standards/tables/TMetallicStandard.h"
#include "standards/tables/TOstrelStandard.h"
#include "standards/tables/TPolymericStandard.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kCaptionSoils = 2053;
constexpr int kCaptionWall = 2057;
constexpr int kMsgNoName = 2058;
constexpr int kCaptionGeometry = 2153;
constexpr int kMsgDeeperThanHigh = 2155;
constexpr int kMsgNoStructural = 2152;
constexpr int kMsgNoBackfill = 2151;
constexpr int kMsgNoFoundation = 2148;

void errorBox(int text, int caption)
{
    QtPrompter::current().message(text, caption, Prompter::Icon::Error, Prompter::Buttons::Ok);
}

qint32 selectedData(const QComboBox* combo, qint32 none)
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

QString lengthCue(UnitSystem u)
{
    return u == kUnitsImperial ? QStringLiteral("[ft]")
           : u == kUnitsSI || u == kUnitsTonne ? QStringLiteral("[m]")
                                               : QString();
}

QString lengthSuffix(UnitSystem u)
{
    return u == kUnitsImperial ? QStringLiteral(" [ft]:")
           : u == kUnitsSI || u == kUnitsTonne ? QStringLiteral(" [m]:")
                                               : QString();
}

} // namespace

// --- general data

DOstrelGeneralDataPrp::DOstrelGeneralDataPrp(DOstrelWizardSht& sheet)
    : DAashtoGeneralDataPrp(sheet.m_doc, kTemplateId), m_sheet(sheet)
{
}

bool DOstrelGeneralDataPrp::onInitDialog()
{
    OOstrel& w = m_sheet.m_Wall;
    if (auto* standards = itemAs<QComboBox>(kStandard)) {
        standards->clear();
        if (g_StandardsDb.IsOpen()) {
            TOstrelStandard table(g_StandardsDb);
            if (table.OpenDefault()) {
                for (; !table.IsEof(); table.MoveNext()) {
                    QString name;
                    qint32 id = 0;
                    table.GetFieldValue(QStringLiteral("Name"), name);
                    table.GetFieldValue(QStringLiteral("ID"), id);
                    standards->addItem(name, id);
                }
                table.Close();
            }
        }
        standards->setCurrentIndex(standards->findData(w.ReinforceStandard));
    }
    const auto words = [](QComboBox* combo, std::initializer_list<int> numbers) {
        if (!combo)
            return;
        combo->clear();
        for (int n : numbers)
            combo->addItem(g_OstrelWords.word(n));
    };
    words(itemAs<QComboBox>(kCategory), {8, 9});
    words(itemAs<QComboBox>(kFacingType), {10, 11, 12});
    words(itemAs<QComboBox>(kReinforceType), {13, 14});
    if (auto* e = itemAs<QLineEdit>(kName))
        e->setText(w.Name);
    for (auto [id, index] : {std::pair{kCategory, w.StructureCategory}, {kLife, w.StructureLife},
                             {kFacingType, w.FacingType}, {kReinforceType, w.ReinforceType}})
        if (auto* combo = itemAs<QComboBox>(id))
            combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
    FillFacingStandards(w.FacingStandard);
    FillProducts(w.Reinforce1, w.Reinforce2, w.Reinforce3);
    if (auto* count = itemAs<QComboBox>(kProductCount)) {
        const int index = w.ReinforceNumber - 1;
        count->setCurrentIndex(index >= 0 && index < count->count() ? index : 0);
        connect(count, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                [this] { OnSelChangeProductCount(); });
    }
    OnSelChangeProductCount();
    if (auto* types = itemAs<QComboBox>(kReinforceType))
        connect(types, QOverload<int>::of(&QComboBox::activated), this,
                [this] { OnSelChangeReinforceType(); });
    return DAashtoGeneralDataPrp::onInitDialog();
}

void DOstrelGeneralDataPrp::FillFacingStandards(qint32 id)
{
    auto* combo = itemAs<QComboBox>(kFacingStandard);
    if (!combo)
        return;
    combo->clear();
    int selected = -1;
    if (g_StandardsDb.IsOpen()) {
        TFacingStandard table(g_StandardsDb);
        if (table.OpenDefault()) {
            for (; !table.IsEof(); table.MoveNext()) {
                QString name;
                qint32 rowId = 0;
                table.GetFieldValue(QStringLiteral("Name"), name);
                table.GetFieldValue(QStringLiteral("ID"), rowId);
                combo->addItem(name, rowId);
                if (rowId == id)
                    selected = combo->count() - 1;
            }
            table.Close();
        }
    }
    combo->setCurrentIndex(selected >= 0 ? selected : (combo->count() ? 0 : -1));
}

void DOstrelGeneralDataPrp::fillStrips(bool polymeric, const std::array<qint32, 3>& ids)
{
    std::array<QComboBox*, 3> combos{};
    for (int i = 0; i < 3; ++i) {
        combos[size_t(i)] = itemAs<QComboBox>(kProducts[i]);
        if (combos[size_t(i)])
            combos[size_t(i)]->clear();
    }
    if (!g_StandardsDb.IsOpen())
        return;
    const auto fill = [&](CADORecordset& table, const QString& nameColumn) {
        if (!table.OpenDefault())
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
    };
    if (polymeric) {
        TPolymericStandard table(g_StandardsDb);
        fill(table, QStringLiteral("Name"));
    } else {
        TMetallicStandard table(g_StandardsDb);
        fill(table, QStringLiteral("Nome"));
    }
    for (int i = 0; i < 3; ++i) {
        QComboBox* c = combos[size_t(i)];
        if (!c || c->count() == 0)
            continue;
        const qint32 wanted = ids[size_t(i)];
        c->setCurrentIndex(wanted < 0 ? 0 : c->findData(wanted));
    }
}

void DOstrelGeneralDataPrp::FillProducts(qint32 id1, qint32 id2, qint32 id3)
{
    const int type = selectedIndex(itemAs<QComboBox>(kReinforceType));
    if (type == 0 || type == 1)
        fillStrips(type == 1, {id1, id2, id3});
    if (auto* count = itemAs<QComboBox>(kProductCount))
        count->setCurrentIndex(count->count() ? 0 : -1);
    OnSelChangeProductCount();
}

void DOstrelGeneralDataPrp::OnSelChangeProductCount()
{
    const int n = std::max(0, selectedIndex(itemAs<QComboBox>(kProductCount)));
    if (QWidget* second = item(kProducts[1]))
        second->setEnabled(n > 0);
    if (QWidget* third = item(kProducts[2]))
        third->setEnabled(n > 1);
}

void DOstrelGeneralDataPrp::OnSelChangeReinforceType()
{
    FillProducts(-1, -1, -1);
}

bool DOstrelGeneralDataPrp::onKillActive()
{
    QString name;
    if (auto* e = itemAs<QLineEdit>(kName))
        name = e->text().trimmed().toUpper();
    if (name.isEmpty()) {
        errorBox(kMsgNoName, kCaptionWall);
        FocusControl(this, kName);
        return false;
    }
    OOstrel& w = m_sheet.m_Wall;
    w.Name = name;
    w.ReinforceStandard = selectedData(itemAs<QComboBox>(kStandard), 0);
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
    w.StructureCategory = selectedIndex(itemAs<QComboBox>(kCategory));
    w.StructureLife = selectedIndex(itemAs<QComboBox>(kLife));
    w.FacingType = selectedIndex(itemAs<QComboBox>(kFacingType));
    w.FacingStandard = selectedData(itemAs<QComboBox>(kFacingStandard), w.FacingStandard);
    w.ReinforceType = selectedIndex(itemAs<QComboBox>(kReinforceType));
    w.ReinforceNumber = selectedIndex(itemAs<QComboBox>(kProductCount)) + 1;
    if (g_StandardsDb.IsOpen())
        (void)w.LoadFacingValues(g_StandardsDb);
    qint32* products[3] = {&w.Reinforce1, &w.Reinforce2, &w.Reinforce3};
    for (int i = 0; i < 3; ++i) {
        const auto* c = itemAs<QComboBox>(kProducts[i]);
        *products[i] = c && c->currentIndex() >= 0 ? c->currentData().toInt() : -1;
    }
    return updateData(true);
}

// --- geometry

DOstrelGeometryPrp::DOstrelGeometryPrp(DOstrelWizardSht& sheet)
    : PropertyPage(kTemplateId), m_sheet(sheet)
{
    for (int f = 0; f < kFieldCount; ++f)
        m_str[size_t(f)] = (f == BackingFillSlope || f == ToeSlope) ? QStringLiteral("[°]")
                                                                     : lengthCue(sheet.m_nUnitSystem);
}

QLineEdit* DOstrelGeometryPrp::edit(int field) const
{
    return itemAs<QLineEdit>(kEdits[field]);
}

bool DOstrelGeometryPrp::onInitDialog()
{
    auto* cues = new CueEdits(this);
    for (int f = 0; f < kFieldCount; ++f)
        cues->watch(edit(f));
    if (auto* button = qobject_cast<QAbstractButton*>(item(kQuakeButton))) {
        m_strQuakeCaption = button->text();
        connect(button, &QAbstractButton::clicked, this, [this] { OnQuake(); });
    }
    if (auto* button = qobject_cast<QAbstractButton*>(item(kLoadButton)))
        connect(button, &QAbstractButton::clicked, this, [this] { OnLoad(); });
    ShowPagePicture(*this, kPicture, QStringLiteral("OstrelGeometry.jpg"));
    return PropertyPage::onInitDialog();
}

void DOstrelGeometryPrp::doDataExchange(DataExchange& dx)
{
    for (int f = 0; f < kFieldCount; ++f) {
        QLineEdit* e = edit(f);
        const bool modified = e && e->isModified();
        dx.text(kEdits[f], m_str[size_t(f)]);
        if (e)
            e->setModified(modified);
    }
}

bool DOstrelGeometryPrp::onSetActive()
{
    PostWizardButtons(*this, WizardSheet::Back | WizardSheet::Next);
    if (!m_bFirst)
        updateData(false);
    m_bFirst = false;
    return true;
}

// Typed fields into the wall: lengths in metres (text that does not parse
// reads 0), slopes as typed (text that does not parse leaves the value).
void DOstrelGeometryPrp::readFields(std::initializer_list<int> fields)
{
    OOstrel& w = m_sheet.m_Wall;
    float* targets[kFieldCount] = {&w.WallHeight,   &w.EmbeddedDepth, &w.BackingFillHeight,
                                   &w.BackingFillSlope, &w.BackingFillBacking, &w.ToeBacking,
                                   &w.ToeSlope,     &w.LoadBacking,   &w.LoadLength};
    for (int f : fields) {
        QLineEdit* e = edit(f);
        if (!e || !e->isModified())
            continue;
        const auto v = cParseDouble(QStringView(e->text()).trimmed());
        if (f == BackingFillSlope || f == ToeSlope) {
            if (v)
                *targets[f] = static_cast<float>(*v);
        } else {
            *targets[f] = static_cast<float>(FromUserUnits(v.value_or(0.0), kQtyLength, m_sheet.m_nUnitSystem));
        }
    }
}

bool DOstrelGeometryPrp::onKillActive()
{
    updateData(true);
    if (m_bValidated)
        return true;
    m_bValidated = true;
    readFields({WallHeight, EmbeddedDepth});
    const OOstrel& w = m_sheet.m_Wall;
    if (w.EmbeddedDepth > w.WallHeight) {
        errorBox(kMsgDeeperThanHigh, kCaptionGeometry);
        FocusControl(this, kEdits[EmbeddedDepth]);
        m_bValidated = false;
        return false;
    }
    return true;
}

int DOstrelGeometryPrp::onWizardNext()
{
    m_bValidated = false;
    return 0;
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
    OOstrel& w = m_sheet.m_Wall;
    DOstrelLoadDLg dlg(m_sheet.m_nUnitSystem, m_Surcharge, w.LoadType, this);
    if (dlg.doModal() != 1)
        return;
    w.LoadType = dlg.m_nLoadType;
    w.LoadValue = m_Surcharge.Intensity;
    w.LoadTag = m_Surcharge.Name;
    if (auto* button = qobject_cast<QAbstractButton*>(item(kLoadButton)))
        button->setText(m_Surcharge.Name);
}

void DOstrelGeometryPrp::OnQuake()
{
    OOstrel& w = m_sheet.m_Wall;
    DOstrelQuakeDlg dlg(w.HorizontalAcceleration, 0.0f, w.ReductionFactor, w.DynamicFactor, this);
    if (dlg.doModal() == 1) {
        w.HorizontalAcceleration = dlg.m_fValues[0];
        w.ReductionFactor = dlg.m_fValues[2];
        w.DynamicFactor = dlg.m_fValues[3];
    }
    if (auto* button = qobject_cast<QAbstractButton*>(item(kQuakeButton)))
        button->setText(w.HorizontalAcceleration == 0.0f
                            ? m_strQuakeCaption
                            : cFormatText("%.4f", w.HorizontalAcceleration));
}

// --- soils

DOstrelSoilPrp::DOstrelSoilPrp(DOstrelWizardSht& sheet) : PropertyPage(kTemplateId), m_sheet(sheet) {}

bool DOstrelSoilPrp::onInitDialog()
{
    const std::pair<int, void (DOstrelSoilPrp::*)()> buttons[] = {
        {kStructural, &DOstrelSoilPrp::OnStructuralSoil},
        {kBackfill, &DOstrelSoilPrp::OnBackFillSoil},
        {kFoundation, &DOstrelSoilPrp::OnFoundationSoil}};
    for (auto [id, handler] : buttons)
        if (auto* button = qobject_cast<QAbstractButton*>(item(id)))
            connect(button, &QAbstractButton::clicked, this, [this, h = handler] { (this->*h)(); });
    ShowPagePicture(*this, kPicture, QStringLiteral("WizardOstrel.jpg"));
    return PropertyPage::onInitDialog();
}

bool DOstrelSoilPrp::onSetActive()
{
    PostWizardButtons(*this, WizardSheet::Back | WizardSheet::Next);
    return true;
}

bool DOstrelSoilPrp::onKillActive()
{
    if (m_bValidated)
        return true;
    m_bValidated = true;
    const std::tuple<const OSoil*, int, int> rules[] = {
        {m_sheet.m_pStructuralSoil.get(), kMsgNoStructural, kStructural},
        {m_sheet.m_pBackfillSoil.get(), kMsgNoBackfill, kBackfill},
        {m_sheet.m_pFoundationSoil.get(), kMsgNoFoundation, kFoundation}};
    for (auto [soil, message, id] : rules)
        if (soil->Name.isEmpty()) {
            errorBox(message, kCaptionSoils);
            FocusControl(this, id);
            m_bValidated = false;
            return false;
        }
    return true;
}

int DOstrelSoilPrp::onWizardNext()
{
    m_bValidated = false;
    return 0;
}

void DOstrelSoilPrp::OnStructuralSoil()
{
    OOstrel& w = m_sheet.m_Wall;
    OSoil& soil = *m_sheet.m_pStructuralSoil;
    const UnitSystem u = m_sheet.m_nUnitSystem;
    DOstrelSoilDLg dlg(u, soil, w.StructuralSoilMinWeight, w.StructuralSoilMaxWeight, true, 1087, this);
    if (dlg.doModal() != 1)
        return;
    w.StructuralSoilFriction = dlg.m_fFriction;
    w.StructuralSoilCohesion = static_cast<float>(FromUserUnits(dlg.m_fCohesion, kQtyStress, u));
    w.StructuralSoilMinWeight = static_cast<float>(FromUserUnits(dlg.m_fFirstWeight, kQtyUnitWeight, u));
    w.StructuralSoilMaxWeight = static_cast<float>(FromUserUnits(dlg.m_fSecondWeight, kQtyUnitWeight, u));
    soil.Cohesion = w.StructuralSoilCohesion;
    soil.DryUnitWeight = (w.StructuralSoilMinWeight + w.StructuralSoilMaxWeight) / 2;
    soil.WetUnitWeight = soil.DryUnitWeight;
    if (auto* button = qobject_cast<QAbstractButton*>(item(kStructural)))
        button->setText(soil.Name);
}

void DOstrelSoilPrp::OnBackFillSoil()
{
    OOstrel& w = m_sheet.m_Wall;
    OSoil& soil = *m_sheet.m_pBackfillSoil;
    const UnitSystem u = m_sheet.m_nUnitSystem;
    DOstrelSoilDLg dlg(u, soil, w.BackFillSoilWeight, 0.0f, false, 1084, this);
    if (dlg.doModal() != 1)
        return;
    w.BackFillSoilFriction = dlg.m_fFriction;
    w.BackFillSoilCohesion = static_cast<float>(FromUserUnits(dlg.m_fCohesion, kQtyStress, u));
    w.BackFillSoilWeight = static_cast<float>(FromUserUnits(dlg.m_fWeight, kQtyUnitWeight, u));
    soil.Cohesion = w.BackFillSoilCohesion;
    soil.DryUnitWeight = soil.WetUnitWeight = w.BackFillSoilWeight;
    if (auto* button = qobject_cast<QAbstractButton*>(item(kBackfill)))
        button->setText(soil.Name);
}

void DOstrelSoilPrp::OnFoundationSoil()
{
    OOstrel& w = m_sheet.m_Wall;
    OSoil& soil = *m_sheet.m_pFoundationSoil;
    const UnitSystem u = m_sheet.m_nUnitSystem;
    DOstrelSoilDLg dlg(u, soil, w.FoundationSoilWeight, 0.0f, false, 1083, this);
    if (dlg.doModal() != 1)
        return;
    w.FoundationSoilFriction = dlg.m_fFriction;
    w.FoundationSoilCohesion = static_cast<float>(FromUserUnits(dlg.m_fCohesion, kQtyStress, u));
    w.FoundationSoilWeight = static_cast<float>(FromUserUnits(dlg.m_fWeight, kQtyUnitWeight, u));
    soil.Cohesion = w.FoundationSoilCohesion;
    soil.DryUnitWeight = soil.WetUnitWeight = w.FoundationSoilWeight;
    if (auto* button = qobject_cast<QAbstractButton*>(item(kFoundation)))
        button->setText(soil.Name);
}

// --- wall

DOstrelWallPrp::DOstrelWallPrp(DOstrelWizardSht& sheet) : PropertyPage(kTemplateId), m_sheet(sheet) {}

void DOstrelWallPrp::doDataExchange(DataExchange& dx)
{
    OOstrel& w = m_sheet.m_Wall;
    const int floats[9] = {kWallHeight,   kPanelHeight, kMechanicalHeight, kEmbeddedDepth, kCopingHeight,
                           kRealCopingHeight, kLengths[0], kLengths[1], kLengths[2]};
    for (int i = 0; i < 9; ++i)
        dx.number(floats[i], m_f[i]);
    dx.number(kTotalLayers, w.TotalLayers);
    dx.number(kLayers[0], w.Block1Layers);
    dx.number(kLayers[1], w.Block2Layers);
    dx.number(kLayers[2], w.Block3Layers);
}

bool DOstrelWallPrp::ExchangeValues(bool store)
{
    OOstrel& w = m_sheet.m_Wall;
    float* fields[9] = {&w.WallHeight,   &w.PanelHeight,      &w.MechanicalHeight,
                        &w.EmbeddedDepth, &w.CopingHeight,     &w.RealCopingHeight,
                        &w.Block1LayerLength, &w.Block2LayerLength, &w.Block3LayerLength};
    const UnitSystem u = m_sheet.m_nUnitSystem;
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

void DOstrelWallPrp::UpdateLayout()
{
    ExchangeValues(true);
    OOstrel& w = m_sheet.m_Wall;
    (void)OOstrel::ComputeLayout(w);
    w.MechanicalHeight = OstrelGeometry::ComputeMechanicalHeight(w);
    ExchangeValues(false);
    OnSelChangeBlocks();
}

void DOstrelWallPrp::OnSelChangeBlocks()
{
    ExchangeValues(true);
    OOstrel& w = m_sheet.m_Wall;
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

void DOstrelWallPrp::OnKillFocusBlock1Layers()
{
    ExchangeValues(true);
    OOstrel& w = m_sheet.m_Wall;
    if (w.NumberOfBlocks == 3)
        w.Block3Layers = w.TotalLayers - w.Block2Layers - w.Block1Layers;
    else if (w.NumberOfBlocks == 2)
        w.Block2Layers = w.TotalLayers - w.Block1Layers;
    ExchangeValues(false);
}

void DOstrelWallPrp::OnKillFocusBlock2Layers()
{
    ExchangeValues(true);
    OOstrel& w = m_sheet.m_Wall;
    if (w.NumberOfBlocks == 3)
        w.Block3Layers = w.TotalLayers - w.Block2Layers - w.Block1Layers;
    ExchangeValues(false);
}

bool DOstrelWallPrp::onInitDialog()
{
    ExchangeValues(false);
    if (auto* combo = itemAs<QComboBox>(kBlocks)) {
        const int index = m_sheet.m_Wall.NumberOfBlocks - 1;
        combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : 0);
        connect(combo, QOverload<int>::of(&QComboBox::activated), this, [this] { OnSelChangeBlocks(); });
    }
    for (int id : kLabels)
        if (auto* label = itemAs<QLabel>(id))
            label->setText(label->text() + lengthSuffix(m_sheet.m_nUnitSystem));
    const std::pair<int, void (DOstrelWallPrp::*)()> leaving[] = {
        {kCopingHeight, &DOstrelWallPrp::UpdateLayout},
        {kLayers[0], &DOstrelWallPrp::OnKillFocusBlock1Layers},
        {kLayers[1], &DOstrelWallPrp::OnKillFocusBlock2Layers}};
    for (auto [id, handler] : leaving)
        if (auto* e = itemAs<QLineEdit>(id))
            connect(e, &QLineEdit::editingFinished, this, [this, h = handler] { (this->*h)(); });
    UpdateLayout();
    return true;
}

bool DOstrelWallPrp::onSetActive()
{
    PostWizardButtons(*this, WizardSheet::Back | WizardSheet::Finish);
    ExchangeValues(false);
    UpdateLayout();
    return true;
}

bool DOstrelWallPrp::onKillActive()
{
    ExchangeValues(true);
    if (m_bValidated)
        return true;
    m_bValidated = true;
    UpdateLayout();
    const OOstrel& w = m_sheet.m_Wall;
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
    return true;
}

int DOstrelWallPrp::onWizardNext()
{
    m_bValidated = false;
    return 0;
}

bool DOstrelWallPrp::onWizardFinish()
{
    m_bValidated = false;
    if (!onKillActive())
        return false;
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
        // The surcharge lies on the fill side of the wall.
        const qint32 side = w.WallSide < 0 ? -1 : 1;
        surcharge->FromX = side * (LengthToFixed(w.LoadBacking) + crest);
        surcharge->ToX = surcharge->FromX + side * LengthToFixed(w.LoadLength);
        if (surcharge->ToX < surcharge->FromX)
            std::swap(surcharge->FromX, surcharge->ToX);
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
    return true;
}
