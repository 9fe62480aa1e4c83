/*
 * Defines the shell's constant names and the mutable globals that the start-up loader fills and
 * the rest of the program reads. ResetSettingsGlobals() returns the mutable ones to these initial
 * values.
 */
#include "standards/Settings.h"

const QString g_AppName = QStringLiteral("Tolvenhart");
const QString g_SettingsKey = QStringLiteral("Software\\Tolvenhart\\Gravolux\\Settings");
const QString g_LanguageKey = QStringLiteral("Software\\Tolvenhart\\Gravolux\\Language");
const QString g_DefaultSolverPath = QStringLiteral("./Gravolux.ovl");
const QString g_NotComputedText = QStringLiteral("NC");
const QString g_ProjectExtension = QStringLiteral(".grx");
const QString g_WendraxExtension = QStringLiteral(".wdx");

QString g_SolverPath;
QString g_ReportFile;
QString g_OstrelReportFile;
QString g_AashtoReportFile;
QString g_WordsFile;
QString g_OstrelWordsFile;
QString g_AashtoWordsFile;
QString g_DatabasePath;
QString g_LogoFile;
QByteArray g_LogoPicture;
QString g_LanguageLibrary;
QString g_LanguageName;
QString g_AashtoWorkbook;
QString g_OstrelWorkbook;
QString g_PictureFolder;
QString g_CatalogueSource;
QString g_HelpPath;
// The default face is set both here and in ResetSettingsGlobals(), so the two must be changed
// together.
QString g_FontFace = QStringLiteral("Tahoma");
quint8 g_CharSet = 0;
QString g_DatabasePassword;
QString g_ConnectionString;
qint32 g_LanguageId = 0;
qint32 g_ReportLanguageId = 0;
int g_HideExportCommand = 1;
std::array<QString, 10> g_VersionStrings;

void ResetSettingsGlobals()
{
    // The constants are left alone. Every mutable text goes back to empty, including the password
    // and the connection string that holds it.
    for (QString* text :
         {&g_SolverPath, &g_ReportFile, &g_OstrelReportFile, &g_AashtoReportFile, &g_WordsFile,
          &g_OstrelWordsFile, &g_AashtoWordsFile, &g_DatabasePath, &g_LogoFile, &g_LanguageLibrary,
          &g_LanguageName, &g_AashtoWorkbook, &g_OstrelWorkbook, &g_PictureFolder,
          &g_CatalogueSource, &g_HelpPath, &g_DatabasePassword, &g_ConnectionString})
        text->clear();
    // Non-empty or non-zero defaults are restored one by one, because the loop above only empties
    // texts.
    g_FontFace = QStringLiteral("Tahoma");
    g_CharSet = 0;
    g_LanguageId = 0;
    g_ReportLanguageId = 0;
    g_HideExportCommand = 1;
    g_LogoPicture.clear();
    for (QString& text : g_VersionStrings)
        text.clear();
}
