#pragma once

#include <functional>

class CTolvenhartDoc;
class OSearch;
class QWidget;
struct WorkbookExchangeServices;

// The Ostrel wall check (analysis kind 10) as a project view runs it: all the
// view needs of the module.
namespace OstrelCheckCommand {

// The wall to check, chosen among the project's Ostrel walls. True when the
// analysis is now an Ostrel check of the chosen wall.
bool Choose(CTolvenhartDoc& doc, OSearch& search, QWidget* parent);

// The Execute command: after the checks before a run, an analysis that holds
// results loses them (`clearResults`) and offers the first-level option; the
// strip counts are asked when the workbook needs them; the check is computed
// by the Ostrel workbook. True when the analysis holds new results.
bool Execute(CTolvenhartDoc& doc, OSearch& search, QWidget* parent,
             const WorkbookExchangeServices& services, const std::function<void()>& clearResults);

} // namespace OstrelCheckCommand
