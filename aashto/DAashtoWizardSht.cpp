#include "aashto/DAashtoWizardSht.h"

#include "dialogs/controls/FormHelpers.h"
#include "dialogs/controls/ReplaceControl.h"
#include "document/CTolvenhartDoc.h"
#include "model/FieldRanges.h"
#include "model/LengthLimit.h"
#include "model/OAashto.h"
#include "model/OPoint.h"
#include "model/OStrata.h"
#include "platform/CFormat.h"
#include "platform/LanguagePack.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/QtPrompter.h"
#include "standards/CADODatabase.h"
#include "standards/CADORecordset.h"
#include "standards/ProductCatalogue.h"
#include "standards/Settings.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double kPi = 3.141592654;
constexpr int kCaptionSoils = 2053;
constexpr int kCaptionWall = 2057;
constexpr int kMsgNoWallName = 2058;
constexpr int kMsgNoProduct = 2060;
constexpr int kMsgBadSize = 2061;
constexpr int kMsgWholeBlocks = 2087; // the height, the block height, a height that fits, blocks
constexpr int kMsgNoImprovementSoil = 2148;
constexpr int kMsgNoFoundationSoil = 2149;
constexpr int kMsgNoCageFillSoil = 2150;
constexpr int kMsgNoEmbankmentSoil = 2152;

QString lengthText(double value, UnitSystem units)
{
    return cFormatText("%g", value) +
           (units == kUnitsImperial ? QStringLiteral(" ft") : QStringLiteral(" m"));
}

double tanDegrees(double degrees)
{
    return std::tan(degrees * kPi / 180.0);
}

void errorBox(int textId, int captionId)
{
    QtPrompter::current().message(textId, captionId, Prompter::Icon::Error, Prompter::Buttons::Ok);
}

void errorText(const QString& text)
{
    QtPrompter::current().messageText(text, QString(), Prompter::Icon::Error,
                                      Prompter::Buttons::Ok);
}

// The soil-class values of a product copied into a definition.
void takeClassCoefficients(ORinfo& rinfo, qint32 soilClass)
{
    const Geotessuto* p = g_ProductCatalogue.find(rinfo.CatalogueId);
    if (!p)
        return;
    switch (soilClass) {
    case 1:
        rinfo.Interaction = p->C1, rinfo.RuptureSafety = p->CSRottura,
        rinfo.PullOutSafety = p->CSSfilamento;
        break;
    case 2:
        rinfo.Interaction = p->C2, rinfo.RuptureSafety = p->CSRott1,
        rinfo.PullOutSafety = p->CSSfila1;
        break;
    case 3:
        rinfo.Interaction = p->C3, rinfo.RuptureSafety = p->CSRott2,
        rinfo.PullOutSafety = p->CSSfila2;
        break;
    case 4:
        rinfo.Interaction = p->C4, rinfo.RuptureSafety = p->CSRott3,
        rinfo.PullOutSafety = p->CSSfila3;
        break;
    default:
        break;
    }
}

// The texts and strength values of the definition's product.
void takeProductValues(ORinfo& rinfo, const Geotessuto& p)
{
    rinfo.Producer = p.Costruttore;
    rinfo.Family = p.Famiglia;
    rinfo.Model = p.Modello;
    rinfo.Anchorage = p.Ancoraggio;
    rinfo.PullOutCoefficient = p.CSfilamentoRr;
    rinfo.Strength = p.Resistenza;
    rinfo.DisplacementE = p.SpostamentoE;
    rinfo.DisplacementR = p.SpostamentoR;
    rinfo.J = p.J;
    rinfo.Reinforcement = static_cast<quint16>(p.Rinforzo);
    rinfo.PullOutFlag = static_cast<quint16>(p.VSfilamento);
}

void appendDefinition(OBlock& wall, const ORinfo& rinfo)
{
    auto copy = std::make_unique<ORinfo>(rinfo);
    takeClassCoefficients(*copy, wall.SoilClass);
    wall.Rinfos.push_back(std::move(copy));
}

OPoint pointAt(double x, double y)
{
    OPoint p;
    p.X = LengthToFixed(x);
    p.Y = LengthToFixed(y);
    return p;
}

void appendPoint(OPointList& list, double x, double y)
{
    list.push_back(std::make_unique<OPoint>(pointAt(x, y)));
}

} // namespace

namespace {

// The refusal of a wall height that is not above 0: the field as its label
// names it, what it holds (nothing, text that is no number, or the value) and
// what it takes.
QString HeightRefusal(const QString& field, const QString& typed, UnitSystem units)
{
    const QString text = typed.trimmed();
    const std::optional<double> value = cParseDouble(text);
    const QString holds = text.isEmpty() ? QObject::tr("the field is empty")
                          : value        ? QObject::tr("it holds %1").arg(lengthText(*value, units))
                                  : QObject::tr("it holds \"%1\", which is no number").arg(text);
    return QObject::tr("%1: %2. The wall needs a height: type a length greater than 0 %3.")
        .arg(field.isEmpty() ? QObject::tr("Wall height") : field, holds,
             units == kUnitsImperial ? QStringLiteral("ft") : QStringLiteral("m"));
}

// The refusal of a wall height that is no whole number of blocks: the height,
// the block height and the nearest height of whole blocks (at least one), in
// the user's unit.
QString WholeBlocksRefusal(double height, double blockHeight, UnitSystem units)
{
    const long blocks = std::max(1L, std::lround(height / blockHeight));
    return LanguagePack::text(kMsgWholeBlocks)
        .arg(lengthText(height, units), lengthText(blockHeight, units),
             lengthText(double(blocks) * blockHeight, units))
        .arg(blocks);
}

} // namespace

// --- geometry

DAashtoGeometryPrp::DAashtoGeometryPrp(DAashtoWizardSht& sheet)
    : PropertyPage(kTemplateId), m_sheet(sheet)
{
}

QLineEdit* DAashtoGeometryPrp::edit(int field) const
{
    return itemAs<QLineEdit>(kEdits[field]);
}

