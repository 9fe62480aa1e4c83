#pragma once

#include "dialogs/DCedimentoDlg.h"
#include "dialogs/DCombinationPrp.h"
#include "dialogs/DDisplacementmethodPrp.h"
#include "dialogs/DGabionCoursePage.h"
#include "dialogs/DGlobalStabilityPrp.h"
#include "dialogs/DMuroDiSostegnoDlg.h"
#include "dialogs/DPointTablePage.h"
#include "dialogs/DSearchingParameterDlg.h"
#include "dialogs/DStabilitaInternaPrp.h"
#include "dialogs/DStabilitaScorrimentoDlg.h"
#include "dialogs/DStabilityPage.h"
#include "dialogs/DSurfaceSearchPage.h"
#include "dialogs/DSurfaceStabilityPrp.h"
#include "dialogs/DWallCheckPage.h"
#include "dialogs/DWallGabionDlg.h"
#include "dialogs/DWallInternalStabilityDlg.h"
#include "dialogs/DWallStrenghtStabilityDlg.h"
#include "document/deck/SearchWindow.h"
#include "model/SearchParameters.h"
#include "model/Units.h"
#include "platform/ui/WizardSheet.h"

#include <functional>
#include <memory>
#include <optional>

class CADODatabase;
class OBlock;
class OSearch;

// The analysis-options wizard of one view for one analysis kind (1 to 9). The
// pages edit a copy of the analysis's set-up; Finish writes it back with the
// kind's own values, Cancel leaves the analysis as it was. Without a database
// the sliding page offers no factor class and the checks stay as they are.
class DStabilitySht : public WizardSheet
{
    Q_OBJECT
public:
    DStabilitySht(qint32 standardId, const CombinationMap* combinations, UnitSystem units, int kind,
                  OSearch& search, BlockWallList* blocks, GabionWallList* gabions, int captionId,
                  QWidget* parent = nullptr, CADODatabase* database = nullptr,
                  qint32 languageId = 0);
    ~DStabilitySht() override;

    void AddPages(int kind);
    int ApplyOptions();
    // Runs the sheet in wizard mode: 12325 on Finish, 2 on Cancel.
    int Run() { return doModal(); }

    qint32 m_nStandardId;
    const CombinationMap* m_pCombinations;
    UnitSystem m_nUnitSystem;
    OSearch& m_Search;
    SearchParameters m_Params;
    qint32 m_nCombinationId = 0;
    QString m_strCombinationName;
    int m_nKind = 0;
    qint32 m_nBearingMethod = 0;
    BlockWallList* m_pBlocks;
    GabionWallList* m_pGabions;
    CADODatabase* m_pDatabase;
    qint32 m_nLanguageId;
    // The ranges a new global analysis is offered (the caller fits them to the
    // section); without them its fields start from the analysis's values.
    std::optional<SearchWindow> m_ProposedWindow;
    // The abscissas of the section's ground profile, least and greatest
    // (fixed point): a search window's ranges keep within them. Unset: no check.
    std::optional<std::pair<qint32, qint32>> m_SectionExtent;
    // The window a new internal analysis of a block is offered (the caller
    // fits it to the section); without it the exit fields start from the
    // analysis's values.
    std::function<std::optional<SearchWindow>(const OBlock&)> m_ProposeInternal;

    std::unique_ptr<DCombinationPrp> m_pCombination;
    std::unique_ptr<DMuroDiSostegnoDlg> m_pWallCheck;
    std::unique_ptr<DStabilitaScorrimentoDlg> m_pSliding;
    std::unique_ptr<DStabilitaInternaPrp> m_pInternal;
    std::unique_ptr<DGlobalStabilityPrp> m_pGlobal;
    std::unique_ptr<DSearchingParameterDlg> m_pSearching;
    std::unique_ptr<DDisplacementmethodPrp> m_pDisplacement;
    std::unique_ptr<DCedimentoDlg> m_pSettlement;
    std::unique_ptr<DSurfaceStabilityPrp> m_pSurface;
    std::unique_ptr<DWallGabionDlg> m_pGabionCheck;
    std::unique_ptr<DWallInternalStabilityDlg> m_pGabionInternal;
    std::unique_ptr<DWallStrenghtStabilityDlg> m_pGabionMesh;

    // The first page of the kind, which writes its own values on Finish.
    DStabilityPage* m_pKindPage = nullptr;

    // The displacement page joins or leaves the end of the sheet.
    void ShowDisplacementPage(bool on, int pagesBefore);
};
