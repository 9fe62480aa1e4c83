#pragma once

#include "platform/Archive.h"

#include <QString>

// A reinforcement product of the catalogue (geogrid, geotextile, strip, facing
// unit): its key, names and the coefficients the analyses and reports read.
// Units are those of the standards database, SI: Ancoraggio in m, Resistenza and
// J in kN/m, SpostamentoE in m3/kN, H and W in m, S in degrees; the coefficients
// are pure numbers. The constructor leaves texts empty and numbers 0.
//
// The Work* coefficients are the eight safety coefficients as they apply to the
// current design standard; the database does not hold them, the project
// document fills them.
class Geotessuto : public ArchiveObject
{
public:
    qint32 ID = 0;
    qint16 Tipo = 0; // 1 and 2 facing products, above 2 reinforcements
    QString Costruttore;
    QString Famiglia;
    QString Modello;
    float Ancoraggio = 0;
    float CSfilamentoRr = 0;
    float C1 = 0, C2 = 0, C3 = 0, C4 = 0;
    float CSRottura = 0;
    float CSSfilamento = 0;
    float CSRott1 = 0, CSSfila1 = 0, CSRott2 = 0, CSSfila2 = 0, CSRott3 = 0, CSSfila3 = 0;
    float Resistenza = 0;
    float SpostamentoE = 0;
    float SpostamentoR = 0;
    qint16 Rinforzo = 0;
    qint16 VSfilamento = 0;
    float H = 0, W = 0, S = 0, J = 0;
    float WorkCSRottura = 0, WorkCSSfilamento = 0;
    float WorkCSRott1 = 0, WorkCSSfila1 = 0, WorkCSRott2 = 0, WorkCSSfila2 = 0;
    float WorkCSRott3 = 0, WorkCSSfila3 = 0;

    // Smallest record a catalogue file can hold (three empty narrow texts), for
    // checking a record count against the bytes of a file.
    static constexpr qint64 kMinRecordBytes = 2 + 4 + 2 + 3 * 1 + 17 * 4 + 2 + 2 + 12 * 4;

    const char* className() const override { return "Geotessuto"; }

    // The record of a catalogue file: a schema word (written 0, ignored when
    // read), ID, Tipo, the three texts, 17 floats, Rinforzo, VSfilamento and 12
    // floats, all little-endian. Reading throws ArchiveError on a short or
    // damaged record.
    void serialize(Archive& ar) override;

    bool operator==(const Geotessuto& other) const;
};
