#pragma once

#include "walls/WallEditing.h"
#include "walls/WallPointPrp.h"
#include "walls/WallSheet.h"

class CADODatabase;
class DWallSht;
class OGabionWall;

// The first page of the gabion-wall editor: name, side, origin, tilt and the two
// friction reductions (shown in percent).
class DWallPrp : public WallPage
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 188;
    static constexpr int kName = 1016, kSide = 1090, kOriginX = 1072, kOriginY = 1053;
    static constexpr int kTilt = 1074, kBackCheck = 1204, kBack = 1075, kBaseCheck = 1205;
    static constexpr int kBase = 1076, kOriginLabel = 1071;

    explicit DWallPrp(DWallSht& sheet);
    bool Commit();

protected:
    bool onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;
    void doDataExchange(DataExchange& dx) override;

private:
    DWallSht& m_sheet;
    QString m_strName;
    float m_fOriginX, m_fOriginY, m_fTilt, m_fBack, m_fBase;
    int m_bBack, m_bBase;
};

// The soils of a gabion wall: the fill of the gabions, backfill, cover, foundation.
class DWallRiempimentiPrp : public WallPage
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 190;
    static constexpr int kFill = 1022, kBackfill = 1019, kCover = 1020, kFoundation = 1021;

    explicit DWallRiempimentiPrp(DWallSht& sheet);
    bool Commit() { return true; }

protected:
    bool onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;

private:
    void OnSelectSoil(int comboId);
    DWallSht& m_sheet;
};

// The courses of a gabion wall in a table, bottom course first: width, height and
// backing. A course needs a height above 0. A course that stands out beyond the
// one below is cut as the wall will be built; leaving the page then says which
// courses were cut and to what, shows them cut in the table and keeps the page.
class DWallGabionsPrp : public WallGridPage
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 189;
    static constexpr int kHeadings = 1205;

    explicit DWallGabionsPrp(DWallSht& sheet);
    bool Commit();

protected:
    bool onInitDialog() override;
    bool onSetActive() override;
    bool onKillActive() override;

private:
    DWallSht& m_sheet;
};

// The mesh of the gabions: with or without diaphragms, the mesh and the wire
// diameter, from the enabled rows of the mesh table of the standards database.
class DWallNetPrp : public WallPage
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 206;
    static constexpr int kOption = 1000, kMesh = 1001, kWire = 1002;

    explicit DWallNetPrp(DWallSht& sheet);
    bool Commit();
    int m_bChanged = 0;

    void OnSelectOption();
    void OnSelectMesh();

protected:
    bool onInitDialog() override;
    bool onSetActive() override;

private:
    void FillMeshes();
    void FillWires();
    // Fills the mesh or the wire list for the option (and mesh) chosen, first item selected.
    void FillList(int comboId);
    DWallSht& m_sheet;
};
