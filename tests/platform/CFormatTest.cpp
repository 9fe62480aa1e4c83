#include "platform/CFormat.h"
#include "tests/support/CommaLocale.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale.h>
#include <string>
#include <thread>
#include <vector>

namespace {

struct FormatCase
{
    QByteArray got;
    const char* expected;
};

// What glibc printf writes in the C locale, for comparing the normal cases.
template <class T> QByteArray glibcPrintf(const char* format, T value)
{
    const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const locale_t previous = uselocale(c);
    std::array<char, 512> buffer{};
    std::snprintf(buffer.data(), buffer.size(), format, value);
    uselocale(previous);
    freelocale(c);
    return QByteArray(buffer.data());
}

const char* const kIntFormats[] = {"%d",  "%i",   "%5d",   "%-5d|",  "%05d",  "%+d",
                                   "% d", "%.3d", "%5.3d", "%.0d",   "%u",    "%x",
                                   "%#X", "%#o",  "%8.3x", "%-#8x|", "%+05i", "%0-6d|"};
constexpr int kIntMin = std::numeric_limits<int>::min();
constexpr int kIntMax = std::numeric_limits<int>::max();
const int kInts[] = {0, 1, -1, 42, -42, 255, 123456, kIntMin, kIntMax};

const char* const kDoubleFormats[] = {
    "%f",  "%.0f",  "%#.0f", "%.3f",  "%10.2f", "%-10.2f|", "%+f",      "% f",    "%010.3f",
    "%F",  "%e",    "%.0e",  "%#.0e", "%E",     "%12.4e",   "%-12.4e|", "%+e",    "%013.3e",
    "%g",  "%G",    "%.3g",  "%#g",   "%.10g",  "%.17g",    "%10g",     "%-10g|", "%+g",
    "% g", "%010g", "%.0g",  "%#.3G", "%.1f",   "%.2e"};
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kDoubles[] = {0.0,  -0.0,   1.5,      -1.5,      0.1,    2.5,        0.5,       -0.5,
                           1e-5, 1e-300, 5e-324,   DBL_MAX,   1e20,   1e100,      kInf,      -kInf,
                           kNaN, 1500.0, 100000.0, 1000000.0, 0.0001, 0.00001234, 123456.789};

void expectCases(const std::vector<FormatCase>& cases)
{
    for (const FormatCase& c : cases)
        EXPECT_EQ(c.got, QByteArray(c.expected));
}

std::vector<FormatCase> readableCases()
{
    return {
        {cFormat("%d", 42), "42"},
        {cFormat("%i", -7), "-7"},
        {cFormat("%5d|%-5d|%05d", 42, 42, -42), "   42|42   |-0042"},
        {cFormat("%+d % d", 5, 5), "+5  5"},
        {cFormat("%.3d %5.3d %.0d|", 7, -7, 0), "007  -007 |"},
        {cFormat("%u", -1), "4294967295"},
        {cFormat("%x %X %#x %#o %o", 255, 255, 255, 8, 8), "ff FF 0xff 010 10"},
        {cFormat("%c%c", 'o', 'k'), "ok"},
        {cFormat("%3c|%-3c|", 'a', 'b'), "  a|b  |"},
        {cFormat("%s and %s", "this", QByteArray("that")), "this and that"},
        {cFormat("%.2s|%5s|%-5s|", "abc", "ab", "ab"), "ab|   ab|ab   |"},
        {cFormat("%f", 3.14159), "3.141590"},
        {cFormat("%.0f %#.0f %.0f %.0f", 2.5, 2.5, 0.5, 1.5), "2 2. 0 2"},
        {cFormat("%10.2f|%-10.2f|%010.3f", -3.14159, 3.14159, -3.14159),
         "     -3.14|3.14      |-00003.142"},
        {cFormat("%e %.0e %#.0e", 1500.0, 1500.0, 1500.0), "1.500000e+03 2e+03 2.e+03"},
        {cFormat("%E|%12.4e", 0.00012, -1500.0), "1.200000E-04| -1.5000e+03"},
        {cFormat("%g %G %.3g %#g", 1e-5, 1e20, 1234.5, 1.0), "1e-05 1E+20 1.23e+03 1.00000"},
        {cFormat("%g %g %g", 100000.0, 1000000.0, 0.0001), "100000 1e+06 0.0001"},
        {cFormat("%.17g", 0.1), "0.10000000000000001"},
        {cFormat("%+g % g", 1.5, 1.5), "+1.5  1.5"},
        {cFormat("%f %F %g", kInf, kInf, DBL_MAX), "inf INF 1.79769e+308"},
        {cFormat("%.3f", -0.0), "-0.000"},
        {cFormat("%f", 1.5f), "1.500000"},
        {cFormat("100%% sure"), "100% sure"},
        {cFormat("%-5%|"), "%|"},
        {cFormat("no conversions"), "no conversions"},
        {cFormat(""), ""},
        {cFormat(nullptr), ""},
        // The forms of the deck and the text exports.
        {cFormat("%d %d %.3f %.3f\n", 1, 12, 0.5, -2.25), "1 12 0.500 -2.250\n"},
        {cFormat("%10.4f%10.4f", 1.0, 22.125), "    1.0000   22.1250"},
    };
}

} // namespace

