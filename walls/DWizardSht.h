#pragma once

#include "model/Units.h"
#include "platform/ui/WizardSheet.h"
#include "walls/WizardProject.h"

#include <QPointF>

#include <memory>

class CADODatabase;
class CTolvenhartDoc;
class DWizardBlockPrp;
class DWizardFalda;
class DWizardGabionPrp;
class DWizardGeneralDataPrp;
class DWizardGeometryPrp;
class DWizardSoilGeometry;
class DWizardSoilPrp;
class OSoil;
class ProductCatalogue;

// The new-project wizard of a gabion wall (kind 1) or a block wall (kind 2):
// project data, geometry of wall and ground, water table, soil layers, soils,
// and last the wall. Nothing reaches the document before Finish except the
// seismic coefficients; Finish runs CreateProject, which writes the pages into
// the document in page order and builds the strata.
class DWizardSht : public WizardSheet
{
    Q_OBJECT
public:
    static constexpr int kGabion = 1;
    static constexpr int kBlock = 2;

    // `database` serves the load classes and the gabion meshes (none: empty
    // lists); `catalogue` the block products (none: the document's).
    DWizardSht(int kind, CTolvenhartDoc& doc, CADODatabase* database = nullptr,
               QWidget* parent = nullptr);
    ~DWizardSht() override;

    // The commits in page order, then the strata. False with the failing page active.
    bool CreateProject();

    int m_nKind;
    UnitSystem m_nUnitSystem;
    int m_nStandardId;
    CTolvenhartDoc* m_pDoc;
    CADODatabase* m_pDatabase;
    const ProductCatalogue* m_pCatalogue;
    qint32 m_nLanguageId;

    WizardProject::Corners m_Corners;
    WizardProject::Soils m_Soils;

    std::unique_ptr<DWizardGeneralDataPrp> m_pGeneral;
    std::unique_ptr<DWizardGeometryPrp> m_pGeometry;
    std::unique_ptr<DWizardFalda> m_pWater;
    std::unique_ptr<DWizardSoilGeometry> m_pSoilGeometry;
    std::unique_ptr<DWizardSoilPrp> m_pSoils;
    std::unique_ptr<DWizardBlockPrp> m_pBlock;
    std::unique_ptr<DWizardGabionPrp> m_pGabion;

    // The values of the geometry and soil-geometry pages in metres and degrees.
    WizardProject::Geometry GeometryInMetres() const;
    WizardProject::Layers LayersInMetres() const;

private:
    void AddPages();
};
