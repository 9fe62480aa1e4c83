#pragma once

// The values a field takes, ends included unless MinOpen, in the units the
// project text writes (m, kPa, kN/m3, degrees). The model names the ranges of
// its fields (model/FieldRanges.h); the dialogs and the project text reader
// check against the same ones.
struct FieldRange
{
    double Min;
    double Max;
    // The least value is not taken itself (a length that must be more than 0).
    bool MinOpen = false;
    // Unit named in a message, with its leading blank ("" for a ratio).
    const char* Unit = "";

    constexpr bool Holds(double value) const
    {
        return (MinOpen ? value > Min : value >= Min) && value <= Max;
    }
    // The range in units `scale` times those of the text (a field shown in feet).
    constexpr FieldRange Scaled(double scale) const
    {
        return {Min * scale, Max * scale, MinOpen, Unit};
    }
};
