// The document's numbering, design-standard, partial-factor and product members:
// each hands over to its service with the program's database and catalogue.
#include "document/CTolvenhartDoc.h"

#include "document/DocumentView.h"
#include "document/factors/FactorMap.h"
#include "document/factors/ObjectNumbering.h"
#include "document/factors/ProductSync.h"
#include "document/factors/ReinforcementFactors.h"
#include "document/factors/StandardClasses.h"
#include "standards/CADODatabase.h"
#include "standards/ProductCatalogue.h"
#include "standards/Settings.h"

void CTolvenhartDoc::NumberObjects()
{
    ::NumberObjects(*this);
}

void CTolvenhartDoc::LoadStandardClasses()
{
    StandardClasses::LoadStandardClasses(*this, g_StandardsDb, g_LanguageId);
}

bool CTolvenhartDoc::OnChangeStandard()
{
    std::vector<OSearch*> analyses;
    for (DocumentView* view : m_views)
        analyses.push_back(view->Analysis());
    return StandardClasses::ChangeStandard(*this, m_services.prompter, analyses, g_StandardsDb,
                                           g_LanguageId);
}

bool CTolvenhartDoc::OnEarthquake()
{
    if (!m_services.wizards)
        return false;
    const std::optional<QuakeValues> values = m_services.wizards->EditEarthquake(*this);
    if (!values)
        return false;
    StandardClasses::ApplyEarthquake(*this, *values, g_StandardsDb, g_LanguageId);
    return true;
}

int CTolvenhartDoc::BuildFactorMap(OSearch& search)
{
    return FactorMap::BuildFactorMap(*this, search, g_StandardsDb, m_services.prompter);
}

float CTolvenhartDoc::GetFactor(qint32 classId) const
{
    return FactorMap::FactorOf(*this, classId);
}

void CTolvenhartDoc::CollectUsedProducts(std::vector<Geotessuto*>& list, bool sorted)
{
    ReinforcementFactors::CollectUsedProducts(*this, g_ProductCatalogue, list, sorted);
}

void CTolvenhartDoc::LoadReinforcementFactors(std::vector<Geotessuto*>& list, bool listOnly)
{
    ReinforcementFactors::LoadReinforcementFactors(*this, g_ProductCatalogue, g_StandardsDb, list,
                                                   listOnly);
}

int CTolvenhartDoc::SyncProducts(bool update)
{
    return ProductSync(*this, g_ProductCatalogue, m_services.prompter, m_services.otherProjectsOpen)
        .Run(update);
}
