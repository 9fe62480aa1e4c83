#include "app/ProgramStart.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication qapp(argc, argv);
    ProgramStart program(ProgramStart::userFile(), ProgramStart::allUsersFile());
    if (!program.start(QCoreApplication::arguments().mid(1)))
        return 1;
    return qapp.exec();
}
