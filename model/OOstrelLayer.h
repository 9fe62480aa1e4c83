#pragma once

#include "platform/Archive.h"

#include <QString>
#include <QtGlobal>

#include <array>

// One reinforcement layer of an Ostrel wall. Elevation is fixed point (int32,
// 1e-4 m), Length in metres. L1 to L4, M1 to M6 and N1 to N3 are values that the
// Ostrel workbook check writes back; only their order and width matter here.
//
// The workbook exchange and the Ostrel reports call these members:
//   L1 m_Depth, L2 m_ValueF, L3 m_ValueG, ProductNumber m_ProductIndex,
//   StrengthRatio m_StripCount, L4 m_UserStripCount,
//   M[0..3] m_BJ, m_BK, m_BP, m_BQ, M[4..5] m_CI, m_CJ, N[0..2] m_CB, m_CC, m_CD.
class OOstrelLayer : public ArchiveObject
{
public:
    OOstrelLayer() = default;
    OOstrelLayer(const OOstrelLayer&) = default;
    OOstrelLayer& operator=(const OOstrelLayer&) = default;

    qint32 Elevation = 0;
    // 1-based number of the anchoring segment, set by the object numbering; not archived.
    qint32 SegmentNumber = 0;
    QString Label;
    float L1 = 0.0f;
    float Length = 0.0f;
    float L2 = 0.0f;
    float L3 = 0.0f;
    // 1, 2 or 3: which of the wall's products the layer uses.
    qint32 ProductNumber = 0;
    // Whole-number multiplier of the product strength in the layer's design strength.
    qint32 StrengthRatio = 0;
    qint32 L4 = 0;
    // M1 to M6, four values each: M[0] is M1.
    std::array<std::array<float, 4>, 6> M{};
    // N1 to N3.
    std::array<float, 3> N{};

    const char* className() const override { return "OOstrelLayer"; }
    // Record of version 1; a record of version 0 ends after StrengthRatio and
    // leaves L4, M and N at 0. A newer record throws ArchiveError.
    void serialize(Archive& ar) override;
};
