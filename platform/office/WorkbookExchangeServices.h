#pragma once

#include "platform/Result.h"

#include <QString>

#include <functional>
#include <memory>

class OfficeSuite;
class Prompter;

// What a design-workbook exchange takes from the program around it. Every
// member may be empty: no messages, no progress, no office suite (the
// exchange then fails with its message).
struct WorkbookExchangeServices
{
    Prompter* prompter = nullptr;
    // Starts the office suite the workbook is computed in.
    std::function<Result<std::unique_ptr<OfficeSuite>>()> startOffice;
    // The design workbook to open; empty takes the program's setting.
    QString workbookPath;
    // Shows a saved workbook to the user (the desktop opens it); empty shows nothing.
    std::function<void(const QString& path)> showSaved;
    // Progress bar and wait cursor: shown with a range, stepped, hidden.
    std::function<void(int range)> showProgress;
    std::function<void()> stepProgress;
    std::function<void()> hideProgress;
};
