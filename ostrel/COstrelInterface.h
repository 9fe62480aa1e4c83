#pragma once

#include "platform/Result.h"
#include "platform/office/WorkbookExchangeServices.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

class CADODatabase;
class CTolvenhartDoc;
class OOstrel;
class OSearch;
class OfficeSuite;
class Prompter;
class Workbook;

// What the Ostrel workbook exchange takes from the program around it, besides
// what every workbook exchange takes.
struct OstrelExchangeServices : WorkbookExchangeServices
{
    // The standards database of the wall's standard, facing and products;
    // none takes the program's.
    CADODatabase* database = nullptr;
    // The strip dialog on the wall, modal: true when it ended with OK (it has
    // then stored the counts typed in the layers' user counts). Empty shows
    // no dialog.
    std::function<bool(OOstrel& wall)> stripDialog;
};

// The check of an Ostrel wall computed by the Ostrel workbook, in one
// exchange inside the constructor: the wall's data (and the rows of the
// standards database it names) are written into the input sheets, the
// workbook's procedure "CalcoloDelta" runs, the results are read back into the
// wall and its layers, the strip counts may be changed in a loop of re-reads,
// the filled copy is saved beside the project and the office suite is closed.
// Lengths in m, stresses in kPa, unit weights in kN/m3, angles in degrees:
// values go as the wall holds them.
//
// A failed exchange says why and leaves the wall's results as they were;
// m_bRunning then stays 1. The progress bar is hidden and the office suite
// ended on every way out.
class COstrelInterface
{
public:
    // At most this many layers fit the workbook's layer rows.
    static constexpr int kMaxLayers = 40;
    // Design lives in years, by OOstrel::StructureLife.
    static constexpr std::array<int, 8> kDesignLives = {5, 10, 30, 50, 60, 70, 100, 120};

    COstrelInterface(OOstrel& wall, const QString& projectPath, const QString& title,
                     bool stripLoop, const OstrelExchangeServices& services);
    COstrelInterface(const COstrelInterface&) = delete;
    COstrelInterface& operator=(const COstrelInterface&) = delete;

    // 1 until the exchange has run to its end.
    int m_bRunning = 1;
    // Why it failed, as told to the user.
    const QString& FailureText() const { return m_strFailure; }
    // The copy of the filled workbook, when one was saved.
    QString SavedPath;
    // The eccentricity check of the load case that comes nearest its limit, or
    // goes furthest beyond it: |e| (without the live load on the reinforced
    // zone) and the largest e allowed, in m; both 0 before the check ran.
    double Eccentricity = 0.0;
    double EccentricityLimit = 0.0;

    // The name of the saved copy: the project's name with the extension "xls".
    static QString SavedWorkbookName(const QString& projectPath, const QString& title,
                                     const QString& workbookPath);
    // The first input of the wall out of its physical range, as the message that
    // refuses the check; empty when every input may go to the workbook.
    static QString RefusedInput(const OOstrel& wall);
    // Whether the Mononobe-Okabe thrust of the retained fill has a real value
    // under the wall's earthquake (phi_b - theta - i >= 0), and the message
    // that refuses the check when it has none.
    static bool SeismicThrustExists(const OOstrel& wall);
    static QString SeismicThrustMessage(const OOstrel& wall);

private:
    struct Inputs;

    Result<void> run(OOstrel& wall, const QString& projectPath, const QString& title,
                     bool stripLoop);
    Result<Inputs> readStandards(const OOstrel& wall) const;
    Result<void> checkSheets(Workbook& book, const Inputs& in) const;
    Result<void> WriteGeneralInputSheet(Workbook& book, OOstrel& wall, const Inputs& in);
    Result<void> WriteGeometricalDataSheet(Workbook& book, const OOstrel& wall);
    Result<void> WriteGeotechnicalDataSheet(Workbook& book, const OOstrel& wall);
    Result<void> WriteSeismicActionSheet(Workbook& book, const OOstrel& wall);
    Result<void> WriteDeterminationOfK(Workbook& book, const OOstrel& wall);
    Result<void> ReadGeneralInputResults(Workbook& book, OOstrel& wall);
    Result<void> ReadRuptureCheck(Workbook& book, OOstrel& wall);
    Result<void> ReadLayerResults(Workbook& book, OOstrel& wall);
    Result<void> ReadReferenceStandardFactors(Workbook& book, OOstrel& wall);
    Result<void> WriteReinforcementModification(Workbook& book, const OOstrel& wall);
    void save(Workbook& book, const QString& projectPath, const QString& title);
    void step() const;
    void fail(const QString& text);

    const OstrelExchangeServices& m_services;
    QString m_strWorkbook;
    QString m_strFailure;
};

// The Execute command of an analysis of kind 10 without windows, after the
// view has run the first-level dialog: the wall's layers generated anew, the
// exchange run, and the view's factors formed from its results (sliding from
// the smaller of tables T6 and T7, overturning from T8, static load cases and,
// with an earthquake, the seismic ones). True when the analysis now holds
// results; a failed exchange changes none of them.
bool ExecuteOstrelCheck(CTolvenhartDoc& doc, OSearch& search, const OstrelExchangeServices& services);
