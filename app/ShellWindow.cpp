#include "app/ShellWindow.h"

std::unique_ptr<QMainWindow> createShellWindow()
{
    auto window = std::make_unique<QMainWindow>();
    window->setWindowTitle(QStringLiteral("Gravolux"));
    window->resize(1024, 768);
    return window;
}
