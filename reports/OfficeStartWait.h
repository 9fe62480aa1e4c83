#pragma once

#include "platform/Result.h"

#include <QDialog>

#include <chrono>
#include <functional>
#include <memory>

class OfficeSuite;
class QLabel;
class QProgressBar;

// The wait window of an office's start. The start runs on a thread of its own
// while the window shows how much of the office's time has gone: the program's
// windows keep repainting, and the window closes by itself the moment the start
// answers, well or not. The user cannot end it: the start ends within its time
// limit (OfficeProgram::kStartLimit).
class OfficeStartWait : public QDialog
{
    Q_OBJECT
public:
    using Start = std::function<Result<std::unique_ptr<OfficeSuite>>()>;

    // String ids of its texts.
    static constexpr int kTitleText = 2710;
    static constexpr int kLimitText = 2711; // "%s": the seconds the office is given
    // The same for a check computed in a design workbook, which is no report.
    static constexpr int kCheckLimitText = 2705;

    // Runs `start` with the window shown over `parent` (the active window when
    // null) and returns what it returned. `limitTextId` says what waits for
    // the office ("%s": its seconds).
    static Result<std::unique_ptr<OfficeSuite>> run(const Start& start, QWidget* parent = nullptr,
                                                    int limitTextId = kLimitText);

    // The bar's position: the tenths of a second gone, out of the time limit's.
    QProgressBar* progress() const { return m_progress; }

    void reject() override {}

private:
    OfficeStartWait(QWidget* parent, int limitTextId);

    QLabel* m_text = nullptr;
    QProgressBar* m_progress = nullptr;
};
