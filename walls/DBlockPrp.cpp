#include "walls/DBlockPrp.h"

#include "dialogs/DRinfoSht.h"
#include "model/BedrockSoil.h"
#include "model/LengthLimit.h"
#include "platform/CFormat.h"
#include "platform/LanguagePack.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/QtPrompter.h"
#include "standards/Geotessuto.h"
#include "standards/ProductCatalogue.h"
#include "walls/DBlockSht.h"
#include "walls/WallEditing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBlockCaption = 2057;
constexpr int kBlockNoName = 2058;
constexpr int kNoFacing = 2060;
constexpr int kBlockBadValue = 2061;
// "The height %1 is not a whole number of courses of the facing pitch %2 ..."
// (height, pitch, courses, then the pitch's field or the facing model)
constexpr int kNotWholeCoursesOfPitch = 2643;
constexpr int kNotWholeCoursesOfProduct = 2644;
constexpr int kBlockLengthCut = 2189;
constexpr int kBlockSideItems = 145;
constexpr int kBlockUnitLabels[2] = {1038, 1039};
constexpr int kPitchLabels[2] = {1040, 1041};
constexpr int kSegmentLabels[2] = {1063, 1064};
constexpr int kClassNames[4] = {1054, 1055, 1056, 1057};

std::vector<OBlock*> ComboWalls(const QComboBox* combo)
{
    std::vector<OBlock*> walls;
    for (int i = 0; combo && i < combo->count(); ++i)
        if (auto* wall = static_cast<OBlock*>(combo->itemData(i).value<void*>()))
            walls.push_back(wall);
    return walls;
}

int SideItem(qint32 side)
{
    return side == 1 ? 0 : side == -1 ? 1 : 2;
}

qint32 SideOfItem(int item)
{
    return item == 1 ? -1 : item == 2 ? 0 : 1;
}

void SetBlockReadOnly(QWidget* w, bool on)
{
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setReadOnly(on);
}

} // namespace

DBlockPrp::DBlockPrp(DBlockSht& sheet) : WallPage(sheet, kTemplateId), m_sheet(sheet)
{
    const OBlock& w = sheet.m_Wall;
    if (!w.Rinfos.empty())
        m_Facing = *w.Rinfos.front();
    m_fHeight = ToDisplay(w.Height);
    m_fWidth = ToDisplay(w.Width);
    m_fOriginX = ToDisplay(w.PiggyBack.isEmpty() ? w.OriginX : w.Backing);
    m_fOriginY = ToDisplay(w.OriginY);
    m_fSlope = w.Slope;
    m_fLength = ToDisplay(m_Facing.Length);
    m_fPitch = ToDisplay(m_Facing.Pitch);
    m_fFlap = ToDisplay(m_Facing.Flap);
    m_fHeldHeight = m_fHeight;
    m_fHeldPitch = m_fPitch;
    m_fHeldFlap = w.Name.isEmpty() ? -1.0f : m_fFlap; // a new wall holds nothing
}

OBlock& DBlockPrp::Wall() const
{
    return m_sheet.m_Wall;
}

