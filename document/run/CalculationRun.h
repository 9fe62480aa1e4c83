#pragma once

#include "document/run/SolverRunInfo.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>

// The document's share of the calculation run: the deck buffer the deck writer
// writes into and the run record. A document owns one for its life; destroying it
// ends a run still going (program, relays and worker) before anything is freed.
class CalculationRun
{
public:
    // `programPath` is the absolute path of the calculation program, resolved once
    // at start-up; `workingFolder` the folder current when the document was made.
    CalculationRun(const QString& programPath, const QString& workingFolder);
    CalculationRun(const CalculationRun&) = delete;
    CalculationRun& operator=(const CalculationRun&) = delete;

    // The deck buffer, emptied and open for writing: a deck never keeps the tail
    // of a longer one written before it.
    QIODevice& BeginDeck();
    // Starts the program on the deck written since BeginDeck(). The origin (fixed
    // point, 1e-4 m) is the one the deck writer used; the total is the number of
    // surfaces the progress bar counts to.
    void Start(qint32 originX, qint32 originY, qint32 progressTotal);

    SolverRunInfo& RunInfo() { return m_RunInfo; }
    const QByteArray& Deck() const { return m_Input.data(); }

private:
    QBuffer m_Input;
    SolverRunInfo m_RunInfo;
};
