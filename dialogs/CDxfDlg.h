#pragma once

#include "platform/ui/Dialog.h"

class CConfigListCtrl;
class DXF;

// The layer dialog of the DXF import: one grid row per layer of the drawing, in
// which the user ticks the layers to import, names the new stratum or water line
// and the stratum's soil. OK marks the chosen layers of the reader and removes
// the others from it; Cancel leaves the reader as it was.
class CDxfDlg : public Dialog
{
    Q_OBJECT
public:
    static constexpr int kTemplateId = 205;
    static constexpr int kGrid = 1001;
    // Hidden statics of the template that hold the five column captions.
    static constexpr int kFirstCaption = 1218;
    static constexpr int kMsgMissingText = 2147;

    // Grid columns.
    enum Column
    {
        ColLayer,
        ColImport,
        ColObjectName,
        ColSoilName,
        ColWater,
        ColumnCount
    };

    CDxfDlg(DXF& reader, QWidget* parent = nullptr);

    CConfigListCtrl* grid() const { return m_Grid; }
    int rowCount() const { return m_nRows; }

    // Says that the text of a cell is required, starts editing that cell and
    // clears the marks of every layer.
    void ReportMissingText(int row, int column);

protected:
    bool onInitDialog() override;
    void onOK() override;
    // Enter and Esc never reach the dialog's buttons: they go to the grid, which
    // toggles a check box or closes a drop-down list with them.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ClearMarks();

    DXF& m_Reader;
    CConfigListCtrl* m_Grid = nullptr;
    int m_nRows = 0;
    bool m_bKeyUp = false;
};
