#include "aashto/AashtoDialogs.h"

#include "dialogs/controls/CCellCtrl.h"
#include "dialogs/controls/CCellDropDown.h"
#include "dialogs/controls/CCellEdit.h"
#include "dialogs/controls/CConfigListCtrl.h"
#include "dialogs/controls/ClassCombo.h"
#include "dialogs/controls/DColorButton.h"
#include "dialogs/controls/FormHelpers.h"
#include "dialogs/controls/GridDialogKeys.h"
#include "dialogs/controls/ReplaceControl.h"
#include "document/CTolvenhartDoc.h"
#include "document/factors/StandardClasses.h"
#include "model/FieldRanges.h"
#include "model/OAashto.h"
#include "model/OBlock.h"
#include "model/OPressure.h"
#include "model/OSoil.h"
#include "model/Units.h"
#include "platform/CFormat.h"
#include "platform/LanguagePack.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/QtPrompter.h"
#include "standards/CADODatabase.h"
#include "standards/Settings.h"
#include "standards/WordFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int kCaptionSoil = 2053;
constexpr int kCaptionLoad = 2055;
constexpr int kMsgNoName = 1028;
constexpr int kMsgNameTaken = 1029;
constexpr int kStringGravel = 1054; // 1054-1057: gravel, sand, silt, clay

qint32 selectedData(const QComboBox* combo)
{
    if (!combo || combo->currentIndex() < 0)
        return 0;
    return combo->currentData().toInt();
}

QString format3(double value)
{
    return cFormatText("%.3f", value);
}

// Parses a grid value with "%f"; text that does not parse leaves the value.
void parseInto(const QString& text, float& value)
{
    if (const auto parsed = cParseDouble(QStringView(text).trimmed()))
        value = static_cast<float>(*parsed);
}

} // namespace

QString AashtoLengthSuffix(UnitSystem units)
{
    if (units == kUnitsImperial)
        return QStringLiteral(" [ft]:");
    if (units == kUnitsSI || units == kUnitsTonne)
        return QStringLiteral(" [m]:");
    return QString();
}

QString AashtoStressSuffix(UnitSystem units)
{
    if (units == kUnitsImperial)
        return QStringLiteral(" [psf]:");
    if (units == kUnitsSI)
        return QStringLiteral(" [kPa]:");
    if (units == kUnitsTonne)
        return QStringLiteral(" [t/m²]:");
    return QString();
}

qint32 AashtoFirstClass(int standardId, int type)
{
    if (standardId == 0 || !g_StandardsDb.IsOpen())
        return 0;
    return StandardClasses::ReadClass(g_StandardsDb, g_LanguageId, standardId, type).value_or(0);
}

// --- soil

DAashtoSoilDLg::DAashtoSoilDLg(const AashtoContext& context, OSoil& soil, int captionId,
                               bool withClass, QWidget* parent)
    : Dialog(kTemplateId, parent), m_context(context), m_soil(soil), m_bWithClass(withClass),
      m_strCaption(LanguagePack::text(captionId)), m_strLegend(soil.Legend), m_strName(soil.Name),
      m_fCohesion(static_cast<float>(ToUserUnits(soil.Cohesion, kQtyStress, context.units))),
      m_fFriction(soil.Friction),
      m_fDryWeight(static_cast<float>(ToUserUnits(soil.DryUnitWeight, kQtyUnitWeight, context.units))),
      m_fWetWeight(static_cast<float>(ToUserUnits(soil.WetUnitWeight, kQtyUnitWeight, context.units)))
{
    m_nCohesionClass = AashtoFirstClass(context.standardId, 2);
    m_nUndrainedClass = AashtoFirstClass(context.standardId, 10);
}