TEST(CFormat, ReadableTable)
{
    expectCases(readableCases());
}

TEST(CFormat, IntegersAsGlibcWritesThem)
{
    for (const char* format : kIntFormats)
        for (int value : kInts)
            EXPECT_EQ(cFormat(format, value), glibcPrintf(format, value)) << format << " " << value;
}

TEST(CFormat, DoublesAsGlibcWritesThem)
{
    for (const char* format : kDoubleFormats)
        for (double value : kDoubles)
            EXPECT_EQ(cFormat(format, value), glibcPrintf(format, value)) << format << " " << value;
}

TEST(CFormat, LongOutputIsWhole)
{
    const QByteArray big = cFormat("%f", 1e300);
    EXPECT_EQ(big, glibcPrintf("%f", 1e300));
    EXPECT_EQ(big.size(), 308);
    EXPECT_EQ(cFormat("%.100f", 1.0).size(), 102);
    EXPECT_EQ(cFormat("%300d|", 1).size(), 301);
}

TEST(CFormat, ThreeDigitExponent)
{
    const CFormatOptions three{true};
    const std::vector<FormatCase> cases = {
        {cFormatEx(three, "%e", 1500.0), "1.500000e+003"},
        {cFormatEx(three, "%E", 1500.0), "1.500000E+003"},
        {cFormatEx(three, "%.1e", 1500.0), "1.5e+003"},
        {cFormatEx(three, "%g", 1e-5), "1e-005"},
        {cFormatEx(three, "%G", 1.5e10), "1.5E+010"},
        {cFormatEx(three, "%g", 1500.0), "1500"},
        {cFormatEx(three, "%g", 0.0), "0"},
        {cFormatEx(three, "%e", 0.0), "0.000000e+000"},
        {cFormatEx(three, "%.3e", 1e100), "1.000e+100"},
        {cFormatEx(three, "%.2e", -1e-300), "-1.00e-300"},
        {cFormatEx(three, "%.*g", 3, 1.5e-7), "1.5e-007"},
        {cFormatEx(three, "%12.3e|", 1500.0), "  1.500e+003|"},
        {cFormatEx(three, "%-12.3e|", 1500.0), "1.500e+003  |"},
        {cFormatEx(three, "%012.3e", -1500.0), "-01.500e+003"},
        {cFormatEx(three, "%+012.3e", 1500.0), "+01.500e+003"},
        {cFormatEx(three, "% 012.3e", 1500.0), " 01.500e+003"},
        {cFormatEx(three, "%-012.3e|", 1500.0), "1.500e+003  |"},
        {cFormatEx(three, "%5.1e", 1500.0), "1.5e+003"},
        {cFormatEx(three, "%#.0e", 2.0), "2.e+000"},
        {cFormatEx(three, "%e|%6e|%06g", kInf, kNaN, -kInf), "inf|   nan|  -inf"},
        {cFormatEx(three, "%f %d %s", 1500.0, 7, "e+01"), "1500.000000 7 e+01"},
        {cFormatEx(CFormatOptions{}, "%e %g", 1500.0, 1e-5), "1.500000e+03 1e-05"},
    };
    expectCases(cases);
}

