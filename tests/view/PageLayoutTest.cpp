// The printable page of a view: title strip, table column, drawing area, scales.

#include "view/PageLayout.h"

#include "document/CTolvenhartDoc.h"
#include "platform/RecordingCanvas.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr QSize kPage(24000, 15000);

class PageLayoutTest : public ::testing::Test
{
protected:
    // A section 40 m wide from y = -12 m to 5 m; every character of the
    // recording canvas is 2 mm wide and 4 mm tall.
    PageLayoutTest()
    {
        doc.m_Segments.AddSegment(OPoint(0, -120000), OPoint(400000, -120000), nullptr, false);
        doc.m_Segments.AddSegment(OPoint(0, 0), OPoint(400000, 50000), nullptr, false);
    }

    void AddSoils(const QStringList& names)
    {
        for (const QString& name : names) {
            doc.m_Soils.push_back(std::make_unique<OSoil>());
            doc.m_Soils.back()->Name = name;
        }
    }

    void Layout(const PageTables& tables, bool fit = true)
    {
        PageLayout::LayoutPage(doc, kPage, tables, canvas, fit, rects, stored, working);
    }

    CTolvenhartDoc doc;
    RecordingCanvas canvas;
    PageRects rects;
    WDCParams stored;
    WDCParams working;
};

TEST(PageLayoutScale, StandardScales)
{
    const std::pair<double, int> cases[] = {{1, 20},      {20, 20},     {20.5, 50}, {201, 500},
                                            {1000, 1000}, {1001, 2000}, {1e9, 2000}};
    for (const auto& [n, r] : cases)
        EXPECT_EQ(PageLayout::StandardScale(n), r) << n;
}

// The soil and water table is measured: the widest name (800) plus 14 mm, plus
// 4 mm, in one column. The drawing area keeps 15 mm on the left and 10 mm above
// the title strip; the stored scale is the standard one above what the section
// needs, the working one fills the area in its tighter direction.
TEST_F(PageLayoutTest, TableColumnDrawingAreaAndScales)
{
    AddSoils({QStringLiteral("Clay"), QStringLiteral("Sand")});
    Layout({});
    EXPECT_EQ(rects.title, (CanvasRect{0, -12500, 24000, -15000}));
    EXPECT_EQ(rects.legend, (CanvasRect{24000 - 2600, 0, 24000, -12500}));
    EXPECT_EQ(rects.tableColumns, 1);
    EXPECT_EQ(rects.drawing, (CanvasRect{1500, 0, 21400, -11500}));
    EXPECT_EQ(rects.upper, (CanvasRect{0, 0, 21400, -12500}));
    // 19900 / 400000 / 10 = 0.004975 (x is tighter): 1:201 -> 1:500.
    EXPECT_DOUBLE_EQ(stored.ScaleX, 1.0 / 500);
    EXPECT_DOUBLE_EQ(stored.ScaleY, 1.0 / 500);
    EXPECT_EQ(stored.XMin, 0);
    EXPECT_EQ(stored.YMin, -120000);
    EXPECT_EQ(stored.OffsetX, 1500);
    EXPECT_EQ(stored.OffsetY, -11500);
    EXPECT_DOUBLE_EQ(working.ScaleX, 0.004975);
    EXPECT_EQ(working.OffsetY, -11500);

    working.ScaleX = 7;
    Layout({}, false);
    EXPECT_EQ(working.ScaleX, 7) << "without fitting the working mapping stays";
}

// A long table that fits better running down beside the title strip takes the
// whole page height, and the title strip stops at the column.
TEST_F(PageLayoutTest, LongTableRunsDownBesideTheTitle)
{
    QStringList names;
    for (int i = 0; i < 60; ++i)
        names << QStringLiteral("S%1").arg(i, 2, 10, QLatin1Char('0'));
    AddSoils(names);
    Layout({});
    EXPECT_EQ(rects.tableColumns, 2);
    EXPECT_EQ(rects.legend, (CanvasRect{24000 - 4400, 0, 24000, -15000}));
    EXPECT_EQ(rects.title.right, 24000 - 4400);
}

TEST_F(PageLayoutTest, ColumnWidthByTheTableShown)
{
    doc.m_BlockWalls.push_back(std::make_unique<OBlock>());
    AddSoils({QStringLiteral("Clay")});
    struct Case
    {
        const char* name;
        PageTables tables;
        qint32 width;
    } cases[] = {
        {"block-wall table", {true, true, true, false, false, false, false}, 8000},
        {"gabion table without gabion walls: the soil table",
         {true, true, false, true, false, false, false},
         2600},
        {"results table with results", {true, true, false, false, false, true, true}, 3000},
        {"results table without results", {false, false, false, false, false, true, false}, 0},
        {"nothing to list", {false, false, false, false, false, false, false}, 0},
    };
    for (const Case& c : cases) {
        Layout(c.tables);
        EXPECT_EQ(rects.legend.right - rects.legend.left, c.width) << c.name;
    }
}

// A section without extent and a page too small for a drawing area still give
// finite, positive scales.
TEST_F(PageLayoutTest, DegenerateSectionAndPage)
{
    CTolvenhartDoc empty;
    PageLayout::LayoutPage(empty, QSize(1000, 1000), {}, canvas, true, rects, stored, working);
    EXPECT_GT(stored.ScaleX, 0.0);
    EXPECT_GT(working.ScaleX, 0.0);
    EXPECT_TRUE(std::isfinite(working.ScaleY));
}

} // namespace
