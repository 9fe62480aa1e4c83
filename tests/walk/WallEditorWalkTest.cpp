#include "ProgramWalk.h"

#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"

#include <QLineEdit>

#include <gtest/gtest.h>

// Section > Gabion Walls...: Edit, change the tilt (6 to 8 degrees), go through every page and
// Finish, Close. The document holds the change, knows it is modified, and the
// main window still takes the mouse and the keys.
namespace {

constexpr int kEdit = 1080, kClose = 2, kTilt = 1074;

struct EditorCase
{
    const char* name;
    bool finish; // false: the editor is cancelled
};

void PrintTo(const EditorCase& c, std::ostream* os)
{
    *os << c.name;
}

class GabionEditorWalk : public ::testing::TestWithParam<EditorCase>
{
};

TEST_P(GabionEditorWalk, KeepsWhatFinishConfirmsAndNothingElse)
{
    const EditorCase c = GetParam();
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/gabion.txt"))}));
    CTolvenhartDoc* doc = walk.document();
    ASSERT_NE(doc, nullptr);
    ASSERT_FALSE(doc->m_GabionWalls.empty());
    const float tiltBefore = doc->m_GabionWalls.front()->Tilt;
    ASSERT_NE(tiltBefore, 8.0f);
    doc->SetModifiedFlag(false);

    walk.answer({[](Modal& list) { list.click(kEdit); }, [](Modal& list) { list.click(kClose); }});
    walk.answer([&](Modal& sheet) {
        sheet.fill(kTilt, QStringLiteral("8"));
        if (c.finish)
            sheet.nextToFinish();
        else
            sheet.click(2);
    });
    ASSERT_TRUE(walk.command(CommandId::GabionWalls));
    EXPECT_TRUE(walk.allAnswered());

    doc = walk.document();
    ASSERT_NE(doc, nullptr);
    ASSERT_FALSE(doc->m_GabionWalls.empty());
    EXPECT_EQ(doc->m_GabionWalls.front()->Tilt, c.finish ? 8.0f : tiltBefore);
    EXPECT_EQ(doc->IsModified(), c.finish);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
    EXPECT_TRUE(walk.keysReachMainWindow());

    // A second Edit shows what the document holds.
    walk.answer({[](Modal& list) { list.click(kEdit); }, [](Modal& list) { list.click(kClose); }});
    QString shown;
    walk.answer([&](Modal& sheet) {
        if (auto* tilt = qobject_cast<QLineEdit*>(sheet.control(kTilt)))
            shown = tilt->text();
        sheet.click(2);
    });
    ASSERT_TRUE(walk.command(CommandId::GabionWalls));
    EXPECT_EQ(shown.toDouble(), c.finish ? 8.0 : double(tiltBefore));
}

INSTANTIATE_TEST_SUITE_P(Walk, GabionEditorWalk,
                         ::testing::Values(EditorCase{"Finish", true}, EditorCase{"Cancel", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
