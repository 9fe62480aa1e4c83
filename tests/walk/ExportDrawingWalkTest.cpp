#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "document/ProjectCommandIds.h"
#include "model/OSearch.h"
#include "platform/FrameworkIds.h"
#include "tests/support/NeededTool.h"
#include "tests/support/TestFiles.h"
#include "tests/support/ToolRun.h"
#include "view/CTolvenhartView.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

// File > Export Drawing: a name typed without an extension takes that of the
// type chosen in the dialog, and a file of that name is replaced only after
// the user has said Yes to the question; No leaves it untouched. The metafile
// marks the critical surface in the colour of the printed page.
namespace {

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The type (0 metafile, 1 HP-GL, 2 DXF) chosen in the dialog's type list with
// the arrow keys, then the name typed.
void chooseTypeAndName(Modal& files, int downs, const QString& name)
{
    auto* types = files.window()->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    files.click(types);
    const bool listOpen = QApplication::activePopupWidget() != nullptr;
    for (int i = 0; i < downs; ++i)
        files.key(Qt::Key_Down);
    if (listOpen)
        files.key(Qt::Key_Return);
    EXPECT_EQ(types->currentIndex(), downs);
    files.fill(files.child(QStringLiteral("fileNameEdit")), name);
    files.key(Qt::Key_Return);
}

struct TypeCase
{
    const char* name;
    int downs;
    const char* written;
    QByteArray start; // the first bytes of a file of that type
    int at;           // where they stand
};

void PrintTo(const TypeCase& c, std::ostream* os)
{
    *os << c.name;
}

// An enhanced metafile holds " EMF" at byte 40 of its header record; an HP-GL
// plot starts with its initialisation "IN;"; a DXF file with group code 0
// and SECTION.
const TypeCase kTypes[] = {
    {"Metafile", 0, "drawing.emf", QByteArray(" EMF"), 40},
    {"HpGl", 1, "drawing.hgl", QByteArray("IN;"), 0},
    {"Dxf", 2, "drawing.dxf", QByteArray("  0\r\nSECTION\r\n"), 0},
};

class ExportDrawingWalk : public ::testing::TestWithParam<TypeCase>
{
};

TEST_P(ExportDrawingWalk, ANameWithoutExtensionTakesTheChosenType)
{
    const TypeCase& c = GetParam();
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
    QString title;
    walk.answer([&](Modal& files) {
        title = files.title();
        chooseTypeAndName(files, c.downs, walk.folder() + QStringLiteral("/drawing"));
    });
    ASSERT_TRUE(walk.command(CommandId::ExportDrawing));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_EQ(title, QStringLiteral("Export Drawing"));
    const QStringList written = QDir(walk.folder()).entryList({QStringLiteral("drawing*")});
    EXPECT_EQ(written, QStringList(QString::fromLatin1(c.written)));
    EXPECT_EQ(fileBytes(walk.folder() + u'/' + QLatin1String(c.written)).mid(c.at, c.start.size()),
              c.start);
}

INSTANTIATE_TEST_SUITE_P(Types, ExportDrawingWalk, ::testing::ValuesIn(kTypes),
                         [](const auto& info) { return std::string(info.param.name); });

// A global stability search on the slope, run, its drawing exported as a
// metafile: LibreOffice draws the metafile, and poppler reads the strokes of
// the PDF it makes. The surfaces are black, the critical one red, as on the
// printed page (PrintWalk).
TEST(ExportDrawingWalk, TheMetafileMarksTheCriticalSurfaceInRed)
{
    for (const char* tool : {"soffice", "pdftocairo"})
        if (Tool(tool).isEmpty())
            SKIP_WITHOUT_TOOL(tool);
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
    walk.answer([](Modal& options) { options.nextToFinish(); });
    ASSERT_TRUE(walk.command(CommandId::GlobalStability));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_TRUE(walk.command(CommandId::Execute));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_TRUE(walk.view()->HoldsResults());
    walk.answer([&](Modal& files) {
        chooseTypeAndName(files, 0, walk.folder() + QStringLiteral("/drawing"));
    });
    ASSERT_TRUE(walk.command(CommandId::ExportDrawing));
    ASSERT_TRUE(walk.allAnswered());
    const QString emf = walk.folder() + QStringLiteral("/drawing.emf");
    ASSERT_TRUE(QFile::exists(emf));

    const ToolRun convert = RunProgram(
        Tool("soffice"),
        {QStringLiteral("-env:UserInstallation=file://") + walk.folder() + QStringLiteral("/profile"),
         QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
         QStringLiteral("--outdir"), walk.folder(), emf},
        240);
    ASSERT_EQ(convert.code, 0) << convert.output.toStdString();
    const QString svg = walk.folder() + QStringLiteral("/drawing.svg");
    const ToolRun cairo = RunProgram(
        Tool("pdftocairo"), {QStringLiteral("-svg"), walk.folder() + QStringLiteral("/drawing.pdf"), svg});
    ASSERT_EQ(cairo.code, 0) << cairo.output.toStdString();
    const QString strokes = QString::fromUtf8(fileBytes(svg));
    EXPECT_GE(strokes.count(QStringLiteral("stroke:rgb(100%,0%,0%)")), 1)
        << "the critical surface is not marked in red";
    EXPECT_GE(strokes.count(QStringLiteral("stroke:rgb(0%,0%,0%)")), 10) << "the surfaces";
}

// A wall check set up on the gabion and on the block sample, its search line
// built by File > Export Solver Input (the program started with its special
// word), no run: the search line, which the screen draws by inverting the white page
// under it, is black in the metafile as on the printed page, never the yellow
// of its pen. LibreOffice draws the metafiles, and poppler reads the strokes
// of its PDFs.
TEST(ExportDrawingWalk, TheMetafileDrawsTheSearchLineAsThePageShowsIt)
{
    for (const char* tool : {"soffice", "pdftocairo"})
        if (Tool(tool).isEmpty())
            SKIP_WITHOUT_TOOL(tool);
    const QString folder = testfiles::outputDir() + QStringLiteral("/search-line-metafiles");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    const struct
    {
        const char* sample;
        int command;
    } cases[] = {{"gabion", CommandId::GabionWallCheck}, {"block", CommandId::BlockWallCheck}};
    QStringList emfs;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sample);
        const QString base = folder + u'/' + QLatin1String(c.sample);
        ProgramWalk walk;
        // Export Solver Input is offered with the special start-up word.
        walk.answer([](Modal& start) { start.key(Qt::Key_Escape); });
        ASSERT_TRUE(walk.start({QStringLiteral("#FJZALTH#")}));
        const QString file =
            walk.copyOfTestFile(QStringLiteral("document/") + QLatin1String(c.sample) + QStringLiteral(".txt"));
        walk.answer([&](Modal& files) {
            files.type(file);
            files.key(Qt::Key_Return);
        });
        ASSERT_TRUE(walk.command(FrameworkCommand::FileOpen));
        ASSERT_TRUE(walk.allAnswered());
        walk.answer(takeOptionsAsTheyCome);
        ASSERT_TRUE(walk.command(c.command));
        ASSERT_TRUE(walk.allAnswered());
        walk.answer([&](Modal& files) {
            files.type(base + QStringLiteral(".deck"));
            files.key(Qt::Key_Return);
        });
        ASSERT_TRUE(walk.command(CommandId::ExportSolverInput));
        ASSERT_TRUE(walk.allAnswered());
        ASSERT_FALSE(walk.view()->HoldsResults());
        ASSERT_FALSE(walk.view()->search().SearchPoints.empty()) << "no search line";
        walk.answer([&](Modal& files) { chooseTypeAndName(files, 0, base); });
        ASSERT_TRUE(walk.command(CommandId::ExportDrawing));
        ASSERT_TRUE(walk.allAnswered());
        emfs << base + QStringLiteral(".emf");
        ASSERT_TRUE(QFile::exists(emfs.back()));
    }
    const ToolRun convert = RunProgram(
        Tool("soffice"),
        QStringList{QStringLiteral("-env:UserInstallation=file://") + folder + QStringLiteral("/profile"),
                    QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                    QStringLiteral("--outdir"), folder} +
            emfs,
        240);
    ASSERT_EQ(convert.code, 0) << convert.output.toStdString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sample);
        const QString base = folder + u'/' + QLatin1String(c.sample);
        const ToolRun cairo =
            RunProgram(Tool("pdftocairo"), {QStringLiteral("-svg"), base + QStringLiteral(".pdf"),
                                            base + QStringLiteral(".svg")});
        ASSERT_EQ(cairo.code, 0) << cairo.output.toStdString();
        const QString strokes = QString::fromUtf8(fileBytes(base + QStringLiteral(".svg")));
        EXPECT_EQ(strokes.count(QStringLiteral("stroke:rgb(100%,100%,0%)")), 0) << "a yellow line";
        EXPECT_GE(strokes.count(QStringLiteral("stroke:rgb(0%,0%,0%)")), 1);
    }
}

TEST(ExportDrawingWalk, AnExistingFileIsReplacedOnlyAfterYes)
{
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "Yes" : "No");
        ProgramWalk walk;
        ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
        const QString existing = walk.folder() + QStringLiteral("/drawing.dxf");
        QByteArray now;
        ASSERT_NO_FATAL_FAILURE(writeOverExisting(
            walk, CommandId::ExportDrawing, existing, replace,
            [&](Modal& files) {
                chooseTypeAndName(files, 2, walk.folder() + QStringLiteral("/drawing"));
            },
            now));
        if (replace)
            EXPECT_TRUE(now.startsWith("  0\r\nSECTION\r\n")) << now.left(40).toStdString();
        else
            EXPECT_EQ(now, kKeptBytes);
        EXPECT_EQ(QDir(walk.folder()).entryList({QStringLiteral("drawing*")}),
                  QStringList(QStringLiteral("drawing.dxf")));
    }
}

} // namespace
