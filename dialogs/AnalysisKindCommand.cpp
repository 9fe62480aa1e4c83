#include "dialogs/AnalysisKindCommand.h"

#include "document/CTolvenhartDoc.h"
#include "document/deck/SearchGeometry.h"
#include "document/factors/StandardClasses.h"
#include "model/OSearch.h"
#include "platform/FrameworkIds.h"
#include "platform/ui/QtPrompter.h"
#include "standards/tables/TCombinazioni.h"

namespace AnalysisKindCommand {

namespace {

constexpr int kCaptionCombinations = 2103;
constexpr int kMsgNoCombination = 2104;

constexpr KindInfo kKinds[] = {
    {1, 32804, 2, 1062}, {2, 32803, 3, 1044}, {3, 32801, 1, 1044},
    {4, 32802, 1, 1043}, {5, 32818, 4, 1058}, {6, 32821, 1, 1052},
    {7, 32835, 2, 1062}, {8, 32837, 2, 1044}, {9, 32840, 2, 1076},
};

} // namespace

const KindInfo* Info(int kind)
{
    for (const KindInfo& info : kKinds)
        if (info.kind == kind)
            return &info;
    return nullptr;
}

int LoadCombinations(CombinationMap& map, qint32 standard, qint32 verificationType,
                     CADODatabase* database, qint32 language, Prompter& prompter)
{
    map.clear();
    if (standard == 0 || !database)
        return 1;
    TCombinazioni table(*database);
    if (table.Open(table.FormatSelect(language, standard, verificationType))) {
        for (; !table.IsEof(); table.MoveNext()) {
            QString text;
            qint32 id = 0;
            table.GetFieldValue(QStringLiteral("Descrizione"), text);
            table.GetFieldValue(QStringLiteral("ID Combinazione"), id);
            map[text] = id;
        }
        table.Close();
    }
    if (map.empty()) {
        prompter.message(kMsgNoCombination, kCaptionCombinations, Prompter::Icon::Warning,
                         Prompter::Buttons::Ok);
        return 0;
    }
    return 1;
}

void AssignClasses(const CTolvenhartDoc& doc, OSearch& s, int kind)
{
    auto type = [&](int t) { return StandardClasses::TypeClass(doc, t); };
    // Every class the commands set, cleared first; kinds 1-4 keep the mesh classes.
    s.OverturningFsClass = s.SlidingFsClass = s.BearingFsClass = 0;
    s.BaseAdhesionClass = s.StabilityFsClass = s.ExtraClass1 = 0;
    s.ExtraClass2 = s.ExtraClass3 = 0;
    if (kind > 4)
        s.ShearFsClass = s.PressureFsClass = s.ExtraClass4 = 0;
    const bool rupture = kind <= 6;
    if (rupture) {
        s.ExtraClass2 = type(11);
        s.ExtraClass3 = type(12);
    }
    switch (kind) {
    case 1:
    case 7:
        s.OverturningFsClass = type(6);
        s.SlidingFsClass = type(5);
        s.BearingFsClass = type(7);
        break;
    case 2:
        s.BaseAdhesionClass = type(2);
        s.ExtraClass1 = type(10);
        s.SlidingFsClass = type(5);
        break;
    case 3:
    case 4:
    case 6:
        s.StabilityFsClass = type(9);
        break;
    case 8:
        s.OverturningFsClass = type(6);
        s.SlidingFsClass = type(5);
        break;
    case 9:
        s.ShearFsClass = type(13);
        s.PressureFsClass = type(14);
        s.ExtraClass4 = type(15);
        break;
    default:
        break;
    }
}

bool Run(CTolvenhartDoc& doc, OSearch& search, int kind, QWidget* parent, const ViewHooks& hooks,
         CADODatabase* database, qint32 language)
{
    const KindInfo* info = Info(kind);
    if (!info)
        return false;
    CombinationMap combinations;
    if (!LoadCombinations(combinations, doc.m_nStandardId, info->verificationType, database,
                          language, QtPrompter::current()))
        return false;
    DStabilitySht sheet(doc.m_nStandardId, &combinations, doc.m_nUnitSystem, kind, search,
                        &doc.m_BlockWalls, &doc.m_GabionWalls, info->captionId, parent, database,
                        language);
    if (kind == SearchParameters::KindGlobalStability)
        sheet.m_ProposedWindow = SearchWindow::Propose(doc);
    if (const qint32 least = doc.m_Segments.GetMinX(true), most = doc.m_Segments.GetMaxX(true);
        least <= most)
        sheet.m_SectionExtent = std::pair{least, most};
    if (kind == SearchParameters::KindBlockInternal)
        sheet.m_ProposeInternal = [&doc](const OBlock& block) {
            return SearchWindow::ProposeInternal(doc.m_Segments, block);
        };
    const int code = hooks.runSheet ? hooks.runSheet(sheet) : sheet.Run();
    if (code != FrameworkControl::WizardFinish)
        return false;
    if (search.HasResults) {
        search.ResetResults();
        // The count of views with results never goes below 0.
        doc.m_nViewsWithResults = std::max(doc.m_nViewsWithResults - 1, 0);
    }
    AssignClasses(doc, search, kind);
    if (kind == 1 || kind >= 7) {
        if (hooks.updateGeometry)
            hooks.updateGeometry();
        else
            SearchGeometry::Prepare(doc, search);
    }
    if (kind == 3 && hooks.updateWallKindMenu)
        hooks.updateWallKindMenu();
    if (kind == 5 && search.SearchPoints.empty())
        SearchGeometry::BuildSettlementOutline(doc, search);
    for (const auto& hook : {hooks.repaint, hooks.refreshTitle, hooks.setViewModified})
        if (hook)
            hook();
    return true;
}

} // namespace AnalysisKindCommand