bool DAashtoGeometryPrp::onInitDialog()
{
    // The fields start empty, their unit greyed inside, so that a number is
    // typed straight in.
    const UnitSystem u = m_sheet.m_nUnitSystem;
    const QString length = u == kUnitsImperial ? QStringLiteral("[ft]") : QStringLiteral("[m]");
    for (int f = 0; f < kFieldCount; ++f)
        if (QLineEdit* e = edit(f))
            e->setPlaceholderText(f == Beta || f == Alpha ? QStringLiteral("[°]") : length);
    if (auto* button = qobject_cast<QAbstractButton*>(item(kSeismicButton))) {
        m_strSeismicCaption = button->text();
        connect(button, &QAbstractButton::clicked, this, [this] { OnSeismic(); });
    }
    if (auto* button = qobject_cast<QAbstractButton*>(item(kSurchargeButton)))
        connect(button, &QAbstractButton::clicked, this, [this] { OnSurcharge(); });
    ShowPagePicture(*this, kPicture, QStringLiteral("AashtoGeometry.jpg"));
    return PropertyPage::onInitDialog();
}

void DAashtoGeometryPrp::doDataExchange(DataExchange& dx)
{
    for (int f = 0; f < kFieldCount; ++f) {
        // Reading back must not undo the edits' modified state, which says
        // whether a value was typed.
        QLineEdit* e = edit(f);
        const bool modified = e && e->isModified();
        dx.text(kEdits[f], m_str[f]);
        if (e)
            e->setModified(modified);
    }
}

bool DAashtoGeometryPrp::onSetActive()
{
    PostWizardButtons(*this, WizardSheet::Back | WizardSheet::Next);
    if (m_f[H] > 0.0f)
        if (QLineEdit* e = edit(H)) {
            m_str[H] = cFormatText("%f", m_f[H]);
            e->setText(m_str[H]);
            e->setModified(true);
        }
    return true;
}

void DAashtoGeometryPrp::parseModified(std::initializer_list<int> fields)
{
    for (int f : fields) {
        QLineEdit* e = edit(f);
        if (!e || !e->isModified())
            continue;
        if (const auto v = cParseDouble(QStringView(e->text()).trimmed()))
            m_f[f] = static_cast<float>(*v);
    }
}

bool DAashtoGeometryPrp::onKillActive()
{
    if (!updateData(true))
        return false;
    if (m_bValidated)
        return true;
    m_bValidated = true;
    parseModified({H, D, Hu, T, Hs, Beta});
    if (m_f[H] <= 0.0f) {
        errorText(HeightRefusal(DataExchange::fieldName(this, kEdits[H]),
                                edit(H) ? edit(H)->text() : QString(), m_sheet.m_nUnitSystem));
        FocusControl(this, kEdits[H], true);
        m_bValidated = false;
        return false;
    }
    if (m_f[D] > m_f[H] + m_f[Hu]) {
        errorText(tr("The embedment depth is greater than the height of the walls."));
        FocusControl(this, kEdits[D], true);
        m_bValidated = false;
        return false;
    }
    if (m_f[T] < 0.0f) {
        errorText(tr("The thickness of the improvement layer cannot be negative."));
        FocusControl(this, kEdits[T], true);
        m_bValidated = false;
        return false;
    }
    if (!FieldRanges::kBackfillSlope.Holds(m_f[Beta])) {
        errorText(DataExchange::rangeRefusal(this, kEdits[Beta], FieldRanges::kBackfillSlope.Min,
                                             FieldRanges::kBackfillSlope.Max));
        FocusControl(this, kEdits[Beta], true);
        m_bValidated = false;
        return false;
    }
    parseModified({B});
    if (!m_Surcharge.Name.isEmpty() && m_f[B] <= 0.0f) {
        errorText(tr("The surcharge needs a width greater than 0."));
        FocusControl(this, kEdits[B], true);
        m_bValidated = false;
        return false;
    }
    return true;
}

int DAashtoGeometryPrp::onWizardNext()
{
    m_bValidated = false;
    return 0;
}

void DAashtoGeometryPrp::OnSurcharge()
{
    DAashtoLoadDLg dlg(m_sheet.Context(), m_Surcharge, this);
    dlg.m_fLive = m_fLive;
    dlg.m_fDead = m_fDead;
    if (dlg.doModal() != 1)
        return;
    m_fLive = dlg.m_fLive;
    m_fDead = dlg.m_fDead;
    if (auto* button = qobject_cast<QAbstractButton*>(item(kSurchargeButton)))
        button->setText(m_Surcharge.Name);
}

void DAashtoGeometryPrp::OnSeismic()
{
    OAashto& a = m_sheet.m_aashto;
    DAashtoQuakeDlg dlg(a.Options.B5, 0.0f, a.Options.B7, a.Options.B6, this);
    if (dlg.doModal() != 1)
        return;
    m_sheet.m_doc.m_fSeismicKh = dlg.m_fValues[0];
    a.Options.B5 = dlg.m_fValues[0];
    m_sheet.m_doc.m_fSeismicKv = dlg.m_fValues[1];
    a.Options.B7 = dlg.m_fValues[2];
    a.Options.B6 = dlg.m_fValues[3];
    if (auto* button = qobject_cast<QAbstractButton*>(item(kSeismicButton)))
        button->setText(a.Options.B5 != 0.0f ? cFormatText("%.4f", a.Options.B5)
                                             : m_strSeismicCaption);
}

bool DAashtoGeometryPrp::SaveData()
{
    if (!isCreated())
        return true;
    if (QLineEdit* e = edit(Alpha); e && e->isModified())
        if (const auto v = cParseDouble(QStringView(e->text()).trimmed()))
            m_f[Alpha] = static_cast<float>(*v);
    if (!m_Surcharge.Name.isEmpty()) {
        OAashto& a = m_sheet.m_aashto;
        const UnitSystem u = m_sheet.m_nUnitSystem;
        a.Options.B3 = static_cast<float>(FromUserUnits(m_fLive, kQtyStress, u));
        a.Options.B4 = static_cast<float>(FromUserUnits(m_fDead, kQtyStress, u));
        m_Surcharge.Intensity = a.Options.B3 != 0.0f ? a.Options.B3 : a.Options.B4;
    }
    return true;
}

// --- soils

