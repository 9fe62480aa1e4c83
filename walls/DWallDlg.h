#pragma once

#include "model/OGabionWall.h"
#include "walls/WallListDlg.h"

class CADODatabase;

// The manager of the project's gabion walls. Every wall created or edited here
// takes the mesh partial-factor class of the design standard.
class DWallDlg : public WallListDlg
{
    Q_OBJECT
public:
    using GabionList = std::vector<std::unique_ptr<OGabionWall>>;

    DWallDlg(qint32 standardId, UnitSystem units, GabionList& walls, const WallSoilList& soils,
             QWidget* parent = nullptr, CADODatabase* database = nullptr,
             qint32 languageId = -1);

    void OnNew() override;
    void OnEdit() override;
    void OnRename() override;
    void OnDelete() override;

    qint32 m_nClassId = 0;

protected:
    void FillCombo() override;
    void WriteBack() override;

private:
    GabionList& m_Walls;
    CADODatabase& m_Database;
    WallCopies<OGabionWall> m_Copies;
};
