#include "walls/DWallPages.h"

#include "dialogs/controls/CFlexGrid.h"
#include "dialogs/controls/CFlexGridEditor.h"
#include "model/LengthLimit.h"
#include "platform/CFormat.h"
#include "platform/FrameworkIds.h"
#include "platform/LanguagePack.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/QtPrompter.h"
#include "standards/CADODatabase.h"
#include "standards/ComboResource.h"
#include "standards/tables/TPu.h"
#include "walls/CourseTable.h"
#include "walls/DWallSht.h"
#include "walls/WallEditing.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace {

constexpr int kGabionCaption = 2144;
constexpr int kGabionBadValue = 2061;
constexpr int kGabionNoName = 2145;
constexpr int kGabionSideItems = 188;
constexpr int kCourseHeadings = 189;
constexpr int kOptionItems = 206;

} // namespace

// --- wall

DWallPrp::DWallPrp(DWallSht& sheet) : WallPage(sheet, kTemplateId), m_sheet(sheet)
{
    const OGabionWall& w = sheet.m_Wall;
    m_fOriginX = ToDisplay(w.OriginX);
    m_fOriginY = ToDisplay(w.OriginY);
    m_fTilt = w.Tilt;
    m_fBack = w.BackFrictionReduction * 100.0f;
    m_fBase = w.BaseFrictionReduction * 100.0f;
    m_bBack = w.BackFrictionOn;
    m_bBase = w.BaseFrictionOn;
}

bool DWallPrp::onInitDialog()
{
    const OGabionWall& w = m_sheet.m_Wall;
    auto* side = itemAs<QComboBox>(kSide);
    FillComboFromString(side, kGabionSideItems);
    EnableItem(kBack, m_bBack != 0);
    EnableItem(kBase, m_bBase != 0);
    if (!w.Name.isEmpty()) {
        EnableItem(kName, false);
        m_strName = w.Name;
        if (side)
            side->setCurrentIndex(w.Side == -1 ? 1 : 0);
    } else if (side) {
        side->setCurrentIndex(0);
    }
    AppendUnit(kOriginLabel);
    for (const int check : {int(kBackCheck), int(kBaseCheck)})
        if (auto* box = itemAs<QCheckBox>(check))
            connect(box, &QCheckBox::clicked, this, [this] {
                updateData(true);
                EnableItem(kBack, m_bBack != 0);
                EnableItem(kBase, m_bBase != 0);
            });
    updateData(false);
    return true;
}

bool DWallPrp::onSetActive()
{
    SetButtons(WizardSheet::Next);
    return true;
}

void DWallPrp::doDataExchange(DataExchange& dx)
{
    dx.text(kName, m_strName);
    dx.length(kOriginX, m_fOriginX, MaxUserLength(m_base.m_nUnitSystem));
    dx.length(kOriginY, m_fOriginY, MaxUserLength(m_base.m_nUnitSystem));
    dx.number(kTilt, m_fTilt);
    // The page takes a negative tilt as its size.
    dx.minMax(kTilt, double(m_fTilt), -FieldRanges::kWallTilt.Max, FieldRanges::kWallTilt.Max);
    dx.check(kBackCheck, m_bBack);
    dx.number(kBack, m_fBack);
    dx.minMax(kBack, double(m_fBack), FieldRanges::kFrictionReduction.Min * 100.0,
              FieldRanges::kFrictionReduction.Max * 100.0); // percent
    dx.check(kBaseCheck, m_bBase);
    dx.number(kBase, m_fBase);
    dx.minMax(kBase, double(m_fBase), FieldRanges::kFrictionReduction.Min * 100.0,
              FieldRanges::kFrictionReduction.Max * 100.0); // percent
}

bool DWallPrp::onKillActive()
{
    OGabionWall& wall = m_sheet.m_Wall;
    if (!TakeNewName(wall.Name, kGabionNoName, kGabionCaption))
        return false;
    if (auto* side = itemAs<QComboBox>(kSide))
        wall.Side = side->currentIndex() == 1 ? -1 : 1;
    if (!updateData(true))
        return false;
    if (m_fTilt < 0) {
        m_fTilt = -m_fTilt;
        updateData(false);
    }
    wall.Tilt = m_fTilt;
    return true;
}

bool DWallPrp::Commit()
{
    if (!isCreated())
        return true;
    OGabionWall& wall = m_sheet.m_Wall;
    wall.BackFrictionOn = m_bBack;
    wall.BaseFrictionOn = m_bBase;
    wall.BackFrictionReduction = m_bBack ? m_fBack / 100.0f : 0.0f;
    wall.BaseFrictionReduction = m_bBase ? m_fBase / 100.0f : 0.0f;
    wall.OriginX = ToMetres(m_fOriginX);
    wall.OriginY = ToMetres(m_fOriginY);
    wall.Tilt = m_fTilt;
    if (auto* side = itemAs<QComboBox>(kSide))
        wall.Side = side->currentIndex() == 1 ? -1 : 1;
    return true;
}

