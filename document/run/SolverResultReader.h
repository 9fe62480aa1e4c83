#pragma once

#include "platform/Result.h"

#include <QByteArrayView>

#include <memory>
#include <vector>

class OSearch;
class ORinfoStrength;
struct CedimRecord;
struct CurvaRecord;
struct GabionRecord;
struct MuroRecord;
struct ScorriRecord;

// Reads the captured output of a run into the analysis of a view: slip surfaces,
// wall checks, settlement and the reinforcement loads on the critical surface.
// The caller clears the old results first (OSearch::ResetResults) and calls, in
// this order, ReadResults, ReadRinfoResults and, after its own checks, SortCurves.
//
// Result points are fixed point (1e-4 m) in section coordinates: the deck origin
// (OSearch::OriginX/Y) is added back and x is negated for a mirrored analysis.
// Safety factors are divided by the partial factor of their class in
// OSearch::FactorMap; a class id of 0, a class missing from the map or a factor
// that is not a positive number counts as 1.
class SolverResultReader
{
public:
    // Reads every record. A malformed record, or one whose points lie outside the
    // fixed-point range, stops the reading with a BadFormat error naming its line:
    // the records before it stay, the malformed one is not applied, and the
    // governing safety factor is not set.
    static Result<void> ReadResults(OSearch& search, QByteArrayView capture);

    // Appends `entries` (one per reinforcement layer of the walls, in order) to
    // OSearch::RinfoStrengths and reads their loads from the "MAX-SOLL-RIN" block
    // of the critical surface, one data line per entry. Entries without a line keep
    // their -1 marks. A line that does not convert is reported (BadFormat with its
    // line); the entries before it keep what they read. No entries: nothing happens.
    static Result<void> ReadRinfoResults(OSearch& search, QByteArrayView capture,
                                         std::vector<std::unique_ptr<ORinfoStrength>> entries);

    // Sorts the surfaces by decreasing ranking safety factor (for displacement
    // methods 0, 1 and 2; surfaces of equal factor keep their order) and, when a
    // wall check names a surface, marks as critical the surface of the check with
    // the smallest safety factor: OSearch::MinFsCurveId and the three check ids
    // stay surface ids, as the drawing and the result sheet compare them.
    static void SortCurves(OSearch& search);

private:
    explicit SolverResultReader(OSearch& search) : m_search(search) {}

    Result<void> Apply(const CurvaRecord& record);
    void Apply(const CedimRecord& record);
    void Apply(const ScorriRecord& record);
    void Apply(const GabionRecord& record);
    void Apply(const MuroRecord& record);
    void SetGoverningFs();
    float Factor(qint32 fsClass) const;
    bool HasCurve(qint32 id) const;
    void ClearCheckIds();

    OSearch& m_search;
    qint32 m_surfaceCounter = 0;
};
