#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "platform/FrameworkIds.h"
#include "platform/storage/CompoundFile.h"

#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QScreen>

#include <string>

#include <gtest/gtest.h>

// A project file whose record is damaged where a class name is stored: the
// name reads as 3000 bytes 0xFF. The message that refuses the file names the
// class in its first 60 characters and fits the screen with its OK button.
namespace {

// A copy of a project of the test data whose first class name (the soil's,
// stored as ff ff, schema, length 5, "OSoil") becomes 3000 bytes 0xFF.
QString damagedProject(const ProgramWalk& walk)
{
    QFile original(QStringLiteral(TEST_DATA_DIR "/document/text-named-product.grx"));
    if (!original.open(QIODevice::ReadOnly))
        return {};
    Result<StorageEntry> root = CompoundFile::Read(original.readAll());
    if (!root)
        return {};
    StorageEntry* contents = root.value().Child(QStringLiteral("Contents"));
    if (!contents)
        return {};
    const qsizetype at = contents->Data.indexOf(QByteArray("\x05\x00OSoil", 7));
    if (at < 4 || contents->Data.mid(at - 4, 2) != QByteArray("\xff\xff", 2))
        return {};
    QByteArray damaged("\xb8\x0b", 2); // 3000
    damaged += QByteArray(3000, '\xff');
    contents->Data.replace(at, 7, damaged);
    Result<QByteArray> bytes = CompoundFile::Write(root.value());
    const QString path = walk.folder() + QStringLiteral("/damaged.grx");
    QFile file(path);
    if (!bytes || !file.open(QIODevice::WriteOnly) ||
        file.write(bytes.value()) != bytes.value().size())
        return {};
    return path;
}

class DamagedFileWalk : public ::testing::TestWithParam<bool>
{
};

// Opened from the command line (false) or with File > Open (true).
TEST_P(DamagedFileWalk, MessageNamesTheClassShortlyAndFitsTheScreen)
{
    const bool fromMenu = GetParam();
    ProgramWalk walk;
    const QString path = damagedProject(walk);
    ASSERT_FALSE(path.isEmpty());

    QString text;
    QRect box, screen, ok;
    const ProgramWalk::Action readBox = [&](Modal& window) {
        text = window.text();
        box = window.window()->frameGeometry();
        screen = window.window()->screen()->availableGeometry();
        if (QAbstractButton* button = window.button(QStringLiteral("OK")))
            ok = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        window.clickButton(QStringLiteral("OK"));
    };
    if (fromMenu) {
        walk.answer([](Modal& start) { start.key(Qt::Key_Escape); });
        ASSERT_TRUE(walk.start());
        walk.answer([&path](Modal& files) {
            files.type(path);
            files.key(Qt::Key_Return);
        });
        walk.answer(readBox);
        ASSERT_TRUE(walk.command(FrameworkCommand::FileOpen));
    } else {
        walk.answer(readBox);
        ASSERT_TRUE(walk.start({path}));
    }
    EXPECT_TRUE(walk.allAnswered());

    // 15 escaped bytes of four characters each are the 60 characters shown.
    QString fifteen;
    for (int i = 0; i < 15; ++i)
        fifteen += QStringLiteral("\\xff");
    EXPECT_TRUE(text.contains(QStringLiteral("The class \"%1...\"").arg(fifteen)))
        << text.toStdString();
    EXPECT_LT(text.size(), 400) << text.toStdString();
    EXPECT_LE(box.height(), screen.height());
    EXPECT_LE(box.width(), screen.width());
    EXPECT_TRUE(screen.contains(ok))
        << "OK at " << ok.x() << "," << ok.y() << " " << ok.width() << "x" << ok.height()
        << " on a screen of " << screen.width() << "x" << screen.height();
    EXPECT_EQ(walk.document(), nullptr);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

INSTANTIATE_TEST_SUITE_P(Walk, DamagedFileWalk, ::testing::Values(false, true),
                         [](const auto& info) {
                             return std::string(info.param ? "FileOpen" : "CommandLine");
                         });

// A project text of 120 strata none of which names a soil: each is left out,
// and the message lists them all, 121 lines. The box keeps to the screen with
// its OK button, the list cut short in it; the whole list is under its details.
TEST(LongMessageWalk, AMessageOfManyLinesFitsTheScreen)
{
    ProgramWalk walk;
    QString text = QStringLiteral("@Project\tStrata without soil\r\n");
    for (int i = 1; i <= 120; ++i)
        text +=
            QStringLiteral("@Strata\tS%1\r\n\t@Point\t0 %2\r\n\t@Point\t10 %2\r\n").arg(i).arg(-i);
    const QString path = walk.folder() + QStringLiteral("/strata.txt");
    ASSERT_TRUE(writeProjectText(path, text));

    QString shown, details;
    QRect box, screen, ok;
    walk.answer([&](Modal& window) {
        shown = window.text();
        if (auto* message = qobject_cast<QMessageBox*>(window.window()))
            details = message->detailedText();
        box = window.window()->frameGeometry();
        screen = window.window()->screen()->availableGeometry();
        if (QAbstractButton* button = window.button(QStringLiteral("OK")))
            ok = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
        window.clickButton(QStringLiteral("OK"));
    });
    ASSERT_TRUE(walk.start({path}));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_LE(box.height(), screen.height());
    EXPECT_TRUE(screen.contains(ok)) << "OK at " << ok.x() << "," << ok.y() << " on a screen of "
                                     << screen.width() << "x" << screen.height();
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Some parts of the project text were left out:")))
        << shown.toStdString();
    // Whole lines, then "..." on a line of its own.
    EXPECT_TRUE(shown.endsWith(QStringLiteral(" it has no soil.\n..."))) << shown.toStdString();
    EXPECT_EQ(details.count(QStringLiteral("it has no soil")), 120);
    EXPECT_TRUE(details.contains(QStringLiteral("Stratum S120: it has no soil.")));
}

} // namespace