bool DBlockPrp::onInitDialog()
{
    m_bFilling = true;
    OBlock& w = Wall();
    m_bSegment = w.SegmentWall;
    m_fSegment = w.FacingAngle;
    auto* side = itemAs<QComboBox>(kSide);
    FillComboFromString(side, kBlockSideItems);
    if (!w.Name.isEmpty()) {
        EnableItem(kName, false);
        m_strName = w.Name;
        if (side)
            side->setCurrentIndex(SideItem(w.Side));
    } else if (side) {
        side->setCurrentIndex(0);
    }
    if (auto* name = itemAs<QLineEdit>(kName))
        name->setText(m_strName);

    AppendUnit(kHeightLabel);
    AppendUnit(kWidthLabel);
    AppendUnit(kLengthLabel);
    if (auto* label = itemAs<QLabel>(kLengthLabel))
        label->setProperty("templateText", label->text());
    FillBaseWalls();

    auto* producers = itemAs<QComboBox>(kProducer);
    FillProducerCombo(m_sheet.m_Catalogue, producers);
    SelectText(kProducer, m_Facing.Producer);
    if (producers && producers->currentIndex() >= 0) {
        OnSelectProducer();
        SelectText(kFamily, m_Facing.Family);
        if (auto* families = itemAs<QComboBox>(kFamily); families && families->currentIndex() >= 0) {
            OnSelectFamily();
            SelectText(kModel, m_Facing.Model);
            OnSelectModel();
        }
    }
    const Geotessuto* product = m_Facing.CatalogueId ? ChosenProduct() : nullptr;
    if (product) {
        const bool unit = product->Tipo == 1;
        SetPitchLabels(unit ? kBlockUnitLabels[0] : kPitchLabels[0],
                       unit ? kBlockUnitLabels[1] : kPitchLabels[1]);
        SetBlockReadOnly(item(kPitch), product->Tipo == 1 || product->Tipo == 2);
        SetBlockReadOnly(item(kFlap), product->Tipo == 1 || product->Tipo == 2);
        SetBlockReadOnly(item(kSlope), product->Tipo == 2);
    } else {
        for (int id : {kPitchLabel, kFlapLabel, kLengthLabel})
            if (auto* label = itemAs<QLabel>(id))
                label->clear();
    }
    updateData(false);
    if (m_bSegment)
        OnSegmentCheck();
    else
        EnableItem(kSegmentValue, false);

    connect(side, &QComboBox::activated, this, [this] { OnSelectSide(); });
    if (auto* base = itemAs<QComboBox>(kBaseWall))
        connect(base, &QComboBox::activated, this, [this] { OnSelectBaseWall(); });
    connect(producers, &QComboBox::activated, this, [this] { OnSelectProducer(); });
    if (auto* families = itemAs<QComboBox>(kFamily))
        connect(families, &QComboBox::activated, this, [this] { OnSelectFamily(); });
    if (auto* models = itemAs<QComboBox>(kModel))
        connect(models, &QComboBox::activated, this, [this] { OnSelectModel(); });
    if (auto* check = itemAs<QCheckBox>(kSegmentCheck))
        connect(check, &QCheckBox::clicked, this, [this] { OnSegmentCheck(); });
    if (auto* button = itemAs<QPushButton>(kProducts))
        connect(button, &QPushButton::clicked, this, [this] {
            const Geotessuto* chosen = ChosenProduct();
            m_sheet.ShowProductChooser(chosen ? chosen->ID : m_Facing.CatalogueId);
        });
    m_bFilling = false;
    return true;
}

bool DBlockPrp::onSetActive()
{
    SetButtons(WizardSheet::Next);
    return true;
}

void DBlockPrp::doDataExchange(DataExchange& dx)
{
    dx.text(kName, m_strName);
    dx.length(kHeight, m_fHeight, MaxUserLength(m_base.m_nUnitSystem));
    dx.length(kWidth, m_fWidth, MaxUserLength(m_base.m_nUnitSystem));
    dx.length(kOriginX, m_fOriginX, MaxUserLength(m_base.m_nUnitSystem));
    dx.length(kOriginY, m_fOriginY, MaxUserLength(m_base.m_nUnitSystem));
    dx.number(kSlope, m_fSlope);
    dx.minMax(kSlope, double(m_fSlope), FieldRanges::kWallTilt.Min, FieldRanges::kWallTilt.Max);
    dx.length(kLength, m_fLength, MaxUserLength(m_base.m_nUnitSystem));
    dx.length(kPitch, m_fPitch, MaxUserLength(m_base.m_nUnitSystem));
    dx.length(kFlap, m_fFlap, MaxUserLength(m_base.m_nUnitSystem));
    dx.check(kSegmentCheck, m_bSegment);
    dx.number(kSegmentValue, m_fSegment);
    dx.range(kSegmentValue, m_fSegment, FieldRanges::kFacingAngle);
}

void DBlockPrp::SelectText(int comboId, const QString& text)
{
    auto* combo = itemAs<QComboBox>(comboId);
    if (!combo)
        return;
    combo->setCurrentIndex(combo->findText(text, Qt::MatchFixedString));
}

const Geotessuto* DBlockPrp::ChosenProduct() const
{
    auto* models = itemAs<QComboBox>(kModel);
    if (!models || models->currentIndex() < 0)
        return nullptr;
    return m_sheet.m_Catalogue.find(models->currentData().toInt());
}

OBlock* DBlockPrp::ChosenBase() const
{
    auto* base = itemAs<QComboBox>(kBaseWall);
    if (!base || base->currentIndex() < 0)
        return nullptr;
    return static_cast<OBlock*>(base->currentData().value<void*>());
}

