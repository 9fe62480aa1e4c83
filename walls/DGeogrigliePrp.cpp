#include "walls/DGeogrigliePrp.h"

#include "model/LengthLimit.h"
#include "platform/ui/DataExchange.h"
#include "standards/Geotessuto.h"
#include "standards/ProductCatalogue.h"
#include "walls/DBlockSht.h"
#include "walls/WallEditing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

constexpr int kGeogridCaption = 2057;
constexpr int kNotMultiple = 2088;
constexpr int kGeogridLengthCut = 2189;
using WallEditing::kShownRounding;
constexpr int kGeogridUnitLabels[] = {1075, 1081, 1082, 1083, 1084, 1085, 1045, 1086,
                                      1087, 1079, 1088, 1089, 1090, 1091, 1080};
constexpr int kLayerAOffsetLabel = 1083, kLayerAPitchLabel = 1045, kLayerAFlapLabel = 1079;

// Reinforcements only: types 1 and 2 are facing products.
bool IsReinforcement(const Geotessuto& p)
{
    return p.Tipo > 2;
}

void FillProducers(const ProductCatalogue& catalogue, QComboBox* combo)
{
    combo->clear();
    for (const auto& [id, p] : catalogue.products())
        if (IsReinforcement(*p) && combo->findText(p->Costruttore, Qt::MatchFixedString) < 0)
            combo->addItem(p->Costruttore);
    combo->setCurrentIndex(-1);
}

void FillFamilies(const ProductCatalogue& catalogue, const QString& producer, QComboBox* combo)
{
    combo->clear();
    for (const auto& [id, p] : catalogue.products())
        if (IsReinforcement(*p) && p->Costruttore == producer &&
            combo->findText(p->Famiglia, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
            combo->addItem(p->Famiglia);
    combo->setCurrentIndex(-1);
}

void FillModels(const ProductCatalogue& catalogue, const QString& producer, const QString& family,
                QComboBox* combo)
{
    combo->clear();
    for (const auto& [id, p] : catalogue.products())
        if (IsReinforcement(*p) && p->Costruttore == producer && p->Famiglia == family)
            combo->addItem(p->Modello, id);
    combo->setCurrentIndex(-1);
}

bool SelectText(QComboBox* combo, const QString& text)
{
    if (!combo)
        return false;
    combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString));
    return combo->currentIndex() >= 0;
}

} // namespace

DGeogrigliePrp::DGeogrigliePrp(DBlockSht& sheet, int pageNumber)
    : WallPage(sheet, kTemplateId), m_sheet(sheet), m_nPage(pageNumber)
{
    const ORinfoList& definitions = sheet.m_Wall.Rinfos;
    for (size_t i = 0; i < 3; ++i) {
        const size_t at = size_t(3 * pageNumber - 2) + i;
        if (at < definitions.size())
            m_Layers[i] = *definitions[at];
        const ORinfo& l = m_Layers[i];
        m_Shown[i] = {ToDisplay(l.Length), ToDisplay(l.Offset), ToDisplay(l.Pitch),
                      ToDisplay(l.Flap), ToDisplay(l.WrapHeight)};
    }
}

bool DGeogrigliePrp::FacingIsUnit() const
{
    return m_sheet.m_Wall.ProductType == 1;
}

