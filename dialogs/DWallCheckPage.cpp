#include "dialogs/DWallCheckPage.h"

#include "dialogs/DStabilitySht.h"
#include "dialogs/StabilityKit.h"
#include "dialogs/controls/CFlexGrid.h"
#include "dialogs/controls/CFlexGridEditor.h"
#include "dialogs/controls/GridEnterKey.h"
#include "dialogs/controls/ReplaceControl.h"
#include "model/FieldRanges.h"
#include "model/OBlock.h"
#include "model/OGabionWall.h"
#include "model/OSearch.h"
#include "model/Units.h"
#include "platform/CFormat.h"
#include "platform/LanguagePack.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/QtPrompter.h"
#include "standards/CADODatabase.h"
#include "standards/ComboResource.h"
#include "standards/tables/TClassiMoltiplicatori.h"
#include "standards/tables/TQueryMoltiplicatori.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <type_traits>

DWallCheckPage::DWallCheckPage(DStabilitySht& sheet, int templateId)
    : DStabilityPage(sheet, templateId),
      m_fPressure(std::max(
          0.0, ToUserUnits(sheet.m_Params.GivenBearingPressure, kQtyStress, sheet.m_nUnitSystem))),
      m_bSliding(sheet.m_Search.CheckSliding), m_bBearing(sheet.m_Search.CheckBearing),
      m_bOverturning(sheet.m_Search.CheckOverturning)
{
}

void DWallCheckPage::InitBearingList(int stringId)
{
    auto* methods = itemAs<QComboBox>(kMethod);
    if (!methods)
        return;
    if (stringId)
        StabilityKit::FillCombo(methods, stringId, 0, 0);
    if (methods->count() > 0)
        methods->setItemText(0, methods->itemText(0) + StabilityKit::StressUnit(Units()));
    StabilityKit::Select(methods, m_sheet.m_nBearingMethod);
    OnSelectBearingMethod();
    connect(methods, &QComboBox::currentIndexChanged, this, [this] { OnSelectBearingMethod(); });
}

void DWallCheckPage::OnSelectBearingMethod()
{
    const int index = StabilityKit::CurrentIndex(itemAs<QComboBox>(kMethod));
    StabilityKit::Enable(item(kPressure), index <= 0);
}

void DWallCheckPage::doDataExchange(DataExchange& dx)
{
    dx.number(kPressure, m_fPressure);
    dx.range(kPressure, m_fPressure,
             InUserUnits(FieldRanges::kGivenBearingPressure, kQtyStress, Units()));
    dx.check(kSliding, m_bSliding);
    dx.check(kBearing, m_bBearing);
    dx.check(kOverturning, m_bOverturning);
}

bool DWallCheckPage::onSetActive()
{
    const bool combination = m_sheet.m_pCombination != nullptr;
    PostButtons(WizardSheet::Finish);
    if (combination) {
        const std::set<qint32> types =
            StabilityKit::CombinationTypes(m_sheet.m_pDatabase, m_sheet.m_nCombinationId);
        if (!types.empty()) {
            updateData(true);
            m_bSliding = types.count(5) ? 1 : 0;
            m_bOverturning = types.count(6) ? 1 : 0;
            m_bBearing = types.count(7) ? 1 : 0;
        }
        updateData(false);
    }
    for (int id : {kSliding, kBearing, kOverturning})
        StabilityKit::Enable(item(id), !combination);
    return true;
}

void DWallCheckPage::StoreBearing()
{
    SearchParameters& p = Params();
    p.DisplacementMethod = SearchParameters::MethodRigid;
    p.SurfaceShape = SearchParameters::ShapePolygonal;
    p.CircularVariant = 0;
    p.GivenBearingPressure = float(FromUserUnits(m_fPressure, kQtyStress, Units()));
    p.SearchType = SearchParameters::SearchWall;
    p.StartPointCount = 1;
    p.SurfacesPerStart = 100;
    p.UpperLimit = p.LowerLimit = 0.0f;
    const int method = StabilityKit::CurrentIndex(itemAs<QComboBox>(kMethod));
    if (method >= 0)
        m_sheet.m_nBearingMethod = method;
}

void DWallCheckPage::ApplyChecks(OSearch& search) const
{
    search.CheckSliding = m_bSliding;
    search.CheckBearing = m_bBearing;
    search.CheckOverturning = m_bOverturning;
    search.BearingMethod = m_sheet.m_nBearingMethod;
}
