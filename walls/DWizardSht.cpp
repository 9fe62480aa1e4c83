/*
 * Builds the wizard's pages for the chosen wall kind and, on Finish, turns them into the project.
 * The constructor takes the unit system, standard, catalogue and language once, from the document
 * and the global setting, and the pages read them through the sheet. CreateProject calls each
 * page's SaveData in page order, with the wall page last because its commit uses the soils the
 * soils page has just placed in m_Soils. It then builds the strata from those soils, the geometry,
 * the layers and the corners returned by the wall commit.
 */
#include "walls/DWizardSht.h"

#include "document/CTolvenhartDoc.h"
#include "standards/ProductCatalogue.h"
#include "standards/Settings.h"
#include "walls/DWizardPages.h"
#include "walls/DWizardWallPages.h"

DWizardSht::DWizardSht(int kind, CTolvenhartDoc& doc, CADODatabase* database, QWidget* parent)
    : WizardSheet(QString(), parent), m_nKind(kind), m_nUnitSystem(doc.m_nUnitSystem),
      m_nStandardId(doc.m_nStandardId), m_pDoc(&doc), m_pDatabase(database),
      m_pCatalogue(doc.Services().products), m_nLanguageId(g_LanguageId)
{
    AddPages();
}

DWizardSht::~DWizardSht()
{
    // The pages leave the sheet before it goes.
    m_pGabion.reset();
    m_pBlock.reset();
    m_pSoils.reset();
    m_pSoilGeometry.reset();
    m_pWater.reset();
    m_pGeometry.reset();
    m_pGeneral.reset();
}

void DWizardSht::AddPages()
{
    const bool gabion = m_nKind == kGabion;
    m_pGeneral = std::make_unique<DWizardGeneralDataPrp>(*this);
    m_pGeometry = std::make_unique<DWizardGeometryPrp>(*this);
    m_pWater = std::make_unique<DWizardFalda>(*this);
    addPage(m_pGeneral.get());
    addPage(m_pGeometry.get());
    addPage(m_pWater.get());
    // Only one wall page is made; the other pointer stays null for the sheet's whole life.
    if (gabion)
        m_pGabion = std::make_unique<DWizardGabionPrp>(*this);
    else
        m_pBlock = std::make_unique<DWizardBlockPrp>(*this);
    m_pSoilGeometry = std::make_unique<DWizardSoilGeometry>(
        *this, gabion ? DWizardSoilGeometry::kGabionTemplate : DWizardSoilGeometry::kBlockTemplate);
    m_pSoils = std::make_unique<DWizardSoilPrp>(*this, gabion ? DWizardSoilPrp::kGabionTemplate
                                                              : DWizardSoilPrp::kBlockTemplate);
    // The soil pages are added before the wall page, which is added last whichever kind it is.
    addPage(m_pSoilGeometry.get());
    addPage(m_pSoils.get());
    if (gabion)
        addPage(m_pGabion.get());
    else
        addPage(m_pBlock.get());
}

WizardProject::Geometry DWizardSht::GeometryInMetres() const
{
    const DWizardGeometryPrp& p = *m_pGeometry;
    const auto m = [this](float v) { return FromUserUnits(v, kQtyLength, m_nUnitSystem); };
    // Psi and Alpha are angles and pass through unconverted, in degrees; every other value is a
    // length converted to metres.
    return {m(p.m_fH), m(p.m_fD),  m(p.m_fHs), p.m_fPsi,   m(p.m_fLs),
            m(p.m_fB), p.m_fAlpha, m(p.m_fXq), m(p.m_fWq), m(p.m_fXf)};
}

WizardProject::Layers DWizardSht::LayersInMetres() const
{
    const DWizardSoilGeometry& p = *m_pSoilGeometry;
    return {FromUserUnits(p.m_fT1, kQtyLength, m_nUnitSystem),
            FromUserUnits(p.m_fT2, kQtyLength, m_nUnitSystem), p.m_fBeta};
}

bool DWizardSht::CreateProject()
{
    DWizardPage* wall = m_nKind == kGabion ? static_cast<DWizardPage*>(m_pGabion.get())
                                           : static_cast<DWizardPage*>(m_pBlock.get());
    for (DWizardPage* p :
         std::initializer_list<DWizardPage*>{m_pGeneral.get(), m_pGeometry.get(), m_pWater.get(),
                                             m_pSoilGeometry.get(), m_pSoils.get(), wall}) {
        // A failing page becomes active and the pages after it are not saved; the pages already
        // saved have written to the document.
        if (!p->SaveData()) {
            setActivePage(pageIndex(p));
            return false;
        }
    }
    // m_Corners was set just before by the wall page's SaveData.
    WizardProject::BuildStrata(*m_pDoc, m_Soils, GeometryInMetres(), LayersInMetres(), m_Corners);
    return true;
}