void DBlockPrp::SetPitchLabels(int pitchTextId, int flapTextId)
{
    const QString suffix = LengthSuffix(m_base.m_nUnitSystem);
    if (auto* label = itemAs<QLabel>(kPitchLabel))
        label->setText(LanguagePack::text(pitchTextId) + suffix);
    if (auto* label = itemAs<QLabel>(kFlapLabel))
        label->setText(LanguagePack::text(flapTextId) + suffix);
    if (auto* label = itemAs<QLabel>(kLengthLabel))
        label->setText(label->property("templateText").toString());
}

void DBlockPrp::OnSelectProducer()
{
    FillFamilyCombo(m_sheet.m_Catalogue, itemAs<QComboBox>(kProducer), itemAs<QComboBox>(kFamily));
    FillModelCombo(m_sheet.m_Catalogue, itemAs<QComboBox>(kProducer), itemAs<QComboBox>(kFamily),
                   itemAs<QComboBox>(kModel));
    if (!m_bFilling)
        if (QWidget* w = item(kFamily))
            w->setFocus();
}

void DBlockPrp::OnSelectFamily()
{
    FillModelCombo(m_sheet.m_Catalogue, itemAs<QComboBox>(kProducer), itemAs<QComboBox>(kFamily),
                   itemAs<QComboBox>(kModel));
    if (!m_bFilling)
        if (QWidget* w = item(kModel))
            w->setFocus();
}

void DBlockPrp::OnSelectModel()
{
    const Geotessuto* product = ChosenProduct();
    if (!product) {
        for (int id : {kPitchLabel, kFlapLabel, kLengthLabel})
            if (auto* label = itemAs<QLabel>(id))
                label->clear();
        return;
    }
    // Values typed so far stay: read them before the product's values come in.
    if (!m_bFilling && !updateData(true))
        return;
    m_Facing.CatalogueId = product->ID;
    Wall().ProductType = product->Tipo;
    for (int id : {kPitch, kFlap, kSlope})
        SetBlockReadOnly(item(id), false);
    if (product->Tipo == 1 || product->Tipo == 2) {
        // Opening shows the stored wall as it is; a new choice takes the unit's sizes.
        if (!m_bFilling) {
            m_fPitch = ToDisplay(product->H);
            m_fFlap = ToDisplay(product->W);
            m_bSegment = 0;
            if (product->Tipo == 2)
                m_fSlope = product->S;
            updateData(false);
        }
        SetBlockReadOnly(item(kPitch), true);
        SetBlockReadOnly(item(kFlap), true);
        SetBlockReadOnly(item(kSlope), product->Tipo == 2);
    }
    EnableItem(kSegmentCheck, product->Tipo == 1 || product->Tipo == 2);
    if (m_bSegment)
        SetPitchLabels(kSegmentLabels[0], kSegmentLabels[1]);
    else
        SetPitchLabels(kPitchLabels[0], kPitchLabels[1]);
    EnableItem(kSegmentValue, m_bSegment != 0);
}

void DBlockPrp::OnSegmentCheck()
{
    if (!m_bFilling && !updateData(true))
        return;
    if (m_bSegment)
        SetPitchLabels(kSegmentLabels[0], kSegmentLabels[1]);
    else
        SetPitchLabels(kPitchLabels[0], kPitchLabels[1]);
    EnableItem(kSegmentValue, m_bSegment != 0);
}

void DBlockPrp::FillBaseWalls()
{
    auto* base = itemAs<QComboBox>(kBaseWall);
    if (!base)
        return;
    const auto* side = itemAs<QComboBox>(kSide);
    const int sideItem = side ? side->currentIndex() : 0;
    const OBlock& wall = Wall();
    const std::vector<OBlock*> walls = ComboWalls(m_base.m_pWallCombo);
    base->clear();
    base->addItem(QString(), QVariant::fromValue(static_cast<void*>(nullptr)));
    base->setCurrentIndex(0);
    for (OBlock* candidate : walls) {
        if (!WallEditing::CanCarry(walls, wall, *candidate, sideItem))
            continue;
        base->addItem(candidate->Name, QVariant::fromValue(static_cast<void*>(candidate)));
        if (candidate->Name == wall.PiggyBack)
            base->setCurrentIndex(base->count() - 1);
    }
    const bool hasBase = base->currentIndex() > 0;
    m_fOriginX = ToDisplay(hasBase ? wall.Backing : wall.OriginX);
    ShowOrigin(hasBase);
    if (auto* edit = itemAs<QLineEdit>(kOriginX))
        edit->setText(cFormatText("%.6g", double(m_fOriginX)));
}

