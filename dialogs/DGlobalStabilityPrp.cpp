#include "dialogs/DGlobalStabilityPrp.h"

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

DGlobalStabilityPrp::DGlobalStabilityPrp(DStabilitySht& sheet)
    : DSurfaceSearchPage(sheet, kTemplateId),
      m_fEntryStart(FixedToLength(sheet.m_Params.EntryStartX, sheet.m_nUnitSystem)),
      m_fEntryEnd(FixedToLength(sheet.m_Params.EntryEndX, sheet.m_nUnitSystem)),
      m_fExitStart(FixedToLength(sheet.m_Params.ExitStartX, sheet.m_nUnitSystem)),
      m_fExitEnd(FixedToLength(sheet.m_Params.ExitEndX, sheet.m_nUnitSystem))
{
}

bool DGlobalStabilityPrp::onInitDialog()
{
    // A new global analysis starts from ranges over the section's slope: the
    // values it holds belong to another kind or to none.
    if (Params().Kind != SearchParameters::KindGlobalStability && m_sheet.m_ProposedWindow) {
        const SearchWindow& w = *m_sheet.m_ProposedWindow;
        m_fEntryStart = FixedToLength(w.EntryStartX, Units());
        m_fEntryEnd = FixedToLength(w.EntryEndX, Units());
        m_fExitStart = FixedToLength(w.ExitStartX, Units());
        m_fExitEnd = FixedToLength(w.ExitEndX, Units());
    }
    DSurfaceSearchPage::onInitDialog();
    AppendToLabel(kEntryLabel, StabilityKit::LengthUnit(Units()));
    AppendToLabel(kExitLabel, StabilityKit::LengthUnit(Units()));
    updateData(false);
    return true;
}

void DGlobalStabilityPrp::doDataExchange(DataExchange& dx)
{
    for (auto [id, value] : {std::pair{kEntryStart, &m_fEntryStart},
                             {kEntryEnd, &m_fEntryEnd},
                             {kExitStart, &m_fExitStart},
                             {kExitEnd, &m_fExitEnd}})
        WithinSection(dx, id, *value);
}

bool DGlobalStabilityPrp::onKillActive()
{
    if (!updateData(true))
        return false;
    SearchParameters& p = Params();
    p.EntryStartX = UserLengthToFixed(m_fEntryStart, Units());
    p.EntryEndX = UserLengthToFixed(m_fEntryEnd, Units());
    if (p.EntryEndX < p.EntryStartX)
        std::swap(p.EntryStartX, p.EntryEndX);
    p.ExitStartX = UserLengthToFixed(m_fExitStart, Units());
    p.ExitEndX = UserLengthToFixed(m_fExitEnd, Units());
    if (p.ExitEndX < p.ExitStartX)
        std::swap(p.ExitStartX, p.ExitEndX);
    StoreSearchType();
    if (p.Kind != SearchParameters::KindGlobalStability) {
        p.Kind = SearchParameters::KindGlobalStability;
        p.AllLevels = 0;
        p.DisplacementIncrement = p.FixedDisplacement = p.GivenBearingPressure = 0.0f;
        p.BaseFrictionAngle = p.BaseAdhesion = 0.0f;
        // One starting point per 0.5 m of entry range (64-bit: the range may span the whole int).
        const qint64 starts = (qint64(p.EntryEndX) - p.EntryStartX) / 5000 + 1;
        p.StartPointCount = qint32(std::min<qint64>(starts, 1000000));
        p.SurfacesPerStart = 100 / p.StartPointCount + 1;
        p.BaseY = 0;
        p.UpperLimit = p.LowerLimit = 0.0f;
    }
    p.SurfacesPerStart = std::max(p.SurfacesPerStart, 10);
    return true;
}

void DGlobalStabilityPrp::ApplyToSearch(OSearch& search)
{
    search.BlockWall = nullptr;
    search.BlockWallName.clear();
    StabilityKit::EmptyPoints(search.SearchPoints);
}