TEST(CFormat, LongIsThirtyTwoBits)
{
    const std::vector<FormatCase> cases = {
        {cFormat("%ld", qint32(-5)), "-5"},
        {cFormat("%li", std::numeric_limits<qint32>::min()), "-2147483648"},
        {cFormat("%ld", qint64(0x100000005)), "5"},
        {cFormat("%ld", qint64(0xFFFFFFFF)), "-1"},
        {cFormat("%ld", qint64(-1)), "-1"},
        {cFormat("%d", qint64(0x80000000)), "-2147483648"},
        {cFormat("%lu", qint64(-1)), "4294967295"},
        {cFormat("%lu", quint64(0x1FFFFFFFF)), "4294967295"},
        {cFormat("%d", quint32(4294967295u)), "-1"},
        {cFormat("%lx", qint64(0x123456789)), "23456789"},
        {cFormat("%lld", qint64(1) << 40), "1099511627776"},
        {cFormat("%lld", std::numeric_limits<quint64>::max()), "-1"},
        {cFormat("%llu", std::numeric_limits<quint64>::max()), "18446744073709551615"},
        {cFormat("%llx", qint64(-1)), "ffffffffffffffff"},
        {cFormat("%hd %hhd %hu", 70000, 300, -1), "4464 44 65535"},
        {cFormat("%Lf %lf", 1.5L, 2.5), "1.500000 2.500000"},
    };
    expectCases(cases);
}

TEST(CFormat, StarWidthAndPrecision)
{
    const std::vector<FormatCase> cases = {
        {cFormat("%.*g", 3, 3.14159), "3.14"},
        {cFormat("%.*g", 17, 0.1), "0.10000000000000001"},
        {cFormat("%*d|", 5, 42), "   42|"},
        {cFormat("%*d|", -5, 42), "42   |"},
        {cFormat("%-*d|", 5, 42), "42   |"},
        {cFormat("%*.*f|", 8, 2, 3.14159), "    3.14|"},
        {cFormat("%.*f", -1, 1.5), "1.500000"},
        {cFormat("%.*s", 2, "abc"), "ab"},
        {cFormat("%.*g", qint64(3), 3.14159), "3.14"},
        {cFormat("%.*g", 3.9, 3.14159), "3.14"},
    };
    expectCases(cases);
    // Widths from bad data are bounded rather than allocated.
    EXPECT_EQ(cFormat("%*d", 1 << 30, 1).size(), 65536);
    EXPECT_EQ(cFormat("%*d", std::numeric_limits<int>::min(), 1).size(), 65536);
    EXPECT_EQ(cFormat("%99999999999d", 1).size(), 65536);
    EXPECT_EQ(cFormat("%.*f", 1 << 30, 1.0).size(), 65538);
}

enum class Side
{
    Left = 1,
    Right = 2
};

