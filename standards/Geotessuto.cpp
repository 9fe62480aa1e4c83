#include "standards/Geotessuto.h"

namespace {

void serializeShort(Archive& ar, qint16& value)
{
    if (ar.isStoring()) {
        ar.writeWord(static_cast<quint16>(value));
    } else {
        value = static_cast<qint16>(ar.readWord());
    }
}

void serializeFloats(Archive& ar, std::initializer_list<float*> fields)
{
    for (float* field : fields)
        ar.serialize(*field);
}

} // namespace

void Geotessuto::serialize(Archive& ar)
{
    qint16 schema = 0;
    serializeShort(ar, schema);
    ar.serialize(ID);
    serializeShort(ar, Tipo);
    ar.serialize(Costruttore);
    ar.serialize(Famiglia);
    ar.serialize(Modello);
    serializeFloats(ar, {&Ancoraggio, &CSfilamentoRr, &C1, &C2, &C3, &C4, &CSRottura, &CSSfilamento,
                         &CSRott1, &CSSfila1, &CSRott2, &CSSfila2, &CSRott3, &CSSfila3, &Resistenza,
                         &SpostamentoE, &SpostamentoR});
    serializeShort(ar, Rinforzo);
    serializeShort(ar, VSfilamento);
    serializeFloats(ar, {&H, &W, &S, &J, &WorkCSRottura, &WorkCSSfilamento, &WorkCSRott1,
                         &WorkCSSfila1, &WorkCSRott2, &WorkCSSfila2, &WorkCSRott3, &WorkCSSfila3});
}

bool Geotessuto::operator==(const Geotessuto& o) const
{
    return ID == o.ID && Tipo == o.Tipo && Costruttore == o.Costruttore && Famiglia == o.Famiglia &&
           Modello == o.Modello && Ancoraggio == o.Ancoraggio && CSfilamentoRr == o.CSfilamentoRr &&
           C1 == o.C1 && C2 == o.C2 && C3 == o.C3 && C4 == o.C4 && CSRottura == o.CSRottura &&
           CSSfilamento == o.CSSfilamento && CSRott1 == o.CSRott1 && CSSfila1 == o.CSSfila1 &&
           CSRott2 == o.CSRott2 && CSSfila2 == o.CSSfila2 && CSRott3 == o.CSRott3 &&
           CSSfila3 == o.CSSfila3 && Resistenza == o.Resistenza && SpostamentoE == o.SpostamentoE &&
           SpostamentoR == o.SpostamentoR && Rinforzo == o.Rinforzo &&
           VSfilamento == o.VSfilamento && H == o.H && W == o.W && S == o.S && J == o.J &&
           WorkCSRottura == o.WorkCSRottura && WorkCSSfilamento == o.WorkCSSfilamento &&
           WorkCSRott1 == o.WorkCSRott1 && WorkCSSfila1 == o.WorkCSSfila1 &&
           WorkCSRott2 == o.WorkCSRott2 && WorkCSSfila2 == o.WorkCSSfila2 &&
           WorkCSRott3 == o.WorkCSRott3 && WorkCSSfila3 == o.WorkCSSfila3;
}
