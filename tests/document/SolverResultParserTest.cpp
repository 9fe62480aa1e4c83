#include "document/run/SolverResultParser.h"

#include <gtest/gtest.h>

namespace {

// Output as the relays store it: program lines from the first column get a blank.
QByteArray capture(std::initializer_list<const char*> programLines)
{
    QByteArray text;
    for (const char* line : programLines) {
        if (line[0] != ' ')
            text += ' ';
        text += QByteArray(line) + "\r\n";
    }
    return text;
}

template <class T> const T& only(const SolverResults& results)
{
    EXPECT_FALSE(results.Failure.has_value()) << results.Failure->message.toStdString();
    EXPECT_EQ(results.Records.size(), 1u);
    return std::get<T>(results.Records.at(0));
}

TEST(SolverResultParser, SurfacesOfEachType)
{
    struct Case
    {
        QByteArray text;
        qint32 type;
        size_t points;
        std::vector<std::pair<float, float>> pairs; // value, safety factor
    } const cases[] = {
        {capture({"CURVA 0", "  3", "  1.0 2.0", "  2.0 1.5", "  3.0 2.0", "  1.35"}),
         0,
         3,
         {{0.0f, 1.35f}}},
        {capture({"CURVA 2", "  2", "  1 2", "  3 4", "  0.12 1.8"}), 2, 2, {{0.12f, 1.8f}}},
        {capture({"CURVA 1", "  1", "  1 2", "  0.5 1.4", "  0.6 1.3", "  0.7 1.2"}),
         1,
         1,
         {{0.5f, 1.4f}, {0.6f, 1.3f}, {0.7f, 1.2f}}},
        // A type-1 surface ends early when the next surface follows.
        {capture({"CURVA 1", "  1", "  1 2", "  0.5 1.4", "CURVA 0", "  0"}), 1, 1, {{0.5f, 1.4f}}},
        {capture({"CURVA 0", "  0"}), 0, 0, {}},
    };
    for (const Case& c : cases) {
        const SolverResults r = SolverResultParser::Parse(c.text, false);
        ASSERT_FALSE(r.Failure.has_value()) << c.text.constData();
        ASSERT_GE(r.Records.size(), 1u);
        const auto& curva = std::get<CurvaRecord>(r.Records[0]);
        EXPECT_EQ(curva.Type, c.type);
        EXPECT_EQ(curva.Points.size(), c.points);
        ASSERT_EQ(curva.Pairs.size(), c.pairs.size()) << c.text.constData();
        for (size_t i = 0; i < c.pairs.size(); ++i) {
            EXPECT_FLOAT_EQ(curva.Pairs[i].value, c.pairs[i].first);
            EXPECT_FLOAT_EQ(curva.Pairs[i].fs, c.pairs[i].second);
        }
    }
}

TEST(SolverResultParser, PointsAndReinforcementBlocks)
{
    const SolverResults r = SolverResultParser::Parse(
        capture({"MAX-SOLL-RIN", "  1.0 1 2.0", "CURVA 0", "  2", "  10.5 80.25", "  12 81",
                 "  1.2", "MAX-SOLL-RIN", "  3.0 1 4.0"}),
        false);
    ASSERT_FALSE(r.Failure.has_value());
    EXPECT_EQ(r.RinfoBlockCount, 2);
    const auto& curva = std::get<CurvaRecord>(r.Records.at(0));
    EXPECT_EQ(curva.RinfoBlock, 1);
    EXPECT_FLOAT_EQ(curva.Points[0].first, 10.5f);
    EXPECT_FLOAT_EQ(curva.Points[0].second, 80.25f);

    const QByteArray text =
        capture({"MAX-SOLL-RIN", "  1 1 1", "MAX-SOLL-RIN", "  5 2 6", "  7 3 8", "CEDIM", "  1"});
    const RinfoBlockLines block = SolverResultParser::FindRinfoBlock(text, 1);
    ASSERT_EQ(block.Lines.size(), 2u);
    EXPECT_EQ(block.Lines[1], " 7 3 8");
    EXPECT_EQ(block.LineNumbers[1], 5);
    EXPECT_TRUE(SolverResultParser::FindRinfoBlock(text, 2).Lines.empty());
}

TEST(SolverResultParser, WallRecords)
{
    const auto cedim =
        only<CedimRecord>(SolverResultParser::Parse(capture({"CEDIM", "  0.042"}), false));
    EXPECT_FLOAT_EQ(cedim.Settlement, 0.042f);

    const auto scorri = only<ScorriRecord>(
        SolverResultParser::Parse(capture({"SCORRI", "  1.6 3 100.5 160.8"}), false));
    EXPECT_FLOAT_EQ(scorri.Fs, 1.6f);
    EXPECT_EQ(scorri.CurveId, 3);
    EXPECT_FLOAT_EQ(scorri.DrivingForce, 100.5f);
    EXPECT_FLOAT_EQ(scorri.ResistingForce, 160.8f);

    const auto gabion = only<GabionRecord>(SolverResultParser::Parse(
        capture({"GABION", "  1.5 1 10 15", "  2.5 2 20 50 300 9 0.7"}), false));
    EXPECT_EQ(gabion.Sliding.CurveId, 1);
    EXPECT_FLOAT_EQ(gabion.OverturningFs, 2.5f);
    EXPECT_EQ(gabion.OverturningCurveId, 2);
    EXPECT_FLOAT_EQ(gabion.VerticalForce, 300.0f);
    EXPECT_FLOAT_EQ(gabion.ExtraResult, 0.7f);

    const auto muro = only<MuroRecord>(
        SolverResultParser::Parse(capture({"MURO", "  400 1 250 150 1.66", "  300 900 3 0.2 600",
                                           "  180 3.3 7 2.2", "  1 2 3"}),
                                  false));
    EXPECT_FLOAT_EQ(muro.Result2, 1.0f);
    EXPECT_FLOAT_EQ(muro.BearingCapacity, 600.0f);
    EXPECT_FLOAT_EQ(muro.EquivalentWidth, 2.2f);
    ASSERT_TRUE(muro.CurveIds.has_value());
    EXPECT_EQ(muro.CurveIds->bearing, 3);

    // Without its id line a wall record is still whole; the next head is read.
    const SolverResults noIds =
        SolverResultParser::Parse(capture({"MURO", "  400 1 250 150 1.66", "  300 900 3 0.2 600",
                                           "  180 3.3 7 2.2", "CEDIM", "  0.5"}),
                                  false);
    ASSERT_FALSE(noIds.Failure.has_value());
    ASSERT_EQ(noIds.Records.size(), 2u);
    EXPECT_FALSE(std::get<MuroRecord>(noIds.Records[0]).CurveIds.has_value());
}

TEST(SolverResultParser, GarbledRecordsAreReportedWithTheirLine)
{
    struct Case
    {
        QByteArray text;
        int line;
    } const cases[] = {
        {capture({"CEDIM", "  0.1", "CEDIM", "  abc"}), 4},
        {capture({"CEDIM"}), 2},
        {capture({"CURVA", "  1"}), 1},
        {capture({"CURVA 5", "  1"}), 1},
        {capture({"CURVA 0", "  3", "  1 2", "  3 4"}), 5},
        {capture({"CURVA 0", "  1", "  1 2", "SCORRI", "  1 1 1 1"}), 4},
        {capture({"CURVA 1", "  1", "  1 2", "  0.5 1.4", "CEDIM", "  1"}), 5},
        {capture({"SCORRI", "  1.5 x 1 1"}), 2},
        {capture({"GABION", "  1.5 1 1 1", "  2 2 2 2 2 2"}), 3},
        {capture({"MURO", "  1 2 3 4 5", "  1 2 3 4"}), 3},
    };
    for (const Case& c : cases) {
        const SolverResults r = SolverResultParser::Parse(c.text, false);
        ASSERT_TRUE(r.Failure.has_value()) << c.text.constData();
        EXPECT_EQ(r.Failure->code, Error::BadFormat);
        EXPECT_EQ(r.Failure->position, c.line) << c.text.constData();
    }
    // What came before the malformed record is kept; the record itself is not.
    const SolverResults r =
        SolverResultParser::Parse(capture({"CEDIM", "  0.1", "CURVA 0", "  2", "  1 1"}), false);
    EXPECT_EQ(r.Records.size(), 1u);
}

TEST(SolverResultParser, SkipsTheFirstSurfaceAndStrayLines)
{
    const QByteArray text = capture({"header of the program", "  stray 1 2", "CURVA 0", "  1",
                                     "  1 1", "  1.1", "CURVA 0", "  1", "  2 2", "  1.3"});
    EXPECT_EQ(SolverResultParser::Parse(text, false).Records.size(), 2u);
    const SolverResults skipped = SolverResultParser::Parse(text, true);
    ASSERT_EQ(skipped.Records.size(), 1u);
    EXPECT_FLOAT_EQ(std::get<CurvaRecord>(skipped.Records[0]).Pairs[0].fs, 1.3f);
    EXPECT_TRUE(SolverResultParser::HasRecords(text));
    EXPECT_FALSE(SolverResultParser::HasRecords(capture({"MSG hello", "  1 2"})));
}

} // namespace

