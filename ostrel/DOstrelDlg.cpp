#include "ostrel/DOstrelDlg.h"

#include "document/CTolvenhartDoc.h"
#include "ostrel/DOstrelSht.h"
#include "platform/ui/HelpService.h"

// Ostrel walls are ordered by the ordinate of their face bottom.
template <> float WallEditing::OriginKey<OOstrel>(const OOstrel& wall)
{
    return wall.Ordinate;
}

namespace {

constexpr int kDeleteText = 2159;
constexpr int kDeleteCaption = 2057;

} // namespace

DOstrelDlg::DOstrelDlg(UnitSystem units, CTolvenhartDoc& doc, QWidget* parent)
    : WallListDlg(doc.m_nStandardId, units, doc.m_Soils, parent, kTemplateId), m_doc(doc)
{
}

void DOstrelDlg::FillCombo()
{
    if (QComboBox* combo = Combo())
        m_Copies.Fill(combo, m_doc.m_OstrelWalls);
}

void DOstrelDlg::FollowRenames(const DOstrelSht& sheet)
{
    for (const auto& [before, after] : sheet.m_Renamed)
        for (OOstrel* wall : m_Copies.InComboOrder(Combo()))
            if (wall->LoadTag.compare(before, Qt::CaseInsensitive) == 0)
                wall->LoadTag = after;
}

void DOstrelDlg::OnNew()
{
    auto wall = std::make_unique<OOstrel>();
    DOstrelSht sheet(m_nUnitSystem, *wall, m_doc, Combo(), DOstrelSht::kNewCaption, this);
    if (!RunSheet(sheet))
        return;
    FollowRenames(sheet);
    OOstrel* added = m_Copies.Add(std::move(wall));
    AddWall(added->Name, added);
}

void DOstrelDlg::OnEdit()
{
    auto* first = static_cast<OOstrel*>(Selected());
    if (!first)
        return;
    auto second = std::make_unique<OOstrel>(*first);
    DOstrelSht sheet(m_nUnitSystem, *second, m_doc, Combo(), DOstrelSht::kEditCaption, this);
    if (!RunSheet(sheet))
        return;
    FollowRenames(sheet);
    ReplaceSelected(m_Copies.Add(std::move(second)));
    m_Copies.Take(first);
}

void DOstrelDlg::OnRename()
{
    RenameSelected<OOstrel>();
}

void DOstrelDlg::OnDelete()
{
    DeleteSelected(m_Copies, kDeleteText, kDeleteCaption);
}

void DOstrelDlg::WriteBack()
{
    m_Copies.MoveInto(m_doc.m_OstrelWalls, Combo());
}

void DOstrelDlg::onHelp()
{
    HelpService::showContext(kHelpContext);
}
