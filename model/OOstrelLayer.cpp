#include "model/OOstrelLayer.h"

#include "model/RecordVersion.h"

void OOstrelLayer::serialize(Archive& ar)
{
    const quint16 version = SerializeRecordVersion(ar, 1, className());
    ar.serialize(Label);
    ar.serialize(Elevation);
    ar.serialize(L1);
    ar.serialize(Length);
    ar.serialize(L2);
    ar.serialize(L3);
    ar.serialize(ProductNumber);
    ar.serialize(StrengthRatio);
    if (version < 1)
        return;
    ar.serialize(L4);
    for (float& n : N)
        ar.serialize(n);
    // Per row the stored order is M1, M2, M3, M5, M6, M4.
    static constexpr int kStoredOrder[6] = {0, 1, 2, 4, 5, 3};
    for (int i = 0; i < 4; ++i) {
        for (int m : kStoredOrder)
            ar.serialize(M[m][i]);
    }
}
