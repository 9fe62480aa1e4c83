#pragma once

#include "model/OOstrel.h"
#include "walls/WallListDlg.h"

class CTolvenhartDoc;
class DOstrelSht;

// The manager of the project's Ostrel walls: New, Edit, Rename and Delete on
// working copies, which replace the project's walls, ordered by the ordinate of
// their face bottom, when the dialog closes after a change.
class DOstrelDlg : public WallListDlg
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 230;
    static constexpr int kHelpContext = 0x20093;

    DOstrelDlg(UnitSystem units, CTolvenhartDoc& doc, QWidget* parent = nullptr);

    void OnNew() override;
    void OnEdit() override;
    void OnRename() override;
    void OnDelete() override;

protected:
    void FillCombo() override;
    void WriteBack() override;
    void onHelp() override;

private:
    // The other copies that named a surcharge the sheet renamed name it anew.
    void FollowRenames(const DOstrelSht& sheet);

    CTolvenhartDoc& m_doc;
    WallCopies<OOstrel> m_Copies;
};
