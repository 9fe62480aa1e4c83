#include "dialogs/DSoilDlg.h"

#include "dialogs/DDeformationParameterDlg.h"
#include "dialogs/controls/DColorButton.h"
#include "model/FieldRanges.h"
#include "model/OBlock.h"
#include "model/OGabionWall.h"
#include "model/OOstrel.h"
#include "model/OStrata.h"
#include "platform/CFormat.h"
#include "platform/ui/DataExchange.h"
#include "standards/CADODatabase.h"
#include "standards/Settings.h"
#include "standards/tables/TClassiMoltiplicatori.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace {

constexpr int kUnitWeightType = 3;
constexpr int kFrictionType = 8;
constexpr int kCohesionType = 2;

// Every soil reference of the strata and walls, with whether it is the cage fill
// of a block wall (kept when its soil has no edited twin).
template <class F>
void forEachSoilReference(std::vector<std::unique_ptr<OStrata>>& strata,
                          std::vector<std::unique_ptr<OBlock>>& blocks,
                          std::vector<std::unique_ptr<OGabionWall>>& gabions,
                          std::vector<std::unique_ptr<OOstrel>>& ostrels, F&& visit)
{
    for (auto& s : strata)
        visit(s->Soil, false);
    for (auto& b : blocks) {
        visit(b->BackfillSoil, false);
        visit(b->CoverSoil, false);
        visit(b->CageFillSoil, true);
        visit(b->EmbankmentSoil, false);
        visit(b->FoundationSoil, false);
    }
    for (auto& g : gabions) {
        visit(g->BackfillSoil, false);
        visit(g->CoverSoil, false);
        visit(g->FillSoil, false);
        visit(g->FoundationSoil, false);
    }
    for (auto& o : ostrels) {
        visit(o->BackfillSoil, false);
        visit(o->StructuralSoil, false);
        visit(o->FoundationSoil, false);
    }
}

} // namespace

DSoilDlg::DSoilDlg(int standardId, UnitSystem units, List<OSoil>& soils, List<OStrata>& strata,
                   List<OBlock>& blocks, List<OGabionWall>& gabions, List<OOstrel>& ostrels,
                   QWidget* parent)
    : ObjectListOf<OSoil>(kTemplateId, units, standardId, parent), m_soils(soils), m_strata(strata),
      m_blocks(blocks), m_gabions(gabions), m_ostrels(ostrels),
      m_pNewParameters(std::make_unique<OSoil>())
{
}

DSoilDlg::~DSoilDlg() = default;

std::vector<ObjectListDlg::ClassCombo> DSoilDlg::classCombos() const
{
    // A change of standard leaves the unit weights without a class on purpose:
    // the combo shows that, and the run names every such soil.
    return {{kClassCombo, kClassLabel, kUnitWeightType, true},
            {kSecondClass, kSecondClassLabel, kFrictionType, true}};
}

std::vector<qint32> DSoilDlg::classIdsOf(const ArchiveObject& object) const
{
    const auto& soil = static_cast<const OSoil&>(object);
    return {soil.UnitWeightClass, soil.FrictionClass};
}

void DSoilDlg::setClassId(ArchiveObject& object, size_t comboIndex, qint32 classId)
{
    auto& soil = static_cast<OSoil&>(object);
    (comboIndex == 0 ? soil.UnitWeightClass : soil.FrictionClass) = classId;
}

bool DSoilDlg::onInitDialog()
{
    appendToLabel(kCohesionLabel, stressSuffix(units()));
    appendToLabel(kWeightLabel, units() == kUnitsImperial ? QStringLiteral(" [pcf]")
                                : units() == kUnitsTonne  ? QStringLiteral(" [t/m³]")
                                                          : QStringLiteral(" [kN/m³]"));
    attachSwatch();
    if (auto* b = itemAs<QPushButton>(kDeformation)) {
        b->setAutoDefault(false);
        connect(b, &QAbstractButton::clicked, this, [this] { OnDeformationParameters(); });
    }
    for (int id : {kFriction, kCohesion, kRu, kDry, kWet})
        if (auto* edit = itemAs<QLineEdit>(id))
            connect(edit, &QLineEdit::textEdited, this, [this] { OnFieldChange(); });
    // The cohesion class a new soil gets: the standard's first of its type.
    m_nDefaultThirdClass = 0;
    CADODatabase* db = database();
    if (standardId() != 0 && db && db->IsOpen()) {
        TClassiMoltiplicatori table(*db);
        if (table.Open(table.FormatSelect(g_LanguageId, standardId(), kCohesionType))) {
            if (!table.IsEof())
                table.GetFieldValue(QStringLiteral("ID Classe"), m_nDefaultThirdClass);
            table.Close();
        }
    }
    for (auto& soil : m_soils)
        addCopy(std::make_unique<OSoil>(*soil));
    const bool result = ObjectListDlg::onInitDialog();
    applyDryRule(m_fRu > 0.0f);
    return result;
}

