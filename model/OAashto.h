#pragma once

#include "platform/Archive.h"
#include "model/OBlock.h"
#include "model/OSoil.h"
#include "model/ObjectLink.h"

#include <QString>
#include <QtGlobal>

#include <array>
#include <cmath>
#include <functional>

class OSearch;
class OStack;
struct ReportPicture;

// Inputs and results of an AASHTO wall check (analysis kind 11): option values
// and partial factors, the foundation soil, the block wall the analysed one
// stands on, and the tables exchanged with the AASHTO workbook. An analysis of
// kind 11 owns exactly one and writes it in place inside its own record.
//
// The option positions and the names the AASHTO module gives them:
//   A1 SaveWorkbook, A2 OptionRS, A3 OptionYN, A4 Improvement (int flags),
//   B1 Beta (degrees), B2 SlopeLength (m; above 998 an infinite slope),
//   D OptionMinMax (int), B3 LiveLoad, B4 DeadLoad (kPa), B5 Amax (0 = no
//   seismic check), B6 Dyn, B7 Xsi, C1 Ds, C2 Covering, C3 Durability,
//   C4 AnchorageLength (m), C5 Importance, E LimitState (int).
// Likewise Text1 = Project, Text2 = Section, Date = the project date,
// UpperBlock = LowerWall, Label = LowerWallName, Tables = InternalResults,
// Pairs = ExternalResults.
class OAashto : public ArchiveObject
{
public:
    struct OptionValues
    {
        qint32 A1 = 1;
        qint32 A2 = 0;
        qint32 A3 = 0;
        qint32 A4 = 0;
        float B1 = 0.0f;
        float B2 = 0.0f;
        qint32 D = 0;
        float B3 = 0.0f;
        float B4 = 0.0f;
        float B5 = 0.0f;
        float B6 = 1.0f;
        float B7 = 1.0f;
        float C1 = 0.8f;
        float C2 = 1.0f;
        float C3 = 1.1f;
        float C4 = 0.9f;
        float C5 = 1.0f;
        qint32 E = 1;
    };
    using ResultTable = std::array<std::array<float, 20>, 25>;
    // Rows 2 to 9 of the workbook's external stability, column 0 static, 1
    // seismic: 2 net moment about the middle of the base, 3 vertical resultant
    // of the bearing check (with the live load on the reinforced zone), 4
    // bearing resistance, 5 bearing load, 6 horizontal driving force, 7 sliding
    // resistance, 8 eccentricity of the eccentricity check (without that live
    // load), 9 its limit. Records older than version 4 hold rows 2 to 7 only:
    // rows 8 and 9 are then NaN.
    using ResultPairs = std::array<std::array<float, 2>, 8>;

    OAashto() = default;
    // Copies the options, the foundation soil name, the label, the tables and the
    // pairs. The links, the project texts and the date start empty.
    OAashto(const OAashto& source);
    OAashto& operator=(const OAashto&) = delete;

    // Number of layers of both walls, set by the AASHTO report; not archived, not copied.
    qint32 LayerCount = 0;
    // Made for a view read from a project text, which keeps only the wall's
    // name: the options and the foundation soil are the defaults until the
    // check's options are set again. Not archived, not copied.
    bool FromProjectText = false;
    // Project and section texts and project date, set before the workbook
    // exchange; not archived.
    QString Text1;
    QString Text2;
    ArchiveDate Date;
    // The block wall the analysed one stands on; looked up by name, not archived.
    ObjectLink<OBlock> UpperBlock;
    QString Label;
    OptionValues Options;
    QString FoundationSoilName;
    // Looked up by name when the analysis is prepared; not archived.
    ObjectLink<OSoil> FoundationSoil;
    ResultTable Tables{};
    ResultPairs Pairs{};

    // The two cases of the external stability: the columns of Pairs.
    static constexpr int kStaticCase = 0;
    static constexpr int kSeismicCase = 1;
    // A resistance over its load as the view shows a safety factor: never
    // infinite nor NaN. Nothing over nothing is 0; a resistance against no load
    // (or a load of 0 or less) is the largest factor shown, 9999.
    static float SafetyFactor(float resistance, float load);
    // The sliding and bearing factors of one case (kStaticCase, kSeismicCase).
    float SlidingFs(int column) const;
    float BearingFs(int column) const;
    // The case whose factor the check stands by: the static one, or the seismic
    // one when the check has a seismic case (Amax not 0) and its factor is smaller.
    int SlidingCase() const;
    int BearingCase() const;

    // The eccentricities of one case on a base `width` wide.
    struct Eccentricities
    {
        // The bearing check's resultant is not 0: its e and B' exist.
        bool resultant = false;
        // e of the bearing check (row 2 / row 3) and B' = width - 2 |e| from it.
        double bearing = 0.0;
        double effectiveWidth = 0.0;
        // The record holds the eccentricity check (rows 8 and 9). When it does
        // not (a record older than version 4), `check` is the bearing check's e
        // and `limit` NaN.
        bool checkKnown = false;
        double check = 0.0;
        double limit = 0.0;
        // The eccentricity check fails: |e| is beyond its limit.
        bool exceeds() const { return checkKnown && resultant && std::fabs(check) > limit; }
    };
    Eccentricities EccentricitiesOf(int column, double width) const;

    // What the AASHTO report takes from the program around it; each may be empty.
    struct ReportHooks
    {
        std::function<void()> stepProgress;
        // Draws the analysed view for the report; false when it cannot.
        std::function<bool(ReportPicture& picture)> drawPicture;
    };
    // The AASHTO report body: the inputs of the walls of `analysis` (its
    // AashtoWall and the wall beneath, UpperBlock) and, when `hasResults` is not
    // 0, the view's drawing, the external stability and the layer tables. Lengths
    // and loads in the engine's units. Returns the result of the last PopSection.
    bool WriteReport(OStack& engine, int hasResults, const OSearch& analysis,
                     const ReportHooks& hooks);
    // The input part; sets LayerCount to the layers of both walls.
    void WriteInputReport(OStack& engine, const OSearch& analysis, const ReportHooks& hooks);
    // The static and seismic external-stability tags from Pairs. A quotient whose
    // divisor is 0 is written as "-" (a safety factor as the view shows it).
    void WriteSafetyFactorReport(OStack& engine, const OSearch& analysis) const;
    // The rupture and pull-out tables of the layers from Tables, layer 1 first.
    void WriteCheckReport(OStack& engine, const OSearch& analysis) const;

    const char* className() const override { return "OAashto"; }
    // Record of version 4: the label from version 3, the tables and six rows of
    // pairs from version 2, rows 8 and 9 of the pairs from version 4. Reading first restores the defaults of every archived member, so
    // a record read in place into a used object keeps nothing of the old values.
    // A newer record throws ArchiveError.
    void serialize(Archive& ar) override;

private:
    void serializeOptions(Archive& ar);
    void serializeTables(Archive& ar, quint16 version);
};
