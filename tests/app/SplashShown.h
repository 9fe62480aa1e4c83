#pragma once

#include "app/DStartUp.h"

#include <QApplication>

// Whether the start-up's splash is on the screen.
inline bool SplashShown()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<DStartUp*>(w) && w->isVisible())
            return true;
    return false;
}
