#include "dialogs/DGabionCoursePage.h"

#include "dialogs/DStabilitySht.h"
#include "dialogs/StabilityKit.h"
#include "dialogs/controls/CFlexGrid.h"
#include "dialogs/controls/CFlexGridEditor.h"
#include "dialogs/controls/GridEnterKey.h"
#include "dialogs/controls/ReplaceControl.h"
#include "model/OBlock.h"
#include "model/OGabionWall.h"
#include "model/OSearch.h"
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

DGabionCoursePage::DGabionCoursePage(DStabilitySht& sheet, int templateId, int kind)
    : DStabilityPage(sheet, templateId), m_bAllLevels(sheet.m_Params.AllLevels),
      m_bSliding(sheet.m_Search.CheckSliding), m_bOverturning(sheet.m_Search.CheckOverturning),
      m_nKind(kind)
{
}

bool DGabionCoursePage::onInitDialog()
{
    updateData(false);
    auto* walls = itemAs<QComboBox>(kWall);
    if (!walls || !m_sheet.m_pGabions)
        return true;
    walls->clear();
    int chosen = -1;
    for (const auto& w : *m_sheet.m_pGabions) {
        if (w->Gabions.size() < 2)
            continue;
        walls->addItem(w->Name, QVariant::fromValue<void*>(w.get()));
        if (chosen < 0 && w->Name == m_sheet.m_Search.GabionWallName)
            chosen = walls->count() - 1;
    }
    connect(walls, &QComboBox::activated, this, [this] { OnSelectWall(); });
    if (walls->count() == 0)
        return true;
    walls->setCurrentIndex(chosen >= 0 ? chosen : 0);
    OnSelectWall();
    auto* courses = itemAs<QComboBox>(kCourse);
    const int entries = courses ? courses->count() : 0;
    SearchParameters& p = Params();
    if (p.GabionCourse >= entries)
        p.GabionCourse = m_nKind == 9 ? entries - 1 : entries;
    // A course before the first entry (course 0 of a wall check, whose
    // analysis has no course) offers the first, as choosing a wall does.
    StabilityKit::Select(courses, std::max(0, p.GabionCourse - FirstCourse()));
    return true;
}

void DGabionCoursePage::OnSelectWall()
{
    auto* walls = itemAs<QComboBox>(kWall);
    auto* courses = itemAs<QComboBox>(kCourse);
    if (!walls || walls->currentIndex() < 0 || !courses)
        return;
    m_pWall = static_cast<OGabionWall*>(walls->currentData().value<void*>());
    courses->clear();
    const int n = int(m_pWall->Gabions.size());
    for (int i = FirstCourse(); i < n; ++i)
        courses->addItem(cFormat("%d", i));
    StabilityKit::Select(courses, 0);
}

void DGabionCoursePage::doDataExchange(DataExchange& dx)
{
    dx.check(kAllLevels, m_bAllLevels);
    dx.check(kSliding, m_bSliding);
    dx.check(kOverturning, m_bOverturning);
}

bool DGabionCoursePage::onSetActive()
{
    const bool combination = m_sheet.m_pCombination != nullptr;
    PostButtons(WizardSheet::Finish);
    if (m_nKind == 8 && combination) {
        const std::set<qint32> types =
            StabilityKit::CombinationTypes(m_sheet.m_pDatabase, m_sheet.m_nCombinationId);
        if (!types.empty()) {
            updateData(true);
            m_bSliding = types.count(5) ? 1 : 0;
            m_bOverturning = types.count(6) ? 1 : 0;
        }
        updateData(false);
        StabilityKit::Enable(item(kSliding), false);
        StabilityKit::Enable(item(kOverturning), false);
    } else {
        if (m_bActivated)
            updateData(false);
        StabilityKit::Enable(item(kSliding), true);
        StabilityKit::Enable(item(kOverturning), true);
    }
    m_bActivated = true;
    return true;
}

bool DGabionCoursePage::onKillActive()
{
    if (!updateData(true))
        return false;
    auto* walls = itemAs<QComboBox>(kWall);
    if (!walls || walls->currentIndex() < 0)
        return Refuse(StabilityKit::kMsgNoGabion, StabilityKit::kCaptionGabion, kWall);
    m_pWall = static_cast<OGabionWall*>(walls->currentData().value<void*>());
    auto* courses = itemAs<QComboBox>(kCourse);
    if (!courses || courses->currentIndex() < 0)
        return Refuse(StabilityKit::kMsgNoGabion, StabilityKit::kCaptionGabion, kCourse);
    SearchParameters& p = Params();
    p.GabionCourse = courses->currentIndex() + FirstCourse();
    const QPoint c1 = m_pWall->Gabions.front()->Corners[0];
    p.EntryStartX = p.EntryEndX = c1.x();
    p.BaseY = c1.y();
    p.AllLevels = m_bAllLevels;
    p.SearchType = SearchParameters::SearchWall;
    p.SurfaceShape = SearchParameters::ShapePolygonal;
    p.Kind = m_nKind;
    p.DisplacementMethod = SearchParameters::MethodRigid;
    p.CircularVariant = 0;
    p.DisplacementIncrement = p.FixedDisplacement = 0.0f;
    p.GivenBearingPressure = m_nKind == 9 ? 1.0f : 0.0f;
    p.StartPointCount = 1;
    p.SurfacesPerStart = 100;
    p.UpperLimit = p.LowerLimit = 0.0f;
    return true;
}

void DGabionCoursePage::ApplyToSearch(OSearch& search)
{
    search.GabionWall = m_pWall;
    search.GabionWallName = m_pWall ? m_pWall->Name : QString();
    StabilityKit::EmptyPoints(search.SearchPoints);
    search.CheckSliding = m_bSliding;
    search.CheckOverturning = m_bOverturning;
}