TEST(CFormat, MismatchesAreDefined)
{
    const char buffer[8] = "hi";
    const std::vector<FormatCase> cases = {
        // Integers to floating conversions.
        {cFormat("%f", 3), "3.000000"},
        {cFormat("%.2e", qint64(-12345)), "-1.23e+04"},
        {cFormat("%g", std::numeric_limits<quint64>::max()), "1.84467e+19"},
        {cFormat("%.1f", true), "1.0"},
        // Doubles to integer conversions: truncated, NaN 0, clamped.
        {cFormat("%d %d %d %d", 2.9, -2.9, 0.99, -0.0), "2 -2 0 0"},
        {cFormat("%d %ld", kNaN, kNaN), "0 0"},
        {cFormat("%d %d", 1e10, -1e10), "2147483647 -2147483648"},
        {cFormat("%d %d", kInf, -kInf), "2147483647 -2147483648"},
        {cFormat("%u %u %u", -1.0, 1e10, 3.7), "0 4294967295 3"},
        {cFormat("%x", 255.9), "ff"},
        {cFormat("%lld %lld", 1e300, -1e300), "9223372036854775807 -9223372036854775808"},
        {cFormat("%llu", -5.0), "0"},
        {cFormat("%d", 2147483647.9), "2147483647"},
        {cFormat("%d", -2147483648.9), "-2147483648"},
        // Characters.
        {cFormat("%c%c", 65, 66.0), "AB"},
        {cFormat("%d %u", 'A', char(-1)), "65 4294967295"},
        {cFormat("%c", 0x141), "A"},
        // %s of numbers.
        {cFormat("%s %s %s %s", 42, -7LL, 0.1, 'c'), "42 -7 0.1 c"},
        {cFormat("%s %s", 1e300, std::numeric_limits<quint64>::max()),
         "1e+300 18446744073709551615"},
        {cFormat("%5s|", 3), "    3|"},
        {cFormat("%s %d", true, Side::Right), "1 2"},
        // Strings to numeric conversions are written as text.
        {cFormat("%d", "abc"), "abc"},
        {cFormat("%5d|%-5f|", "ab", "cd"), "   ab|cd   |"},
        {cFormat("%.1f %c", "abc", "xyz"), "abc xyz"},
        // Kinds of string.
        {cFormat("%s", QString::fromUtf8("Größe")), "Gr\xc3\xb6\xc3\x9f"
                                                    "e"},
        {cFormat("%s", QStringView(u"è")), "\xc3\xa8"},
        {cFormat("%s", QLatin1StringView("\xe8")), "\xc3\xa8"},
        {cFormat("%c%s|%d", QChar(u'\u00e9'), QChar('x'), QChar('y')), "\xc3\xa9x|y"},
        {cFormat("%s %s", std::string("std"), std::string_view("view")), "std view"},
        {cFormat("%s|%s", buffer, QByteArrayView("bav")), "hi|bav"},
        {cFormat("%s", static_cast<const char*>(nullptr)), "(null)"},
        {cFormat("%s|%s", QString(), QByteArray()), "|"},
    };
    expectCases(cases);
}

TEST(CFormat, ZeroCharacterIsWritten)
{
    EXPECT_EQ(cFormat("a%cb", 0), QByteArray("a\0b", 3));
}

TEST(CFormat, MissingAndExtraArguments)
{
    const std::vector<FormatCase> cases = {
        {cFormat("%d"), ""},           {cFormat("a%db%sc%fd"), "abcd"},
        {cFormat("%d %d|", 1), "1 |"}, {cFormat("%5d|"), "|"},
        {cFormat("%*d|", 5), "|"},     {cFormat("%.*f|", 2), "|"},
        {cFormat("%d", 1, 2, 3), "1"}, {cFormat("plain", 1, "two"), "plain"},
    };
    expectCases(cases);
}

TEST(CFormat, UnknownConversionsAreCopied)
{
    const std::vector<FormatCase> cases = {
        {cFormat("%y"), "%y"},
        {cFormat("%n%d", 5), "%n5"},
        {cFormat("%p|%a|%d", 1), "%p|%a|1"},
        {cFormat("%5.2q%d", 7), "%5.2q7"},
        {cFormat("%*q%d", 3, 4), "%*q3"},
        {cFormat("%1$d", 9), "%1$d"},
        {cFormat("100%"), "100%"},
        {cFormat("%5", 1), "%5"},
        {cFormat("%-+ 0#.", 1), "%-+ 0#."},
        {cFormat("%ll"), "%ll"},
    };
    expectCases(cases);
}