bool DAashtoSoilDLg::onInitDialog()
{
    if (!m_strCaption.isEmpty())
        setWindowTitle(m_strCaption);
    auto* classes = itemAs<QComboBox>(kSoilClass);
    if (m_bWithClass) {
        if (classes) {
            classes->clear();
            for (int i = 0; i < 4; ++i)
                classes->addItem(LanguagePack::text(kStringGravel + i));
            classes->setCurrentIndex(m_nSoilClass >= 1 && m_nSoilClass <= 4 ? m_nSoilClass - 1 : -1);
        }
    } else {
        if (classes)
            classes->hide();
        if (QWidget* label = item(kSoilClassLabel))
            label->hide();
    }
    m_pColour = replaceControl<DColorButton>(item(kColour));
    if (m_pColour) {
        m_pColour->SetColor(static_cast<quint32>(m_soil.Colour));
        connect(m_pColour, &QAbstractButton::clicked, this, [this] { m_pColour->ChooseColor(); });
    }
    if (auto* button = qobject_cast<QAbstractButton*>(item(kColourButton)))
        connect(button, &QAbstractButton::clicked, this, [this] {
            if (m_pColour)
                m_pColour->ChooseColor();
        });
    const UnitSystem u = m_context.units;
    const QString weight = u == kUnitsImperial ? QStringLiteral(" [pcf]")
                           : u == kUnitsSI     ? QStringLiteral(" [kN/m³]")
                           : u == kUnitsTonne  ? QStringLiteral(" [t/m³]")
                                               : QString();
    AppendToLabel(this, kCohesionLabel, AashtoStressSuffix(u));
    AppendToLabel(this, kWeightLabel, weight);
    auto* unitWeight = itemAs<QComboBox>(kUnitWeightClass);
    auto* friction = itemAs<QComboBox>(kFrictionClass);
    CADODatabase* db = g_StandardsDb.IsOpen() ? &g_StandardsDb : nullptr;
    FillClassCombo(friction, item(kFrictionClassEdit), db, g_LanguageId, m_context.standardId, 8, false);
    FillClassCombo(unitWeight, item(kUnitWeightClassEdit), db, g_LanguageId, m_context.standardId, 3, false);
    // The soil's own classes, and a new soil the standard's first: what the
    // combos show is what OK stores.
    SelectClass(unitWeight, m_soil.UnitWeightClass);
    SelectClass(friction, m_soil.FrictionClass);
    return Dialog::onInitDialog();
}

void DAashtoSoilDLg::doDataExchange(DataExchange& dx)
{
    dx.text(kName, m_strName);
    dx.text(kLegend, m_strLegend);
    // The ranges of the soils of the section, in the user's units.
    const UnitSystem units = m_context.units;
    const auto inUnits = [units](double v, QuantityKind quantity) {
        return ToUserUnits(v, quantity, units);
    };
    dx.number(kCohesion, m_fCohesion);
    dx.minMax(kCohesion, double(m_fCohesion), inUnits(FieldRanges::kCohesion.Min, kQtyStress),
              inUnits(FieldRanges::kCohesion.Max, kQtyStress));
    dx.number(kFriction, m_fFriction);
    dx.minMax(kFriction, double(m_fFriction), FieldRanges::kFriction.Min,
              FieldRanges::kFriction.Max);
    for (auto [id, value] : {std::pair{kDryWeight, &m_fDryWeight}, {kWetWeight, &m_fWetWeight}}) {
        dx.number(id, *value);
        dx.minMax(id, double(*value), inUnits(FieldRanges::kUnitWeight.Min, kQtyUnitWeight),
                  inUnits(FieldRanges::kUnitWeight.Max, kQtyUnitWeight));
    }
}

