#pragma once

// String ids of the messages and file-dialog texts of the project view.
namespace ViewString {
inline constexpr int NoResultsYet = 2501;
inline constexpr int PrintToPdfCaption = 2502;
inline constexpr int PdfFilter = 2503;
inline constexpr int PdfNotPrinted = 2504;    // %1 the file
inline constexpr int PdfNotPrintedWhy = 2505; // %1 the file, %2 the reason
inline constexpr int PageNotPrinted = 2506;   // %1 the printer
inline constexpr int MarginsTooWide = 2507;
inline constexpr int ExportCaption = 2508;
inline constexpr int ExportUnknownType = 2509; // %1 the file
inline constexpr int ExportFailed = 2510;      // %1 the file, %2 the reason
// The prompt of the analysis commands while the project has no design standard.
inline constexpr int StandardNeeded = 2560;
} // namespace ViewString
