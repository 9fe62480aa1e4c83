// The reading of string ids out of the sources: what it must find, and what it
// must leave alone so that the pack check raises no false alarm.

#include "tests/app/SourceStringIds.h"

#include <gtest/gtest.h>

#include <set>

namespace {

std::set<int> IdsOf(const SourceStringIds::Sources& sources)
{
    std::set<int> ids;
    for (const SourceStringIds::Use& use : SourceStringIds::Scan(sources))
        ids.insert(use.id);
    return ids;
}

struct ScanCase
{
    const char* name;
    SourceStringIds::Sources sources;
    std::set<int> expected;
};

// Failure messages name the case, not its bytes.
void PrintTo(const ScanCase& c, std::ostream* os)
{
    *os << c.name;
}

const QString kMessages = QStringLiteral(R"(#pragma once
namespace ViewString {
inline constexpr int NoResults = 2501; // a string of its own scope
inline constexpr int Caption = 2502;
} // namespace ViewString
namespace ControlId {
inline constexpr int Grid = 1158; // not a string
}
)");

const ScanCase kCases[] = {
    {"a literal argument", {{"a.cpp", "void f() { title = LanguagePack::text(1047); }"}}, {1047}},
    {"constants of the file, text and caption of a message",
     {{"a.cpp", "namespace {\nconstexpr int kMsg = 2104;\nconstexpr int kCaption = 2103;\n}\n"
                "void f(Prompter& p) { p.message(kMsg, kCaption, Icon::Warning, Buttons::Ok); }"}},
     {2103, 2104}},
    {"a message through a pointer, the icon form",
     {{"a.cpp",
       "constexpr int kError = 2126;\nvoid f() { m_prompter->message(kError, Icon::Error); }"}},
     {2126}},
    {"several constants of one declaration in the class of the header",
     {{"d.h", "class D {\n    static constexpr int kFixed = 1066, kIncrement = 1067;\n};"},
      {"d.cpp", "#include \"d.h\"\nvoid D::f() { t = LanguagePack::text(kIncrement); }"}},
     {1067}},
    {"every constant of a string scope, and a qualified use of one",
     {{"view/Messages.h", kMessages},
      {"b.cpp", "void f() { q.messageText(LanguagePack::text(ViewString::NoResults), {}); }"}},
     {2501, 2502}},
    {"both branches of a choice, across a qualified name",
     {{"a.cpp", "namespace StringId {\nconstexpr int A = 1072;\nconstexpr int B = 1073;\n}\n"
                "void f() { t = LanguagePack::text(x == 0 ? StringId::A\n : StringId::B); }"}},
     {1072, 1073}},
    {"the ids of combo texts and of status-bar panes",
     {{"a.cpp", "void f() { FillComboFromResource(145, 0, -1); addIndicator(bar, 1042); }"}},
     {145, 1042}},
    {"nothing from comments and literals",
     {{"a.cpp", "// LanguagePack::text(9999)\n/* p.message(9998, 0) */\n"
                "const char* s = \"LanguagePack::text(9997)\"; char q = '(';"}},
     {}},
    {"nothing from variables, sums and declarations",
     {{"a.cpp", "constexpr int kFirst = 1500;\n"
                "Answer message(int textId, int captionId = 0);\n"
                "void f(int id) { LanguagePack::text(id); LanguagePack::text(kFirst + i); }"}},
     {}},
    {"nothing from a constant of an unrelated file",
     {{"a.cpp", "constexpr int kCaption = 3;"},
      {"b.cpp", "void f() { LanguagePack::text(kCaption); }"}},
     {}},
    {"nothing from a qualified name with two values",
     {{"a.h", "namespace Ids { constexpr int Name = 5; }"},
      {"b.h", "namespace Ids { constexpr int Name = 6; }"},
      {"c.cpp", "void f() { LanguagePack::text(Ids::Name); }"}},
     {}},
    {"the nearer of two constants of one name",
     {{"a.h", "constexpr int kCaption = 2153;"},
      {"a.cpp", "#include \"a.h\"\nvoid f() { LanguagePack::text(kCaption); }"},
      {"b.cpp", "constexpr int kCaption = 3;"}},
     {2153}},
};

class SourceStringScan : public ::testing::TestWithParam<ScanCase>
{
};

TEST_P(SourceStringScan, FindsTheIdsTheCodeAsksFor)
{
    EXPECT_EQ(IdsOf(GetParam().sources), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SourceStringScan, ::testing::ValuesIn(kCases),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(SourceStringScan, SaysWhereEachIdIsAskedFor)
{
    const auto uses =
        SourceStringIds::Scan({{"view/a.cpp", "void f() { LanguagePack::text(1047); }"}});
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].file, QStringLiteral("view/a.cpp"));
    EXPECT_TRUE(uses[0].where.contains(QStringLiteral("LanguagePack::text(1047)")))
        << uses[0].where.toStdString();
}

} // namespace