bool DAashtoSoilDLg::store()
{
    if (!updateData(true))
        return false;
    Prompter& prompter = QtPrompter::current();
    const QString name = m_strName.trimmed().toUpper();
    if (name.isEmpty()) {
        prompter.message(kMsgNoName, kCaptionSoil, Prompter::Icon::Error, Prompter::Buttons::Ok);
        if (QWidget* w = item(kName))
            w->setFocus();
        return false;
    }
    bool taken = false;
    if (m_context.doc)
        for (const auto& soil : m_context.doc->m_Soils)
            taken = taken || (soil.get() != &m_soil && soil->Name == name);
    for (const OSoil* soil : m_context.otherSoils)
        taken = taken || (soil && soil != &m_soil && soil->Name == name);
    if (taken) {
        prompter.message(kMsgNameTaken, kCaptionSoil, Prompter::Icon::Error, Prompter::Buttons::Ok);
        if (auto* edit = itemAs<QLineEdit>(kName)) {
            edit->setFocus();
            edit->selectAll();
        }
        return false;
    }
    m_strName = name;
    m_soil.Name = name;
    m_soil.Legend = m_strLegend;
    m_soil.CohesionClass = m_nCohesionClass;
    m_soil.UndrainedClass = m_nUndrainedClass;
    m_soil.UnitWeightClass = selectedData(itemAs<QComboBox>(kUnitWeightClass));
    m_soil.FrictionClass = selectedData(itemAs<QComboBox>(kFrictionClass));
    if (m_pColour)
        m_soil.Colour = static_cast<qint32>(m_pColour->GetColor());
    const UnitSystem u = m_context.units;
    m_soil.Cohesion = static_cast<float>(FromUserUnits(m_fCohesion, kQtyStress, u));
    m_soil.Friction = m_fFriction;
    m_soil.DryUnitWeight = static_cast<float>(FromUserUnits(m_fDryWeight, kQtyUnitWeight, u));
    m_soil.WetUnitWeight = static_cast<float>(FromUserUnits(m_fWetWeight, kQtyUnitWeight, u));
    if (m_soil.Ru > 0.0f)
        m_soil.DryUnitWeight = m_soil.WetUnitWeight;
    if (m_bWithClass) {
        const auto* classes = itemAs<QComboBox>(kSoilClass);
        m_nSoilClass = classes && classes->currentIndex() >= 0 ? classes->currentIndex() + 1 : 1;
    }
    return true;
}

void DAashtoSoilDLg::onOK()
{
    if (store())
        endDialog(1);
}

void DAashtoSoilDLg::onCancel()
{
    // Cancel keeps what is shown, like OK: the soil buttons always take it.
    if (store())
        endDialog(1);
}

// --- surcharge

DAashtoLoadDLg::DAashtoLoadDLg(const AashtoContext& context, OPressure& surcharge, QWidget* parent)
    : Dialog(kTemplateId, parent), m_context(context), m_surcharge(surcharge),
      m_strName(surcharge.Name), m_strLegend(surcharge.Legend)
{
}

bool DAashtoLoadDLg::onInitDialog()
{
    AppendToLabel(this, kLiveLabel, AashtoStressSuffix(m_context.units));
    AppendToLabel(this, kDeadLabel, AashtoStressSuffix(m_context.units));
    if (auto* classes = itemAs<QComboBox>(kClass)) {
        FillClassCombo(classes, item(kClassEdit), g_StandardsDb.IsOpen() ? &g_StandardsDb : nullptr,
                       g_LanguageId, m_context.standardId, 1, true);
        SelectClass(classes, m_surcharge.Class);
    }
    return Dialog::onInitDialog();
}

void DAashtoLoadDLg::doDataExchange(DataExchange& dx)
{
    dx.text(kName, m_strName);
    dx.text(kLegend, m_strLegend);
    const FieldRange load = InUserUnits(FieldRanges::kWallSurcharge, kQtyStress, m_context.units);
    dx.number(kLive, m_fLive);
    dx.range(kLive, m_fLive, load);
    dx.number(kDead, m_fDead);
    dx.range(kDead, m_fDead, load);
}