TEST(CFormat, TextIsDecodedUtf8)
{
    EXPECT_EQ(cFormatText("%s %.1f", QString::fromUtf8("Größe"), 2.5),
              QString::fromUtf8("Größe 2.5"));
    EXPECT_EQ(cFormatText("%d", 3), QStringLiteral("3"));
}

namespace {

struct ParseCase
{
    const char* text;
    std::optional<double> value;
};

const ParseCase kDoubleCases[] = {
    {"0", 0.0},
    {"2.5", 2.5},
    {"  2.5 ", 2.5},
    {"\t2.5\r\n", 2.5},
    {"-0", -0.0},
    {"1.5e+003", 1500.0},
    {"1.5E3", 1500.0},
    {"1e-05", 1e-5},
    {"-.5", -0.5},
    {"+2", 2.0},
    {"1.", 1.0},
    {"007.50", 7.5},
    {"0.1", 0.1},
    {"0.10000000000000001", 0.1},
    {"1.7976931348623157e308", DBL_MAX},
    {"1e-999", 0.0},
    {"4.9e-324", 5e-324},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"abc", std::nullopt},
    {"1,5", std::nullopt},
    {"1.5x", std::nullopt},
    {"1 5", std::nullopt},
    {"nan", std::nullopt},
    {"NAN", std::nullopt},
    {"inf", std::nullopt},
    {"-infinity", std::nullopt},
    {"0x10", std::nullopt},
    {"0x1p3", std::nullopt},
    {"1e999", std::nullopt},
    {"-1e999", std::nullopt},
    {".", std::nullopt},
    {"-", std::nullopt},
    {"+", std::nullopt},
    {"e5", std::nullopt},
    {".e5", std::nullopt},
    {"1e", std::nullopt},
    {"1e+", std::nullopt},
    {"--1", std::nullopt},
    {"+-1", std::nullopt},
    {"- 1", std::nullopt},
    {"1.5.2", std::nullopt},
    {"1e5.5", std::nullopt},
};

struct IntCase
{
    const char* text;
    std::optional<qint32> value;
};

const IntCase kIntCases[] = {
    {"0", 0},
    {"42", 42},
    {" 42 ", 42},
    {"\t-42\n", -42},
    {"+5", 5},
    {"-0", 0},
    {"007", 7},
    {"2147483647", std::numeric_limits<qint32>::max()},
    {"-2147483648", std::numeric_limits<qint32>::min()},
    {"0000000000002147483647", std::numeric_limits<qint32>::max()},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999999999999999", std::nullopt},
    {"", std::nullopt},
    {" ", std::nullopt},
    {"abc", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"1.0", std::nullopt},
    {"1e3", std::nullopt},
    {"1,5", std::nullopt},
    {"0x1", std::nullopt},
    {"4 2", std::nullopt},
    {"- 4", std::nullopt},
    {"--4", std::nullopt},
    {"12a", std::nullopt},
};

void expectSameDouble(std::optional<double> got, std::optional<double> expected, const char* text)
{
    ASSERT_EQ(got.has_value(), expected.has_value()) << '"' << text << '"';
    if (expected) {
        EXPECT_EQ(*got, *expected) << '"' << text << '"';
        EXPECT_EQ(std::signbit(*got), std::signbit(*expected)) << '"' << text << '"';
    }
}

void expectParseTables()
{
    for (const ParseCase& c : kDoubleCases) {
        expectSameDouble(cParseDouble(QByteArrayView(c.text)), c.value, c.text);
        expectSameDouble(cParseDouble(QString::fromLatin1(c.text)), c.value, c.text);
    }
    for (const IntCase& c : kIntCases) {
        EXPECT_EQ(cParseInt(QByteArrayView(c.text)), c.value) << '"' << c.text << '"';
        EXPECT_EQ(cParseInt(QString::fromLatin1(c.text)), c.value) << '"' << c.text << '"';
    }
}

} // namespace

TEST(CParse, Tables)
{
    expectParseTables();
}

