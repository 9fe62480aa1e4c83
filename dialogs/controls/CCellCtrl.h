#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class CConfigListCtrl;
class QPainter;
class QWidget;

// A cell of the cell grid: not a window, but an object that paints itself into
// its cell and, while it is the grid's active cell, takes the input the grid hands
// on. Input operations return false when they consumed the input, true when the
// grid may go on with its own handling. Rectangles are in the grid's viewport.
class CCellCtrl
{
public:
    // Style bits: bold font while active, outline while active, sunken edge
    // while active, outline while inactive, sunken edge while inactive.
    enum Style : unsigned
    {
        BoldActive = 0x01,
        FrameActive = 0x02,
        EdgeActive = 0x04,
        FrameInactive = 0x40,
        EdgeInactive = 0x80,
    };

    virtual ~CCellCtrl() = default;

    virtual void Create(CConfigListCtrl* list, const QString& text);
    virtual QRect GetCellRect() const = 0;
    virtual void Draw(QPainter& dc, const QRect& rect, bool selected) = 0;
    virtual int GetMinWidth() const = 0;
    virtual void Deactivate() { m_bActive = false; }
    virtual void Activate() { m_bActive = true; }
    virtual void Invalidate() {}
    virtual void OnResize(const QRect&) {}
    virtual void OnPlace(const QRect&) {}
    virtual bool OnChar(QChar) { return true; }
    virtual bool OnKeyDown(int, Qt::KeyboardModifiers) { return true; }
    virtual bool OnKeyUp(int) { return true; }
    virtual bool OnLButtonDown(Qt::KeyboardModifiers, QPoint)
    {
        Activate();
        return true;
    }
    virtual bool OnScroll() { return true; }
    virtual bool OnMouseWheel(int) { return true; }
    virtual bool OnMouseMove(Qt::MouseButtons, QPoint) { return true; }
    virtual bool OnRButtonDown(QPoint) { return true; }
    virtual bool OnCommand(int) { return true; }
    // The window that gets the focus, or null.
    virtual void OnKillFocus(QWidget*) {}
    virtual void OnSetFocus() {}
    virtual void OnParentMove() {}
    virtual void BeginEdit(QPoint) {}
    virtual void OnPopupNotify(int, int) {}
    // Enter and Esc handed on by the dialog while this cell is active.
    virtual void OnDialogEnter() {}
    virtual void OnDialogEscape() {}
    virtual bool IsButton() const { return false; }

    unsigned GetStyle() const { return m_nStyle | classStyle(); }
    unsigned AddClassStyle(unsigned bits) { return classStyle() |= bits; }
    unsigned RemoveClassStyle(unsigned bits) { return classStyle() &= ~bits; }

    const QString& GetText() const { return m_strText; }
    bool IsActive() const { return m_bActive; }

protected:
    virtual unsigned& classStyle() const = 0;
    // The font of the cell: bold while active with the bold style bit.
    QFont font() const;
    void DrawFrame(QPainter& dc, const QRect& rect) const;
    // Repaints a part of the grid.
    void update(const QRect& rect) const;

    QString m_strText;
    CConfigListCtrl* m_pList = nullptr;
    bool m_bActive = false;
    unsigned m_nStyle = 0;
};

// Read-only text. The format is the text-drawing flags of the owners: 8 (bottom),
// 9 (bottom and centred).
class CCellStatic : public CCellCtrl
{
public:
    explicit CCellStatic(unsigned format = 8) : m_nFormat(format) {}

    QRect GetCellRect() const override { return m_rcText; }
    void Draw(QPainter& dc, const QRect& rect, bool selected) override;
    int GetMinWidth() const override;
    bool OnLButtonDown(Qt::KeyboardModifiers, QPoint) override;
    bool OnKeyDown(int key, Qt::KeyboardModifiers mods) override;
    bool OnCommand(int id) override;
    void CopyToClipboard() const;

    static unsigned s_nClassStyle;

protected:
    unsigned& classStyle() const override { return s_nClassStyle; }

private:
    QRect m_rcText;
    unsigned m_nFormat;
};

// A cell with a clickable part.
class CCellButton : public CCellCtrl
{
public:
    bool OnLButtonDown(Qt::KeyboardModifiers mods, QPoint point) override;
    virtual bool OnButtonClick(Qt::KeyboardModifiers mods, QPoint point) = 0;
    bool IsButton() const override { return true; }
    const QRect& ButtonRect() const { return m_rcButton; }

protected:
    QRect m_rcButton;
};

// A check box: its text is "1" (checked) or "0" followed by a label.
class CCellCheckBox : public CCellButton
{
public:
    void Create(CConfigListCtrl* list, const QString& text) override;
    QRect GetCellRect() const override { return m_rcButton; }
    void Draw(QPainter& dc, const QRect& rect, bool selected) override;
    int GetMinWidth() const override;
    bool OnButtonClick(Qt::KeyboardModifiers, QPoint) override;
    void OnDialogEnter() override;

    bool IsChecked() const { return m_strText.startsWith(u'1'); }
    void SetChecked(bool checked);
    QString GetLabel() const { return m_strText.mid(1); }

    static unsigned s_nClassStyle;
    static constexpr int kBoxWidth = 20;

protected:
    unsigned& classStyle() const override { return s_nClassStyle; }
};
