#pragma once

#include <QApplication>
#include <QWidget>

// A window shown beside another, not run modally, takes the keys when it shows:
// without a window manager nothing hands them to a window that was only shown,
// and Esc would act on the window behind it.
inline void takeKeysOnShow(QWidget& window)
{
    window.raise();
    window.activateWindow();
}

// When such a window hides while it has the keys (or nothing has them), they go
// back to the window it stood beside, so that the user types on without a click.
inline void handKeysBack(const QWidget& window, QWidget* beside)
{
    if (!beside)
        return;
    beside = beside->window();
    const QWidget* active = QApplication::activeWindow();
    if (beside != &window && beside->isVisible() && (!active || active == &window))
        beside->activateWindow();
}
