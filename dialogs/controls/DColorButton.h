#pragma once

#include <QPushButton>

// A colour swatch button. The colour is an RGB value with red in the low byte.
// With the edge enabled a frame surrounds the swatch, sunken while the left
// button is held on it.
class DColorButton : public QPushButton
{
    Q_OBJECT
public:
    explicit DColorButton(QWidget* parent = nullptr);

    void SetColor(quint32 colour);
    quint32 GetColor() const { return m_colour; }
    void EnableEdge() { m_edge = true; }
    bool IsPressed() const { return m_pressed; }
    bool HasEdge() const { return m_edge; }

    // The owner's click: the colour chooser opens on the button's colour; OK sets
    // the chosen colour, Cancel leaves it. True when a colour was chosen.
    bool ChooseColor();

    static QColor toQColor(quint32 colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    quint32 m_colour = 0;
    bool m_pressed = false;
    bool m_edge = false;
};
