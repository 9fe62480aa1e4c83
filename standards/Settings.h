#pragma once

#include <QByteArray>
#include <QString>

#include <array>

// Paths and texts of the application shell, read at start-up by SettingsLoader
// and read directly by the rest of the program.

extern const QString g_AppName;           // "Tolvenhart", root of the settings
extern const QString g_SettingsKey;       // "Software\Tolvenhart\Gravolux\Settings"
extern const QString g_LanguageKey;       // "Software\Tolvenhart\Gravolux\Language"
extern const QString g_DefaultSolverPath; // "./Gravolux.ovl", relative to the current folder
extern const QString g_NotComputedText;   // "NC", shown for a safety factor not computed
extern const QString g_ProjectExtension;  // ".grx"
extern const QString g_WendraxExtension;  // ".wdx"

extern QString g_SolverPath;       // the calculation program; empty when it does not exist
extern QString g_ReportFile;       // report template; empty when it does not exist
extern QString g_OstrelReportFile; // report template of the Ostrel module
extern QString g_AashtoReportFile; // report template of the AASHTO module
extern QString g_WordsFile;        // main word file
extern QString g_OstrelWordsFile;  // Ostrel word file
extern QString g_AashtoWordsFile;  // AASHTO word file
extern QString g_DatabasePath;     // the standards database file
extern QString g_LogoFile;         // logo picture of the drawings
extern QByteArray g_LogoPicture;   // its bytes (PNG or SVG) once loaded; empty for none
extern QString g_LanguageLibrary;  // the language pack
extern QString g_LanguageName;     // description of the report language
extern QString g_AashtoWorkbook;   // full path of the AASHTO workbook (all users)
extern QString g_OstrelWorkbook;   // full path of the Ostrel workbook (all users)
extern QString g_PictureFolder;    // folder of the start and wizard pictures (all users)
extern QString g_CatalogueSource;  // where the product catalogue came from
extern QString g_HelpPath;         // the help file; empty when none is configured
extern QString g_FontFace;         // face name of the drawing fonts, "Tahoma" by default
extern quint8 g_CharSet;           // character set of the drawing fonts, 0
extern QString g_DatabasePassword; // password setting of the database; never shown or logged
extern QString g_ConnectionString; // connection string built at start-up (holds the password)
extern qint32 g_LanguageId;        // "ID Lingua" of the user-interface language, 0 unknown
extern qint32 g_ReportLanguageId;  // "ID Lingua" of the report language, 0 unknown
extern int g_HideExportCommand;    // 1; 0 after the special start-up word

// Version and date texts shown by the About and Version dialogs:
// 0, 1 the program's date and version; 2, 3 the calculation program's; 4, 5 the
// language pack's; 6 " - " and month and year of the database; 7 the database's
// product version; 8 product name, version and date of the program; 9 its copyright.
extern std::array<QString, 10> g_VersionStrings;

// Puts every global above back to its value before start-up (for tests).
void ResetSettingsGlobals();
