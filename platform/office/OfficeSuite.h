#pragma once

#include "platform/Result.h"
#include "platform/office/WordDocument.h"
#include "platform/office/Workbook.h"

#include <QString>

#include <memory>

// The office suite that writes reports and computes workbooks. Documents it
// opens close when their object is destroyed; `quit` ends the suite, and the
// suite also ends when its object is destroyed, whatever happened before.
class OfficeSuite
{
public:
    virtual ~OfficeSuite() = default;

    // Opens a text document (a template is opened as a new, unnamed document).
    virtual Result<std::unique_ptr<WordDocument>> openText(const QString& path) = 0;
    // A new, empty text document.
    virtual Result<std::unique_ptr<WordDocument>> newText() = 0;
    // Opens a workbook as a new, unnamed copy: the file itself is only read, so
    // any number of offices may open the same workbook at once.
    virtual Result<std::unique_ptr<Workbook>> openWorkbook(const QString& path) = 0;
    virtual void quit() = 0;
};
