#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "model/OSearch.h"
#include "platform/FrameworkIds.h"
#include "standards/Settings.h"
#include "view/CTolvenhartView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <string>
#include <vector>

#include <gtest/gtest.h>

// File > Export Solver Input, offered with the special start-up word: a sample
// opened with File > Open, its analysis kind chosen from the Analysis menu
// (Next up to Finish), the command names the file in the file dialog, and the
// calculation program runs the written deck to its end; Execute then runs the
// same bytes. A view without an analysis kind says so and writes nothing.
namespace {

const QString kWord = QStringLiteral("#FJZALTH#");

void OpenSample(ProgramWalk& walk, const char* sample)
{
    walk.answer([](Modal& start) { start.key(Qt::Key_Escape); });
    ASSERT_TRUE(walk.start({kWord}));
    const QString file = walk.copyOfTestFile(QString::fromUtf8(sample));
    walk.answer([&](Modal& files) {
        files.type(file);
        files.key(Qt::Key_Return);
    });
    ASSERT_TRUE(walk.command(FrameworkCommand::FileOpen));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_NE(walk.view(), nullptr);
}

struct SolverAnswer
{
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

// The calculation program as the document runs it: the deck on its standard input.
SolverAnswer RunSolver(const QString& deck)
{
    SolverAnswer answer;
    QProcess solver;
    solver.setStandardInputFile(deck);
    solver.start(g_SolverPath, {});
    if (!solver.waitForFinished(300000))
        return answer;
    answer.exitCode = solver.exitCode();
    answer.output = solver.readAllStandardOutput();
    answer.errors = solver.readAllStandardError();
    return answer;
}

// The numbers of the first line after the first line that starts with
// `record` in the program's own output (a record's name stands on a line of
// its own, its values on the lines after it); empty when there is none.
std::vector<double> FirstLineAfter(const QByteArray& output, const char* record)
{
    const QList<QByteArray> lines = output.split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i].trimmed().startsWith(record))
            continue;
        std::vector<double> numbers;
        for (const QByteArray& word : lines[i + 1].simplified().split(' ')) {
            bool ok = false;
            const double value = word.toDouble(&ok);
            if (ok)
                numbers.push_back(value);
        }
        return numbers;
    }
    return {};
}

struct ExportCase
{
    const char* name;
    const char* sample;
    int command;        // the kind's item of the Analysis menu
    const char* record; // a record the program answers the kind with
    // The sliding factor as the program prints it: the value at this place of
    // the line after `record`; -1 for a kind without one.
    int slidingAt;
};

void PrintTo(const ExportCase& c, std::ostream* os)
{
    *os << c.name;
}

// Every kind the samples offer with the answers a user gives them by default
// (Next up to Finish). The gabion wall leans back: Execute writes its wall
// angles 30 and -50, which an export made before any Execute must write too.
const ExportCase kExportCases[] = {
    {"SlopeGlobalStability", "document/slope.txt", CommandId::GlobalStability, "CURVA", -1},
    {"GabionWallCheck", "document/gabion.txt", CommandId::GabionWallCheck, "MURO", 4},
    {"GabionInternalStability", "document/gabion.txt", CommandId::GabionInternalStability, "GABION",
     0},
    // The mesh check then replaces the sliding factor by the mesh's own.
    {"GabionStrength", "document/gabion.txt", CommandId::GabionStrength, "GABION", -1},
    {"GabionGlobalStability", "document/gabion.txt", CommandId::GlobalStability, "CURVA", -1},
    {"BlockWallCheck", "document/block.txt", CommandId::BlockWallCheck, "MURO", 4},
    {"BlockSettlement", "document/block.txt", CommandId::Settlement, "CEDIM", -1},
};

class ExportSolverInputWalk : public ::testing::TestWithParam<ExportCase>
{
};

