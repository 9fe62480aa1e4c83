#pragma once

#include "platform/Archive.h"
#include "model/LinkTarget.h"
#include "model/OOstrelLayer.h"
#include "model/OPoint.h"
#include "model/OSoil.h"
#include "model/ObjectLink.h"
#include "model/SoilLookup.h"
#include "platform/Result.h"

#include <QPoint>
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class CADODatabase;
class OStack;
class OWordStack;
class WDC;
struct ReportPicture;

using OOstrelLayerList = std::vector<std::unique_ptr<OOstrelLayer>>;

// A reinforced-soil wall of the Ostrel system, of one to three blocks: geometry,
// load, three soils, reinforcement standard and products, seismic values, the
// layout computed from the facing standard, its layers and the result tables of
// its workbook check. Lengths in metres, angles in degrees, stresses in kPa, unit
// weights in kN/m3; CornersA and CornersB are fixed point (int32, 1e-4 m).
//
// The soils are links to soils of the document (cleared when the soil dies); the
// numbers beside them are valid in files only.
//
// The Ostrel wizard, workbook exchange and reports call some members otherwise:
//   CheckDone m_Computed, ResultFlag m_UseFirstLevelDepth, ResultFlag2
//   m_ExtraLayer, ExtraValue m_ExtraLayerDepth, CornersA + CornersB m_Vertices,
//   WallSide m_Side, Block1..3Layers m_BlockLayers[3], Block1..3LayerLength
//   m_BlockLayerLength[3], Reinforce1..3 m_Reinforce[3],
//   FacingDoublePitch m_PanelModule, FacingPNeight m_PNeight, FacingPitch
//   m_Pitch, FacingOffset m_Offset, FacingDeight m_Deight, FacingDeightEven
//   m_DeightEven, FacingThick m_Thick, FacingBeight m_Beight,
//   T1..T5 m_ExternalStability[5][7], R1 m_MinDepth, R2 m_ResultFlag,
//   T6..T8 m_OverdesignFactors[3][7], StrengthDivisor m_CalcWidth,
//   G1 m_ReferenceJ19, G2..G4 m_ProductValueC[3], G5..G7 m_ProductValueD[3],
//   U m_SafetyFactors[6][4], V m_FacingCheck[2], W m_LoadFactors[6][5],
//   X m_SurchargeType[5], TopZone[0] m_TopZoneHeight, TopZone[1..3]
//   m_TopLayerOffsets[3], TopZoneCase m_TopLayerCount; other members by their
//   names with the prefix m_.
class OOstrel : public ArchiveObject, public LinkTarget
{
public:
    // Tables T1 to T8 of the workbook check (T[0] is T1; T6 to T8 hold safety
    // factors) and the two single values stored between T5 and T6.
    struct Results
    {
        std::array<std::array<float, 7>, 8> T{};
        float R1 = 0.0f;
        qint32 R2 = 0;
    };

    // Further values of the workbook exchange: G1 to G7 (G[0] is G1), table U of
    // 6 rows of 4, V1 and V2, table W of 6 rows of 5, X1 to X5.
    struct Exchange
    {
        std::array<float, 7> G{};
        std::array<std::array<float, 4>, 6> U{};
        std::array<float, 2> V{};
        std::array<std::array<float, 5>, 6> W{};
        std::array<float, 5> X{};
    };

    OOstrel() = default;
    // Copies every member; cover points and layers are new objects, the soil
    // links refer to the same soils.
    OOstrel(const OOstrel& source);
    OOstrel& operator=(const OOstrel&) = delete;

