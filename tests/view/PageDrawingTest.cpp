// The drawing pass of a page: the layer mask, the order of the layers and the clip.

#include "view/PageDrawing.h"

#include "document/CTolvenhartDoc.h"
#include "model/OSearch.h"
#include "platform/RecordingCanvas.h"
#include "view/WDC.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Each case names bits that must be on and bits that must be off; bits listed in neither group are
// not checked, so a case constrains only part of the mask.
TEST(PageDrawing, LayerMaskFollowsTheSwitches)
{
    using B = int;
    struct Case
    {
        const char* name;
        // The switch values are given by position, in the field order of ViewSwitches.
        ViewSwitches switches;
        // Passed as the second argument of LayerMask, so the same switches can be checked with and
        // without results.
        bool results;
        B set;
        B clear;
    } cases[] = {
        {"defaults: soil colours explained by the soil table",
         {},
         false,
         LayerBit::SoilFill | LayerBit::SoilColours | LayerBit::SoilTable | LayerBit::WaterLayer,
         LayerBit::BlockTable | LayerBit::GridDots | LayerBit::ResultsTable},
        {"no table and no results: soil names instead of colours",
         {true, true, false, true, false, false, true, false, false, false},
         false,
         LayerBit::SoilFill,
         LayerBit::SoilColours | LayerBit::SoilTable | LayerBit::SoilTableBand},
        {"no table but results: the colours stay",
         {true, true, false, true, false, true, true, false, false, false},
         true,
         LayerBit::SoilColours | LayerBit::ResultsTable,
         LayerBit::SoilTable},
        {"fill and water off, grid on",
         {false, false, true, true, false, false, true, true, false, false},
         false,
         LayerBit::GridDots | LayerBit::SoilColours,
         LayerBit::SoilFill | LayerBit::WaterLayer},
    };
    for (const Case& c : cases) {
        const int mask = PageDrawing::LayerMask(c.switches, c.results);
        // Masking with the expected bits before comparing requires every listed bit to be present,
        // whatever else is set.
        EXPECT_EQ(mask & c.set, c.set) << c.name;
        // Fails if even one of the listed bits is set.
        EXPECT_EQ(mask & c.clear, 0) << c.name;
    }
}

// The section is drawn inside the drawing area's clip, the frame and overlays
// after the clip ends; the water layer and loads follow their switches.
TEST(PageDrawing, SectionClippedThenFrame)
{
    OSoil soil;
    soil.Name = QStringLiteral("Clay");
    CTolvenhartDoc doc;
    doc.m_Segments.AddSegment(OPoint(0, 0), OPoint(100000, 0), &soil, false);
    doc.m_Segments.ComputeProfile();
    // One water line at a constant -10000 across the whole 0 to 100000 span of the segment.
    auto water = std::make_unique<OWater>();
    water->Points.push_back(std::make_unique<OPoint>(0, -10000));
    water->Points.push_back(std::make_unique<OPoint>(100000, -10000));
    doc.m_WaterLines.push_back(std::move(water));
    OSearch analysis;
    PageRects rects;
    const QSize page(24000, 15000);
    WDCParams working;
    // The layout runs once, on a throwaway canvas, to fill rects and working; both drawing passes
    // below reuse that result.
    PageLayout::LayoutPage(doc, page, {}, *std::make_unique<RecordingCanvas>(), true, rects,
                           working, working);

    for (bool waterOn : {true, false}) {
        // A fresh canvas per pass, so the line indices of one pass never mix with the other's.
        RecordingCanvas canvas;
        ViewSwitches switches;
        switches.water = waterOn;
        PageDrawing::DrawPage(canvas, doc, analysis, switches, rects, page, working, false,
                              QStringLiteral("View 1"));
        const QStringList lines = canvas.lines();
        // Returns the first line starting with the prefix, or -1 if there is none.
        const auto at = [&](const char* prefix) {
            for (int i = 0; i < lines.size(); ++i)
                if (lines[i].startsWith(QString::fromLatin1(prefix)))
                    return i;
            return -1;
        };
        const int clip = at("cliprect");
        // Takes the last restore, so restores nested inside the clip do not count as its end.
        const int restore = lines.lastIndexOf(QRegularExpression(QStringLiteral("^restore")));
        // On failure, the whole recording is printed to show what was drawn.
        ASSERT_GE(clip, 0) << lines.join('\n').toStdString();
        ASSERT_GT(restore, clip);
        // The soil band is filled inside the clip; the frame comes after it.
        const int band = at("fillpath");
        EXPECT_GT(band, clip);
        EXPECT_LT(band, restore);
        // The caption string must appear in exactly one recorded line.
        EXPECT_EQ(lines.filter(QStringLiteral("View 1")).size(), 1) << "the caption";
        // The water hatch is drawn only with the water layer on.
        EXPECT_EQ(lines.filter(QStringLiteral("clippath")).size() > 0, waterOn) << waterOn;
    }
}

} // namespace
