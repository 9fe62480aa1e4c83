#include "tests/support/CostShards.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>

#include <string>
#include <vector>

namespace {

using costshards::Case;
using Names = std::vector<std::string>;

struct ShardCase
{
    const char* name;
    std::vector<Case> cases; // in the order the program holds them
    int count;
    std::vector<Names> shards; // each shard's cases, as dealt out by hand
};

void PrintTo(const ShardCase& c, std::ostream* os)
{
    *os << c.name;
}

const ShardCase kShardCases[] = {
    // Dealt out in turn, the two long cases would share the first shard; the
    // short ones go with the shorter of them (38 + 1 + 1 against 40).
    {"LongNeighboursGoApart",
     {{"S.Long1", 40}, {"S.short1", 1}, {"S.Long2", 38}, {"S.short2", 1}},
     2,
     {{"S.Long1"}, {"S.Long2", "S.short1", "S.short2"}}},
    // The longest first, each into the shard with the least time so far (the
    // first of equals): 10, 9, 1 (9 + 1), 1 (10 + 1 against 10).
    {"LeastLoadedTakesTheNext",
     {{"A.a", 10}, {"A.b", 9}, {"A.c", 1}, {"A.d", 1}},
     2,
     {{"A.a", "A.d"}, {"A.b", "A.c"}}},
    // Equal times go by name, whatever the program's order.
    {"EqualTimesByName", {{"B.z", 2}, {"B.y", 2}, {"B.x", 2}}, 3, {{"B.x"}, {"B.y"}, {"B.z"}}},
    // More shards than cases: the last runs none.
    {"ShardWithoutACase", {{"C.a", 5}, {"C.b", 3}}, 3, {{"C.a"}, {"C.b"}, {}}},
    {"OneShardTakesAll", {{"D.b", 1}, {"D.a", 2}}, 1, {{"D.a", "D.b"}}},
};

class CostShards : public ::testing::TestWithParam<ShardCase>
{
};

// Every case runs in exactly one shard, the shards as dealt out by hand.
TEST_P(CostShards, DealsTheLongestFirstToTheLeastLoaded)
{
    const ShardCase& c = GetParam();
    ASSERT_EQ(c.shards.size(), size_t(c.count));
    for (int shard = 0; shard < c.count; ++shard)
        EXPECT_EQ(costshards::CasesOfShard(c.cases, c.count, shard), c.shards[size_t(shard)])
            << "shard " << shard;
}

INSTANTIATE_TEST_SUITE_P(Tests, CostShards, ::testing::ValuesIn(kShardCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The record's lines, a comment and a line of no time left out.
TEST(CostRecord, ReadsTheTimesOfTheCases)
{
    const QString folder = testfiles::outputDir() + QStringLiteral("/cost-record");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/costs.txt");
    ASSERT_TRUE(testfiles::writeAll(path, "# Seconds each case took\n"
                                          "1.50 S.a\n"
                                          "30 S.b\n"
                                          "words S.c\n"
                                          "\n"
                                          "2.25 P/T.c/x\n"));
    const std::map<std::string, double> expected{{"S.a", 1.5}, {"S.b", 30}, {"P/T.c/x", 2.25}};
    EXPECT_EQ(costshards::ReadCosts(QFile::encodeName(path).constData()), expected);
}

// A case the record does not name counts the mean of the same test's other
// parameters, else of its suite, else the median of the record.
TEST(CostRecord, PricesANewCaseAfterItsFamily)
{
    const std::map<std::string, double> costs{
        {"P/Layout.Pages/A4", 8}, {"P/Layout.Pages/Letter", 10}, {"P/Layout.Heading", 1},
        {"Stack.Cut", 0.5},       {"Stack.Paste", 1.5},          {"Rtf.Read", 0.25}};
    const struct
    {
        const char* name;
        double seconds;
    } expected[] = {
        {"P/Layout.Pages/Letter", 10},   // recorded
        {"P/Layout.Pages/A5", 9},        // (8 + 10) / 2
        {"P/Layout.Contents", 19 / 3.0}, // (8 + 10 + 1) / 3
        {"Stack.Pop", 1},                // (0.5 + 1.5) / 2
        {"Walk.New", 1.5},               // the upper middle of 0.25, 0.5, 1, 1.5, 8, 10
        {"Walk.New/x", 1.5},             // no family recorded
    };
    std::vector<std::string> names;
    for (const auto& e : expected)
        names.push_back(e.name);
    const std::vector<Case> priced = costshards::Priced(names, costs);
    ASSERT_EQ(priced.size(), std::size(expected));
    for (size_t i = 0; i < priced.size(); ++i)
        EXPECT_DOUBLE_EQ(priced[i].seconds, expected[i].seconds) << expected[i].name;
    EXPECT_EQ(costshards::Priced({"S.x"}, {})[0].seconds, 1.0) << "an empty record";
}

} // namespace