void DAashtoLoadDLg::onOK()
{
    if (!updateData(true))
        return;
    if (m_strName.isEmpty()) {
        QtPrompter::current().message(kMsgNoName, kCaptionLoad, Prompter::Icon::Error,
                                      Prompter::Buttons::Ok);
        if (QWidget* w = item(kName))
            w->setFocus();
        return;
    }
    m_surcharge.Name = m_strName.trimmed().toUpper();
    m_surcharge.Legend = m_strLegend;
    m_surcharge.Class = selectedData(itemAs<QComboBox>(kClass));
    endDialog(1);
}

// --- seismic values

DAashtoQuakeDlg::DAashtoQuakeDlg(float first, float second, float third, float fourth,
                                 QWidget* parent)
    : Dialog(kTemplateId, parent), m_fValues{first, second, third, fourth}
{
}

void DAashtoQuakeDlg::doDataExchange(DataExchange& dx)
{
    // The peak ground acceleration coefficient and the vertical coefficient,
    // as the project's seismic coefficients; the damping and amplification
    // factors.
    const FieldRange ranges[4] = {FieldRanges::kSeismicKh, FieldRanges::kSeismicKv,
                                  FieldRanges::kAashtoSeismicFactor,
                                  FieldRanges::kAashtoSeismicFactor};
    for (int i = 0; i < 4; ++i) {
        dx.number(kValues[i], m_fValues[i]);
        dx.range(kValues[i], m_fValues[i], ranges[i]);
    }
}

// --- wall choice

DAashtoDlg::DAashtoDlg(const std::vector<std::unique_ptr<OBlock>>& walls, const QString& current,
                       QWidget* parent)
    : Dialog(kTemplateId, parent), m_walls(walls), m_strCurrent(current)
{
}

bool DAashtoDlg::onInitDialog()
{
    auto* combo = itemAs<QComboBox>(kWalls);
    if (!combo || m_walls.empty())
        return Dialog::onInitDialog();
    combo->clear();
    int selected = -1;
    for (const auto& wall : m_walls) {
        combo->addItem(wall->Name, QVariant::fromValue(static_cast<void*>(wall.get())));
        if (wall->Name.compare(m_strCurrent, Qt::CaseInsensitive) == 0)
            selected = combo->count() - 1;
    }
    combo->setCurrentIndex(selected >= 0 ? selected : 0);
    return Dialog::onInitDialog();
}

void DAashtoDlg::onOK()
{
    const auto* combo = itemAs<QComboBox>(kWalls);
    if (!combo || combo->currentIndex() < 0)
        return;
    m_pChosen = static_cast<OBlock*>(combo->currentData().value<void*>());
    endDialog(1);
}

// --- options

AashtoOptionDlg::AashtoOptionDlg(UnitSystem units, OAashto& aashto,
                                 const std::vector<std::unique_ptr<OSoil>>& soils,
                                 const OBlock* wall, QWidget* parent)
    : Dialog(kTemplateId, parent), m_nUnits(units), m_aashto(aashto), m_soils(soils),
      m_pWall(wall)
{
}

namespace {

QString word(int k)
{
    return g_AashtoWords.entry(k);
}

QString lengthLabel(UnitSystem units)
{
    return units == kUnitsImperial                    ? QStringLiteral("[ft]")
           : units == kUnitsSI || units == kUnitsTonne ? QStringLiteral("[m]")
                                                       : QString();
}

QString stressLabel(UnitSystem units)
{
    return units == kUnitsImperial ? QStringLiteral("[psf]")
           : units == kUnitsSI     ? QStringLiteral("[kPa]")
           : units == kUnitsTonne  ? QStringLiteral("[t/m²]")
                                   : QString();
}

QString comboText(const QString& current, const QStringList& choices)
{
    QString text = current;
    for (const QString& c : choices)
        text += u'\n' + c;
    return text;
}

} // namespace