// File > Export Solver Input before any Execute, then Execute: the file holds
// the very deck Execute ran, and the program's factor from the file is the
// one Execute shows.
TEST_P(ExportSolverInputWalk, TheExportedDeckIsTheDeckExecuteRuns)
{
    const ExportCase& c = GetParam();
    ProgramWalk walk;
    OpenSample(walk, c.sample);
    walk.answer(takeOptionsAsTheyCome);
    ASSERT_TRUE(walk.command(c.command));
    ASSERT_TRUE(walk.allAnswered());

    const QString deck = walk.folder() + QStringLiteral("/deck.txt");
    QString shown;
    walk.answer([&](Modal& files) {
        shown = files.title() + QStringLiteral(": ") + files.text();
        files.type(deck);
        files.key(Qt::Key_Return);
    });
    ASSERT_TRUE(walk.command(CommandId::ExportSolverInput));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Export Solver Input: "))) << shown.toStdString();
    ASSERT_TRUE(QFileInfo::exists(deck)) << shown.toStdString();
    EXPECT_FALSE(walk.view()->HoldsResults());

    ASSERT_FALSE(g_SolverPath.isEmpty());
    const SolverAnswer answer = RunSolver(deck);
    EXPECT_EQ(answer.exitCode, 0) << answer.errors.toStdString();
    EXPECT_TRUE(answer.output.contains(c.record)) << answer.output.left(2000).toStdString();
    EXPECT_FALSE(answer.output.contains("ERROR")) << answer.output.left(2000).toStdString();

    ASSERT_TRUE(walk.command(CommandId::Execute));
    ASSERT_TRUE(walk.allAnswered());
    ASSERT_TRUE(walk.view()->HoldsResults());
    QFile written(deck);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray exported = written.readAll();
    EXPECT_EQ(exported.toStdString(), walk.document()->m_Input.toStdString());

    if (c.slidingAt < 0)
        return;
    // Execute divides the printed factor by the partial factor of the
    // analysis's sliding class (1 when the combination gives it none).
    const std::vector<double> line = FirstLineAfter(answer.output, c.record);
    ASSERT_GT(line.size(), size_t(c.slidingAt)) << answer.output.left(2000).toStdString();
    const OSearch& analysis = walk.view()->search();
    const auto factor = analysis.FactorMap.find(analysis.SlidingFsClass);
    const double divisor = factor == analysis.FactorMap.end() ? 1.0 : factor->second;
    EXPECT_NEAR(line[size_t(c.slidingAt)] / divisor, analysis.SlidingFs, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Samples, ExportSolverInputWalk, ::testing::ValuesIn(kExportCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ExportSolverInputWalk, AViewWithoutAnalysisKindSaysSoAndWritesNothing)
{
    ProgramWalk walk;
    OpenSample(walk, "document/slope.txt");
    ASSERT_EQ(walk.view()->search().Params.Kind, 0);
    QString message;
    walk.answer([&](Modal& box) {
        message = box.text();
        box.key(Qt::Key_Return);
    });
    ASSERT_TRUE(walk.command(CommandId::ExportSolverInput));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_TRUE(message.contains(QStringLiteral("Analysis menu"))) << message.toStdString();
    EXPECT_TRUE(QDir(walk.folder()).entryList({QStringLiteral("*.txt")}).size() == 1)
        << "only the sample itself";
}

// A file that exists is asked about once, in the save dialog: No leaves the
// file as it was, Yes replaces it with the deck.
TEST(ExportSolverInputWalk, AnExistingFileIsAskedAboutOnce)
{
    for (const bool replace : {false, true}) {
        SCOPED_TRACE(replace ? "Yes" : "No");
        ProgramWalk walk;
        OpenSample(walk, "document/slope.txt");
        walk.answer([](Modal& options) { options.nextToFinish(); });
        ASSERT_TRUE(walk.command(CommandId::GlobalStability));
        ASSERT_TRUE(walk.allAnswered());

        const QString existing = walk.folder() + QStringLiteral("/deck.txt");
        QByteArray now;
        ASSERT_NO_FATAL_FAILURE(writeOverExisting(walk, CommandId::ExportSolverInput, existing,
                                                  replace, typeFileName(existing), now));
        if (replace)
            EXPECT_TRUE(now.endsWith("END\r\n")) << now.right(40).toStdString();
        else
            EXPECT_EQ(now, kKeptBytes);
    }
}

} // namespace