DAashtoSoilPrp::DAashtoSoilPrp(DAashtoWizardSht& sheet) : PropertyPage(kTemplateId), m_sheet(sheet)
{
    static constexpr qint32 colours[kSoilCount] = {
        ModelRgb(0, 128, 0), ModelRgb(192, 192, 192), ModelRgb(128, 64, 0),
        ModelRgb(128, 128, 255), ModelRgb(187, 187, 64)};
    for (int s = 0; s < kSoilCount; ++s) {
        m_Soils[s] = std::make_unique<OSoil>();
        m_Soils[s]->Colour = colours[s];
    }
}

bool DAashtoSoilPrp::onInitDialog()
{
    for (int s = 0; s < kSoilCount; ++s)
        if (auto* button = qobject_cast<QAbstractButton*>(item(kButtons[s])))
            connect(button, &QAbstractButton::clicked, this, [this, s] { OnSoil(s); });
    ShowPagePicture(*this, kPicture, QStringLiteral("AashtoSoil.jpg"));
    return PropertyPage::onInitDialog();
}

bool DAashtoSoilPrp::onSetActive()
{
    PostWizardButtons(*this, WizardSheet::Back | WizardSheet::Next);
    m_bImprovementInUse = m_sheet.m_pGeometry->m_f[DAashtoGeometryPrp::T] != 0.0f;
    if (QWidget* button = item(kButtons[Improvement]))
        button->setEnabled(m_bImprovementInUse);
    return true;
}

void DAashtoSoilPrp::showNames()
{
    for (int s = 0; s < kSoilCount; ++s)
        if (auto* button = qobject_cast<QAbstractButton*>(item(kButtons[s])))
            if (!m_Soils[s]->Name.isEmpty())
                button->setText(m_Soils[s]->Name);
}

void DAashtoSoilPrp::OnSoil(int soil)
{
    AashtoContext context = m_sheet.Context();
    for (int s = 0; s < kSoilCount; ++s)
        if (s != soil && !m_Soils[s]->Name.isEmpty())
            context.otherSoils.push_back(m_Soils[s].get());
    const bool withClass = soil == Embankment;
    DAashtoSoilDLg dlg(context, *m_Soils[soil], kCaptions[soil], withClass, this);
    dlg.m_nSoilClass = m_nSoilClass;
    const int result = dlg.doModal();
    if (withClass)
        m_nSoilClass = dlg.m_nSoilClass;
    if (withClass || result == 1)
        showNames();
}

bool DAashtoSoilPrp::onKillActive()
{
    if (m_bValidated)
        return true;
    m_bValidated = true;
    struct Rule
    {
        int soil;
        int message;
    };
    for (const Rule& rule : {Rule{Embankment, kMsgNoEmbankmentSoil}, Rule{CageFill, kMsgNoCageFillSoil},
                             Rule{Improvement, kMsgNoImprovementSoil},
                             Rule{Foundation, kMsgNoFoundationSoil}}) {
        if (rule.soil == Improvement && !m_bImprovementInUse)
            continue;
        if (m_Soils[rule.soil]->Name.isEmpty()) {
            errorBox(rule.message, kCaptionSoils);
            FocusControl(this, kButtons[rule.soil]);
            m_bValidated = false;
            return false;
        }
    }
    return true;
}

int DAashtoSoilPrp::onWizardNext()
{
    m_bValidated = false;
    return 0;
}

bool DAashtoSoilPrp::SaveData()
{
    if (!isCreated())
        return true;
    CTolvenhartDoc& doc = m_sheet.m_doc;
    doc.m_Soils.clear();
    m_sheet.m_DocSoils = {};
    for (int s : {CageFill, Backfill, Embankment, Improvement, Foundation}) {
        if (s == Improvement && !m_bImprovementInUse)
            continue;
        doc.m_Soils.push_back(std::make_unique<OSoil>(*m_Soils[s]));
        m_sheet.m_DocSoils[s] = doc.m_Soils.back().get();
    }
    m_sheet.m_pImprovementSoil = m_bImprovementInUse ? m_sheet.m_DocSoils[Improvement] : nullptr;
    m_sheet.m_pFoundationSoil = m_sheet.m_DocSoils[Foundation];
    return true;
}

// --- catalogue choices

bool AashtoCascade::passes(const Geotessuto& p) const
{
    if (facing)
        return p.Tipo <= 1 && (requiredW < 0.0f || p.W == requiredW);
    return p.Tipo >= 3;
}

void AashtoCascade::FillProducers() const
{
    if (!producers)
        return;
    producers->clear();
    for (const auto& [id, product] : g_ProductCatalogue.products())
        if (passes(*product) && producers->findText(product->Costruttore, Qt::MatchExactly |
                                                                              Qt::MatchCaseSensitive) < 0)
            producers->addItem(product->Costruttore);
    producers->setCurrentIndex(-1);
}

