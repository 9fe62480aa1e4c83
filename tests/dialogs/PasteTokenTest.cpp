#include "dialogs/controls/PasteToken.h"

#include <QStringList>

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct TokenCase
{
    const char* name;
    QString text;
    QStringList fields; // each field read until the end
    std::vector<int> results;
};

void PrintTo(const TokenCase& c, std::ostream* os)
{
    *os << c.name;
}

class PasteTokens : public ::testing::TestWithParam<TokenCase>
{
};

} // namespace

TEST_P(PasteTokens, SplitAtTabsAndLineFeeds)
{
    const TokenCase& c = GetParam();
    qsizetype cursor = 0;
    QStringList fields;
    std::vector<int> results;
    QString field = QStringLiteral("stale");
    for (int guard = 0; guard < 20; ++guard) {
        const int r = GetNextPasteToken(c.text, cursor, field);
        fields << field;
        results.push_back(r);
        if (r == -1)
            break;
    }
    EXPECT_EQ(fields, c.fields);
    EXPECT_EQ(results, c.results);
}

INSTANTIATE_TEST_SUITE_P(
    All, PasteTokens,
    ::testing::Values(
        TokenCase{"Empty", QString(), {""}, {-1}},
        TokenCase{"TabsAndCrLf", QStringLiteral("a\tb\r\nc"), {"a", "b", "c"}, {0, 1, -1}},
        TokenCase{"LineFeedAtTheEnd", QStringLiteral("a\n"), {"a"}, {-1}},
        TokenCase{"EmptyFields", QStringLiteral("\t\n\t"), {"", "", "", ""}, {0, 1, 0, -1}},
        TokenCase{"ZeroEndsTheText", QString::fromUtf16(u"a\0b", 3), {"a"}, {-1}},
        TokenCase{"CarriageReturnInsideAField", QStringLiteral("1\r2"), {"12"}, {-1}}),
    [](const ::testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

TEST(PasteToken, AZeroLeavesTheCursorOnIt)
{
    const QString text = QString::fromUtf16(u"ab\0c", 4);
    qsizetype cursor = 0;
    QString field;
    EXPECT_EQ(GetNextPasteToken(text, cursor, field), -1);
    EXPECT_EQ(cursor, 2);
    EXPECT_EQ(GetNextPasteToken(text, cursor, field), -1);
    EXPECT_EQ(cursor, 2);
    EXPECT_TRUE(field.isEmpty());
}
