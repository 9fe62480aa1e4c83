#pragma once

#include "platform/Result.h"
#include "platform/office/OfficeSuite.h"

#include <QString>

#include <chrono>
#include <memory>

class QDeadlineTimer;

// The office suite as a headless LibreOffice driven through its UNO API (or,
// when asked, one whose text documents the user sees). Each
// suite starts its own office process in a process group of its own, with a
// private user profile and a private pipe; `quit` and the destructor end that
// process and everything it started, whether the office answers or not, and
// remove the profile. A watchdog does the same when the program dies first, and
// the next start removes the profiles of programs that died without one.
class LibreOfficeSuite : public OfficeSuite
{
public:
    ~LibreOfficeSuite() override;

    // The folder of the office's programs this build was made against, empty
    // when it was built without the office SDK.
    static QString programDir();
    // Unseen (headless, the usual way), or shown: text documents open in windows
    // of the desktop, so that the user can watch a report being written.
    enum class Visibility
    {
        Unseen,
        Shown,
    };
    // Starts the office; fails when it is not installed or does not answer
    // within OfficeProgram::kStartLimit. An office that dies before it answers
    // is started once more, in a new profile, within the same time.
    static Result<std::unique_ptr<LibreOfficeSuite>> start(Visibility visibility = Visibility::Unseen);
    // The same with the office's start program `program` (its soffice) and the
    // time `limit`. May be called on any thread; the suite then belongs to the
    // program's main thread.
    static Result<std::unique_ptr<LibreOfficeSuite>> start(const QString& program, Visibility visibility,
                                                           std::chrono::milliseconds limit);

    Result<std::unique_ptr<WordDocument>> openText(const QString& path) override;
    Result<std::unique_ptr<WordDocument>> newText() override;
    Result<std::unique_ptr<Workbook>> openWorkbook(const QString& path) override;
    void quit() override;

    // The id of the office's process group while it runs, 0 after quit.
    qint64 processGroup() const;
    // Whether the office still runs and answers to its pipe.
    bool isRunning() const;
    // The office's private profile folder.
    QString profileDir() const;

    struct State;

private:
    LibreOfficeSuite();
    // One start; `died` tells whether the office ended by itself before it answered.
    static Result<std::unique_ptr<LibreOfficeSuite>> startOnce(const QString& program, Visibility visibility,
                                                               const QDeadlineTimer& deadline, bool& died);
    std::unique_ptr<State> m_state;
};
