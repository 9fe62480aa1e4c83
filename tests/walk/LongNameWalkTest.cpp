#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "app/CMainFrame.h"
#include "document/CTolvenhartDoc.h"
#include "model/OSoil.h"
#include "view/CTolvenhartView.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>

// The sample slope whose soil "Clay" is named by 2000 characters, as a file
// written by another program may name it (the water line's name likewise, for
// the water table of the legend). The project opens with its section in view:
// the legend beside the drawing keeps to a part of the page.
namespace {

struct LongNameCase
{
    const char* name;
    const char* renamed; // the record header whose name becomes long
};

void PrintTo(const LongNameCase& c, std::ostream* os)
{
    *os << c.name;
}

class LongNameWalk : public ::testing::TestWithParam<LongNameCase>
{
};

TEST_P(LongNameWalk, TheSectionStaysInView)
{
    const LongNameCase& c = GetParam();
    ProgramWalk walk;
    QString text;
    ASSERT_TRUE(readSampleText("document/slope.txt", text));
    const QString longName(2000, QLatin1Char('C'));
    const QString header = QString::fromLatin1(c.renamed);
    ASSERT_TRUE(text.contains(header));
    text.replace(header, header.section(QLatin1Char('\t'), 0, 0) + QLatin1Char('\t') + longName);
    const QString path = walk.folder() + QStringLiteral("/long.txt");
    ASSERT_TRUE(writeProjectText(path, text));

    ASSERT_TRUE(walk.start({path}));
    CTolvenhartDoc* doc = walk.document();
    ASSERT_NE(doc, nullptr);
    CTolvenhartView* view = walk.view();
    ASSERT_NE(view, nullptr);
    // The window's own place and size come once the frame shows.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&walk.frame()));
    ASSERT_TRUE(waitFor([view] { return view->isVisible() && view->viewport()->isVisible(); }));
    const ViewState& s = view->state();
    const int page = s.m_PageSize.width();
    // The drawing area keeps at least a third of the page's width: the legend's
    // names are cut to a third of it (beside them the swatch and margins of the
    // legend, 18 mm).
    const int drawing = s.m_rcDrawing.right() - s.m_rcDrawing.left();
    EXPECT_GT(drawing, page / 3) << "drawing " << drawing << " of a page " << page;
    EXPECT_GE(s.m_rcLegend.left(), page / 3) << "legend from " << s.m_rcLegend.left();
    // The section, 40 m across (400000 in 1e-4 m), is drawn within the drawing
    // area: a world length maps to ScaleX * 10 times its value in 0.01 mm.
    const WDCParams& w = s.m_WorkParams;
    EXPECT_GT(w.ScaleX, 0.0);
    EXPECT_LE(400000.0 * w.ScaleX * 10.0, drawing + 1.0) << "the section runs past the drawing";
    // The name itself is kept whole in the project.
    bool kept = false;
    for (const auto& soil : doc->m_Soils)
        kept = kept || soil->Name.size() == 2000;
    for (const auto& water : doc->m_WaterLines)
        kept = kept || water->Name.size() == 2000;
    EXPECT_TRUE(kept);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

INSTANTIATE_TEST_SUITE_P(Walk, LongNameWalk,
                         ::testing::Values(LongNameCase{"Soil", "@Soil\tClay"},
                                           LongNameCase{"WaterLine", "@Water\tWT"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