    qint32 CheckDone = 0;
    qint32 ResultFlag = 0;
    qint32 ResultFlag2 = 0;
    float FirstLevelDepth = 0.0f;
    // Depth below the wall top of one extra layer; 0 = none.
    float ExtraValue = 0.0f;
    QString Name;
    QString LoadTag;
    ObjectLink<OSoil> BackfillSoil;
    qint32 BackfillSoilNumber = 0;
    ObjectLink<OSoil> StructuralSoil;
    qint32 StructuralSoilNumber = 0;
    ObjectLink<OSoil> FoundationSoil;
    qint32 FoundationSoilNumber = 0;
    // The y of CornersA[0] is the wall's base level.
    std::array<QPoint, 4> CornersA{};
    std::array<QPoint, 4> CornersB{};
    OPointList CoverPoints;
    // 1, or -1 while the section is mirrored for the solver deck; not archived.
    qint32 WallSide = 1;
    float Abscissa = 0.0f;
    float Ordinate = 0.0f;
    qint32 ReinforceStandard = 0;
    qint32 StructureCategory = 0;
    qint32 StructureLife = 4;
    qint32 FacingType = 0;
    qint32 FacingStandard = 1;
    // 0 metallic, otherwise polymeric.
    qint32 ReinforceType = 0;
    qint32 ReinforceNumber = 1;
    qint32 Reinforce1 = -1;
    qint32 Reinforce2 = -1;
    qint32 Reinforce3 = -1;
    float BackingFillHeight = 0.0f;
    float BackingFillBacking = 0.0f;
    float BackingFillSlope = 0.0f;
    float ToeBacking = 0.0f;
    float ToeSlope = 0.0f;
    qint32 LoadType = 0;
    float LoadValue = 0.0f;
    float LoadLength = 0.0f;
    float LoadBacking = 0.0f;
    float WallHeight = 0.0f;
    float PanelHeight = 0.0f;
    float MechanicalHeight = 0.0f;
    float CopingHeight = 0.0f;
    float RealCopingHeight = 0.0f;
    float EmbeddedDepth = 0.0f;
    qint32 NumberOfBlocks = 1;
    qint32 TotalLayers = 0;
    qint32 Block1Layers = 0;
    qint32 Block2Layers = 0;
    qint32 Block3Layers = 0;
    float Block1LayerLength = 0.0f;
    float Block2LayerLength = 0.0f;
    float Block3LayerLength = 0.0f;
    float StructuralSoilFriction = 0.0f;
    float StructuralSoilCohesion = 0.0f;
    float BackFillSoilFriction = 0.0f;
    float BackFillSoilCohesion = 0.0f;
    float FoundationSoilFriction = 0.0f;
    float FoundationSoilCohesion = 0.0f;
    float StructuralSoilMinWeight = 0.0f;
    float StructuralSoilMaxWeight = 0.0f;
    float BackFillSoilWeight = 0.0f;
    float FoundationSoilWeight = 0.0f;
    float HorizontalAcceleration = 0.0f;
    float ReductionFactor = 0.0f;
    float DynamicFactor = 1.0f;
    // Values of the facing standard's row; FacingDoublePitch is twice FacingPitch.
    float FacingDoublePitch = 0.0f;
    float FacingPNeight = 0.0f;
    float FacingPitch = 0.0f;
    float FacingOffset = 0.0f;
    float FacingDeight = 0.0f;
    float FacingDeightEven = 0.0f;
    float FacingThick = 0.0f;
    float FacingBeight = 0.0f;
    Results ResultTables;
    float StrengthDivisor = 1.0f;
    OOstrelLayerList Layers;
    Exchange ExchangeValues;
    // z0 to z3 of the top zone.
    std::array<float, 4> TopZone{};
    // 1, 2 or 3 once the layout is computed.
    qint32 TopZoneCase = 0;

    // Sets the three soil numbers from the linked soils' numbers (0 without
    // soil), before the wall is written.
    void NumberSoils();
    // Links the three soils to the soils of their stored numbers after loading;
    // a number that `lookup` does not know leaves that link as it is.
    void ResolveSoils(const SoilLookup& lookup);

    // Turns the wall about x = 0: nothing for side 0; otherwise the x of its
    // eight corners and its side are negated (the abscissa is not changed).
    void Mirror();
    // Project files keep the outline, not the side: every corner lies on the
    // wall's side of the face foot (CornersA[0]), so the first corner whose x
    // differs from the foot's tells the side. Corners may coincide with the
    // foot (a block whose layers are 0 long); when all do, the side stays.
    void TakeSideFromOutline();
    // Strictly inside the wall of one to three blocks (fixed point); points on
    // its outline are outside, points on the lines between blocks inside.
    bool Contains(QPoint point) const;
    // Strictly inside the quadrilateral a b c d.
    static bool BlockContains(QPoint point, QPoint a, QPoint b, QPoint c, QPoint d);
    // Draws the outline, facing panels, layers and name of the wall (view/).
    void Draw(WDC& dc) const;