// --- soils

namespace {

struct GabionSoil
{
    int combo;
    int legend;
    ObjectLink<OSoil> OGabionWall::*soil;
};

const GabionSoil kGabionSoils[] = {
    {DWallRiempimentiPrp::kFill, 1013, &OGabionWall::FillSoil},
    {DWallRiempimentiPrp::kBackfill, 1010, &OGabionWall::BackfillSoil},
    {DWallRiempimentiPrp::kCover, 1011, &OGabionWall::CoverSoil},
    {DWallRiempimentiPrp::kFoundation, 1012, &OGabionWall::FoundationSoil},
};

} // namespace

DWallRiempimentiPrp::DWallRiempimentiPrp(DWallSht& sheet)
    : WallPage(sheet, kTemplateId), m_sheet(sheet)
{
}

bool DWallRiempimentiPrp::onInitDialog()
{
    OGabionWall& wall = m_sheet.m_Wall;
    if (auto* name = itemAs<QLineEdit>(1016))
        name->setText(wall.Name);
    for (const GabionSoil& s : kGabionSoils) {
        auto* combo = itemAs<QComboBox>(s.combo);
        FillSoilCombo(combo, m_base.m_Soils);
        SelectSoil(combo, (wall.*s.soil).get());
        OnSelectSoil(s.combo);
        if (combo)
            connect(combo, &QComboBox::activated, this, [this, id = s.combo] { OnSelectSoil(id); });
    }
    return true;
}

void DWallRiempimentiPrp::OnSelectSoil(int comboId)
{
    auto* combo = itemAs<QComboBox>(comboId);
    if (!combo)
        return;
    if (combo->currentIndex() < 0 && combo->count() > 0)
        combo->setCurrentIndex(0);
    for (const GabionSoil& s : kGabionSoils) {
        if (s.combo != comboId)
            continue;
        OSoil* soil = ComboSoil(combo);
        m_sheet.m_Wall.*s.soil = soil;
        if (auto* legend = itemAs<QLabel>(s.legend))
            legend->setText(soil ? soil->Legend : QString());
    }
}

bool DWallRiempimentiPrp::onSetActive()
{
    SetButtons(WizardSheet::Back | WizardSheet::Next);
    return true;
}

bool DWallRiempimentiPrp::onKillActive()
{
    for (const GabionSoil& s : kGabionSoils)
        m_sheet.m_Wall.*s.soil = ComboSoil(itemAs<QComboBox>(s.combo));
    return true;
}

// --- courses

DWallGabionsPrp::DWallGabionsPrp(DWallSht& sheet) : WallGridPage(sheet, kTemplateId), m_sheet(sheet)
{
}

bool DWallGabionsPrp::onInitDialog()
{
    auto* headings = itemAs<QComboBox>(kHeadings);
    FillComboFromString(headings, kCourseHeadings);
    const auto heading = [headings](int i) {
        return headings && i < headings->count() ? headings->itemText(i) : QString();
    };
    const QString unit =
        m_base.m_nUnitSystem < 1 ? QStringLiteral(" [ft]") : QStringLiteral(" [m]");
    std::vector<QStringList> rows;
    for (const auto& course : m_sheet.m_Wall.Gabions)
        rows.push_back({CFlexGridEditor::FormatNumber(ToDisplay(course->Width)),
                        CFlexGridEditor::FormatNumber(ToDisplay(course->Height)),
                        CFlexGridEditor::FormatNumber(ToDisplay(course->Backing))});
    if (InitGrid({heading(1) + unit, heading(2) + unit, heading(3) + unit}, rows))
        m_pGrid->SetTextMatrix(0, 0, heading(0));
    return true;
}

bool DWallGabionsPrp::onSetActive()
{
    SetButtons(WizardSheet::Back | WizardSheet::Next);
    return true;
}

bool DWallGabionsPrp::onKillActive()
{
    if (!m_pGrid)
        return true;
    CommitEditor();
    if (!CheckNumbers(3))
        return false;
    // A course without height would have no extent; the checks divide by it.
    for (int r = 1; r < m_pGrid->Rows(); ++r) {
        const QString width = m_pGrid->TextMatrix(r, 1).trimmed();
        const QString height = m_pGrid->TextMatrix(r, 2).trimmed();
        if (width.isEmpty() || height.isEmpty())
            continue;
        if (!(cParseDouble(height).value_or(0.0) > 0)) {
            m_pGrid->SetRowCol(r, 2);
            return Refuse(kGabionBadValue, kGabionCaption, kGrid);
        }
    }
    return CourseTable::TellCuts(*m_pGrid, m_base.m_nUnitSystem < 1,
                                 LanguagePack::text(kGabionCaption), FrameworkString::ButtonNext);
}