void DBlockPrp::ShowOrigin(bool hasBase)
{
    ShowItem(kOriginXLabel, !hasBase);
    ShowItem(kOriginYLabel, !hasBase);
    ShowItem(kOriginY, !hasBase);
    ShowItem(kBackingLabel, hasBase);
}

void DBlockPrp::OnSelectSide()
{
    if (!updateData(true))
        return;
    OBlock& wall = Wall();
    if (ChosenBase()) {
        wall.OriginX = 0.0f;
        wall.Backing = ToMetres(m_fOriginX);
    } else {
        wall.OriginX = ToMetres(m_fOriginX);
        wall.Backing = 0.0f;
    }
    FillBaseWalls();
}

void DBlockPrp::OnSelectBaseWall()
{
    if (!updateData(true))
        return;
    OBlock& wall = Wall();
    const OBlock* base = ChosenBase();
    if (!base) {
        ShowOrigin(false);
        m_fOriginX = ToDisplay(wall.OriginX);
        updateData(false);
        return;
    }
    ShowOrigin(true);
    m_fOriginX = ToDisplay(wall.Backing);
    auto* models = itemAs<QComboBox>(kModel);
    if (!models || models->currentIndex() < 0) {
        // A wall set on another takes its build from it.
        wall.Height = base->Height;
        wall.Width = base->Width;
        wall.Slope = base->Slope;
        wall.Side = base->Side;
        wall.SoilClass = base->SoilClass;
        wall.SegmentWall = base->SegmentWall;
        wall.FacingAngle = base->FacingAngle;
        wall.ProductType = base->ProductType;
        wall.m_bLayersBehindCage = base->m_bLayersBehindCage;
        wall.PitchP = base->PitchP;
        wall.FlapJ = base->FlapJ;
        wall.BackfillSoil = base->BackfillSoil.get();
        wall.CoverSoil = base->CoverSoil.get();
        wall.CageFillSoil = base->CageFillSoil.get();
        wall.EmbankmentSoil = base->EmbankmentSoil.get();
        wall.FoundationSoil = base->FoundationSoil.get();
        if (!base->PiggyBack.isEmpty()) {
            wall.Backing = base->Backing;
            m_fOriginX = ToDisplay(wall.Backing);
        }
        m_bSegment = wall.SegmentWall;
        m_fSegment = wall.FacingAngle;
        if (auto* side = itemAs<QComboBox>(kSide))
            side->setCurrentIndex(SideItem(wall.Side));
        if (!base->Rinfos.empty()) {
            const ORinfo& first = *base->Rinfos.front();
            SelectText(kProducer, first.Producer);
            OnSelectProducer();
            SelectText(kFamily, first.Family);
            OnSelectFamily();
            SelectText(kModel, first.Model);
            OnSelectModel();
            if (base->Rinfos.size() > 1 && wall.Rinfos.empty()) {
                for (const auto& definition : base->Rinfos)
                    wall.Rinfos.push_back(std::make_unique<ORinfo>(*definition));
                m_sheet.RebuildReinforcementPages();
            }
            m_fLength = ToDisplay(first.Length);
            m_fPitch = ToDisplay(first.Pitch);
            m_fFlap = ToDisplay(first.Flap);
        }
        m_fWidth = ToDisplay(wall.Width);
        m_fHeight = ToDisplay(wall.Height);
        m_fSlope = wall.Slope;
    }
    updateData(false);
}

