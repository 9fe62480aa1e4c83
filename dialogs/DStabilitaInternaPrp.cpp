#include "dialogs/DStabilitaInternaPrp.h"

#include "dialogs/DStabilitySht.h"
#include "dialogs/StabilityKit.h"
#include "dialogs/controls/CFlexGrid.h"
#include "dialogs/controls/CFlexGridEditor.h"
#include "dialogs/controls/GridEnterKey.h"
#include "dialogs/controls/ReplaceControl.h"
#include "model/OBlock.h"
#include "model/OGabionWall.h"
#include "model/OSearch.h"
#include "model/LengthLimit.h"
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

DStabilitaInternaPrp::DStabilitaInternaPrp(DStabilitySht& sheet)
    : DSurfaceSearchPage(sheet, kTemplateId),
      m_fExitStart(FixedToLength(sheet.m_Params.ExitStartX, sheet.m_nUnitSystem)),
      m_fExitEnd(FixedToLength(sheet.m_Params.ExitEndX, sheet.m_nUnitSystem)),
      m_bAllLevels(sheet.m_Params.AllLevels),
      m_bNewAnalysis(sheet.m_Search.Params.Kind != SearchParameters::KindBlockInternal)
{
}

bool DStabilitaInternaPrp::onInitDialog()
{
    DSurfaceSearchPage::onInitDialog();
    auto* blocks = itemAs<QComboBox>(kBlock);
    StabilityKit::FillBlockCombo(blocks, m_sheet.m_pBlocks, Params(), false);
    updateData(false);
    if (blocks)
        connect(blocks, &QComboBox::activated, this, [this] { OnSelectBlock(); });
    OnSelectBlock();
    return true;
}

void DStabilitaInternaPrp::OnSelectBlock()
{
    auto* blocks = itemAs<QComboBox>(kBlock);
    if (!m_bNewAnalysis || !m_sheet.m_ProposeInternal || !blocks || blocks->currentIndex() < 0)
        return;
    const auto* block = static_cast<const OBlock*>(blocks->currentData().value<void*>());
    const std::optional<SearchWindow> w = block ? m_sheet.m_ProposeInternal(*block) : std::nullopt;
    // What the user typed in the other fields stays.
    if (!w || !updateData(true))
        return;
    m_fExitStart = FixedToLength(w->ExitStartX, Units());
    m_fExitEnd = FixedToLength(w->ExitEndX, Units());
    updateData(false);
}

void DStabilitaInternaPrp::doDataExchange(DataExchange& dx)
{
    WithinSection(dx, kExitStart, m_fExitStart);
    WithinSection(dx, kExitEnd, m_fExitEnd);
    dx.check(kAllLevels, m_bAllLevels);
}

bool DStabilitaInternaPrp::onKillActive()
{
    auto* blocks = itemAs<QComboBox>(kBlock);
    if (!blocks || blocks->currentIndex() < 0)
        return Refuse(StabilityKit::kMsgNoBlock, StabilityKit::kCaptionSearch, kBlock);
    m_pBlock = static_cast<OBlock*>(blocks->currentData().value<void*>());
    SearchParameters& p = Params();
    p.EntryStartX = p.EntryEndX = m_pBlock->Corners[0].x();
    p.BaseY = m_pBlock->Corners[0].y();
    if (!updateData(true))
        return false;
    p.AllLevels = m_bAllLevels;
    p.ExitStartX = UserLengthToFixed(m_fExitStart, Units());
    p.ExitEndX = UserLengthToFixed(m_fExitEnd, Units());
    StoreSearchType();
    if (p.Kind != SearchParameters::KindBlockInternal) {
        p.Kind = SearchParameters::KindBlockInternal;
        p.AllLevels = 0;
        p.DisplacementIncrement = p.FixedDisplacement = p.GivenBearingPressure = 0.0f;
        p.BaseFrictionAngle = p.BaseAdhesion = 0.0f;
        p.StartPointCount = 1;
        p.SurfacesPerStart = 100;
        p.UpperLimit = p.LowerLimit = 0.0f;
    }
    p.SurfacesPerStart = std::max(p.SurfacesPerStart, 10);
    return true;
}

void DStabilitaInternaPrp::ApplyToSearch(OSearch& search)
{
    search.BlockWall = m_pBlock;
    search.BlockWallName = m_pBlock ? m_pBlock->Name : QString();
    StabilityKit::EmptyPoints(search.SearchPoints);
}