void AashtoCascade::FillFamilies() const
{
    if (!families)
        return;
    families->clear();
    if (!producers || producers->count() == 0 || producers->currentIndex() < 0)
        return;
    const QString producer = producers->currentText();
    for (const auto& [id, product] : g_ProductCatalogue.products())
        if (passes(*product) && product->Costruttore == producer &&
            families->findText(product->Famiglia, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
            families->addItem(product->Famiglia);
    families->setCurrentIndex(-1);
}

void AashtoCascade::FillModels() const
{
    if (!models)
        return;
    models->clear();
    if (!producers || !families || producers->currentIndex() < 0 || families->currentIndex() < 0)
        return;
    const QString producer = producers->currentText();
    const QString family = families->currentText();
    for (const auto& [id, product] : g_ProductCatalogue.products())
        if (passes(*product) && product->Costruttore == producer && product->Famiglia == family)
            models->addItem(product->Modello, product->ID);
    models->setCurrentIndex(-1);
}

qint32 AashtoCascade::SelectedId() const
{
    if (!models || models->currentIndex() < 0)
        return 0;
    return models->currentData().toInt();
}

void AashtoCascade::SetEnabled(bool on) const
{
    for (QComboBox* c : {producers, families, models})
        if (c)
            c->setEnabled(on);
}

void AashtoCascade::CopySelection(const AashtoCascade& from) const
{
    if (!producers || !from.producers || from.producers->currentIndex() < 0)
        return;
    producers->setCurrentIndex(producers->findText(from.producers->currentText()));
    FillFamilies();
    if (!families || !from.families || from.families->currentIndex() < 0)
        return;
    families->setCurrentIndex(families->findText(from.families->currentText()));
    FillModels();
    if (!models || !from.models || from.models->currentIndex() < 0)
        return;
    models->setCurrentIndex(models->findText(from.models->currentText()));
}

// --- lower wall

DAashtoBlockPrp::DAashtoBlockPrp(DAashtoWizardSht& sheet, int templateId)
    : PropertyPage(templateId), m_sheet(sheet)
{
}

AashtoCascade DAashtoBlockPrp::first() const
{
    return {itemAs<QComboBox>(kProducer1), itemAs<QComboBox>(kFamily1), itemAs<QComboBox>(kModel1),
            true, -1.0f};
}

AashtoCascade DAashtoBlockPrp::second() const
{
    return {itemAs<QComboBox>(kProducer2), itemAs<QComboBox>(kFamily2), itemAs<QComboBox>(kModel2),
            false, -1.0f};
}

void DAashtoBlockPrp::AppendLengthUnit(int id)
{
    if (auto* label = itemAs<QLabel>(id))
        label->setText(label->text() + AashtoLengthSuffix(m_sheet.m_nUnitSystem));
}

void DAashtoBlockPrp::doDataExchange(DataExchange& dx)
{
    dx.length(kHeight, m_fHeight, MaxUserLength(m_sheet.m_nUnitSystem));
    dx.length(kWidth, m_fWidth, MaxUserLength(m_sheet.m_nUnitSystem));
    dx.number(kBatter, m_fBatter);
    dx.range(kBatter, m_fBatter, FieldRanges::kWallTilt);
    dx.length(kLength, m_fLength, MaxUserLength(m_sheet.m_nUnitSystem));
    dx.length(kBlockHeight, m_fBlockHeight, MaxUserLength(m_sheet.m_nUnitSystem));
    dx.length(kBlockWidth, m_fBlockWidth, MaxUserLength(m_sheet.m_nUnitSystem));
}

void DAashtoBlockPrp::connectCascades()
{
    const auto hook = [this](int id, auto handler) {
        if (auto* combo = itemAs<QComboBox>(id))
            connect(combo, QOverload<int>::of(&QComboBox::activated), this, handler);
    };
    hook(kProducer1, [this] {
        first().FillFamilies();
        if (QWidget* w = item(kFamily1))
            w->setFocus();
    });
    hook(kFamily1, [this] {
        first().FillModels();
        if (QWidget* w = item(kModel1))
            w->setFocus();
    });
    hook(kModel1, [this] { OnFirstModel(); });
    hook(kProducer2, [this] {
        second().FillFamilies();
        if (QWidget* w = item(kFamily2))
            w->setFocus();
    });
    hook(kFamily2, [this] {
        second().FillModels();
        if (QWidget* w = item(kModel2))
            w->setFocus();
    });
    hook(kModel2, [this] { OnSecondModel(); });
    if (auto* box = itemAs<QCheckBox>(kSecond))
        connect(box, &QCheckBox::clicked, this, [this] { OnSecondChanged(); });
}

bool DAashtoBlockPrp::onInitDialog()
{
    connectCascades();
    if (QWidget* w = item(kLength))
        w->setEnabled(false);
    for (int id : kUnitLabels)
        AppendLengthUnit(id);
    first().FillProducers();
    second().FillProducers();
    for (int id : {kBlockWidth, kBlockHeight})
        if (auto* e = itemAs<QLineEdit>(id))
            e->setReadOnly(true);
    if (auto* e = itemAs<QLineEdit>(kWidth))
        connect(e, &QLineEdit::editingFinished, this, [this] {
            updateData(true);
            if (!m_bSecond)
                m_fLength = m_fWidth;
            updateData(false);
        });
    if (auto* box = itemAs<QCheckBox>(kSecond))
        box->setChecked(false);
    // The edits show the page's values before the first handler reads them back.
    updateData(false);
    OnSecondChanged();
    return true;
}

void DAashtoBlockPrp::OnFirstModel()
{
    updateData(true);
    const qint32 id = first().SelectedId();
    m_pFirst->CatalogueId = id;
    if (const Geotessuto* p = g_ProductCatalogue.find(id)) {
        wall().ProductType = p->Tipo;
        const UnitSystem u = m_sheet.m_nUnitSystem;
        m_fBlockHeight = static_cast<float>(ToUserUnits(p->H, kQtyLength, u));
        m_fBlockWidth = static_cast<float>(ToUserUnits(p->W, kQtyLength, u));
    }
    if (m_bSecond)
        m_fLength = m_fBlockWidth;
    updateData(false);
}

void DAashtoBlockPrp::OnSecondModel()
{
    updateData(true);
    m_pSecond->CatalogueId = second().SelectedId();
}

void DAashtoBlockPrp::OnSecondChanged()
{
    updateData(true);
    const auto* box = itemAs<QCheckBox>(kSecond);
    m_bSecond = box && box->isChecked() ? 1 : 0;
    second().SetEnabled(m_bSecond);
    if (m_bSecond) {
        m_fLength = m_fBlockWidth;
        if (second().SelectedId() != 0 || (second().models && second().models->currentIndex() >= 0))
            m_pSecond->CatalogueId = second().SelectedId();
    } else {
        m_fLength = m_fWidth;
        m_pSecond->CatalogueId = 0;
    }
    updateData(false);
}

bool DAashtoBlockPrp::onSetActive()
{
    const bool upper = m_sheet.m_pGeometry->m_f[DAashtoGeometryPrp::Hu] > 0.0f;
    PostWizardButtons(*this, WizardSheet::Back | (upper ? WizardSheet::Next : WizardSheet::Finish));
    m_fHeight = m_sheet.m_pGeometry->m_f[DAashtoGeometryPrp::H];
    m_Lower.SoilClass = m_sheet.m_pSoils->m_nSoilClass;
    m_Upper.SoilClass = m_Lower.SoilClass;
    if (m_sheet.m_pPiggyback && m_sheet.m_pPiggyback->isCreated() &&
        m_sheet.m_pPiggyback->m_pSecond->CatalogueId != 0)
        second().CopySelection(m_sheet.m_pPiggyback->second());
    updateData(false);
    return true;
}

// The checks both wall pages share: the name, the facing product, the sizes and
// the whole number of blocks. A refused field keeps the page with its focus.
bool DAashtoBlockPrp::checkWall(float height, int heightId)
{
    const auto fail = [this](int message, int id, bool select = false) {
        errorBox(message, kCaptionWall);
        FocusControl(this, id, select);
        m_bValidated = false;
        return false;
    };
    QString name;
    if (auto* e = itemAs<QLineEdit>(kName))
        name = e->text().trimmed().toUpper();
    if (name.isEmpty())
        return fail(kMsgNoWallName, kName);
    m_strName = name;
    wall().Name = name;
    if (!first().models || first().models->currentIndex() < 0)
        return fail(kMsgNoProduct, kModel1);
    m_pFirst->CatalogueId = first().SelectedId();
    if (const Geotessuto* p = g_ProductCatalogue.find(m_pFirst->CatalogueId)) {
        takeProductValues(*m_pFirst, *p);
        wall().ProductType = p->Tipo;
    }
    if (!updateData(true))
        return false;
    if (height <= 0.0f)
        return fail(kMsgBadSize, heightId);
    // The block height is the spacing of the layers: every later step divides by it.
    if (m_fBlockHeight <= 0.0f)
        return fail(kMsgBadSize, kBlockHeight, true);
    if (m_fBlockWidth <= 0.0f)
        return fail(kMsgBadSize, kBlockWidth);
    if (m_fLength < 0.0f)
        return fail(kMsgBadSize, kLength);
    const double n = std::trunc(height * 1.01 / m_fBlockHeight);
    if ((height - n * m_fBlockHeight) / height > 0.01) {
        errorText(WholeBlocksRefusal(height, m_fBlockHeight, m_sheet.m_nUnitSystem));
        FocusControl(this, kBlockHeight, true);
        m_bValidated = false;
        return false;
    }
    if (!checkLoadBearing())
        return false;
    if (m_fBlockWidth > m_fLength) {
        m_fLength = m_fBlockWidth;
        updateData(false);
    }
    return true;
}

// The layers of the wall take the strength of the second reinforcement when it
// is ticked, else the facing unit's: a wall whose layers would carry nothing is
// refused here, naming the page and the field where its reinforcement is
// chosen, rather than by Execute.
bool DAashtoBlockPrp::checkLoadBearing()
{
    const auto* box = itemAs<QCheckBox>(kSecond);
    const QString page = caption();
    const QString field = box ? box->text().remove(QLatin1Char('&')) : tr("Second reinforcement");
    const auto refuse = [this](const QString& text, int id) {
        errorText(text);
        FocusControl(this, id);
        m_bValidated = false;
        return false;
    };
    if (!m_bSecond) {
        const Geotessuto* facing = g_ProductCatalogue.find(m_pFirst->CatalogueId);
        if (!facing || facing->Resistenza > 0.0f)
            return true;
        return refuse(tr("%1, %2: the facing unit %3 carries no load (its strength is %4 kN/m). "
                         "Tick %2 and choose the reinforcement laid behind the facing.")
                          .arg(page, field, facing->Modello, cFormatText("%g", facing->Resistenza)),
                      kSecond);
    }
    const AashtoCascade reinforcement = second();
    const Geotessuto* product = g_ProductCatalogue.find(reinforcement.SelectedId());
    if (!product) {
        const bool none = !reinforcement.producers || reinforcement.producers->currentIndex() < 0;
        return refuse(tr("%1, %2: choose the reinforcement laid behind the facing, its "
                         "manufacturer, family and model.")
                          .arg(page, field),
                      none ? kProducer2 : kModel2);
    }
    if (product->Resistenza > 0.0f)
        return true;
    return refuse(tr("%1, %2: the reinforcement %3 carries no load (its strength is %4 kN/m). "
                     "Choose one whose strength is greater than 0.")
                      .arg(page, field, product->Modello, cFormatText("%g", product->Resistenza)),
                  kModel2);
}

void DAashtoBlockPrp::takeDefinitions(bool keepEmptySecond)
{
    const UnitSystem u = m_sheet.m_nUnitSystem;
    const auto metres = [u](float v) { return static_cast<float>(FromUserUnits(v, kQtyLength, u)); };
    m_pFirst->Pitch = metres(m_fBlockHeight);
    m_pFirst->Length = metres(m_fLength);
    m_pFirst->Flap = metres(m_fBlockWidth);
    m_pFirst->WrapHeight = metres(m_fBlockHeight);
    if (m_bSecond && second().models && second().models->currentIndex() >= 0) {
        m_pSecond->CatalogueId = second().SelectedId();
        if (const Geotessuto* p = g_ProductCatalogue.find(m_pSecond->CatalogueId))
            takeProductValues(*m_pSecond, *p);
        m_pSecond->Length = metres(m_fWidth);
        m_pSecond->Pitch = metres(m_fBlockHeight);
        m_pSecond->Flap = 0.0f;
        m_pSecond->WrapHeight = metres(m_fBlockHeight);
    } else if (!m_bSecond && !keepEmptySecond) {
        m_pSecond = std::make_unique<ORinfo>();
    }
}

bool DAashtoBlockPrp::onKillActive()
{
    const bool read = updateData(true);
    m_sheet.m_pGeometry->m_f[DAashtoGeometryPrp::H] = m_fHeight;
    if (m_bValidated)
        return true;
    // An entry that is not a number was named and focused by the exchange.
    if (!read)
        return false;
    m_bValidated = true;
    if (!checkWall(m_fHeight, kHeight))
        return false;
    takeDefinitions(false);
    const UnitSystem u = m_sheet.m_nUnitSystem;
    m_Lower.Height = static_cast<float>(FromUserUnits(m_fHeight, kQtyLength, u));
    m_Lower.Width = static_cast<float>(FromUserUnits(m_fWidth, kQtyLength, u));
    m_Lower.PitchP = LengthToFixed(m_pFirst->Pitch);
    m_Lower.FlapJ = LengthToFixed(m_pFirst->Flap);
    m_Lower.Slope = m_fBatter;
    updateData(false);
    return true;
}

int DAashtoBlockPrp::onWizardNext()
{
    m_bValidated = false;
    return 0;
}

bool DAashtoBlockPrp::onWizardFinish()
{
    m_bValidated = false;
    if (!onKillActive())
        return false;
    return m_sheet.SaveData();
}

bool DAashtoBlockPrp::SaveData()
{
    if (!isCreated())
        return true;
    DAashtoWizardSht& s = m_sheet;
    DAashtoGeometryPrp& g = *s.m_pGeometry;
    OBlock& L = m_Lower;
    OBlock& U = m_Upper;
    const bool upper = g.m_f[DAashtoGeometryPrp::Hu] > 0.0f;

    L.Rinfos.clear();
    appendDefinition(L, *m_pFirst);
    if (m_bSecond && m_pSecond->CatalogueId != 0)
        appendDefinition(L, *m_pSecond);
    L.SymmetricMirrored = 0;
    L.Reserved = {};

    // The face leans by its batter, and always by at least 1 % of the height.
    qint32 setback = LengthToFixed(tanDegrees(L.Slope) * L.Height);
    if (setback == 0)
        setback = LengthToFixed(L.Height) / 100;
    const double depth = s.Metres(g.m_f[DAashtoGeometryPrp::D]);
    L.OriginX = 0.0f;
    L.OriginY = static_cast<float>(-depth);
    const qint32 x0 = LengthToFixed(L.OriginX);
    const qint32 y0 = LengthToFixed(L.OriginY);
    const qint32 w = LengthToFixed(L.Width);
    const qint32 h = LengthToFixed(L.Height);
    const int side = L.Side;
    L.Corners[OBlock::FaceFoot] = QPoint(x0, y0);
    L.Corners[OBlock::BackFoot] = QPoint(side == -1 ? x0 - w : x0 + w, y0);
    const int back = L.Corners[OBlock::BackFoot].x();
    L.Corners[OBlock::BackTop] = QPoint(side == 1 ? back + setback : back - setback, y0 + h);
    L.Corners[OBlock::FaceTop] = QPoint(side == -1 ? x0 - setback : x0 + setback, y0 + h);

    OSoil* cage = s.m_DocSoils[DAashtoSoilPrp::CageFill];
    OSoil* backfill = s.m_DocSoils[DAashtoSoilPrp::Backfill];
    L.CageFillSoil = cage;
    L.BackfillSoil = backfill;
    L.EmbankmentSoil = s.m_DocSoils[DAashtoSoilPrp::Embankment];
    L.FoundationSoil = s.m_pImprovementSoil ? s.m_pImprovementSoil : s.m_pFoundationSoil;
    L.CoverSoil = backfill;
    L.PiggyBack.clear();

    qint32 x0s = LengthToFixed(m_pFirst->Flap) + L.Corners[OBlock::FaceTop].x();
    if (upper) {
        s.m_strCheckWall = U.Name;
        U.PiggyBack = L.Name;
        U.ProductType = 1;
        U.CageFillSoil = cage;
        U.BackfillSoil = backfill;
        U.EmbankmentSoil = L.EmbankmentSoil.get();
        U.FoundationSoil = L.FoundationSoil.get();
        U.CoverSoil = backfill;
        qint32 upperSetback = LengthToFixed(tanDegrees(L.Slope) * U.Height);
        if (upperSetback == 0)
            upperSetback = LengthToFixed(U.Height) / 100;
        x0s += upperSetback;
    } else {
        s.m_strCheckWall = L.Name;
        const double hs = s.Metres(g.m_f[DAashtoGeometryPrp::Hs]);
        const double beta = g.m_f[DAashtoGeometryPrp::Beta];
        if (hs > 0.0 && beta > 0.0) {
            const double wm = s.Metres(m_fBlockWidth);
            const double toe = wm + hs / tanDegrees(beta);
            L.CoverPoints.clear();
            appendPoint(L.CoverPoints, wm, 0.005);
            appendPoint(L.CoverPoints, toe, hs + 0.005);
            if (toe < 100.0)
                appendPoint(L.CoverPoints, 100.0, hs + 0.005);
        }
    }
    L.FoundationDepth = static_cast<float>(depth);
    L.FrontSlope = g.m_f[DAashtoGeometryPrp::Alpha];

    CTolvenhartDoc& doc = s.m_doc;
    doc.m_BlockWalls.clear();
    if (!g.m_Surcharge.Name.isEmpty()) {
        g.m_Surcharge.FromX = x0s;
        g.m_Surcharge.ToX = x0s + LengthToFixed(s.Metres(g.m_f[DAashtoGeometryPrp::B]));
        doc.m_Pressures.clear();
        doc.m_Pressures.push_back(std::make_unique<OPressure>(g.m_Surcharge));
    }
    doc.m_BlockWalls.push_back(std::make_unique<OBlock>(L));
    if (upper)
        doc.m_BlockWalls.push_back(std::make_unique<OBlock>(U));
    return true;
}

// --- upper wall

DAashtoPiggybackBlockPrp::DAashtoPiggybackBlockPrp(DAashtoWizardSht& sheet)
    : DAashtoBlockPrp(sheet, kTemplateId)
{
}

OBlock& DAashtoPiggybackBlockPrp::wall()
{
    return m_sheet.m_pBlock->m_Upper;
}

void DAashtoPiggybackBlockPrp::takeLowerBlockWidth()
{
    if (const Geotessuto* p = g_ProductCatalogue.find(m_sheet.m_pBlock->m_pFirst->CatalogueId))
        m_fLowerBlockWidth = p->W;
}

bool DAashtoPiggybackBlockPrp::onInitDialog()
{
    connectCascades();
    if (QWidget* w = item(kLength))
        w->setEnabled(false);
    for (int id : kUnitLabels)
        AppendLengthUnit(id);
    m_fLength = m_fWidth;
    takeLowerBlockWidth();
    AashtoCascade facing = first();
    facing.requiredW = m_fLowerBlockWidth;
    facing.FillProducers();
    second().FillProducers();
    if (auto* e = itemAs<QLineEdit>(kBlockHeight))
        e->setReadOnly(true);
    if (auto* box = itemAs<QCheckBox>(kSecond))
        box->setChecked(false);
    // The edits show the page's values before the first handler reads them back.
    updateData(false);
    OnSecondChanged();
    return true;
}

bool DAashtoPiggybackBlockPrp::onSetActive()
{
    PostWizardButtons(*this, WizardSheet::Back | WizardSheet::Finish);
    const DAashtoBlockPrp& lower = *m_sheet.m_pBlock;
    m_fHeight = m_sheet.m_pGeometry->m_f[DAashtoGeometryPrp::Hu];
    m_fBlockWidth = lower.m_fBlockWidth;
    m_fWidth = lower.m_fWidth;
    m_fBatter = lower.m_fBatter;
    const float before = m_fLowerBlockWidth;
    takeLowerBlockWidth();
    const Geotessuto* own = g_ProductCatalogue.find(m_pFirst->CatalogueId);
    if ((own && own->W != m_fLowerBlockWidth) || before != m_fLowerBlockWidth) {
        // A facing unit of another width cannot stand on the lower wall's units.
        if (own && own->W != m_fLowerBlockWidth)
            m_pFirst->CatalogueId = 0;
        AashtoCascade facing = first();
        facing.requiredW = m_fLowerBlockWidth;
        facing.FillProducers();
        if (facing.families)
            facing.families->clear();
        if (facing.models)
            facing.models->clear();
        if (facing.producers)
            facing.producers->setFocus();
    }
    if (lower.m_pSecond->CatalogueId != 0)
        second().CopySelection(lower.second());
    updateData(false);
    OnSecondChanged();
    return true;
}

bool DAashtoPiggybackBlockPrp::onKillActive()
{
    const bool read = updateData(true);
    m_sheet.m_pGeometry->m_f[DAashtoGeometryPrp::Hu] = m_fHeight;
    if (m_bValidated)
        return true;
    if (!read)
        return false;
    m_bValidated = true;
    OBlock& U = wall();
    // The first facing cascade lists only units of the lower wall's width.
    if (!checkWall(m_fHeight, kHeight))
        return false;
    if (U.Name == m_sheet.m_pBlock->m_Lower.Name) {
        errorText(tr("The upper wall needs a name of its own: it cannot stand on itself."));
        FocusControl(this, kName, true);
        m_bValidated = false;
        return false;
    }
    takeDefinitions(true);
    const UnitSystem u = m_sheet.m_nUnitSystem;
    U.Height = static_cast<float>(FromUserUnits(m_fHeight, kQtyLength, u));
    U.Width = static_cast<float>(FromUserUnits(m_fWidth, kQtyLength, u));
    U.PitchP = LengthToFixed(m_pFirst->Pitch);
    U.FlapJ = LengthToFixed(m_pFirst->Flap);
    U.Slope = m_fBatter;
    updateData(false);
    return true;
}

bool DAashtoPiggybackBlockPrp::SaveData()
{
    if (!isCreated())
        return true;
    DAashtoWizardSht& s = m_sheet;
    const DAashtoGeometryPrp& g = *s.m_pGeometry;
    OBlock& U = wall();
    U.Rinfos.clear();
    appendDefinition(U, *m_pFirst);
    if (m_bSecond && m_pSecond->CatalogueId != 0)
        appendDefinition(U, *m_pSecond);
    // The backslope's cover points stay whatever reinforcements the wall has.
    const double hs = s.Metres(g.m_f[DAashtoGeometryPrp::Hs]);
    const double beta = g.m_f[DAashtoGeometryPrp::Beta];
    if (hs > 0.0 && beta > 0.0) {
        const double wm = s.Metres(m_fBlockWidth);
        const double toe = wm + hs / tanDegrees(beta);
        U.CoverPoints.clear();
        appendPoint(U.CoverPoints, wm, 0.005);
        appendPoint(U.CoverPoints, toe, hs + 0.005);
        if (toe < 100.0)
            appendPoint(U.CoverPoints, 100.0, hs + 0.005);
    }
    return true;
}

// --- the sheet

namespace {

// The design standard of the AASHTO method in the standards database: the
// first whose name begins with "AASHTO"; 0 when the database has none.
qint32 AashtoStandard(CADODatabase& db, qint32 language, qint32 checks[4])
{
    if (!db.IsOpen())
        return 0;
    CADORecordset standards(db);
    const DbQuery query{QStringLiteral("SELECT * FROM [Query Normative] WHERE [ID Lingua]=? AND "
                                       "Descrizione LIKE 'AASHTO%' "),
                        {language}};
    qint32 id = 0;
    if (standards.Open(query) && !standards.IsEof() &&
        standards.GetFieldValue(QStringLiteral("ID Normativa"), id)) {
        const char* names[4] = {"Stabilit\u00e0", "Muro", "Scorrimento", "Cedimento"};
        for (int i = 0; i < 4; ++i) {
            qint32 on = 1;
            if (standards.GetFieldValue(QString::fromUtf8(names[i]), on))
                checks[i] = on != 0 ? 1 : 0;
        }
    }
    standards.Close();
    return id;
}

} // namespace

// A new AASHTO project is checked by the AASHTO method: a document without a
// design standard takes the AASHTO one (with its checks and classes), so that
// the check the wizard prepares can run at once.
int DAashtoWizardSht::AdoptAashtoStandard(CTolvenhartDoc& doc)
{
    if (doc.m_nStandardId != 0)
        return doc.m_nStandardId;
    qint32 checks[4] = {1, 1, 1, 1};
    const qint32 id = AashtoStandard(g_StandardsDb, g_LanguageId, checks);
    if (id == 0)
        return 0;
    doc.m_nStandardId = id;
    doc.m_bCheckStability = checks[0];
    doc.m_bCheckWall = checks[1];
    doc.m_bCheckSliding = checks[2];
    doc.m_bCheckSettlement = checks[3];
    doc.LoadStandardClasses();
    return id;
}

DAashtoWizardSht::DAashtoWizardSht(CTolvenhartDoc& doc, OAashto& aashto, QWidget* parent)
    : WizardSheet(QString(), parent), m_doc(doc), m_aashto(aashto),
      m_nUnitSystem(doc.m_nUnitSystem), m_nStandardId(AdoptAashtoStandard(doc))
{
    AddPages();
}

DAashtoWizardSht::~DAashtoWizardSht()
{
    // The pages leave the sheet before they go.
    for (PropertyPage* p : {static_cast<PropertyPage*>(m_pPiggyback.get()),
                            static_cast<PropertyPage*>(m_pBlock.get()),
                            static_cast<PropertyPage*>(m_pSoils.get()),
                            static_cast<PropertyPage*>(m_pGeometry.get()),
                            static_cast<PropertyPage*>(m_pGeneral.get())})
        removePage(p);
}

void DAashtoWizardSht::AddPages()
{
    m_pGeneral = std::make_unique<DAashtoGeneralDataPrp>(m_doc);
    m_pGeometry = std::make_unique<DAashtoGeometryPrp>(*this);
    m_pSoils = std::make_unique<DAashtoSoilPrp>(*this);
    m_pBlock = std::make_unique<DAashtoBlockPrp>(*this);
    m_pPiggyback = std::make_unique<DAashtoPiggybackBlockPrp>(*this);
    addPage(m_pGeneral.get());
    addPage(m_pGeometry.get());
    addPage(m_pSoils.get());
    addPage(m_pBlock.get());
    addPage(m_pPiggyback.get());
}

AashtoContext DAashtoWizardSht::Context() const
{
    AashtoContext context;
    context.units = m_nUnitSystem;
    context.standardId = m_nStandardId;
    context.doc = &m_doc;
    return context;
}

double DAashtoWizardSht::Metres(float userLength) const
{
    return FromUserUnits(userLength, kQtyLength, m_nUnitSystem);
}

bool DAashtoWizardSht::SaveData()
{
    const bool upper = m_pGeometry->m_f[DAashtoGeometryPrp::Hu] > 0.0f;
    struct Commit
    {
        PropertyPage* page;
        bool (*run)(DAashtoWizardSht&);
    };
    const Commit commits[] = {
        {m_pGeneral.get(), [](DAashtoWizardSht& s) { return s.m_pGeneral->SaveData(); }},
        {m_pGeometry.get(), [](DAashtoWizardSht& s) { return s.m_pGeometry->SaveData(); }},
        {m_pSoils.get(), [](DAashtoWizardSht& s) { return s.m_pSoils->SaveData(); }},
        {m_pPiggyback.get(),
         [](DAashtoWizardSht& s) {
             return s.m_pGeometry->m_f[DAashtoGeometryPrp::Hu] <= 0.0f || s.m_pPiggyback->SaveData();
         }},
        {m_pBlock.get(), [](DAashtoWizardSht& s) { return s.m_pBlock->SaveData(); }},
    };
    for (const Commit& c : commits)
        if (!c.run(*this)) {
            activate(pageIndex(c.page));
            return false;
        }
    (void)upper;
    BuildStrata();
    SetRemainingInputs();
    return true;
}

void DAashtoWizardSht::BuildStrata()
{
    m_doc.m_Strata.clear();
    const DAashtoGeometryPrp& g = *m_pGeometry;
    const double D = Metres(g.m_f[DAashtoGeometryPrp::D]);
    const double t = Metres(g.m_f[DAashtoGeometryPrp::T]);
    const double alpha = g.m_f[DAashtoGeometryPrp::Alpha];
    const qint32 xb = m_pBlock->m_Lower.Corners[OBlock::BackFoot].x();

    auto base = std::make_unique<OStrata>();
    if (m_pFoundationSoil) {
        base->Name = m_pFoundationSoil->Name;
        base->Soil = m_pFoundationSoil;
    }
    OStrata& first = *base;
    m_doc.m_Strata.push_back(std::move(base));
    const auto add = [](OStrata& stratum, qint32 x, double y) {
        auto p = std::make_unique<OPoint>();
        p->X = x;
        p->Y = LengthToFixed(y);
        stratum.Points.push_back(std::move(p));
    };
    if (t > 0.0) {
        // A trench below the wall base, its sides rising at 45 degrees to level 0.
        const double f = -(t + D);
        const double h = alpha > 0.0 ? -tanDegrees(alpha) * (f + 100.0) : 0.0;
        const qint32 ff = LengthToFixed(f);
        add(first, LengthToFixed(-100.0), h);
        add(first, ff, 0.0);
        add(first, 0, f);
        add(first, xb, f);
        add(first, xb - ff, 0.0);
        add(first, LengthToFixed(100.0), 0.0);
        auto improvement = std::make_unique<OStrata>();
        if (m_pImprovementSoil) {
            improvement->Name = m_pImprovementSoil->Name;
            improvement->Soil = m_pImprovementSoil;
        }
        add(*improvement, ff, 0.0);
        add(*improvement, xb - ff, 0.0);
        m_doc.m_Strata.push_back(std::move(improvement));
    } else {
        const double h = alpha > 0.0 ? -tanDegrees(alpha) * (100.0 - D) : 0.0;
        add(first, LengthToFixed(-100.0), h);
        add(first, LengthToFixed(-D), 0.0);
        add(first, LengthToFixed(100.0), 0.0);
    }
}

void DAashtoWizardSht::SetRemainingInputs()
{
    const DAashtoGeometryPrp& g = *m_pGeometry;
    OAashto::OptionValues& o = m_aashto.Options;
    const double D = Metres(g.m_f[DAashtoGeometryPrp::D]);
    const double t = Metres(g.m_f[DAashtoGeometryPrp::T]);
    const double hs = Metres(g.m_f[DAashtoGeometryPrp::Hs]);
    const float beta = g.m_f[DAashtoGeometryPrp::Beta];
    o.A2 = 0;
    o.A3 = D > 0.0 ? 1 : 0;
    o.A4 = t > 0.0 ? 1 : 0;
    if (m_pFoundationSoil)
        m_aashto.FoundationSoilName = m_pFoundationSoil->Name;
    if (beta > 0.0f && hs >= 0.0) {
        o.B2 = static_cast<float>(hs / tanDegrees(beta));
        o.B1 = beta;
    } else {
        o.B2 = 0.0f;
        o.B1 = 0.0f;
    }
}
