#pragma once

#include "standards/CADODatabase.h"
#include "platform/Archive.h"

#include <QString>
#include <QtGlobal>

class OBlock;
class OGeoGriglia;
class OOstrel;
class OOstrelLayer;

// The strength check of one reinforcement layer on the critical surface of an
// analysis. Elevation is fixed point (int32, 1e-4 m) above the wall's base
// level; strengths and loads in kN/m. A value of -1 marks a load or peak that
// the calculation program did not give.
class ORinfoStrength : public ArchiveObject
{
public:
    // Values of Kind.
    static constexpr qint32 KindBlockLayer = 1;
    static constexpr qint32 KindOstrelMetallic = -1;
    static constexpr qint32 KindOstrelPolymeric = -2;

    // Defaults, as the archive creates it.
    ORinfoStrength() = default;
    // A generated layer of the block wall `block`: the block's name, the layer's
    // level above the foot of the face, its design strength and the catalogue id
    // of its definition (0 when the layer has no definition).
    ORinfoStrength(const OGeoGriglia& layer, const OBlock& block);
    // A layer of the Ostrel wall `wall`: kind -2 for polymeric reinforcement, -1
    // for metallic; the wall's name; the layer's elevation above the wall's base
    // level; the product id of the layer (ProductIdOf). The design strength is
    // the layer's strength ratio times the product strength read from
    // `database` (ReadProductStrength) divided by the wall's strength divisor,
    // and 0 when the divisor is 0.
    ORinfoStrength(const OOstrelLayer& layer, const OOstrel& wall,
                   CADODatabase& database = g_StandardsDb);
    // As above with a product strength the caller has read already.
    ORinfoStrength(const OOstrelLayer& layer, const OOstrel& wall, float productStrength);
    ORinfoStrength(const ORinfoStrength&) = default;
    ORinfoStrength& operator=(const ORinfoStrength&) = default;

    // The wall's first, second or third product id for a layer of product
    // number 1 (or less), 2, or 3 (or more).
    static qint32 ProductIdOf(const OOstrelLayer& layer, const OOstrel& wall);
    // Strength of a reinforcement product of `wall`'s type from the standards
    // database: column "strenght" of the polymeric table for a polymeric wall,
    // "strength" of the metallic table otherwise. 0 when the product is not found
    // or the database cannot be read.
    static float ReadProductStrength(CADODatabase& database, const OOstrel& wall, qint32 productId);

    qint32 Kind = KindBlockLayer;
    qint32 ProductId = 0;
    QString WallName;
    qint32 Elevation = 0;
    float DesignStrength = 0.0f;
    // Load on the critical surface; -1 = not computed.
    float MaxLoad = -1.0f;
    qint32 ResultCode = 1;
    // The two pairs and integers of the incremental-displacement line.
    float PeakA = -1.0f;
    float PeakAValue = 0.0f;
    qint32 CodeA = 1;
    float PeakB = -1.0f;
    float PeakBValue = 0.0f;
    qint32 CodeB = 1;
    // Archived, never set.
    float Spare = -1.0f;
    // Third value of the rigid-method line, read with MaxLoad.
    float LoadValue = -1.0f;

    const char* className() const override { return "ORinfoStrength"; }
    // Record of version 3. Version 0 ends after MaxLoad; the peaks and Spare come
    // from version 1, the three codes from 2, LoadValue and Kind from 3. A newer
    // record throws ArchiveError.
    void serialize(Archive& ar) override;
};
