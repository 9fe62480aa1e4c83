#pragma once

#include "document/run/ResultLineReader.h"
#include "document/run/SolverResultRecords.h"
#include "platform/Result.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <vector>

// Everything read from a capture: the records in output order, the number of
// "MAX-SOLL-RIN" heads, and what stopped the reading when a record was malformed.
struct SolverResults
{
    std::vector<SolverResultRecord> Records;
    qint32 RinfoBlockCount = 0;
    // BadFormat with the 1-based line in `position`; the records before it are kept,
    // the malformed one is not.
    std::optional<Error> Failure;
};

// One "MAX-SOLL-RIN" block: its data lines (without the leading character of the
// capture) and their line numbers.
struct RinfoBlockLines
{
    std::vector<QByteArray> Lines;
    std::vector<int> LineNumbers;
};

// Parses the captured output of the calculation program into result records.
// Heads are matched as case-sensitive prefixes: "MAX-SOLL-RIN", "CURVA", "CEDIM",
// "SCORRI", "GABION", "MURO"; other heads and data lines outside a record are
// skipped. A record whose data line is missing or does not convert completely stops
// the reading with a BadFormat error naming its line, and so does a line longer
// than ResultLineReader::kMaxLineLength.
class SolverResultParser
{
public:
    // `skipFirstCurva`: the first "CURVA" head is passed over (its data lines then
    // fall out as stray lines), as the wall-check kinds require.
    static SolverResults Parse(QByteArrayView capture, bool skipFirstCurva);

    // Takes each record as it is read; false stops the reading there. A record is
    // only lent for the call: the parser reuses its storage for the next one.
    class RecordSink
    {
    public:
        virtual bool Take(const CurvaRecord& record) = 0;
        virtual bool Take(const CedimRecord& record) = 0;
        virtual bool Take(const ScorriRecord& record) = 0;
        virtual bool Take(const GabionRecord& record) = 0;
        virtual bool Take(const MuroRecord& record) = 0;
        // True when the points of a surface are wanted as fixed point
        // (CurvaRecord::FixedPoints) rather than as floats.
        virtual bool WantsFixedPoints() const { return false; }

    protected:
        ~RecordSink() = default;
    };
    // As Parse, but each record goes to `sink` in output order instead of into
    // SolverResults::Records, so that the records are never all held at once.
    static SolverResults Parse(QByteArrayView capture, bool skipFirstCurva,
                               RecordSink& sink);

    // True when the capture holds at least one result record head.
    static bool HasRecords(QByteArrayView capture);

    // The data lines that follow the "MAX-SOLL-RIN" head of index `block` (counted
    // from 0), up to the next head; empty when there is no such block.
    static RinfoBlockLines FindRinfoBlock(QByteArrayView capture, qint32 block);

private:
    explicit SolverResultParser(QByteArrayView capture) : m_reader(capture) {}

    void Run(bool skipFirstCurva);
    bool ParseHead(QByteArrayView head, bool& skipCurva);
    bool ParseCurva(QByteArrayView rest);
    bool ParseCurvaPairs(CurvaRecord& curva);
    bool ParseScorri();
    bool ParseGabion();
    bool ParseMuro();
    bool ParseCedim();
    bool ReadData(QByteArrayView& line);
    bool Fail(const char* record, const char* what);
    template <class Record> bool Emit(const Record& record);

    ResultLineReader m_reader;
    SolverResults m_results;
    int m_failLine = 0; // the line a failure is reported on
    RecordSink* m_sink = nullptr;
    CurvaRecord m_curva; // the surface being read, its storage kept from one to the next
};
