#pragma once

#include "platform/CFormat.h"

#include <QByteArray>
#include <QtGlobal>

class CTolvenhartDoc;

// One solver deck being written: the document it describes, the bytes written
// so far and the deck origin (fixed point, 1e-4 m). Coordinates are written in
// metres relative to the origin; every line ends with CR LF and every number goes
// through the C-locale formatter.
class DeckContext
{
public:
    DeckContext(CTolvenhartDoc& doc, QByteArray& out, qint32 originX, qint32 originY)
        : Doc(doc), Out(out), OriginX(originX), OriginY(originY)
    {
    }

    // (x - origin x) in metres; the difference is taken in 64 bits.
    double RelX(qint32 x) const;
    // (y - origin y) in metres.
    double RelY(qint32 y) const;
    // 1.0, or the factor of the class in the document's factor map when the
    // document has a design standard and the map holds the class.
    float Factor(qint32 classId) const;
    // atan(tan(degrees) / factor) in degrees; a zero factor leaves the angle as
    // it is instead of dividing by zero.
    static double FactoredAngle(double degrees, float factor);
    // value x factor, and value / factor, both in single precision: the factors
    // are stored as floats beside float values, and the product is rounded to a
    // float before it is printed. A zero divisor leaves the value unchanged.
    static float Times(float value, float factor) { return value * factor; }
    static float Over(float value, float factor) { return factor != 0.0f ? value / factor : value; }
    // An angle brought into [-180, 180]: one turn added below -180, one taken
    // off above 180.
    static float NormalisedAngle(float degrees);

    template <class... Args> void Line(const char* format, const Args&... args)
    {
        Out += cFormat(format, args...);
    }
    void Text(const char* text) { Out += text; }

    CTolvenhartDoc& Doc;
    QByteArray& Out;
    qint32 OriginX;
    qint32 OriginY;
};
