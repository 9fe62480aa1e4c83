#include "walls/DBlockDlg.h"

#include "platform/ui/HelpService.h"
#include "platform/ui/QtPrompter.h"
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
    QComboBox* combo = Combo();
    if (!combo)
        return;
    for (const auto& wall : m_Walls) {
        OBlock* copy = m_Copies.Add(std::make_unique<OBlock>(*wall));
        combo->addItem(copy->Name, QVariant::fromValue(static_cast<void*>(copy)));
    }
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
    Combo()->addItem(added->Name, QVariant::fromValue(static_cast<void*>(added)));
    Combo()->setCurrentIndex(Combo()->count() - 1);
    EnableButtons();
    m_bChanged = 1;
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
    OBlock* edited = m_Copies.Add(std::move(second));
    Combo()->setItemData(Combo()->currentIndex(), QVariant::fromValue(static_cast<void*>(edited)));
    m_Copies.Take(first);
    m_bChanged = 1;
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
    if (!wall)
        return;
    if (QtPrompter::current().message(kDeleteText, kDeleteCaption, Prompter::Icon::Question,
                                      Prompter::Buttons::OkCancel) != Prompter::Ok)
        return;
    m_bChanged = 1;
    WallEditing::FreeUpperWalls(m_Copies.InComboOrder(Combo()), wall->Name);
    Combo()->removeItem(Combo()->currentIndex());
    m_Copies.Take(wall);
    if (Combo()->count() > 0)
        Combo()->setCurrentIndex(0);
    EnableButtons();
}

void DBlockDlg::WriteBack()
{
    m_Walls.clear();
    for (OBlock* wall : m_Copies.InComboOrder(Combo()))
        WallEditing::InsertByOrigin(m_Walls, m_Copies.Take(wall));
}

void DBlockDlg::onHelp()
{
    HelpService::showContext(kHelpContext);
}
