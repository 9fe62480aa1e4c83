#pragma once

#include <QPixmap>
#include <QPushButton>

// A push button that shows a picture loaded from a file together with its text,
// laid out by layout flags. White (or the colour given) is transparent in the picture.
class CImageButton : public QPushButton
{
    Q_OBJECT
public:
    enum Layout : unsigned
    {
        ShowText = 0x01,      // the text is shown
        ImageRight = 0x02,    // picture at the right edge (else left)
        ImageVCenter = 0x04,  // picture centred vertically, text beside it
        ImageBottom = 0x08,   // picture at the bottom, text above (else top, text below)
        ImageHCenter = 0x10,  // picture centred horizontally
        FocusOnText = 0x20,   // the focus rectangle surrounds the text area
        MultilineText = 0x40, // the text covers the button in several lines
    };

    explicit CImageButton(QWidget* parent = nullptr);

    // Takes effect at the next RecalcLayout (loading a picture, resizing).
    bool SetLayoutFlags(unsigned flags);
    void SetTextColor(QColor colour) { m_crText = colour; }
    // False when the file cannot be read; the button then has no picture.
    bool LoadImageFile(const QString& path, QColor transparent = Qt::white);
    void RecalcLayout();

    bool IsLoaded() const { return m_bLoaded; }
    QRect ImageArea() const { return m_rcImageArea; }
    QRect TextArea() const { return m_rcTextArea; }
    QRect FocusArea() const { return m_rcFocus; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPixmap m_Bitmap;
    bool m_bLoaded = false;
    unsigned m_nLayout = 0x25;
    QRect m_rcImageArea;
    QRect m_rcTextArea;
    QRect m_rcFocus;
    QColor m_crText;
};
