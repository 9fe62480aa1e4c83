#include "app/CTolvenhartApp.h"
#include "app/ProfileAppServices.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    ProfileAppServices services;
    CTolvenhartApp app(services);
    if (!app.InitInstance(QCoreApplication::arguments().mid(1)))
        return 1;
    return qapp.exec();
}