void DSoilDlg::doDataExchange(DataExchange& dx)
{
    ObjectListDlg::doDataExchange(dx);
    // The physical ranges the project text reader also keeps, in the user's units.
    const auto inUnits = [this](const FieldRange& range, QuantityKind quantity) {
        return std::pair{ToUserUnits(range.Min, quantity, units()),
                         ToUserUnits(range.Max, quantity, units())};
    };
    const auto [minCohesion, maxCohesion] = inUnits(FieldRanges::kCohesion, kQtyStress);
    const auto [minWeight, maxWeight] = inUnits(FieldRanges::kUnitWeight, kQtyUnitWeight);
    dx.number(kFriction, m_fFriction);
    dx.minMax(kFriction, double(m_fFriction), FieldRanges::kFriction.Min,
              FieldRanges::kFriction.Max);
    dx.number(kCohesion, m_fCohesion);
    dx.minMax(kCohesion, double(m_fCohesion), minCohesion, maxCohesion);
    dx.number(kRu, m_fRu);
    dx.minMax(kRu, double(m_fRu), FieldRanges::kPoreRatio.Min, FieldRanges::kPoreRatio.Max);
    dx.number(kDry, m_fDry);
    dx.minMax(kDry, double(m_fDry), minWeight, maxWeight);
    dx.number(kWet, m_fWet);
    dx.minMax(kWet, double(m_fWet), minWeight, maxWeight);
}

void DSoilDlg::applyDryRule(bool hide)
{
    for (int id : {kDry, kDryLabel})
        if (QWidget* w = item(id))
            w->setVisible(!hide);
}

void DSoilDlg::OnFieldChange()
{
    const auto* ru = itemAs<QLineEdit>(kRu);
    const std::optional<double> value = ru ? cParseDouble(ru->text()) : std::nullopt;
    applyDryRule(!value || *value > 0.0);
    m_bEditPending = 1;
}

void DSoilDlg::showObject(ArchiveObject& object)
{
    const auto& soil = static_cast<OSoil&>(object);
    m_strLegend = soil.Legend;
    m_fFriction = soil.Friction;
    m_fCohesion = float(ToUserUnits(soil.Cohesion, kQtyStress, units()));
    m_fRu = soil.Ru;
    m_fDry = float(ToUserUnits(soil.DryUnitWeight, kQtyUnitWeight, units()));
    m_fWet = float(ToUserUnits(soil.WetUnitWeight, kQtyUnitWeight, units()));
    if (swatch())
        swatch()->SetColor(quint32(soil.Colour));
    applyDryRule(m_fRu > 0.0f);
    updateData(false);
}

void DSoilDlg::setNewDefaults()
{
    m_fFriction = m_fCohesion = m_fRu = m_fDry = m_fWet = 0.0f;
    if (swatch())
        swatch()->SetColor(0);
    m_pNewParameters = std::make_unique<OSoil>();
    applyDryRule(false);
}

void DSoilDlg::storeFields(ArchiveObject& object, Store store)
{
    auto& soil = static_cast<OSoil&>(object);
    soil.Legend = m_strLegend;
    soil.UnitWeightClass = selectedClass(kClassCombo);
    soil.FrictionClass = selectedClass(kSecondClass);
    if (swatch())
        soil.Colour = qint32(swatch()->GetColor());
    soil.Cohesion = float(FromUserUnits(m_fCohesion, kQtyStress, units()));
    soil.Ru = m_fRu;
    soil.Friction = m_fFriction;
    soil.DryUnitWeight = float(FromUserUnits(m_fDry, kQtyUnitWeight, units()));
    soil.WetUnitWeight = float(FromUserUnits(m_fWet, kQtyUnitWeight, units()));
    // The dry weight is hidden while Ru is positive: OK makes it the wet one.
    if (store != Store::Selection && soil.Ru > 0.0f)
        soil.DryUnitWeight = soil.WetUnitWeight;
    if (store == Store::Create) {
        soil.CohesionClass = m_nDefaultThirdClass;
        const OSoil& p = *m_pNewParameters;
        soil.Model = p.Model;
        soil.NormallyConsolidated = p.NormallyConsolidated;
        soil.Alpha = p.Alpha;
        soil.Compression = p.Compression;
        soil.ElasticModulus = p.ElasticModulus;
        soil.Poisson = p.Poisson;
        soil.Preconsolidation = p.Preconsolidation;
        soil.Preconsolidation2 = p.Preconsolidation;
        soil.Recompression = p.Recompression;
        soil.Skempton = p.Skempton;
    }
}

void DSoilDlg::OnDeformationParameters()
{
    OSoil* soil = m_bNewMode ? m_pNewParameters.get() : current();
    if (!soil)
        return;
    DDeformationParameterDlg dlg(units(), *soil, this);
    dlg.doModal();
    if (dlg.m_bModified)
        m_bEditPending = 1;
}

bool DSoilDlg::isUsed(const OSoil* soil) const
{
    if (!soil)
        return false;
    bool used = false;
    forEachSoilReference(m_strata, m_blocks, m_gabions, m_ostrels,
                         [&](const ObjectLink<OSoil>& link, bool) {
                             if (link.get() == soil)
                                 used = true;
                         });
    return used;
}

bool DSoilDlg::isDocumentSoil(const OSoil* soil) const
{
    for (const auto& own : m_soils)
        if (own.get() == soil)
            return true;
    return false;
}

bool DSoilDlg::canDelete(const ArchiveObject& object) const
{
    // A copy links to the document soil it was made from; a soil created here
    // links to none, and nothing uses it.
    return !isUsed(static_cast<const OSoil&>(object).Link.get());
}

void DSoilDlg::commitList()
{
    if (!m_soils.empty()) {
        // Only references to the document's own soils move to their edited
        // twins; a used soil cannot have been deleted, so each has one.
        forEachSoilReference(m_strata, m_blocks, m_gabions, m_ostrels,
                             [this](ObjectLink<OSoil>& link, bool) {
                                 OSoil* soil = link.get();
                                 if (!soil || !soil->Link || !isDocumentSoil(soil))
                                     return;
                                 link = soil->Link.get();
                             });
        m_soils.clear();
    }
    for (auto& copy : takeTypedCopies())
        m_soils.push_back(std::move(copy));
}
