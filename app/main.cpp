#include "app/ShellWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    auto window = createShellWindow();
    window->show();
    return app.exec();
}
