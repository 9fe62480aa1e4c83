#pragma once

#include <QWidget>

// The splash window of the start-up: the program's own picture (it is shown
// before the language pack is loaded), titled "GRAVOLUX", in the middle of the screen.
class DStartUp : public QWidget
{
    Q_OBJECT
public:
    explicit DStartUp(QWidget* parent = nullptr);

    // Repaints at once, while the start-up keeps the event loop waiting.
    void paintNow();
};