// Point lines are read the same whatever their form: the common "  12.3456  7.5" and
// every form the short way passes over (other blanks, exponents, long numbers, more
// fields, carriage returns inside the line, a last line without line feed).
TEST(SolverResultParser, PointLinesOfEveryForm)
{
    struct Case
    {
        const char* name;
        QByteArray line; // one point line as it stands in the capture, line end included
        float x, y;
    } const cases[] = {
        {"columns", "    12.3456    -7.8901\r\n", float(12.3456), float(-7.8901)},
        {"signs and bare points", "   +.5 -5.\r\n", float(0.5), float(-5.0)},
        {"blanks after", "   1.25 2.5    \r\n", float(1.25), float(2.5)},
        {"line feed alone", "   1.25 2.5\n", float(1.25), float(2.5)},
        {"tabs", "  \t1.5\t2.5\r\n", float(1.5), float(2.5)},
        {"exponents", "   1e3 2.5E-1\r\n", float(1000.0), float(0.25)},
        {"sixteen digits", "   1234567.890123456 1\r\n", float(1234567.890123456), 1.0f},
        {"more fields", "   1.5 2.5 extra\r\n", float(1.5), float(2.5)},
        {"letters after", "   1.5 2.5abc\r\n", float(1.5), float(2.5)},
        {"carriage return inside", "   1.5 2\r5\r\n", float(1.5), float(25.0)},
        {"carriage return first", "\r   1.5 2.5\r\n", float(1.5), float(2.5)},
        {"no line feed", "   1.5 2.5", float(1.5), float(2.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The odd line between two common ones, then the factor (unless it is the last).
        QByteArray text = " CURVA 0\r\n   3\r\n   7.5 8.5\r\n" + c.line;
        const bool last = !c.line.endsWith('\n');
        if (!last)
            text += "   9.5 10.5\r\n   1.3\r\n";
        const SolverResults r = SolverResultParser::Parse(text, false);
        if (last) {
            // The surface lacks its third point: the reading stops after the odd line.
            ASSERT_TRUE(r.Failure.has_value());
            EXPECT_EQ(r.Failure->position, 5);
            continue;
        }
        ASSERT_FALSE(r.Failure.has_value()) << r.Failure->message.toStdString();
        const auto& curva = only<CurvaRecord>(r);
        ASSERT_EQ(curva.Points.size(), 3u);
        EXPECT_EQ(curva.Points[0], std::make_pair(7.5f, 8.5f));
        EXPECT_EQ(curva.Points[1].first, c.x);
        EXPECT_EQ(curva.Points[1].second, c.y);
        EXPECT_EQ(curva.Points[2], std::make_pair(9.5f, 10.5f));
        EXPECT_FLOAT_EQ(curva.Pairs.at(0).fs, 1.3f);
    }
    // A last point line without line feed is still read.
    const SolverResults r =
        SolverResultParser::Parse(" CURVA 0\r\n   1\r\n   1.5 2.5\r\n   1.3", false);
    ASSERT_FALSE(r.Failure.has_value());
    EXPECT_EQ(only<CurvaRecord>(r).Points.at(0), std::make_pair(1.5f, 2.5f));
    const SolverResults last =
        SolverResultParser::Parse(" CURVA 0\r\n   1\r\n   1.5 2.5", false);
    ASSERT_TRUE(last.Failure.has_value());
    EXPECT_EQ(last.Failure->position, 4);
}

// Surfaces read one after the other keep nothing of the one before.
TEST(SolverResultParser, EachSurfaceHasOnlyItsOwnPointsAndPairs)
{
    const SolverResults r = SolverResultParser::Parse(
        capture({"CURVA 1", "  2", "  1 2", "  3 4", "  0.5 1.4", "  0.6 1.3", "  0.7 1.2",
                 "CURVA 0", "  1", "  5 6", "  1.1", "CURVA 0", "  0"}),
        false);
    ASSERT_FALSE(r.Failure.has_value());
    ASSERT_EQ(r.Records.size(), 3u);
    const auto& second = std::get<CurvaRecord>(r.Records[1]);
    EXPECT_EQ(second.Type, 0);
    EXPECT_EQ(second.Points, (std::vector<std::pair<float, float>>{{5.0f, 6.0f}}));
    ASSERT_EQ(second.Pairs.size(), 1u);
    EXPECT_FLOAT_EQ(second.Pairs[0].fs, 1.1f);
    const auto& third = std::get<CurvaRecord>(r.Records[2]);
    EXPECT_TRUE(third.Points.empty());
    EXPECT_TRUE(third.Pairs.empty());
    EXPECT_EQ(third.PointCount, 0);
}
