#pragma once

#include <functional>

class CTolvenhartDoc;
class OSearch;
class QWidget;
struct WorkbookExchangeServices;

// The AASHTO check (analysis kind 11) as a project view runs it: all the view
// needs of the module.
namespace AashtoCheckCommand {

// The block wall to check, then the options of the check on a working copy
// that the analysis takes only on OK (the top wall of a stack is the one
// checked). `clearResults` runs just before the analysis changes. True when
// the analysis is now an AASHTO check of the chosen wall.
bool Choose(CTolvenhartDoc& doc, OSearch& search, QWidget* parent,
            const std::function<void()>& clearResults);

// The Execute command: the check computed by the design workbook. True when
// the analysis holds new results.
bool Execute(CTolvenhartDoc& doc, OSearch& search, const WorkbookExchangeServices& services);

} // namespace AashtoCheckCommand