    // Panel and coping heights, top zone and layer count from the heights and
    // the facing values; gives the top-zone case (OstrelLayout).
    static Result<int> ComputeLayout(OOstrel& wall);
    // Deletes the layers and lays them anew; gives their number (OstrelLayout).
    Result<int> GenerateLayers();

    // Tables T6 to T8 of the check: sliding, bearing, overturning.
    static constexpr size_t kSlidingTable = 5, kBearingTable = 6, kOverturningTable = 7;
    // The smallest factor of one of them over the load cases the check stands
    // by: 0 and 1, and 3 to 6 with an earthquake (2, the service case, is not
    // a strength check); 9999 before the check ran.
    float GoverningFactor(size_t table) const;

    // Reads the facing values of FacingStandard from the standards table
    // "Facing": PNeight, pitch, offset, Deight, DeightEven, thick and Beight, and
    // FacingDoublePitch = 2 x pitch. A standard that the table lacks, or a value
    // that cannot be read, gives an error and changes nothing.
    Result<void> LoadFacingValues(CADODatabase& database);

    // --- report of the wall's check (reports/OstrelReport.cpp)
    // What the report asks of the program around it; each may be empty.
    struct ReportHooks
    {
        // Draws the view of the check; false when no drawing was made.
        std::function<bool(ReportPicture& picture)> drawView;
        // One step of the progress display.
        std::function<void()> stepProgress;
        // The eccentricity of the resultant on the base the check stands by
        // (of the cases it checks, the one nearest its limit) and that limit,
        // as the view's search keeps them after Execute; a limit of 0 when none
        // is kept.
        float eccentricity = 0.0f;
        float eccentricityLimit = 0.0f;
    };
    // The body of the wall's report: the input sections always; with `results`
    // the drawing, the products, the stability, layer, rupture and pull-out
    // tables and the partial-factor tables of the standard, without them a note
    // that the check has not been run. Values are shown in the engine's units;
    // a value that is not a number, a ratio whose divisor is 0 and a layer
    // whose product is not one of the wall's show "-"; a row the standards
    // database lacks shows a note in place of its name.
    void WriteReport(OWordStack& engine, bool results, const ReportHooks& hooks) const;
    // The sections of the report, in the order WriteReport writes them. The
    // standards section gives the reference standard's name.
    QString WriteStandardsReport(OStack& engine, bool results) const;
    void WriteMetallicList(OStack& engine, qint32 product, int section, int number) const;
    void WritePolymericList(OStack& engine, qint32 product, int section, int number) const;
    void WriteGeometryReport(OStack& engine) const;
    void WritePanelReport(OStack& engine) const;
    void WriteBlocksReport(OStack& engine) const;
    void WriteLoadsReport(OStack& engine) const;
    void WriteQuakeReport(OStack& engine) const;
    void WriteSoilsReport(OStack& engine) const;
    // One product of the check: its row of the database, number 1 to 3 and the
    // rupture and connection strengths the check found (kN).
    void WriteMetallicTable(OStack& engine, qint32 product, int section, int number, float full,
                            float connection) const;
    void WritePolymericTable(OStack& engine, qint32 product, int section, int number, float full,
                             float connection) const;
    // The stability tables, and the eccentricity on the base with its limit
    // (an e beyond it marked as failing).
    void WriteExternalStabilityReport(OStack& engine, float eccentricity,
                                      float eccentricityLimit) const;
    void WriteLayersReport(OStack& engine) const;
    void WriteRuptureReport(OStack& engine) const;
    void WriteAdherenceReport(OStack& engine) const;
    void WriteFactorTables(OWordStack& engine) const;

    const char* className() const override { return "OOstrel"; }
    // Record of version 4. Older records: CheckDone from version 1; U, V, W and
    // X from version 2 (a version-2 row of U holds its first two values only);
    // FacingDoublePitch, FacingDeightEven and the top zone from version 4, a
    // record before it getting FacingDoublePitch = 2 x FacingPitch. A newer
    // record throws ArchiveError.
    void serialize(Archive& ar) override;

private:
    void serializeGeometry(Archive& ar);
    void serializeStandards(Archive& ar);
    void serializeSizes(Archive& ar);
    void serializeSoilValues(Archive& ar);
    void serializeFacing(Archive& ar, quint16 version);
    void serializeResults(Archive& ar);
    void serializeExchange(Archive& ar, quint16 version);
    void serializeTopZone(Archive& ar);
};
