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
