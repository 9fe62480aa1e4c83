#include "reports/OStack.h"

#include "tests/support/CommaLocale.h"

#include <functional>

#include <gtest/gtest.h>

namespace {

struct FormatCase
{
    const char* name;
    UnitSystem units;
    std::function<QString(const OStack&)> format;
    const char* expected;
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.name;
}

class ValueText : public ::testing::TestWithParam<FormatCase>
{
};

TEST_P(ValueText, IsFormattedInTheCLocale)
{
    const FormatCase& c = GetParam();
    const OStack stack(c.units);
    EXPECT_EQ(c.format(stack).toStdString(), c.expected);
    CommaLocale comma;
    EXPECT_EQ(c.format(stack).toStdString(), c.expected) << "under a comma locale";
}

const FormatCase kFormatCases[] = {
    {"LengthTagInMetres", kUnitsSI, [](const OStack& s) { return s.tagIntText(123456, true); },
     "   12.35"},
    {"LengthTagInFeet", kUnitsImperial, [](const OStack& s) { return s.tagIntText(30480, true); },
     "   10.00"},
    {"PlainIntegerTag", kUnitsSI, [](const OStack& s) { return s.tagIntText(-42, false); }, "-42"},
    {"FloatTagShortensTheExponent", kUnitsSI,
     [](const OStack& s) { return s.tagFloatText(1500.f, -1, "%9.2e"); }, "1.50e+03"},
    {"FloatTagShortensANegativeExponent", kUnitsSI,
     [](const OStack& s) { return s.tagFloatText(0.00025f, -1, "%.1e"); }, "2.5e-04"},
    {"FloatTagWithATwoDigitExponent", kUnitsSI,
     [](const OStack& s) { return s.tagFloatText(1.5e38f, -1, "%.1e"); }, "1.5e+38"},
    {"InsertedFloatKeepsThreeDigits", kUnitsSI,
     [](const OStack& s) { return s.insertFloatText(1500.f, -1, "%9.2e"); }, "1.50e+003"},
    {"InsertedFloatInUserUnits", kUnitsImperial,
     [](const OStack& s) { return s.insertFloatText(1.f, kQtyLength, "%.3f"); }, "3.281"},
    {"UnknownKindIsNotConverted", kUnitsImperial,
     [](const OStack& s) { return s.insertFloatText(2.5f, 77, "%.2f"); }, "2.50"},
    {"InsertedLengthStartsWithATab", kUnitsSI,
     [](const OStack& s) { return s.insertLengthText(-5000); }, "\t   -0.50"},
    {"NullFormatGivesNothing", kUnitsSI,
     [](const OStack& s) { return s.insertFloatText(1.f, -1, nullptr); }, ""},
};

INSTANTIATE_TEST_SUITE_P(Stack, ValueText, ::testing::ValuesIn(kFormatCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StackEngine, DoesNothingOfItsOwn)
{
    OStack stack(kUnitsSI);
    EXPECT_EQ(stack.kind(), OStack::kKindEngine);
    EXPECT_EQ(stack.CutSection(QStringLiteral("Soil")), 0);
    EXPECT_FALSE(stack.PopSection());
    EXPECT_FALSE(stack.PasteSection(0));
    EXPECT_FALSE(stack.RemoveTag(QStringLiteral("A")));
    EXPECT_FALSE(stack.CanInsertPicture());
    EXPECT_FALSE(stack.InsertPicture(nullptr));
    EXPECT_FALSE(stack.InsertPictureFile(QStringLiteral("x.png")));
    EXPECT_EQ(stack.blockCount(), 0);
}

} // namespace
