#pragma once

class OForce;
class OPressure;
class TagReader;
class TagWriter;

// Text records of forces, ties and surcharges; as for the soil records, a
// writer appends the whole record and a reader starts on the header record and
// stops, unconsumed, at the first record that is not the object's own.

// Header by type: "@LinearForce" (1), "@Tie" (4), "@Force" (any other). Then
// legend, class id when set, intensity (the tension of a tie, kN or kN/m),
// abscissa (fixed point in metres), slope when not 0 (degrees), pitch for
// repeated forces and ties (m) and a tie's length (m). The caller sets the type
// from the header before reading; a single force (3) that reads a pitch becomes
// a repeated force (2).
void WriteText(TagWriter& out, const OForce& force);
void ReadText(TagReader& in, OForce& force);

// Legend, class id when set, intensity (kPa), the strip's two abscissas (fixed
// point in metres) and its slope when not 0 (degrees).
void WriteText(TagWriter& out, const OPressure& pressure);
void ReadText(TagReader& in, OPressure& pressure);