bool DGeogrigliePrp::onInitDialog()
{
    if (auto* name = itemAs<QLineEdit>(kName))
        name->setText(m_sheet.m_Wall.Name);
    for (int id : kGeogridUnitLabels)
        AppendUnit(id);
    ShowCageControls();
    if (auto* check = itemAs<QCheckBox>(kCage)) {
        check->setChecked(m_sheet.m_Wall.m_bLayersBehindCage != 0);
        connect(check, &QCheckBox::clicked, this, [this] { OnCageCheck(); });
    }
    if (auto* button = itemAs<QPushButton>(kProducts))
        connect(button, &QPushButton::clicked, this,
                [this] { m_sheet.ShowProductChooser(ShownProductId()); });
    for (int i = 0; i < 3; ++i) {
        const LayerControls& c = kLayers[size_t(i)];
        auto* producers = itemAs<QComboBox>(c.producer);
        auto* families = itemAs<QComboBox>(c.family);
        auto* models = itemAs<QComboBox>(c.model);
        if (!producers || !families || !models)
            continue;
        FillProducers(m_sheet.m_Catalogue, producers);
        const ORinfo& layer = m_Layers[size_t(i)];
        if (layer.CatalogueId != 0 && SelectText(producers, layer.Producer)) {
            FillFamilies(m_sheet.m_Catalogue, producers->currentText(), families);
            if (SelectText(families, layer.Family)) {
                FillModels(m_sheet.m_Catalogue, producers->currentText(), families->currentText(),
                           models);
                SelectText(models, layer.Model);
            }
        }
        connect(producers, &QComboBox::activated, this, [this, i] { OnSelectProducer(i); });
        connect(families, &QComboBox::activated, this, [this, i] { OnSelectFamily(i); });
        connect(models, &QComboBox::activated, this, [this, i] { OnSelectModel(i); });
    }
    updateData(false);
    return true;
}

void DGeogrigliePrp::OnSelectProducer(int layer)
{
    const LayerControls& c = kLayers[size_t(layer)];
    auto* producers = itemAs<QComboBox>(c.producer);
    if (auto* families = itemAs<QComboBox>(c.family))
        FillFamilies(m_sheet.m_Catalogue, producers ? producers->currentText() : QString(),
                     families);
    if (auto* models = itemAs<QComboBox>(c.model))
        models->clear();
}

void DGeogrigliePrp::OnSelectFamily(int layer)
{
    const LayerControls& c = kLayers[size_t(layer)];
    auto* producers = itemAs<QComboBox>(c.producer);
    auto* families = itemAs<QComboBox>(c.family);
    if (auto* models = itemAs<QComboBox>(c.model); models && producers && families)
        FillModels(m_sheet.m_Catalogue, producers->currentText(), families->currentText(), models);
}

void DGeogrigliePrp::OnSelectModel(int layer)
{
    if (const Geotessuto* product = ChosenProduct(layer))
        m_Layers[size_t(layer)].CatalogueId = product->ID;
}

qint32 DGeogrigliePrp::ShownProductId() const
{
    for (int i = 0; i < 3; ++i)
        if (const Geotessuto* product = ChosenProduct(i))
            return product->ID;
    return 0;
}

const Geotessuto* DGeogrigliePrp::ChosenProduct(int layer) const
{
    auto* models = itemAs<QComboBox>(kLayers[size_t(layer)].model);
    if (!models || models->currentIndex() < 0)
        return nullptr;
    return m_sheet.m_Catalogue.find(models->currentData().toInt());
}

bool DGeogrigliePrp::onSetActive()
{
    const int last = m_nPage >= m_sheet.ReinforcementPageCount();
    SetButtons(WizardSheet::Back | (last ? WizardSheet::Finish : WizardSheet::Next));
    ShowCageControls();
    return true;
}

void DGeogrigliePrp::ShowCageControls()
{
    const LayerControls& a = kLayers[0];
    const bool cagePage = m_nPage == 1 && FacingIsUnit();
    const bool cage = cagePage && m_sheet.m_Wall.m_bLayersBehindCage != 0;
    ShowItem(kCage, cagePage);
    ShowItem(a.flap, cage);
    ShowItem(kLayerAFlapLabel, cage);
    ShowItem(kLayerAOffsetLabel, !cage);
    ShowItem(kLayerAPitchLabel, !cage);
    ShowItem(a.offset, !cage);
    ShowItem(a.pitch, !cage);
}

void DGeogrigliePrp::OnCageCheck()
{
    auto* check = itemAs<QCheckBox>(kCage);
    m_sheet.m_Wall.m_bLayersBehindCage = check && check->isChecked() ? 1 : 0;
    ShowCageControls();
}

void DGeogrigliePrp::doDataExchange(DataExchange& dx)
{
    const double maxLength = MaxUserLength(m_base.m_nUnitSystem);
    for (size_t i = 0; i < 3; ++i) {
        const LayerControls& c = kLayers[i];
        Shown& s = m_Shown[i];
        dx.length(c.length, s.length, maxLength);
        dx.length(c.offset, s.offset, maxLength);
        dx.length(c.pitch, s.pitch, maxLength);
        dx.length(c.flap, s.flap, maxLength);
        dx.length(c.fifth, s.fifth, maxLength);
    }
}

