#include "model/OAashto.h"

#include "model/RecordVersion.h"

OAashto::OAashto(const OAashto& source)
    : ArchiveObject(source), Label(source.Label), Options(source.Options),
      FoundationSoilName(source.FoundationSoilName), Tables(source.Tables), Pairs(source.Pairs)
{
}

void OAashto::serialize(Archive& ar)
{
    const quint16 version = SerializeRecordVersion(ar, 3, className());
    if (ar.isLoading()) {
        Label.clear();
        Options = OptionValues();
        FoundationSoilName.clear();
        Tables = ResultTable{};
        Pairs = ResultPairs{};
    }
    if (version >= 3)
        ar.serialize(Label);
    serializeOptions(ar);
    if (version >= 2)
        serializeTables(ar);
}

void OAashto::serializeOptions(Archive& ar)
{
    OptionValues& o = Options;
    for (qint32* v : {&o.A1, &o.A2, &o.A3, &o.A4})
        ar.serialize(*v);
    for (float* v : {&o.B1, &o.B2, &o.B3, &o.B4, &o.B5, &o.B6, &o.B7})
        ar.serialize(*v);
    ar.serialize(FoundationSoilName);
    for (float* v : {&o.C1, &o.C2, &o.C3, &o.C4})
        ar.serialize(*v);
    ar.serialize(o.D);
    ar.serialize(o.C5);
    ar.serialize(o.E);
}

void OAashto::serializeTables(Archive& ar)
{
    for (auto& row : Tables) {
        for (float& v : row)
            ar.serialize(v);
    }
    for (auto& pair : Pairs) {
        for (float& v : pair)
            ar.serialize(v);
    }
}
