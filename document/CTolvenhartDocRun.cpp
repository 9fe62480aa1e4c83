#include "document/CTolvenhartDoc.h"

#include "document/deck/DeckWriter.h"
#include "document/run/RunMessages.h"
#include "document/run/SolverRunInfo.h"
#include "document/run/WaitLogic.h"
#include "model/OSearch.h"
#include "platform/LanguagePack.h"

#include <QThread>

namespace {

// Answers every message with its default button, for a document without a prompter.
class SilentPrompter : public Prompter
{
public:
    Answer message(int, int, Icon, Buttons) override { return Ok; }
    Answer messageText(const QString&, const QString&, Icon, Buttons) override { return Ok; }
    std::optional<QString> openFileName(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> saveFileName(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<quint32> chooseColour(quint32) override { return std::nullopt; }
};

// The wait of a document without windows: the wait logic ticked until the run
// ends, with its messages through the document's prompter.
bool WaitWithoutDialog(SolverRunInfo& run, const QString& titleSuffix, Prompter* prompter)
{
    SilentPrompter silent;
    WaitLogic wait(run, RunMessages(prompter ? *prompter : silent, &LanguagePack::text),
                   titleSuffix);
    for (;;) {
        const WaitLogic::State state = wait.OnTimer();
        if (state != WaitLogic::State::Running)
            return state == WaitLogic::State::Accepted;
        QThread::msleep(10);
    }
}

} // namespace

SolverRunInfo& CTolvenhartDoc::RunCalculation(OSearch& analysis, int includeWater,
                                              const QString& titleSuffix)
{
    SolverRunInfo& run = *m_RunInfo;
    // Nothing of the previous run is kept (its wait has joined it).
    run.Success = 0;
    run.OutputCapture.clear();
    run.ErrorCapture.clear();
    if (!BuildFactorMap(analysis))
        return run;
    m_Params = analysis.Params;

    m_Input.clear();
    DeckWriter writer(*this, analysis, includeWater != 0);
    const Result<QPoint> origin = writer.Write(m_Input);
    if (!origin.ok()) {
        // The writer has shown why; a deck without its end is never run.
        m_Input.clear();
        return run;
    }
    run.OriginX = origin.value().x();
    run.OriginY = origin.value().y();
    run.Start(m_Input,
              SolverRunInfo::ProgressTotal(m_Params.SurfacesPerStart, m_Params.StartPointCount));

    const bool accepted = m_services.waitForRun
                              ? m_services.waitForRun(run, titleSuffix)
                              : WaitWithoutDialog(run, titleSuffix, m_services.prompter);
    if (accepted) {
        run.Success = 1;
    } else {
        run.Success = 0;
        run.OutputCapture.clear();
        UpdateAllViews(0);
    }
    run.ErrorCapture.clear();
    return run;
}
