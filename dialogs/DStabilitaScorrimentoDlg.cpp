#include "dialogs/DStabilitaScorrimentoDlg.h"

#include "dialogs/DStabilitySht.h"
#include "dialogs/StabilityKit.h"
#include "dialogs/controls/CFlexGrid.h"
#include "dialogs/controls/CFlexGridEditor.h"
#include "dialogs/controls/GridEnterKey.h"
#include "dialogs/controls/ReplaceControl.h"
#include "model/FieldRanges.h"
#include "model/OBlock.h"
#include "model/OGabionWall.h"
#include "model/OSearch.h"
#include "model/OSoil.h"
#include "model/Units.h"
#include "platform/CFormat.h"
#include "platform/LanguagePack.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/QtPrompter.h"
#include "standards/CADODatabase.h"
#include "standards/ComboResource.h"
#include "standards/tables/TClassiMoltiplicatori.h"
#include "standards/tables/TQueryMoltiplicatori.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <type_traits>

DStabilitaScorrimentoDlg::DStabilitaScorrimentoDlg(DStabilitySht& sheet)
    : DStabilityPage(sheet, kTemplateId),
      m_fAdhesion(ToUserUnits(sheet.m_Params.BaseAdhesion, kQtyStress, sheet.m_nUnitSystem)),
      m_fAngle(sheet.m_Params.BaseFrictionAngle),
      m_bNewAnalysis(sheet.m_Search.Params.Kind != SearchParameters::KindBlockWallSliding)
{
}

bool DStabilitaScorrimentoDlg::onInitDialog()
{
    auto* methods = itemAs<QComboBox>(kMethod);
    StabilityKit::FillCombo(methods, StabilityKit::kStringSliding, 0, 0);
    StabilityKit::Select(methods, 0);
    auto* blocks = itemAs<QComboBox>(kBlock);
    StabilityKit::FillBlockCombo(blocks, m_sheet.m_pBlocks, Params(), false);
    if (blocks)
        connect(blocks, &QComboBox::activated, this, [this] { OnSelectBlock(); });
    auto* classes = itemAs<QComboBox>(kClass);
    if (m_sheet.m_nStandardId != 0 && classes) {
        classes->clear();
        if (m_sheet.m_pDatabase) {
            TClassiMoltiplicatori table(*m_sheet.m_pDatabase);
            if (table.Open(table.FormatSelect(m_sheet.m_nLanguageId, m_sheet.m_nStandardId,
                                              kFrictionType))) {
                for (; !table.IsEof(); table.MoveNext()) {
                    QString text;
                    qint32 id = 0;
                    table.GetFieldValue(QStringLiteral("Descrizione"), text);
                    table.GetFieldValue(QStringLiteral("ID Classe"), id);
                    classes->addItem(text, id);
                }
                table.Close();
            }
        }
        const int at = classes->findData(m_sheet.m_Search.BaseFrictionClass);
        classes->setCurrentIndex(at >= 0 ? at : (classes->count() ? 0 : -1));
    } else {
        if (classes)
            classes->hide();
        if (QWidget* w = item(kClassLabel))
            w->hide();
    }
    AppendToLabel(kAdhesionLabel, StabilityKit::StressUnit(Units()));
    updateData(false);
    OnSelectBlock();
    return true;
}

void DStabilitaScorrimentoDlg::OnSelectBlock()
{
    auto* blocks = itemAs<QComboBox>(kBlock);
    if (!m_bNewAnalysis || !blocks || blocks->currentIndex() < 0)
        return;
    const auto* block = static_cast<const OBlock*>(blocks->currentData().value<void*>());
    if (!block)
        return;
    // The base of the reinforced block slides on its foundation: the friction
    // of the weaker of the fill and the foundation soil, without adhesion; on a
    // foundation without friction (undrained clay) its cohesion as adhesion.
    const OSoil* fill = block->EmbankmentSoil.get();
    const OSoil* foundation = block->FoundationSoil.get();
    if (!fill && !foundation)
        return;
    float angle = std::min(fill ? fill->Friction : foundation->Friction,
                           foundation ? foundation->Friction : fill->Friction);
    float adhesion = 0.0f;
    if (!(angle > 0.0f)) {
        angle = 0.0f;
        adhesion = foundation ? std::max(foundation->Cohesion, 0.0f) : 0.0f;
    }
    if (!(adhesion > 0.0f) && !(angle > 0.0f))
        return;
    // What the user typed in the other fields stays.
    if (!updateData(true))
        return;
    m_fAngle = angle;
    m_fAdhesion = ToUserUnits(adhesion, kQtyStress, Units());
    updateData(false);
}