bool DGeogrigliePrp::onKillActive()
{
    m_sheet.HideProductChooser();
    if (!updateData(true))
        return false;
    const OBlock& wall = m_sheet.m_Wall;
    const ORinfo& facing = m_sheet.m_BlockPage.m_Facing;
    const float width = ToDisplay(wall.Width);
    const float facingPitch = ToDisplay(facing.Pitch);
    const bool cage = FacingIsUnit() && wall.m_bLayersBehindCage;
    int cutField = 0; // the first length cut to the wall, shown before the page is left
    for (size_t i = 0; i < 3; ++i) {
        const LayerControls& c = kLayers[i];
        ORinfo& layer = m_Layers[i];
        Shown& s = m_Shown[i];
        const Geotessuto* product = ChosenProduct(int(i));
        if (!product) {
            layer.CatalogueId = 0;
            continue;
        }
        if (s.length > width) {
            if (s.length > width * (1 + kShownRounding) && !cutField)
                cutField = c.length;
            s.length = width;
        }
        if (s.length <= 0) {
            layer.CatalogueId = 0;
            if (auto* models = itemAs<QComboBox>(c.model))
                models->setCurrentIndex(-1);
            continue;
        }
        layer.CatalogueId = product->ID;
        if (!WallEditing::IsPitchMultiple(s.pitch, facingPitch)) {
            updateData(false);
            return Refuse(kNotMultiple, kGeogridCaption, c.pitch);
        }
        if (!WallEditing::IsPitchMultiple(s.offset, facingPitch)) {
            updateData(false);
            return Refuse(kNotMultiple, kGeogridCaption, c.offset);
        }
        layer.TakeProduct(*product, 0);
        layer.Length = ToMetres(s.length);
        layer.Offset = ToMetres(s.offset);
        layer.Pitch = ToMetres(s.pitch);
        layer.Flap = ToMetres(s.flap);
        layer.WrapHeight = ToMetres(s.fifth);
        if (cage) {
            const float limit = wall.Width - facing.Flap;
            if (layer.Length > limit) {
                if (layer.Length - limit > kShownRounding * wall.Width && !cutField)
                    cutField = c.length;
                layer.Length = limit;
            }
            if (m_nPage == 1 && i == 0) {
                if (s.flap > 0) {
                    layer.WrapHeight = facing.Pitch;
                } else {
                    layer.Flap = 0;
                    layer.WrapHeight = 0;
                }
            }
        }
        // Outside the cage layer A keeps the flap and wrap height it holds, as
        // layers B and C do: its wrap height is shown, and a value the user
        // did not change stays as it was.
        s = {ToDisplay(layer.Length), ToDisplay(layer.Offset), ToDisplay(layer.Pitch),
             ToDisplay(layer.Flap), ToDisplay(layer.WrapHeight)};
    }
    updateData(false);
    if (cutField)
        return Refuse(kGeogridLengthCut, kGeogridCaption, cutField);
    return true;
}

bool DGeogrigliePrp::onWizardFinish()
{
    return onKillActive() && m_sheet.SaveData();
}

bool DGeogrigliePrp::Commit()
{
    OBlock& wall = m_sheet.m_Wall;
    if (wall.SegmentWall)
        return true;
    for (const ORinfo& layer : m_Layers) {
        if (layer.CatalogueId == 0)
            continue;
        auto copy = std::make_unique<ORinfo>(layer);
        // Only the coefficients of the wall's soil class come from the catalogue here.
        if (const Geotessuto* product = m_sheet.m_Catalogue.find(layer.CatalogueId)) {
            ORinfo fresh = layer;
            fresh.TakeProduct(*product, wall.SoilClass);
            copy->Interaction = fresh.Interaction;
            copy->RuptureSafety = fresh.RuptureSafety;
            copy->PullOutSafety = fresh.PullOutSafety;
        }
        wall.Rinfos.push_back(std::move(copy));
    }
    return true;
}
