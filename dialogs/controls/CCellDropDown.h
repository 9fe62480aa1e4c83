#pragma once

#include "dialogs/controls/CCellCtrl.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class CCellComboBox;
class QScrollBar;

// What a cell's popup reports to its grid.
enum CellPopupNotify
{
    CPN_SELECT = 0xA000,    // an item was chosen; value = its index
    CPN_HIGHLIGHT = 0xB000, // an item was highlighted
    CPN_CLOSE = 0xC000,     // closed without a choice
};

// A popup window of the grid: a top-level window of its own that reports to the grid.
class CListCtrlCellWnd : public QWidget
{
    Q_OBJECT
public:
    explicit CListCtrlCellWnd(QWidget* parent);
    virtual void ClosePopup();
    // The grid is going away: report nothing more.
    void Detach() { m_pList = nullptr; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    CConfigListCtrl* m_pList = nullptr;
};

// The list of a combo-box cell: at most m_nVisibleRows rows, a scroll bar when
// there are more items, keys, wheel and mouse.
class CPopUpScrollList : public CListCtrlCellWnd
{
    Q_OBJECT
public:
    CPopUpScrollList(CConfigListCtrl* list, CCellComboBox* cell);

    void ClosePopup() override;
    int Highlight() const { return m_nHighlight; }
    int ScrollPos() const;
    void SetHighlight(int row, int scrollPos);
    // The row under a point of the popup; -1 outside every row.
    int RowAt(QPoint point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int rowsShown() const;
    QRect listRect() const;
    void setScrollPos(int pos);

    CCellComboBox* m_pCell;
    int m_nHighlight = 0;
    QScrollBar* m_ScrollBar = nullptr;
};

// A cell with a button that opens a popup under the cell.
class CCellDropDown : public CCellButton
{
public:
    ~CCellDropDown() override;

    QRect GetCellRect() const override { return m_rcInner; }
    void Draw(QPainter& dc, const QRect& rect, bool selected) override;
    int GetMinWidth() const override;
    void Deactivate() override;
    void Invalidate() override { HidePopup(); }
    void OnPlace(const QRect& rect) override;
    void OnResize(const QRect& rect) override;
    bool OnKeyDown(int key, Qt::KeyboardModifiers mods) override;
    bool OnScroll() override;
    void OnKillFocus(QWidget* focus) override;
    void OnParentMove() override;
    void OnPopupNotify(int code, int value) override;
    bool OnButtonClick(Qt::KeyboardModifiers mods, QPoint point) override;
    void OnDialogEnter() override;
    void OnDialogEscape() override;

    bool IsPopupOpen() const { return m_bPopupOpen; }
    QWidget* Popup() const { return m_pPopup.get(); }
    void UpdatePressedState(QPoint point, Qt::MouseButtons buttons);

    virtual void SyncPopupSelection() = 0;
    virtual QRect GetPopupRect() const = 0;
    virtual void OnPopupSelect(int index) = 0;
    virtual void OnPopupHighlight(int) {}
    // Whether the popup has anything to show.
    virtual bool CanOpen() const { return true; }

    // The arrow look is pressed while the popup opens and while the button is held.
    static bool s_bPressed;

protected:
    void EndPopup();
    void HidePopup();
    void CalcInnerRect();
    static int arrowWidth();

    std::unique_ptr<CListCtrlCellWnd> m_pPopup;
    int m_nButtonMode = 0;
    QRect m_rcArrow;
    QRect m_rcCell;
    QRect m_rcInner;
    bool m_bNarrow = false;
    bool m_bPopupOpen = false;
};

// A drop-down list of fixed choices. Its text at creation is the current value
// followed by each choice after a "\n"; afterwards the text is the chosen item,
// or empty when the value was none of them.
class CCellComboBox : public CCellDropDown
{
public:
    CCellComboBox();

    void Create(CConfigListCtrl* list, const QString& text) override;
    void Draw(QPainter& dc, const QRect& rect, bool selected) override;
    int GetMinWidth() const override;
    bool OnMouseMove(Qt::MouseButtons buttons, QPoint point) override;
    void SyncPopupSelection() override;
    QRect GetPopupRect() const override;
    void OnPopupSelect(int index) override;
    bool CanOpen() const override { return !m_Items.isEmpty(); }
    void DrawPopupItem(QPainter& dc, const QRect& rect, const QString& item,
                       bool highlighted) const;

    const QStringList& Items() const { return m_Items; }
    int Selected() const { return m_nSelected; }
    int VisibleRows() const { return m_nVisibleRows; }
    CPopUpScrollList* PopupList() const;

    static unsigned s_nClassStyle;

protected:
    unsigned& classStyle() const override { return s_nClassStyle; }

private:
    int m_nVisibleRows = 6;
    int m_nSelected = -1;
    QStringList m_Items;
};