bool DBlockPrp::onKillActive()
{
    m_sheet.HideProductChooser();
    OBlock& wall = Wall();
    if (!TakeNewName(wall.Name, kBlockNoName, kBlockCaption))
        return false;
    m_strName = wall.Name;
    const Geotessuto* product = ChosenProduct();
    if (!product)
        return Refuse(kNoFacing, kBlockCaption, kModel);
    m_Facing.TakeProduct(*product, 0);
    wall.ProductType = product->Tipo;
    if (auto* side = itemAs<QComboBox>(kSide))
        wall.Side = SideOfItem(side->currentIndex());
    if (!updateData(true))
        return false;
    if (!(m_fHeight > 0))
        return Refuse(kBlockBadValue, kBlockCaption, kHeight);
    if (!(m_fWidth > 0))
        return Refuse(kBlockBadValue, kBlockCaption, kWidth);
    // A pitch that rounds to 0 in fixed point would leave the courses without a height.
    if (!(m_fPitch > 0) || LengthToFixed(ToMetres(m_fPitch)) <= 0)
        return Refuse(kBlockBadValue, kBlockCaption, kPitch);
    // A flap of 0 read with the wall (a facing without wrap) is taken as it is.
    if (!(m_fFlap > 0) && !(m_fFlap == 0 && m_fHeldFlap == 0))
        return Refuse(kBlockBadValue, kBlockCaption, kFlap);
    if (!(m_fLength >= 0))
        return Refuse(kBlockBadValue, kBlockCaption, kLength);
    const auto same = [](float a, float b) {
        return std::fabs(double(a) - double(b)) <= 1e-6 * std::max(std::fabs(a), std::fabs(b));
    };
    if (!WallEditing::IsWholeCourses(m_fHeight, m_fPitch) &&
        !(same(m_fHeight, m_fHeldHeight) && same(m_fPitch, m_fHeldPitch)))
        return RefuseCourses(*product);
    // A length beyond the width is cut to it, and the page shows the cut before
    // it is left, so that no typed value changes unseen.
    const bool cut = m_fLength > m_fWidth * (1 + WallEditing::kShownRounding);
    if (m_fWidth < m_fLength)
        m_fLength = m_fWidth;
    if (m_fFlap > m_fLength)
        m_fLength = m_fFlap;
    updateData(false);
    if (cut)
        return Refuse(kBlockLengthCut, kBlockCaption, kLength);

    m_Facing.Pitch = ToMetres(m_fPitch);
    m_Facing.Length = ToMetres(m_fLength);
    m_Facing.Flap = ToMetres(m_fFlap);
    m_Facing.WrapHeight = m_Facing.Pitch;
    wall.Height = ToMetres(m_fHeight);
    if (const OBlock* base = ChosenBase()) {
        wall.OriginX = wall.OriginY = 0.0f;
        wall.Backing = ToMetres(m_fOriginX);
        wall.PiggyBack = base->Name;
    } else {
        wall.OriginX = ToMetres(m_fOriginX);
        wall.OriginY = ToMetres(m_fOriginY);
        wall.Backing = 0.0f;
        wall.PiggyBack.clear();
    }
    wall.Width = ToMetres(m_fWidth);
    wall.PitchP = LengthToFixed(m_Facing.Pitch);
    wall.FlapJ = LengthToFixed(m_Facing.Flap);
    wall.Slope = m_fSlope;
    if (wall.ProductType != 1) {
        wall.m_bLayersBehindCage = 0;
        wall.CageFillSoil = wall.EmbankmentSoil.get();
    }
    wall.SegmentWall = m_bSegment;
    wall.FacingAngle = m_bSegment ? m_fSegment : 0.0f;
    return true;
}

// The height and the pitch with their unit and the courses they make, and
// where the pitch is set: its field on this page, or the facing product whose
// course height it is (types 1 and 2, whose pitch field is read-only).
bool DBlockPrp::RefuseCourses(const Geotessuto& product)
{
    const QString unit =
        m_base.m_nUnitSystem == kUnitsImperial ? QStringLiteral(" ft") : QStringLiteral(" m");
    const QString height = cFormatText("%g", double(m_fHeight)) + unit;
    const QString pitch = cFormatText("%g", double(m_fPitch)) + unit;
    const QString courses = cFormatText("%.2f", double(m_fHeight) / double(m_fPitch));
    const bool fromProduct = product.Tipo == 1 || product.Tipo == 2;
    QString text;
    if (fromProduct) {
        text = LanguagePack::text(kNotWholeCoursesOfProduct)
                   .arg(height, pitch, courses, product.Modello);
    } else {
        QString field = DataExchange::fieldName(this, kPitch);
        text = LanguagePack::text(kNotWholeCoursesOfPitch).arg(height, pitch, courses, field);
    }
    QtPrompter::current().messageText(text, LanguagePack::text(kBlockCaption),
                                      Prompter::Icon::Error, Prompter::Buttons::Ok);
    const int focus = fromProduct ? kHeight : kPitch;
    if (auto* edit = itemAs<QLineEdit>(focus)) {
        edit->setFocus();
        edit->selectAll();
    }
    return false;
}

