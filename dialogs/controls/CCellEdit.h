#pragma once

#include "dialogs/controls/CCellCtrl.h"

// A single-line text editor drawn into its cell: caret, selection, the editing
// keys, the clipboard and one step of undo. Esc handed on by the dialog puts back
// the text the cell had when it became active.
class CCellEdit : public CCellCtrl
{
public:
    void Create(CConfigListCtrl* list, const QString& text) override;
    QRect GetCellRect() const override { return m_rcText; }
    void Draw(QPainter& dc, const QRect& rect, bool selected) override;
    int GetMinWidth() const override;
    void Deactivate() override;
    void Activate() override;
    void Invalidate() override { RefreshCaret(); }
    bool OnChar(QChar ch) override;
    bool OnKeyDown(int key, Qt::KeyboardModifiers mods) override;
    bool OnLButtonDown(Qt::KeyboardModifiers, QPoint point) override;
    bool OnMouseMove(Qt::MouseButtons buttons, QPoint point) override;
    bool OnRButtonDown(QPoint point) override;
    bool OnCommand(int id) override;
    bool OnScroll() override;
    bool OnMouseWheel(int) override;
    void OnKillFocus(QWidget*) override;
    void BeginEdit(QPoint) override { RefreshCaret(); }
    void OnDialogEscape() override;

    // The selection as (start, end); start == end without one.
    void GetSel(int& start, int& end) const;
    QString GetSelText() const;
    void DeleteSelection();
    void SelectAll();
    void CopyToClipboard() const;
    void Cut();
    void Paste();
    void Undo();
    int Caret() const { return m_nCaret; }

    static unsigned s_nClassStyle;

    // The standard edit commands of the context menu.
    enum Command
    {
        CmdDelete = 57632,
        CmdCopy = 57634,
        CmdCut = 57635,
        CmdPaste = 57637,
        CmdSelectAll = 57642,
        CmdUndo = 57643,
    };

protected:
    unsigned& classStyle() const override { return s_nClassStyle; }

private:
    void PlaceCaretAt(int x);
    void RefreshCaret();
    bool hasSelection() const { return m_nSelAnchor >= 0 && m_nSelAnchor != m_nCaret; }
    int widthOf(const QString& text) const;

    int m_nCaret = 0;
    int m_nFirstVisible = 0;
    int m_nSelAnchor = -1;
    QRect m_rcText;
    QString m_strUndo;
    QString m_strAtActivation;
};