void DStabilitaScorrimentoDlg::doDataExchange(DataExchange& dx)
{
    dx.number(kAdhesion, m_fAdhesion);
    // Up to a cohesion's; one below 0 is refused with the friction angle, as below.
    dx.range(kAdhesion, std::max(m_fAdhesion, 0.0),
             InUserUnits(FieldRanges::kCohesion, kQtyStress, Units()));
    dx.number(kAngle, m_fAngle);
    // A friction angle below 90 degrees; one below 0 is refused with the
    // adhesion when the page is left, which says what the two values need.
    dx.minMax(kAngle, std::max(double(m_fAngle), FieldRanges::kFriction.Min),
              FieldRanges::kFriction.Min, FieldRanges::kFriction.Max);
}

bool DStabilitaScorrimentoDlg::onSetActive()
{
    PostButtons(WizardSheet::Finish);
    if (m_bActivated)
        updateData(false);
    m_bActivated = true;
    return true;
}

bool DStabilitaScorrimentoDlg::onKillActive()
{
    auto* blocks = itemAs<QComboBox>(kBlock);
    if (!blocks || blocks->currentIndex() < 0)
        return Refuse(StabilityKit::kMsgNoBlock, StabilityKit::kCaptionSearch, kBlock);
    if (!updateData(true))
        return false;
    SearchParameters& p = Params();
    const float adhesion = float(FromUserUnits(m_fAdhesion, kQtyStress, Units()));
    const float angle = float(m_fAngle);
    if ((adhesion <= 0.0f && angle <= 0.0f) || adhesion < 0.0f || angle < 0.0f)
        return RefuseBaseValues();
    p.BaseAdhesion = adhesion;
    p.BaseFrictionAngle = angle;
    m_pBlock = static_cast<OBlock*>(blocks->currentData().value<void*>());
    const qint32 x0 = m_pBlock->Corners[0].x();
    const qint32 x1 = m_pBlock->Corners[1].x();
    p.EntryStartX = p.EntryEndX = x0;
    p.BaseY = m_pBlock->Corners[0].y();
    p.ExitEndX = x1;
    qint64 v = (qint64(x1) + 2 * qint64(x0)) / 3;
    for (const auto& rinfo : m_pBlock->Rinfos) {
        const qint64 length = LengthToFixed(rinfo->Length);
        if (length < std::llabs(v - x0))
            v = x0 < x1 ? x0 + length : x0 - length;
    }
    p.ExitStartX = qint32(v);
    p.SearchType = SearchParameters::SearchWall;
    p.SurfaceShape = SearchParameters::ShapePolygonal;
    p.CircularVariant = 0;
    p.DisplacementMethod = SearchParameters::MethodRigid;
    p.StartPointCount = 1;
    p.SurfacesPerStart = 100;
    p.SegmentLength = 0.5f;
    p.UpperLimit = p.LowerLimit = 0.0f;
    p.Kind = SearchParameters::KindBlockWallSliding;
    p.AllLevels = 0;
    p.DisplacementIncrement = p.FixedDisplacement = p.GivenBearingPressure = 0.0f;
    auto* classes = itemAs<QComboBox>(kClass);
    m_nClass = m_sheet.m_nStandardId != 0 && classes && classes->currentIndex() >= 0
                   ? classes->currentData().toInt()
                   : 0;
    return true;
}

// Both fields of the base, by their labels and as typed, with what they need;
// the focus goes to the one below zero, else to the friction angle.
bool DStabilitaScorrimentoDlg::RefuseBaseValues()
{
    const auto typed = [this](int editId) {
        auto* edit = itemAs<QLineEdit>(editId);
        return edit ? edit->text().trimmed() : QString();
    };
    const QString adhesionName = DataExchange::fieldName(this, kAdhesion);
    const QString angleName = DataExchange::fieldName(this, kAngle);
    const QString adhesion = typed(kAdhesion), angle = typed(kAngle);
    const QString text = LanguagePack::text(kBaseValuesText)
                             .arg(adhesionName, adhesion, angleName, angle);
    QtPrompter::current().messageText(text, LanguagePack::text(kBaseValuesCaption),
                                      Prompter::Icon::Error, Prompter::Buttons::Ok);
    const int focus = m_fAdhesion < 0.0f && m_fAngle >= 0.0f ? kAdhesion : kAngle;
    if (auto* edit = itemAs<QLineEdit>(focus)) {
        edit->setFocus();
        edit->selectAll();
    }
    return false;
}

void DStabilitaScorrimentoDlg::ApplyToSearch(OSearch& search)
{
    search.BlockWall = m_pBlock;
    search.BlockWallName = m_pBlock ? m_pBlock->Name : QString();
    StabilityKit::EmptyPoints(search.SearchPoints);
    search.BaseFrictionClass = m_nClass;
}
