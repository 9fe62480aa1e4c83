#include "document/CTolvenhartDoc.h"

#include "document/DocumentView.h"
#include "document/ProjectCommandIds.h"
#include "model/OSearch.h"
#include "standards/Settings.h"

void CTolvenhartDoc::MapCommands()
{
    using namespace CommandId;
    // The object lists, each through its editing dialog.
    for (int id : {Soils, Strata, WaterLines, Forces, Pressures, Ties}) {
        m_commands.on(id, [this, id] { OnEditObjectList(id); });
        m_commands.onUpdate(id, [this, id](CommandUI& ui) {
            const bool needs = id == Soils || id == WaterLines ? true
                               : id == Strata                  ? !m_Soils.empty()
                                                               : !m_Strata.empty();
            ui.enable(needs && !HasResults());
            const bool check = id == Soils        ? !m_Soils.empty()
                               : id == Strata     ? !m_Strata.empty()
                               : id == WaterLines ? !m_WaterLines.empty()
                               : id == Forces     ? m_bHasLoads != 0
                               : id == Pressures  ? !m_Pressures.empty()
                                                  : m_bHasTies != 0;
            ui.setCheck(check ? 1 : 0);
        });
    }
    // The seismic values and the design standard, through the document's dialogs.
    m_commands.on(Earthquake, [this] { OnEarthquake(); });
    m_commands.onUpdate(Earthquake, [this](CommandUI& ui) {
        ui.enable(!HasResults());
        ui.setCheck(m_fSeismicKh != 0.0f || m_fSeismicKv != 0.0f || m_fSeismicThird != 0.0f ||
                            m_bCriticalAcceleration
                        ? 1
                        : 0);
    });
    m_commands.on(ChangeStandard, [this] {
        if (OnChangeStandard()) {
            SetModifiedFlag();
            UpdateAllViews(kHintRepaint);
        }
    });
    m_commands.onUpdate(ChangeStandard, [this](CommandUI& ui) {
        ui.enable(!HasResults());
    });
    // The wall managers.
    const std::pair<int, void (CTolvenhartDoc::*)()> managers[] = {
        {BlockWalls, &CTolvenhartDoc::OnBlockWalls},
        {GabionWalls, &CTolvenhartDoc::OnGabionWalls},
        {OstrelWalls, &CTolvenhartDoc::OnOstrelWalls}};
    for (auto [id, handler] : managers) {
        m_commands.on(id, [this, handler] { (this->*handler)(); });
        m_commands.onUpdate(id, [this, id](CommandUI& ui) {
            const bool any = id == BlockWalls    ? !m_BlockWalls.empty()
                             : id == GabionWalls ? !m_GabionWalls.empty()
                                                 : !m_OstrelWalls.empty();
            ui.enable(!m_Strata.empty() && !HasResults());
            ui.setCheck(any ? 1 : 0);
        });
    }

    m_commands.on(ShowWalls, [this] { OnShowWalls(); });
    m_commands.onUpdate(ShowWalls, [this](CommandUI& ui) {
        ui.enable(!HasResults());
        ui.setCheck(m_bWallsInSection ? 1 : 0);
    });

    const std::pair<int, UnitSystem> units[] = {
        {UnitsKN, kUnitsSI}, {UnitsTonnes, kUnitsTonne}, {UnitsImperial, kUnitsImperial}};
    for (auto [id, system] : units) {
        m_commands.on(id, [this, system] { SetUnitSystem(system); });
        m_commands.onUpdate(id, [this, system](CommandUI& ui) {
            ui.enable(true);
            ui.setRadio(m_nUnitSystem == system);
        });
    }

    m_commands.on(StoreViews, [this] {
        m_bStoreViews = m_bStoreViews ? 0 : 1;
        SetModifiedFlag();
    });
    m_commands.onUpdate(StoreViews, [this](CommandUI& ui) { ui.setCheck(m_bStoreViews ? 1 : 0); });

    m_commands.on(EditModel, [this] { OnEditModel(); });
    m_commands.onUpdate(EditModel, [this](CommandUI& ui) { ui.enable(HasResults()); });

    m_commands.on(ExportText, [this] { OnExportText(); });
    m_commands.onUpdate(ExportText, [](CommandUI& ui) { ui.enable(true); });
    m_commands.on(ExportStm, [this] { OnExportStm(); });
    m_commands.onUpdate(ExportStm,
                        [this](CommandUI& ui) { ui.enable(!m_BlockWalls.empty()); });

    m_commands.on(CommandId::ImportDxf, [this] { this->ImportDxf(); });
    m_commands.onUpdate(CommandId::ImportDxf, [this](CommandUI& ui) {
        ui.enable(m_Soils.empty() && m_WaterLines.empty());
    });

    // The export of the solver input is the view's; the document only keeps it out
    // of the menus until the special start-up word has been given.
    m_commands.onUpdate(ExportSolverInput, [this](CommandUI& ui) {
        ui.setVisible(g_HideExportCommand == 0);
        ui.enable(g_HideExportCommand == 0 && m_Segments.Count() > 0);
    });
}

void CTolvenhartDoc::OnEditObjectList(int commandId)
{
    using namespace CommandId;
    if (!m_services.editObjectList || !m_services.editObjectList(*this, commandId))
        return;
    // A turned section is built in the objects' own frame and turned.
    RebuildUnmirrored();
    UpdateLoadFlags();
    // Soils, strata and water lines change the views' tables too.
    const bool tables = commandId == Soils || commandId == Strata || commandId == WaterLines;
    UpdateAllViews(tables ? kHintTables : kHintRepaint);
    SetModifiedFlag();
}

void CTolvenhartDoc::OnShowWalls()
{
    m_bWallsInSection = m_bWallsInSection ? 0 : 1;
    RebuildUnmirrored();
    UpdateAllViews(kHintRepaint);
}

void CTolvenhartDoc::OnEditModel()
{
    for (DocumentView* view : m_views) {
        OSearch* analysis = view->Analysis();
        if (!analysis || !analysis->HasResults)
            continue;
        if (analysis->Params.Kind == SearchParameters::KindOstrelCheck)
            for (const auto& wall : m_OstrelWalls)
                if (wall->Name.compare(analysis->OstrelWallName, Qt::CaseInsensitive) == 0) {
                    wall->ResultFlag = 0;
                    wall->ResultFlag2 = 0;
                    GenerateOstrelLayers(*wall);
                }
        analysis->ResetResults();
    }
    for (const auto& wall : m_OstrelWalls)
        wall->CheckDone = 0;
    m_nViewsWithResults = 0;
    SetModifiedFlag();
    UpdateAllViews(kHintRepaint);
}

void CTolvenhartDoc::SetUnitSystem(UnitSystem system)
{
    m_nUnitSystem = system;
    UpdateAllViews(kHintRepaint);
}