bool AashtoOptionDlg::onInitDialog()
{
    m_pGrid = replaceControl<CConfigListCtrl>(item(kGrid));
    if (m_pGrid) {
        const auto header = [this](int id) {
            const auto* label = itemAs<QLabel>(id);
            return label ? label->text() : QString();
        };
        m_pGrid->InsertColumn(0, header(kLabelHeader), 375);
        m_pGrid->InsertColumn(1, header(kValueHeader), 90);
        m_pGrid->InsertColumn(2, QString(), 40);
        buildRows();
    }
    qApp->installEventFilter(this);
    return Dialog::onInitDialog();
}

void AashtoOptionDlg::buildRows()
{
    const OAashto::OptionValues& o = m_aashto.Options;
    const QString length = lengthLabel(m_nUnits);
    const QString stress = stressLabel(m_nUnits);
    enum Kind
    {
        Heading,
        Check,
        Edit,
        Combo
    };
    struct Row
    {
        int word;
        Kind kind;
        QString value;
        QString unit;
    };
    QString soil = m_aashto.FoundationSoilName;
    if (soil.isEmpty() && m_pWall && m_pWall->FoundationSoil)
        soil = m_pWall->FoundationSoil->Name;
    QStringList soilNames;
    for (const auto& s : m_soils)
        soilNames << s->Name;
    const auto flag = [](qint32 v) { return v ? QStringLiteral("1") : QStringLiteral("0"); };
    const auto toLength = [this](float v) { return ToUserUnits(v, kQtyLength, m_nUnits); };
    const auto toStress = [this](float v) { return ToUserUnits(v, kQtyStress, m_nUnits); };
    const Row rows[kRows] = {
        {0, Check, flag(o.A1), {}},
        {1, Heading, {}, {}},
        {2, Edit, format3(o.B1), QStringLiteral("[°]")},
        {3, Edit, format3(toLength(o.B2)), length},
        {4, Heading, {}, {}},
        {5, Combo, comboText(soil, soilNames), {}},
        {6, Check, flag(o.A2), {}},
        {7, Check, flag(o.A3), {}},
        {8, Check, flag(o.A4), {}},
        {9, Heading, {}, {}},
        {10, Combo, comboText(word(o.D ? 11 : 12), {word(11), word(12)}), {}},
        {13, Edit, format3(toStress(o.B3)), stress},
        {14, Edit, format3(toStress(o.B4)), stress},
        {15, Heading, {}, {}},
        {16, Edit, format3(o.B5), {}},
        {17, Edit, format3(o.B6), {}},
        {18, Edit, format3(o.B7), {}},
        {19, Heading, {}, {}},
        {20, Edit, format3(o.C1), {}},
        {21, Edit, format3(o.C2), {}},
        {22, Edit, format3(o.C3), {}},
        {23, Edit, format3(toLength(o.C4)), {}},
        {24, Heading, {}, {}},
        {25, Edit, format3(o.C5), {}},
        {26, Combo, comboText(word(o.E ? 27 : 28), {word(27), word(28)}), {}},
    };
    for (int r = 0; r < kRows; ++r) {
        const Row& row = rows[r];
        m_pGrid->InsertItem(r, word(row.word));
        m_pGrid->SetCellCtrl(r, 0, std::make_unique<CCellStatic>(row.kind == Heading ? 9 : 8),
                             word(row.word));
        switch (row.kind) {
        case Heading:
            m_pGrid->SetCellCtrl(r, 1, std::make_unique<CCellStatic>(8), QString());
            break;
        case Check:
            m_pGrid->SetCellCtrl(r, 1, std::make_unique<CCellCheckBox>(), row.value);
            break;
        case Edit:
            m_pGrid->SetCellCtrl(r, 1, std::make_unique<CCellEdit>(), row.value);
            break;
        case Combo:
            m_pGrid->SetCellCtrl(r, 1, std::make_unique<CCellComboBox>(), row.value);
            break;
        }
        m_pGrid->SetCellCtrl(r, 2, std::make_unique<CCellStatic>(8), row.unit);
    }
}

