#pragma once

#include "model/OGabionWall.h"
#include "walls/DBearingPrp.h"
#include "walls/DWallPages.h"
#include "walls/WallPointPrp.h"
#include "walls/WallSheet.h"

class CADODatabase;

// The editor of one gabion wall, always run as a wizard: the wall, its soils,
// its courses, the mesh, the bearing capacity and the cover and excavation
// points. It edits the wall it is given, a working copy that the manager owns;
// the commit also computes the corners of every course.
class DWallSht : public WallSheet
{
    Q_OBJECT
public:
    DWallSht(qint32 standardId, UnitSystem units, OGabionWall& wall, const WallSoilList& soils,
             QComboBox* wallCombo, int captionId, QWidget* parent, CADODatabase& database);

    QString WallName() const override { return m_Wall.Name; }
    bool SaveData() override;

    OGabionWall& m_Wall;
    CADODatabase& m_Database;

    DWallPrp m_WallPage;
    DWallRiempimentiPrp m_SoilPage;
    DWallGabionsPrp m_CoursePage;
    DWallNetPrp m_NetPage;
    DWallCPPrp m_BearingPage;
    WallPointPrp m_CoverPage;
    WallPointPrp m_ExcavationPage;
};
