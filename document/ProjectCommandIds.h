#pragma once

// Commands of the application, the main frame, the project document and its views.
namespace CommandId {
inline constexpr int ExportSolverInput = 32772;
inline constexpr int NoteFont = 32773; // the Note view's (reports/CNoteView)
inline constexpr int Scale = 32774;
inline constexpr int PageSetup = 32775;
inline constexpr int ExportDrawing = 32776;
inline constexpr int NotePageSetup = 32777; // the Note view's (reports/CNoteView)
inline constexpr int SoilFill = 32779;
inline constexpr int Execute = 32780;
inline constexpr int ShowWalls = 32781;
inline constexpr int Water = 32782;
inline constexpr int UnitsKN = 32784;
inline constexpr int UnitsTonnes = 32785;
inline constexpr int UnitsImperial = 32786;
inline constexpr int SoilTables = 32787;
inline constexpr int StoreViews = 32789;
inline constexpr int Soils = 32790;
inline constexpr int Strata = 32791;
inline constexpr int WaterLines = 32792;
inline constexpr int BlockWalls = 32793;
inline constexpr int Forces = 32797;
inline constexpr int Pressures = 32798;
inline constexpr int BlockInternalStability = 32801;
inline constexpr int GlobalStability = 32802;
inline constexpr int BlockSliding = 32803;
inline constexpr int BlockWallCheck = 32804;
inline constexpr int BlockTable = 32805;
inline constexpr int Ties = 32806;
inline constexpr int Earthquake = 32811;
inline constexpr int GeneralData = 32814;
inline constexpr int Language = 32815;
inline constexpr int EditModel = 32816;
inline constexpr int Results = 32817;
inline constexpr int Settlement = 32818;
inline constexpr int Grid = 32820;
inline constexpr int SurfaceStability = 32821;
inline constexpr int ChangeStandard = 32822;
inline constexpr int ExportText = 32823;
inline constexpr int ExportStm = 32824;
inline constexpr int ResultsTable = 32826;
inline constexpr int EditCatalogue = 32827;
inline constexpr int SaveCatalogue = 32828;
inline constexpr int OpenCatalogue = 32829;
inline constexpr int AashtoWallCheck = 32830;
inline constexpr int SecondStatusBar = 32832;
inline constexpr int Report = 32833;
inline constexpr int GabionWalls = 32834;
inline constexpr int GabionWallCheck = 32835;
inline constexpr int GabionTable = 32836;
inline constexpr int GabionInternalStability = 32837;
inline constexpr int ImportDxf = 32839;
inline constexpr int GabionStrength = 32840;
inline constexpr int ToggleWizard = 32841;
inline constexpr int OstrelWalls = 32843;
inline constexpr int OstrelTable = 32844;
inline constexpr int OstrelWallCheck = 32845;

inline constexpr int All[] = {
    ExportSolverInput,
    NoteFont,
    NotePageSetup,
    Scale,
    PageSetup,
    ExportDrawing,
    SoilFill,
    Execute,
    ShowWalls,
    Water,
    UnitsKN,
    UnitsTonnes,
    UnitsImperial,
    SoilTables,
    StoreViews,
    Soils,
    Strata,
    WaterLines,
    BlockWalls,
    Forces,
    Pressures,
    BlockInternalStability,
    GlobalStability,
    BlockSliding,
    BlockWallCheck,
    BlockTable,
    Ties,
    Earthquake,
    GeneralData,
    Language,
    EditModel,
    Results,
    Settlement,
    Grid,
    SurfaceStability,
    ChangeStandard,
    ExportText,
    ExportStm,
    ResultsTable,
    EditCatalogue,
    SaveCatalogue,
    OpenCatalogue,
    AashtoWallCheck,
    SecondStatusBar,
    Report,
    GabionWalls,
    GabionWallCheck,
    GabionTable,
    GabionInternalStability,
    ImportDxf,
    GabionStrength,
    ToggleWizard,
    OstrelWalls,
    OstrelTable,
    OstrelWallCheck,
};
} // namespace CommandId