TEST(CParse, NonAsciiIsNotANumber)
{
    EXPECT_EQ(cParseDouble(QStringView(u"\uff11")), std::nullopt);   // fullwidth 1
    EXPECT_EQ(cParseDouble(QStringView(u"1\u00a0")), std::nullopt);  // no-break space
    EXPECT_EQ(cParseInt(QStringView(u"\u0661")), std::nullopt);      // Arabic-Indic 1
    EXPECT_EQ(cParseDouble(QByteArrayView("2\0", 2)), std::nullopt); // NUL inside
    EXPECT_EQ(cParseInt(QByteArrayView("2\0", 2)), std::nullopt);
}

TEST(CParse, FormattedValuesComeBackExactly)
{
    const double values[] = {0.1, -1.0 / 3.0, 1e-300, 5e-324, DBL_MAX, 123456.789, -0.0};
    for (double v : values) {
        const auto back = cParseDouble(QByteArrayView(cFormat("%.17g", v)));
        ASSERT_TRUE(back.has_value()) << v;
        EXPECT_EQ(*back, v);
        EXPECT_EQ(std::signbit(*back), std::signbit(v));
        const auto threeDigit = cParseDouble(QByteArrayView(cFormatEx({true}, "%.16e", v)));
        ASSERT_TRUE(threeDigit.has_value()) << v;
        EXPECT_EQ(*threeDigit, v);
    }
}

TEST(CFormatLocale, CommaLocaleChangesNothing)
{
    const CommaLocale comma;
    if (!comma.active())
        SKIP_WITHOUT_COMMA_LOCALE();
    // The locale really writes commas, so the checks below prove something.
    std::array<char, 16> plain{};
    std::snprintf(plain.data(), plain.size(), "%.1f", 1.5);
    ASSERT_STREQ(plain.data(), "1,5");
    ASSERT_EQ(QLocale().toString(1.5), QStringLiteral("1,5"));

    expectCases(readableCases());
    for (const char* format : kDoubleFormats)
        for (double value : kDoubles)
            EXPECT_EQ(cFormat(format, value), glibcPrintf(format, value)) << format << " " << value;
    EXPECT_EQ(cFormatEx({true}, "%.1e", 1500.0), QByteArray("1.5e+003"));
    EXPECT_EQ(cFormatText("%.2f", 0.5), QStringLiteral("0.50"));
    expectParseTables();

    // The formatter leaves the caller's locale as it found it.
    std::snprintf(plain.data(), plain.size(), "%.1f", 2.5);
    EXPECT_STREQ(plain.data(), "2,5");
}

TEST(CFormatLocale, ThreadLocaleIsKeptAndIgnored)
{
    const locale_t german = newlocale(LC_ALL_MASK, "de_DE.UTF-8", locale_t(nullptr));
    if (!german)
        SKIP_WITHOUT_COMMA_LOCALE();
    const locale_t previous = uselocale(german);
    const QByteArray formatted = cFormat("%.2f %g", 0.25, 1.5);
    const std::optional<double> parsed = cParseDouble(QByteArrayView("0.25"));
    const locale_t after = uselocale(previous);
    freelocale(german);
    EXPECT_EQ(formatted, QByteArray("0.25 1.5"));
    EXPECT_EQ(parsed, 0.25);
    EXPECT_EQ(after, german);
}

TEST(CFormatLocale, ThreadsFormatTogether)
{
    const CommaLocale comma; // where the locale is missing this still runs in parallel
    std::vector<std::thread> threads;
    std::array<int, 8> failures{};
    for (int t = 0; t < int(failures.size()); ++t) {
        threads.emplace_back([t, &failures] {
            for (int i = 0; i < 2000; ++i) {
                const double v = t + i / 4.0;
                const QByteArray text = cFormat("%.2f", v);
                if (text != glibcPrintf("%.2f", v) || cParseDouble(QByteArrayView(text)) != v)
                    ++failures[t];
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int f : failures)
        EXPECT_EQ(f, 0);
}
