#pragma once

#include "platform/ui/Dialog.h"

#include <array>

class CConfigListCtrl;
class OOstrel;

// The strips of every layer after a calculation of the Ostrel workbook: four
// rows per layer (load cases 0, 1, 3 and 4), the highest layer first, with the
// ratios of the design resistances to the loads of a strip (rupture,
// connection, pull-out) and an editable count of strips. OK stores the counts
// as the layers' user counts: a count left as computed stays 0 (the workbook's
// own), unless the layer already had a user count. A count that is not a whole
// number of 0 or more is refused and keeps the dialog open. Enter and Esc end
// the cell edit, never the dialog.
class DOstrelStripDlg : public Dialog
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 249;
    static constexpr int kGrid = 1001;
    static constexpr int kColumns = 7;

    explicit DOstrelStripDlg(OOstrel& wall, QWidget* parent = nullptr);

    CConfigListCtrl* grid() const { return m_Grid; }
    int m_nRows = 0;

protected:
    bool onInitDialog() override;
    void onOK() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void buildRows();

    OOstrel& m_wall;
    std::array<float, 3> m_ValueC{};
    std::array<float, 3> m_ValueD{};
    CConfigListCtrl* m_Grid = nullptr;
};
