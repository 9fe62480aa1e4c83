#include "ProgramWalk.h"

#include "tests/app/SplashShown.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>

#include <gtest/gtest.h>

// A file that is not a project, named on the command line: one message, in
// front of everything (the splash has gone), naming the file; then the empty
// program takes the mouse.
namespace {

TEST(BadFileWalk, OneMessageNamingTheFileInFrontOfEverything)
{
    ProgramWalk walk;
    const QString path = walk.folder() + QStringLiteral("/notes.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("shopping list\nmilk\n");
    file.close();

    QString text;
    bool splashAtMessage = true;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    walk.answer([&](Modal& box) {
        text = box.text();
        splashAtMessage = SplashShown();
        if (auto* b = qobject_cast<QMessageBox*>(box.window()))
            icon = b->icon();
        box.key(Qt::Key_Return);
    });
    ASSERT_TRUE(walk.start({path}));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_FALSE(splashAtMessage);
    EXPECT_TRUE(text.contains(QStringLiteral("notes.txt"))) << text.toStdString();
    EXPECT_NE(icon, QMessageBox::NoIcon);
    EXPECT_EQ(walk.document(), nullptr);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

} // namespace