bool DBlockPrp::Commit()
{
    if (!isCreated())
        return true;
    OBlock& wall = Wall();
    wall.Rinfos.clear();
    if (const Geotessuto* product = m_sheet.m_Catalogue.find(m_Facing.CatalogueId))
        m_Facing.TakeProduct(*product, wall.SoilClass);
    wall.Rinfos.push_back(std::make_unique<ORinfo>(m_Facing));
    wall.SymmetricMirrored = 0;
    wall.Reserved = {0, 0};
    if (!WallEditing::ComputeBlockCorners(wall))
        return Refuse(kBlockBadValue, kBlockCaption, kHeight);
    return true;
}

// --- soils

namespace {

struct SoilCombo
{
    int combo;
    int legend;
    ObjectLink<OSoil> OBlock::*soil;
};

const SoilCombo kBlockSoils[] = {
    {DRiempimentiPrp::kCageFill, 1013, &OBlock::CageFillSoil},
    {DRiempimentiPrp::kEmbankment, 1079, &OBlock::EmbankmentSoil},
    {DRiempimentiPrp::kBackfill, 1010, &OBlock::BackfillSoil},
    {DRiempimentiPrp::kCover, 1011, &OBlock::CoverSoil},
    {DRiempimentiPrp::kFoundation, 1012, &OBlock::FoundationSoil},
};

} // namespace

DRiempimentiPrp::DRiempimentiPrp(DBlockSht& sheet) : WallPage(sheet, kTemplateId), m_sheet(sheet)
{
}

bool DRiempimentiPrp::onInitDialog()
{
    OBlock& wall = m_sheet.m_Wall;
    if (auto* name = itemAs<QLineEdit>(1016))
        name->setText(wall.Name);
    for (const SoilCombo& s : kBlockSoils) {
        auto* combo = itemAs<QComboBox>(s.combo);
        FillSoilCombo(combo, m_base.m_Soils);
        SelectSoil(combo, (wall.*s.soil).get());
        OnSelectSoil(s.combo);
        if (combo)
            connect(combo, &QComboBox::activated, this, [this, id = s.combo] { OnSelectSoil(id); });
    }
    if (auto* classes = itemAs<QComboBox>(kSoilClass)) {
        classes->clear();
        for (int id : kClassNames)
            classes->addItem(LanguagePack::text(id));
        classes->setCurrentIndex(wall.SoilClass >= 1 && wall.SoilClass <= 4 ? wall.SoilClass - 1
                                                                            : -1);
    }
    return true;
}

void DRiempimentiPrp::OnSelectSoil(int comboId)
{
    auto* combo = itemAs<QComboBox>(comboId);
    if (!combo)
        return;
    if (combo->currentIndex() < 0 && combo->count() > 0)
        combo->setCurrentIndex(0);
    OBlock& wall = m_sheet.m_Wall;
    for (const SoilCombo& s : kBlockSoils) {
        if (s.combo != comboId)
            continue;
        OSoil* soil = ComboSoil(combo);
        wall.*s.soil = soil;
        if (auto* legend = itemAs<QLabel>(s.legend))
            legend->setText(soil ? soil->Legend : QString());
    }
    // Without a cage the reinforced fill fills the facing too.
    if (comboId == kEmbankment && wall.ProductType != 1) {
        if (auto* cage = itemAs<QComboBox>(kCageFill)) {
            cage->setCurrentIndex(combo->currentIndex());
            OnSelectSoil(kCageFill);
        }
    }
}

bool DRiempimentiPrp::onSetActive()
{
    const bool cage = m_sheet.m_Wall.ProductType == 1;
    ShowItem(kCageFill, cage);
    ShowItem(kCageLegend, cage);
    ShowItem(kCageLabel, cage);
    SetButtons(WizardSheet::Back | WizardSheet::Next);
    return true;
}

bool DRiempimentiPrp::onKillActive()
{
    auto* classes = itemAs<QComboBox>(kSoilClass);
    if (!classes || classes->currentIndex() < 0) {
        Refuse(kBlockBadValue, kBlockCaption, kSoilClass);
        if (classes)
            classes->showPopup();
        return false;
    }
    StoreSoils();
    m_sheet.m_Wall.SoilClass = classes->currentIndex() + 1;
    return true;
}

void DRiempimentiPrp::StoreSoils()
{
    OBlock& wall = m_sheet.m_Wall;
    for (const SoilCombo& s : kBlockSoils)
        wall.*s.soil = ComboSoil(itemAs<QComboBox>(s.combo));
    if (wall.SegmentWall)
        wall.CageFillSoil = &g_BedrockSoil;
}
