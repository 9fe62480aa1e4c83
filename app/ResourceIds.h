#pragma once

#include "document/ProjectCommandIds.h"
#include "platform/FrameworkIds.h"

// Ids of the application's resources in the language pack, grouped by kind.
// Every id listed in an All table must exist in the shipped pack (checked by a test).

namespace StringId {
inline constexpr int AppTitle = 128;
inline constexpr int ProjectDocument = 129; // document strings: seven fields split by "\n"
inline constexpr int NoteDocument = 130;
inline constexpr int ZoomFont = 201;
inline constexpr int IndicatorPosition = 1042;  // status-bar pane of the cursor position
inline constexpr int IndicatorCatalogue = 1069; // second status bar, pane 1
inline constexpr int ProjectTextFilter = 2520;  // File, Open: the project texts
inline constexpr int NoStandard = 2561;         // status bar: a project left without a standard

inline constexpr int All[] = {AppTitle,          ProjectDocument,    NoteDocument,      ZoomFont,
                              IndicatorPosition, IndicatorCatalogue, ProjectTextFilter, NoStandard};
} // namespace StringId

namespace MenuId {
inline constexpr int MainFrame = 128; // no document open; also accelerators and toolbar 128
inline constexpr int Project = 129;
inline constexpr int Note = 130;

inline constexpr int All[] = {MainFrame, Project, Note};
} // namespace MenuId

namespace TemplateId {
inline constexpr int About = 100;
inline constexpr int StartUp = 176; // the splash: the program's own resources, not the pack
inline constexpr int Version = 210;
inline constexpr int StartProject = 211;

inline constexpr int AllInPack[] = {About, Version, StartProject};
} // namespace TemplateId

namespace ControlId {
inline constexpr int SplashPicture = 1173;
inline constexpr int AboutProduct = 1215;
inline constexpr int AboutCopyright = 1216;
inline constexpr int AboutVersions = 1228; // the icon button that opens the Version dialog
inline constexpr int VersionProgram = 1227;
inline constexpr int VersionSolver = 1228;
inline constexpr int VersionLanguage = 1229;
inline constexpr int VersionDatabase = 1230;
inline constexpr int StartOpen = 1231;
inline constexpr int StartOstrel = 1232;
inline constexpr int StartBlock = 1233;
inline constexpr int StartLindgrove = 1234;
inline constexpr int StartGabion = 1235;
inline constexpr int StartGeneral = 1236;
inline constexpr int ZoomCombo = 32769;
inline constexpr int Progress = 32770;

// The controls the code reaches in each template of the pack.
struct Use
{
    int templateId;
    int controlId;
};
inline constexpr Use InTemplates[] = {
    {TemplateId::About, AboutProduct},
    {TemplateId::About, AboutCopyright},
    {TemplateId::About, AboutVersions},
    {TemplateId::About, FrameworkControl::Ok},
    {TemplateId::Version, VersionProgram},
    {TemplateId::Version, VersionSolver},
    {TemplateId::Version, VersionLanguage},
    {TemplateId::Version, VersionDatabase},
    {TemplateId::Version, FrameworkControl::Ok},
    {TemplateId::StartProject, StartOpen},
    {TemplateId::StartProject, StartOstrel},
    {TemplateId::StartProject, StartBlock},
    {TemplateId::StartProject, StartLindgrove},
    {TemplateId::StartProject, StartGabion},
    {TemplateId::StartProject, StartGeneral},
    {TemplateId::StartProject, FrameworkControl::Cancel},
};
} // namespace ControlId

namespace ImageName {
inline constexpr char AppIcon[] = "icon128.svg"; // icon 128
} // namespace ImageName
