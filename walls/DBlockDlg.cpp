#include "walls/DBlockDlg.h"

#include "platform/ui/HelpService.h"
#include "standards/ProductCatalogue.h"
#include "walls/DBlockSht.h"
#include "walls/WallEditing.h"

namespace {

constexpr int kDeleteText = 2062;
constexpr int kDeleteCaption = 2057;

} // namespace

DBlockDlg::DBlockDlg(qint32 standardId, UnitSystem units, BlockList& walls,
                     const WallSoilList& soils, QWidget* parent, ProductCatalogue* catalogue)
    : WallListDlg(standardId, units, soils, parent), m_Walls(walls),
      m_Catalogue(catalogue ? *catalogue : g_ProductCatalogue)
{
}

void DBlockDlg::FillCombo()
{
    if (QComboBox* combo = Combo())
        m_Copies.Fill(combo, m_Walls);
}

void DBlockDlg::OnNew()
{
    auto wall = std::make_unique<OBlock>();
    wall->SoilClass = 0;
    DBlockSht sheet(m_nStandardId, m_nUnitSystem, *wall, m_Soils, Combo(), kNewCaption, this,
                    m_Catalogue);
    sheet.m_bWizard = 1;
    sheet.m_bNewWall = 1;
    if (!RunSheet(sheet))
        return;
    OBlock* added = m_Copies.Add(std::move(wall));
    AddWall(added->Name, added);
}

void DBlockDlg::OnEdit()
{
    auto* first = static_cast<OBlock*>(Selected());
    if (!first)
        return;
    auto second = std::make_unique<OBlock>(*first);
    DBlockSht sheet(m_nStandardId, m_nUnitSystem, *second, m_Soils, Combo(), kEditCaption, this,
                    m_Catalogue);
    sheet.m_bWizard = 1;
    if (!RunSheet(sheet))
        return;
    ReplaceSelected(m_Copies.Add(std::move(second)));
    m_Copies.Take(first);
}

void DBlockDlg::OnRename()
{
    auto* wall = static_cast<OBlock*>(Selected());
    if (!wall)
        return;
    const QString oldName = wall->Name;
    const QString stored = AskNewName();
    if (stored.isEmpty())
        return;
    WallEditing::RenameBaseWall(m_Copies.InComboOrder(Combo()), oldName, stored);
    wall->Name = stored;
    m_bChanged = 1;
}

void DBlockDlg::OnDelete()
{
    auto* wall = static_cast<OBlock*>(Selected());
    if (!wall || !ConfirmDelete(kDeleteText, kDeleteCaption))
        return;
    m_bChanged = 1;
    WallEditing::FreeUpperWalls(m_Copies.InComboOrder(Combo()), wall->Name);
    RemoveSelected();
    m_Copies.Take(wall);
}

void DBlockDlg::WriteBack()
{
    m_Copies.MoveInto(m_Walls, Combo());
}

void DBlockDlg::onHelp()
{
    HelpService::showContext(kHelpContext);
}
