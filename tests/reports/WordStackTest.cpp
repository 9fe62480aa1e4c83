#include "platform/office/MemoryWordDocument.h"
#include "reports/OWordStack.h"
#include "reports/ReportPicture.h"

#include <gtest/gtest.h>

#include <functional>

// The word-processor back end on a document held in memory: what it asks of the
// word processor and how it answers the word processor's refusals.
namespace {

struct WordCase
{
    const char* name;
    const char* templateText;
    std::function<void(OWordStack&)> script;
    const char* expectedText;
};

void PrintTo(const WordCase& c, std::ostream* os)
{
    *os << c.name;
}

class WordStack : public ::testing::TestWithParam<WordCase>
{
};

TEST_P(WordStack, LeavesTheExpectedText)
{
    const WordCase& c = GetParam();
    MemoryWordDocument document(QString::fromUtf8(c.templateText));
    OWordStack stack(document, kUnitsSI);
    c.script(stack);
    EXPECT_EQ(document.text().toStdString(), c.expectedText);
    EXPECT_FALSE(stack.failed());
}

const WordCase kWordCases[] = {
    {"MarkersMatchCase", "a#soilstart#b#soilend#c",
     [](OWordStack& s) { EXPECT_EQ(s.CutSection(QStringLiteral("Soil")), -1); },
     "a#soilstart#b#soilend#c"},
    {"StartMarkerBeforeTheCaretIsNotFound", "#AStart#x#AEnd#-#T#",
     [](OWordStack& s) {
         s.ReplaceTagText(QStringLiteral("#T#"), QStringLiteral("t"));
         EXPECT_EQ(s.CutSection(QStringLiteral("A")), -1);
     },
     "#AStart#x#AEnd#-t"},
    {"MissingEndMarkerLeavesTheTemplate", "a#SoilStart#b",
     [](OWordStack& s) { EXPECT_EQ(s.CutSection(QStringLiteral("Soil")), -1); }, "a#SoilStart#b"},
    {"NewLinesLeaveTheCaretBehindTheLast", "#X#",
     [](OWordStack& s) {
         ASSERT_TRUE(s.RemoveTag(QStringLiteral("X")));
         s.NewLines(3);
         s.InsertText(QStringLiteral("v"));
     },
     "\n\n\n\tv"},
    {"NewLinesWithNoCountInsertNothing", "a",
     [](OWordStack& s) {
         s.NewLines(0);
         s.NewLines(-2);
     },
     "a"},
    {"ReplaceAllReachesBehindTheCaret", "#U# x #U#",
     [](OWordStack& s) {
         s.RemoveTag(QStringLiteral("U"));
         s.ReplaceAll(QStringLiteral("#U#"), QStringLiteral("kN"));
     },
     " x kN"},
    {"NullPictureInsertsNoLineBreak", "ab",
     [](OWordStack& s) {
         EXPECT_FALSE(s.InsertPicture(nullptr));
         ReportPicture empty;
         EXPECT_FALSE(s.InsertPicture(&empty));
     },
     "ab"},
    {"TagMissingFromACopyStaysInTheLaterSection",
     "#ItemStart#<#Name#><#Weight#>#ItemEnd#|#OtherStart#<#Name#><#Weight#>#OtherEnd#",
     [](OWordStack& s) {
         const int item = s.CutSection(QStringLiteral("Item"));
         ASSERT_EQ(item, 0);
         ASSERT_TRUE(s.PasteSection(item));
         s.ReplaceTagText(QStringLiteral("#Name#"), QStringLiteral("Clay"));
         ASSERT_TRUE(s.RemoveTag(QStringLiteral("Weight")));
         ASSERT_TRUE(s.RemoveTag(QStringLiteral("ItemEnd")));
         // The second copy is filled as if it lacked #Name#: the value must not
         // land in a later copy nor in the section behind.
         ASSERT_TRUE(s.PasteSection(item));
         ASSERT_TRUE(s.RemoveTag(QStringLiteral("Name")));
         s.ReplaceTagText(QStringLiteral("#Name#"), QStringLiteral("Sand"));
         s.ReplaceTagText(QStringLiteral("#Weight#"), QStringLiteral("18"));
         s.ReplaceTagText(QStringLiteral("#Weight#"), QStringLiteral("19"));
         ASSERT_TRUE(s.RemoveTag(QStringLiteral("ItemEnd")));
         EXPECT_TRUE(s.PopSection());
     },
     "<Clay><><><18>|#OtherStart#<#Name#><#Weight#>#OtherEnd#"},
};

INSTANTIATE_TEST_SUITE_P(Memory, WordStack, ::testing::ValuesIn(kWordCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WordStackFailures, RefusedPasteIsAnErrorAndStopsTheReport)
{
    MemoryWordDocument document(QStringLiteral("#AStart#x#AEnd# #T#"));
    OWordStack stack(document, kUnitsSI);
    ASSERT_EQ(stack.CutSection(QStringLiteral("A")), 0);
    document.failing = {QStringLiteral("paste")};
    EXPECT_FALSE(stack.PasteSection(0));
    ASSERT_TRUE(stack.failed());
    EXPECT_FALSE(stack.error()->message.isEmpty());
    // Nothing after the failure reaches the document.
    document.failing.clear();
    stack.ReplaceTagText(QStringLiteral("#T#"), QStringLiteral("t"));
    stack.InsertText(QStringLiteral("late"));
    EXPECT_EQ(document.text(), QStringLiteral(" #T#"));
    EXPECT_EQ(stack.blockCount(), 1);
}

TEST(WordStackFailures, PasteOutsideTheListAsksNothing)
{
    MemoryWordDocument document(QStringLiteral("#AStart#x#AEnd#"));
    OWordStack stack(document, kUnitsSI);
    ASSERT_EQ(stack.CutSection(QStringLiteral("A")), 0);
    const qsizetype calls = document.calls().size();
    EXPECT_FALSE(stack.PasteSection(-1));
    EXPECT_FALSE(stack.PasteSection(1));
    EXPECT_EQ(document.calls().size(), calls);
    EXPECT_FALSE(stack.failed());
}

TEST(WordStackFailures, CellsNeedAPastedTable)
{
    MemoryWordDocument document(QStringLiteral("#AStart#x#AEnd#"));
    OWordStack stack(document, kUnitsSI);
    EXPECT_FALSE(stack.SetCellText(1, 1, QStringLiteral("v")));
    ASSERT_TRUE(stack.PasteSection(stack.CutSection(QStringLiteral("A"))));
    EXPECT_FALSE(stack.SetCellText(1, 1, QStringLiteral("v")));
    EXPECT_FALSE(stack.failed());
}

TEST(WordStackFailures, PicturePrefersTheMetafile)
{
    MemoryWordDocument document;
    OWordStack stack(document, kUnitsSI);
    ReportPicture picture{QByteArray(40, 'e'), QByteArray(10, 'p')};
    EXPECT_TRUE(stack.InsertPicture(&picture));
    EXPECT_TRUE(document.calls().contains(QStringLiteral("picture emf 40")));
    EXPECT_EQ(document.text(), QStringLiteral("\n") + QChar(0xFFFC));
}

} // namespace
