#pragma once

// String ids of the AASHTO check's results: the case of the design workbook a
// factor comes from (written after the factor) and the tabs of its result sheet.
namespace AashtoResultString {
inline constexpr int StaticCase = 2540;
inline constexpr int SeismicCase = 2541;
inline constexpr int StaticTab = 2542;
inline constexpr int SeismicTab = 2543;
inline constexpr int BearingMethod = 2544;
inline constexpr int EccentricityLimit = 2545;
inline constexpr int EccentricityOfOldResults = 2546;
// "%1" the eccentricity, "%2" its limit, each with its unit.
inline constexpr int EccentricityExceeds = 2547;
} // namespace AashtoResultString
