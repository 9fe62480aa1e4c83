#include "walls/DWallDlg.h"

#include "standards/CADODatabase.h"
#include "standards/Settings.h"
#include "walls/DWallSht.h"
#include "walls/WallEditing.h"

namespace {

constexpr int kDeleteText = 2146;
constexpr int kDeleteCaption = 2144;

} // namespace

DWallDlg::DWallDlg(qint32 standardId, UnitSystem units, GabionList& walls,
                   const WallSoilList& soils, QWidget* parent, CADODatabase* database,
                   qint32 languageId)
    : WallListDlg(standardId, units, soils, parent), m_Walls(walls),
      m_Database(database ? *database : g_StandardsDb)
{
    m_nClassId = WallEditing::GabionClassId(m_Database, languageId < 0 ? g_LanguageId : languageId,
                                            standardId);
}

void DWallDlg::FillCombo()
{
    if (QComboBox* combo = Combo())
        m_Copies.Fill(combo, m_Walls);
}

void DWallDlg::OnNew()
{
    auto wall = std::make_unique<OGabionWall>();
    DWallSht sheet(m_nStandardId, m_nUnitSystem, *wall, m_Soils, Combo(), kNewCaption, this,
                   m_Database);
    sheet.m_bWizard = 1;
    sheet.m_bNewWall = 1;
    if (!RunSheet(sheet))
        return;
    wall->MeshClass = m_nClassId;
    OGabionWall* added = m_Copies.Add(std::move(wall));
    AddWall(added->Name, added);
}

void DWallDlg::OnEdit()
{
    auto* first = static_cast<OGabionWall*>(Selected());
    if (!first)
        return;
    auto second = std::make_unique<OGabionWall>(*first);
    DWallSht sheet(m_nStandardId, m_nUnitSystem, *second, m_Soils, Combo(), kEditCaption, this,
                   m_Database);
    sheet.m_bWizard = 1;
    if (!RunSheet(sheet))
        return;
    second->MeshClass = m_nClassId;
    ReplaceSelected(m_Copies.Add(std::move(second)));
    m_Copies.Take(first);
}

void DWallDlg::OnRename()
{
    RenameSelected<OGabionWall>();
}

void DWallDlg::OnDelete()
{
    DeleteSelected(m_Copies, kDeleteText, kDeleteCaption);
}

void DWallDlg::WriteBack()
{
    m_Copies.MoveInto(m_Walls, Combo());
}