void AashtoOptionDlg::onOK()
{
    if (!m_pGrid) {
        endDialog(1);
        return;
    }
    m_pGrid->ClearActiveCell();
    const auto text = [this](int row) { return m_pGrid->GetItemText(row, 1); };
    // The rows that hold a number, each with its range: the backslope and
    // its length, the live and dead loads (shown in the user's units), the
    // acceleration and the two seismic factors as the wizard's fields keep
    // them, and the reinforcement's factors and anchorage length as the check
    // takes them. A row that holds no number is refused with its range.
    struct RangedRow
    {
        int row;
        FieldRange range;
    };
    const RangedRow ranged[] = {
        {2, FieldRanges::kBackfillSlope},
        {3, InUserUnits(FieldRanges::kAashtoLength, kQtyLength, m_nUnits)},
        {11, InUserUnits(FieldRanges::kWallSurcharge, kQtyStress, m_nUnits)},
        {12, InUserUnits(FieldRanges::kWallSurcharge, kQtyStress, m_nUnits)},
        {14, FieldRanges::kSeismicKh},
        {15, FieldRanges::kAashtoSeismicFactor},
        {16, FieldRanges::kAashtoSeismicFactor},
        {18, FieldRanges::kAashtoShare},
        {19, FieldRanges::kAashtoShare},
        {20, FieldRanges::kAashtoDurability},
        {21, InUserUnits(FieldRanges::kAashtoLength, kQtyLength, m_nUnits)},
        {23, FieldRanges::kAashtoImportance},
    };
    for (const RangedRow& r : ranged) {
        const auto parsed = cParseDouble(QStringView(text(r.row)).trimmed());
        if (parsed && r.range.Holds(*parsed))
            continue;
        QtPrompter::current().messageText(m_pGrid->GetItemText(r.row, 0) + QStringLiteral(": ") +
                                              DataExchange::rangeText(r.range),
                                          windowTitle(), Prompter::Icon::Error,
                                          Prompter::Buttons::Ok);
        m_pGrid->setFocus();
        return;
    }
    const auto checked = [&](int row) { return text(row).startsWith(u'1') ? 1 : 0; };
    OAashto::OptionValues& o = m_aashto.Options;
    o.A1 = checked(0);
    o.A2 = checked(6);
    o.A3 = checked(7);
    o.A4 = checked(8);
    parseInto(text(2), o.B1);
    parseInto(text(14), o.B5);
    parseInto(text(15), o.B6);
    parseInto(text(16), o.B7);
    parseInto(text(18), o.C1);
    parseInto(text(19), o.C2);
    parseInto(text(20), o.C3);
    parseInto(text(23), o.C5);
    const auto parseAs = [&](int row, QuantityKind kind, float& value) {
        float shown = static_cast<float>(ToUserUnits(value, kind, m_nUnits));
        const float before = shown;
        parseInto(text(row), shown);
        if (shown != before)
            value = static_cast<float>(FromUserUnits(shown, kind, m_nUnits));
    };
    parseAs(3, kQtyLength, o.B2);
    parseAs(21, kQtyLength, o.C4);
    parseAs(11, kQtyStress, o.B3);
    parseAs(12, kQtyStress, o.B4);
    m_aashto.FoundationSoilName = text(5);
    o.D = text(10) == word(11) ? 1 : 0;
    o.E = text(24) == word(27) ? 1 : 0;
    endDialog(1);
}

// Enter and Esc never close the dialog: they reach the grid once, on release.
bool AashtoOptionDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (RouteDialogKeyToGrid(*this, m_pGrid, watched, event))
        return true;
    return Dialog::eventFilter(watched, event);
}

void AashtoOptionDlg::moveEvent(QMoveEvent* event)
{
    Dialog::moveEvent(event);
    if (m_pGrid)
        m_pGrid->OnParentMove();
}
