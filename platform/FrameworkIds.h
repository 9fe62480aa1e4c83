#pragma once

// Ids that every program built on our platform layer shares: the standard
// commands of files, editing, windows and help, the status-bar indicators, and
// the texts of the platform's own messages. Their texts live in the language
// pack like every other string.
namespace FrameworkCommand {
inline constexpr int FileNew = 57600;
inline constexpr int FileOpen = 57601;
inline constexpr int FileClose = 57602;
inline constexpr int FileSave = 57603;
inline constexpr int FileSaveAs = 57604;
inline constexpr int FilePrintSetup = 57606;
inline constexpr int FilePrint = 57607;
inline constexpr int FilePrintDirect = 57608; // print without the print dialog
inline constexpr int FilePrintPreview = 57609;
inline constexpr int RecentFileFirst = 57616; // a menu item with this id lists the recent files
inline constexpr int RecentFileLast = 57631;
inline constexpr int EditCopy = 57634;
inline constexpr int EditCut = 57635;
inline constexpr int EditFind = 57636;
inline constexpr int EditPaste = 57637;
inline constexpr int EditReplace = 57641;
inline constexpr int EditSelectAll = 57642;
inline constexpr int EditUndo = 57643;
inline constexpr int WindowNew = 57648;
inline constexpr int WindowArrange = 57649;
inline constexpr int WindowCascade = 57650;
inline constexpr int WindowTile = 57651;
inline constexpr int AppAbout = 57664;
inline constexpr int AppExit = 57665;
inline constexpr int HelpIndex = 57666;
inline constexpr int HelpFinder = 57667;
inline constexpr int HelpUsing = 57668;
inline constexpr int ContextHelp = 57669;
inline constexpr int Help = 57670;
inline constexpr int DefaultHelp = 57671;
inline constexpr int ViewToolbar = 59392;
inline constexpr int ViewStatusBar = 59393;

inline constexpr int All[] = {
    FileNew,        FileOpen,    FileClose,        FileSave,        FileSaveAs,
    FilePrintSetup, FilePrint,   FilePrintPreview, RecentFileFirst, EditCopy,
    EditCut,        EditFind,    EditPaste,        EditReplace,     EditSelectAll,
    EditUndo,       WindowNew,   WindowArrange,    WindowCascade,   WindowTile,
    AppAbout,       AppExit,     HelpIndex,        HelpUsing,       ContextHelp,
    Help,           ViewToolbar, ViewStatusBar,
};
} // namespace FrameworkCommand

// Buttons and results of dialogs.
namespace FrameworkControl {
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int HelpButton = 1028;
inline constexpr int WizardFinish = 12325;      // what a wizard's modal run returns on Finish
inline constexpr int HelpContextBase = 0x20000; // + template id: help context of a dialog
} // namespace FrameworkControl

namespace FrameworkString {
inline constexpr int Ready = 57345;         // message pane while nothing happens
inline constexpr int IndicatorCaps = 59137; // status-bar indicators
inline constexpr int IndicatorNum = 59138;
inline constexpr int IndicatorScroll = 59139;
inline constexpr int OpenTitle = 61440;
inline constexpr int AllFilesFilter = 61442;
inline constexpr int Untitled = 61443;
inline constexpr int FailedToOpen = 61697;
inline constexpr int ParseInt = 61712;
inline constexpr int ParseIntRange = 61713; // %1 .. %2
inline constexpr int ParseReal = 61715;
inline constexpr int ParseRealRange = 61716; // %1 .. %2
inline constexpr int StringTooLong = 61717;  // %1
inline constexpr int NoHelp = 61800;
inline constexpr int HelpNotOpened = 61801; // %1 the help file
inline constexpr int ButtonOk = 61900;      // buttons of property sheets and wizards
inline constexpr int ButtonCancel = 61901;
inline constexpr int ButtonApply = 61902;
inline constexpr int ButtonHelp = 61903;
inline constexpr int ButtonBack = 61904;
inline constexpr int ButtonNext = 61905;
inline constexpr int ButtonFinish = 61906;
inline constexpr int AskToSave = 2500; // %1 the document's name: a window closing with changes

inline constexpr int All[] = {
    Ready,         IndicatorCaps, IndicatorNum,  IndicatorScroll, OpenTitle,    AllFilesFilter,
    Untitled,      FailedToOpen,  ParseInt,      ParseIntRange,   ParseReal,    ParseRealRange,
    StringTooLong, NoHelp,        HelpNotOpened, ButtonOk,        ButtonCancel, ButtonApply,
    ButtonHelp,    ButtonBack,    ButtonNext,    ButtonFinish,    AskToSave,
};
} // namespace FrameworkString