bool DWallGabionsPrp::Commit()
{
    if (!isCreated() || !m_pGrid)
        return true;
    const std::vector<WallEditing::CourseRow> rows = CourseTable::Rows(*m_pGrid);
    OGabionWall& wall = m_sheet.m_Wall;
    wall.Gabions.clear();
    for (const OGabion& course : WallEditing::BuildCourses(rows))
        wall.Gabions.push_back(std::make_unique<OGabion>(
            ToMetres(course.Width), ToMetres(course.Height), ToMetres(course.Backing)));
    return true;
}

// --- mesh

DWallNetPrp::DWallNetPrp(DWallSht& sheet) : WallPage(sheet, kTemplateId), m_sheet(sheet) {}

bool DWallNetPrp::onInitDialog()
{
    const OGabionWall& wall = m_sheet.m_Wall;
    auto* option = itemAs<QComboBox>(kOption);
    auto* meshes = itemAs<QComboBox>(kMesh);
    auto* wires = itemAs<QComboBox>(kWire);
    if (!option || !meshes || !wires)
        return true;
    FillComboFromString(option, kOptionItems);
    option->setCurrentIndex(wall.Diaphragms != 0 ? 0 : 1);
    FillMeshes();
    if (wall.Net.isEmpty() || wall.Wire.isEmpty())
        m_bChanged = 1;
    const int net = meshes->findText(wall.Net, Qt::MatchFixedString);
    if (net >= 0) {
        meshes->setCurrentIndex(net);
        FillWires();
        if (!wall.Wire.isEmpty()) {
            const int wire = wires->findData(wall.Wire, Qt::UserRole, Qt::MatchFixedString);
            if (wire >= 0)
                wires->setCurrentIndex(wire);
        }
    }
    connect(option, &QComboBox::activated, this, [this] { OnSelectOption(); });
    connect(meshes, &QComboBox::activated, this, [this] { OnSelectMesh(); });
    connect(wires, &QComboBox::activated, this, [this] { m_bChanged = 1; });
    return true;
}

bool DWallNetPrp::onSetActive()
{
    SetButtons(WizardSheet::Back | WizardSheet::Next);
    return true;
}

void DWallNetPrp::OnSelectOption()
{
    FillMeshes();
    m_bChanged = 1;
}

void DWallNetPrp::OnSelectMesh()
{
    FillWires();
    m_bChanged = 1;
}

namespace {

// The distinct values of one column of the mesh table; none without a database.
QStringList MeshValues(CADODatabase& database, bool diaphragms, const std::optional<QString>& mesh)
{
    QStringList values;
    if (!database.IsOpen())
        return values;
    TPu table(database);
    if (!table.Open(table.FormatSelectDistinct(diaphragms, mesh)))
        return values;
    const QString column = mesh ? QStringLiteral("D filo") : QStringLiteral("maglia");
    for (; !table.IsEof(); table.MoveNext()) {
        QString value;
        if (table.GetFieldValue(column, value))
            values << value;
    }
    table.Close();
    return values;
}

} // namespace

void DWallNetPrp::FillMeshes()
{
    FillList(kMesh);
    FillList(kWire);
}

void DWallNetPrp::FillWires()
{
    FillList(kWire);
}

void DWallNetPrp::FillList(int comboId)
{
    auto* option = itemAs<QComboBox>(kOption);
    auto* meshes = itemAs<QComboBox>(kMesh);
    auto* list = itemAs<QComboBox>(comboId);
    if (!option || !meshes || !list)
        return;
    list->clear();
    const bool wires = comboId == kWire;
    if (option->currentIndex() >= 0 && (!wires || meshes->currentIndex() >= 0))
        // A wire shows with a decimal point; its entry keeps the table's key.
        for (const QString& value :
             MeshValues(m_sheet.m_Database, option->currentIndex() == 0,
                        wires ? std::optional<QString>(meshes->currentText()) : std::nullopt))
            list->addItem(wires ? TPu::WireText(value) : value, value);
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
}

bool DWallNetPrp::Commit()
{
    if (!isCreated() || !m_bChanged)
        return true;
    auto* option = itemAs<QComboBox>(kOption);
    auto* meshes = itemAs<QComboBox>(kMesh);
    auto* wires = itemAs<QComboBox>(kWire);
    if (!option || !meshes || !wires || option->currentIndex() < 0 || meshes->currentIndex() < 0 ||
        wires->currentIndex() < 0)
        return false;
    OGabionWall& wall = m_sheet.m_Wall;
    wall.Diaphragms = option->currentIndex() == 0 ? 1 : 0;
    wall.Net = meshes->currentText();
    wall.Wire = wires->currentData().toString();
    return true;
}
