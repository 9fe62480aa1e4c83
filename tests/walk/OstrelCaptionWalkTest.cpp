#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "app/CMainFrame.h"
#include "document/ProjectCommandIds.h"
#include "model/OSearch.h"
#include "view/CTolvenhartView.h"
#include "view/PageOverlays.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

// The Ostrel sample checked in the workbook: the view's caption gives the
// governing bearing factor beside sliding and overturning, as the report and
// the workbook do; before, it was in those two only.
namespace {

// The sample's bearing by hand (EN 1997-1 DA2: thrust x 1.35, bearing
// resistance / 1.4). Wall 6 m high on a base L = 4 m; reinforced fill 19
// kN/m3 at its least; retained soil 18 kN/m3, Ka = 1/3; foundation phi' 30,
// c' 10 kPa; the resistance takes the retained soil's weight (the exchange
// sends no other): Nq = e^(pi tan 30) tan^2 60 = 18.401, Nc = (Nq - 1) cot 30
// = 30.140, Ngamma = 2 (Nq + 1) tan 30 = 22.402.
//   H = 1.35 x 1/2 x 18 x 6^2 / 3 = 145.8 kN/m at 2 m: Mo = 291.6.
//   Case 1 "Static min", weights x 1.0: V = 19 x 6 x 4 = 456, e = 2 - (912 -
//   291.6) / 456 = 0.6395, B' = 2.7211, p = 167.58; (10 Nc + 1/2 18 B' Ngamma)
//   / 1.4 = 607.16: 3.623.
//   Case 2 "Static max", weights x 1.35: V = 615.6, e = 2 - (1231.2 - 291.6)
//   / 615.6 = 0.4737, B' = 3.0526, p = 201.66; resistance 654.91: 3.248,
//   the governing one.
TEST(OstrelCaptionWalk, TheSamplesCaptionGivesTheGoverningBearingFactor)
{
    if (!OfficeInstalled())
        SKIP_WITHOUT_OFFICE("");
    ProgramWalk walk;
    const CurrentFolder folder(walk.folder());
    ASSERT_NO_FATAL_FAILURE(checkTheOstrelSample(walk));
    const QString caption = PageOverlays::ResultsLine(walk.view()->search());
    const auto match = QRegularExpression(QStringLiteral("Bearing FS = ([0-9.]+)")).match(caption);
    ASSERT_TRUE(match.hasMatch()) << caption.toStdString();
    EXPECT_NEAR(match.captured(1).toDouble(), 3.2476, 0.001) << caption.toStdString();
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Sliding FS = "))) << caption.toStdString();
    EXPECT_TRUE(caption.contains(QStringLiteral("Overturning FS = "))) << caption.toStdString();
}

} // namespace
