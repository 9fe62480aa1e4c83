#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "dialogs/DSettlementResultDlg.h"
#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "model/OSoil.h"
#include "view/CTolvenhartView.h"
#include "view/WDCParams.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStringEncoder>

#include <cmath>
#include <string>

#include <gtest/gtest.h>

// A settlement under a block on two soils, the upper with the elastic modulus
// a wizard leaves (none): Execute refuses the run with a message that names
// that soil and the value to give, and the view holds no result (the run would
// have shown a settlement that leaves that soil out). Given a modulus, the same
// analysis runs and shows a settlement.
namespace {

// The block of 4 m on 2 m of clay over sand; `clayModulus` is the clay's
// elastic modulus as the file gives it.
QString writeProject(const QString& folder, const char* clayModulus)
{
    const QString text = QStringLiteral(
        "@Project\tSettlement on clay\r\n@Normativa \t1 0 10601 10501 10701 10901 11101 11201 11001 "
        "10201 10801 11301 11401 11501\r\n"
        "@Soil\tClay\r\n\t@Cohesion\t0\r\n\t@Friction\t30\r\n\t@Ru\t0\r\n\t@WetDensity\t20\r\n"
        "\t@DrayDensity\t20\r\n\t@Normativa\t10301 10801 10201 11001\r\n"
        "\t@ElasticModulus    \t%1\r\n\t@PoissonCoefficient\t0.3\r\n"
        "@Soil\tSand\r\n\t@Cohesion\t0\r\n\t@Friction\t34\r\n\t@Ru\t0\r\n\t@WetDensity\t20\r\n"
        "\t@DrayDensity\t20\r\n\t@Normativa\t10301 10801 10201 11001\r\n"
        "\t@ElasticModulus    \t30000\r\n\t@PoissonCoefficient\t0.3\r\n"
        "@Strata\tGround\r\n\t@Soil\tClay\r\n\t@Point\t-50 0\r\n\t@Point\t50 0\r\n"
        "@Strata\tSand\r\n\t@Soil\tSand\r\n\t@Point\t-50 -2\r\n\t@Point\t50 -2\r\n"
        "@Block\tB1\r\n\t@Origin \t0 0\r\n\t@Width  \t4\r\n\t@Height \t4\r\n"
        "\t@EmbankmentSoil\tSand\r\n\t@BackFillSoil\tSand\r\n\t@CoverSoil\tSand\r\n"
        "\t@FoundationSoil\tClay\r\n"
        "\t\t@Producer\tAcme Geo\r\n\t\t@Family  \tGrid\r\n\t\t@Model   \tG 55\r\n\t\t@ID_Rinfo\t12\r\n"
        "\t\t@Length\t4\r\n\t\t@Pitch\t0.5\r\n"
        "@NVIEWS\t1\r\n")
                             .arg(QString::fromLatin1(clayModulus));
    const QString path = folder + QStringLiteral("/settlement.txt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QStringEncoder utf16(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    file.write(utf16(text));
    return path;
}

struct RefusalCase
{
    const char* name;
    const char* modulus; // as the file gives it
    const char* shown;   // as the message shows it
    // What the opening says of the line (null: nothing): a modulus below 0 is
    // not read, and the soil keeps the 0 of a modulus never given.
    const char* opening = nullptr;
};

void PrintTo(const RefusalCase& c, std::ostream* os)
{
    *os << c.name;
}

const RefusalCase kSettlementRefusalCases[] = {
    {"NoModulus", "0", "0"},
    {"NegativeModulus", "-2000", "0",
     "@ElasticModulus holds \"-2000\" where it needs a number written with a point, more than 0 "
     "and at most 1e+08 kPa; the line was not read, and soil Clay keeps its @ElasticModulus of 0 "
     "kPa."},
};

class SettlementRefusalWalk : public ::testing::TestWithParam<RefusalCase>
{
};

TEST_P(SettlementRefusalWalk, ASoilWithoutModulusIsNamedAndTheRunRefused)
{
    const RefusalCase& c = GetParam();
    ProgramWalk walk;
    const QString project = writeProject(walk.folder(), c.modulus);
    ASSERT_FALSE(project.isEmpty());
    QString opened;
    if (c.opening)
        walk.answer(readMessage(opened));
    ASSERT_TRUE(walk.start({project}));
    ASSERT_TRUE(walk.allAnswered());
    if (c.opening) {
        EXPECT_TRUE(opened.contains(QString::fromLatin1(c.opening))) << opened.toStdString();
    }
    CTolvenhartDoc* doc = walk.document();
    ASSERT_NE(doc, nullptr);
    // Analysis > Settlement: Next, the abscissa 2 m, Finish.
    walk.answer({[](Modal& w) { w.click(w.child(QStringLiteral("next"))); },
                 [](Modal& w) { w.fill(shown(w, 1072), QStringLiteral("2")); },
                 [](Modal& w) { w.click(w.child(QStringLiteral("finish"))); }});
    ASSERT_TRUE(walk.command(CommandId::Settlement));
    ASSERT_TRUE(walk.allAnswered());
    CTolvenhartView* view = walk.view();
    ASSERT_NE(view, nullptr);

    const QString message = messageOfCommand(walk, CommandId::Execute);
    EXPECT_EQ(message, QStringLiteral("The soil Clay has an elastic modulus of %1: the settlement would count "
                                      "nothing for it. Give it its elastic modulus, greater than 0, with "
                                      "Section > Soils..., Deformation..., before the run.")
                           .arg(QString::fromLatin1(c.shown)));
    EXPECT_FALSE(view->HoldsResults());
    EXPECT_TRUE(walk.mouseReachesMainWindow());
    OSoil* clay = nullptr;
    for (const auto& soil : doc->m_Soils)
        if (soil->Name == QStringLiteral("Clay"))
            clay = soil.get();
    ASSERT_NE(clay, nullptr);
    EXPECT_EQ(clay->ElasticModulus, QByteArray(c.shown).toFloat())
        << "the input is left for the user";

    // Given its modulus, the same analysis runs and shows a settlement.
    clay->ElasticModulus = 10000.0f;
    ASSERT_TRUE(walk.command(CommandId::Execute));
    ASSERT_TRUE(view->HoldsResults());
    double settlement = 0.0;
    walk.answer([&](Modal& result) {
        if (auto* box = qobject_cast<QLineEdit*>(result.control(DSettlementResultDlg::kValue)))
            settlement = box->text().toDouble();
        result.key(Qt::Key_Escape);
    });
    ASSERT_TRUE(walk.command(CommandId::Results));
    ASSERT_TRUE(walk.allAnswered());
    EXPECT_GT(settlement, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Walks, SettlementRefusalWalk, ::testing::ValuesIn(kSettlementRefusalCases),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                             return std::string(info.param.name);
                         });

// The origin and scale the view draws with, as View > Scale shows them.
std::string originAndScale(const WDCParams& p)
{
    return QStringLiteral("origin %1, %2 m at 1:%3 x 1:%4")
        .arg(p.XMin / 10000.0)
        .arg(p.YMin / 10000.0)
        .arg(std::trunc(1.0 / p.ScaleX + 0.5))
        .arg(std::trunc(1.0 / p.ScaleY + 0.5))
        .toStdString();
}

// The tail of a double click whose first click closed a window over the view
// (the OK of a message box): the window system gives the view the second
// press as a double click, then the release, at `at` of its viewport.
void doubleClickTail(QWidget* viewport, const QPoint& at)
{
    const QPointF local(at), global(viewport->mapToGlobal(at));
    const quint64 time = quint64(QDateTime::currentMSecsSinceEpoch());
    QMouseEvent second(QEvent::MouseButtonDblClick, local, global, Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    second.setTimestamp(time);
    QApplication::sendEvent(viewport, &second);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    release.setTimestamp(time + 1);
    QApplication::sendEvent(viewport, &release);
    Modal::settle();
}

// The gabion wizard's project, whose soils have no elastic modulus: Analysis >
// Settlement at 2 m, then Execute, refused for the modulus, the message's OK
// double clicked over the view. The view keeps the origin and scale it showed
// before the run (the section's left end, -100 m, at 1:1000, is where a click
// in it takes it).
TEST(SettlementViewWalk, ARefusedRunLeavesTheViewsOriginAndScale)
{
    ProgramWalk walk;
    walkGabionWizard(walk);
    ASSERT_TRUE(walk.start());
    ASSERT_TRUE(walk.allAnswered());
    CTolvenhartView* view = walk.view();
    ASSERT_NE(view, nullptr);
    CTolvenhartDoc* doc = walk.document();
    ASSERT_NE(doc, nullptr);
    const std::string made = originAndScale(view->state().m_WorkParams);
    walk.answer({[](Modal& w) { w.click(w.child(QStringLiteral("next"))); },
                 [](Modal& w) { w.fill(shown(w, 1072), QStringLiteral("2")); },
                 [](Modal& w) { w.click(w.child(QStringLiteral("finish"))); }});
    ASSERT_TRUE(walk.command(CommandId::Settlement));
    ASSERT_TRUE(walk.allAnswered());
    // What the options change in the view has come once the program's own
    // rounds have passed (a change that comes late is caught all the same).
    ASSERT_TRUE(programRoundsPass(walk.frame()));
    const std::string before = originAndScale(view->state().m_WorkParams);
    EXPECT_EQ(before, made) << "the analysis's options";

    const QString message = messageOfCommand(walk, CommandId::Execute);
    EXPECT_TRUE(message.contains(QStringLiteral("elastic modulus of 0"))) << message.toStdString();
    ASSERT_TRUE(programRoundsPass(walk.frame()));
    EXPECT_EQ(originAndScale(view->state().m_WorkParams), before) << "after the refusal";
    doubleClickTail(view->viewport(), view->viewport()->rect().center());
    ASSERT_TRUE(programRoundsPass(walk.frame()));
    EXPECT_FALSE(view->HoldsResults());
    EXPECT_EQ(originAndScale(view->state().m_WorkParams), before);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
    EXPECT_EQ(originAndScale(view->state().m_WorkParams), before)
        << "after a click on the menu bar";
}

} // namespace
