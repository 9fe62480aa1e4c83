#include "aashto/AashtoCheckCommand.h"

#include "aashto/AashtoDialogs.h"
#include "aashto/CAashtoInterface.h"
#include "document/CTolvenhartDoc.h"
#include "document/DocumentView.h"
#include "model/OAashto.h"
#include "model/OBlock.h"
#include "model/OSearch.h"

namespace AashtoCheckCommand {

namespace {

// The AASHTO options the project already holds for a view that has none:
// another window's check, else what the wizard set.
const OAashto* OptionsHeldBy(const CTolvenhartDoc& doc, const OSearch& own)
{
    for (DocumentView* view : doc.Views()) {
        const OSearch* other = view ? view->Analysis() : nullptr;
        if (other && other != &own && other->Params.Kind == SearchParameters::KindAashtoCheck &&
            other->Aashto)
            return other->Aashto.get();
    }
    return doc.AashtoWizardOptions();
}

} // namespace

bool Choose(CTolvenhartDoc& doc, OSearch& s, QWidget* parent,
            const std::function<void()>& clearResults)
{
    const bool wasAashto = s.Params.Kind == SearchParameters::KindAashtoCheck;
    DAashtoDlg choice(doc.m_BlockWalls, s.AashtoWallName, parent);
    if (choice.doModal() != 1 || !choice.m_pChosen)
        return false;
    OBlock* upper = choice.m_pChosen;
    if (OBlock* onTop = doc.FindBlockOnTop(*upper))
        upper = onTop;
    const OBlock* lower = upper->PiggyBack.isEmpty() ? nullptr : doc.FindBlockWall(upper->PiggyBack);
    if (!doc.CheckStacking(*upper, lower))
        return false;
    std::unique_ptr<OAashto> working;
    if (wasAashto && s.Aashto) {
        working = std::make_unique<OAashto>(*s.Aashto);
    } else if (const OAashto* held = OptionsHeldBy(doc, s)) {
        // The check the project already has, begun afresh: its options, not
        // its results.
        working = std::make_unique<OAashto>(*held);
        working->Tables = {};
        working->Pairs = {};
    } else {
        working = std::make_unique<OAashto>();
        working->Options.B5 = doc.m_fSeismicKh;
    }
    AashtoOptionDlg options(doc.m_nUnitSystem, *working, doc.m_Soils, upper, parent);
    if (options.doModal() != 1)
        return false;
    if (clearResults)
        clearResults();
    s.Aashto = std::move(working);
    s.Params.Kind = SearchParameters::KindAashtoCheck;
    s.AashtoWallName = upper->Name;
    return true;
}

bool Execute(CTolvenhartDoc& doc, OSearch& search, const WorkbookExchangeServices& services)
{
    AashtoExchangeServices aashto;
    static_cast<WorkbookExchangeServices&>(aashto) = services;
    return ExecuteAashtoCheck(doc, search, aashto);
}

} // namespace AashtoCheckCommand
