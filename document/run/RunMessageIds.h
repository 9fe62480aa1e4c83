#pragma once

// String ids of the language pack used by the calculation run and the reading of
// its results.
namespace runmsg {

// Caption of every message of a run.
inline constexpr int kCaptionRun = 2063;
// "Error %d of the calculation program": an error number without text of its own.
inline constexpr int kSolverError = 2064;
// Texts of the error numbers the calculation program is known to report.
inline constexpr int kSolverError504 = 2123;
inline constexpr int kSolverError5510 = 2085;
inline constexpr int kSolverError5511 = 2086;

// The program could not be started; formatted with its path and the reason.
inline constexpr int kNotStarted = 2401;
// The program ended without writing any result record.
inline constexpr int kNoResults = 2402;
// The program was ended by a signal it did not ask for; formatted with the signal.
inline constexpr int kAbnormalEnd = 2403;
// A result record could not be read; formatted with the line and what is wrong.
inline constexpr int kUnreadableResults = 2404;

} // namespace runmsg
