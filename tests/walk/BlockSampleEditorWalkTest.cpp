#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "model/OBlock.h"
#include "model/ORinfo.h"
#include "platform/FrameworkIds.h"
#include "walls/WallListDlg.h"

#include <QLineEdit>

#include <string>
#include <vector>

#include <gtest/gtest.h>

// The block-wall sample (tests/data/document/block.txt) through its own
// editor: Section > Block Walls..., a wall chosen, Edit, Next to Finish with
// nothing typed. Its walls stand on part of a course (4 m and 2 m on a 0.6 m
// facing pitch), as the sample was written: the editor takes them as they are,
// and Finish leaves every value of the wall as it was (the products, the
// heights, the flaps and wrap heights of every definition: the sample's first
// grid layer, 1.2 m apart, wraps 1.2 m). A height the user changes is held to
// whole courses, and the message names the height, the pitch and its field.
namespace {

struct Definition
{
    QString product;
    float length, pitch, flap, wrap;
    bool operator==(const Definition&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Definition& d)
{
    return os << d.product.toStdString() << " length " << d.length << " pitch " << d.pitch
              << " flap " << d.flap << " wrap " << d.wrap;
}

struct Wall
{
    float height, width;
    std::vector<Definition> definitions;
};

Wall wallOf(const OBlock& block)
{
    Wall w{block.Height, block.Width, {}};
    for (const auto& r : block.Rinfos)
        w.definitions.push_back({r->Producer + u'/' + r->Family + u'/' + r->Model, r->Length,
                                 r->Pitch, r->Flap, r->WrapHeight});
    return w;
}

class BlockSampleEditorWalk : public ::testing::TestWithParam<int>
{
};

TEST_P(BlockSampleEditorWalk, TheSamplePassesItsEditorUnchanged)
{
    const int index = GetParam();
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/block.txt"))}));
    CTolvenhartDoc* doc = walk.document();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->m_BlockWalls.size(), 2u);
    const QString name = index == 0 ? QStringLiteral("B1") : QStringLiteral("B2");
    const auto find = [&name](CTolvenhartDoc& d) -> const OBlock* {
        for (const auto& b : d.m_BlockWalls)
            if (b->Name.compare(name, Qt::CaseInsensitive) == 0)
                return b.get();
        return nullptr;
    };
    const OBlock* before = find(*doc);
    ASSERT_NE(before, nullptr);
    const Wall held = wallOf(*before);
    if (index == 0) {
        // What the sample stores: 4 m high, its first grid layer wrapping 1.2 m.
        ASSERT_FLOAT_EQ(held.height, 4.0f);
        ASSERT_GE(held.definitions.size(), 2u);
        EXPECT_FLOAT_EQ(held.definitions[1].wrap, 1.2f);
    }
    doc->SetModifiedFlag(false);

    walk.answer({[&name](Modal& list) {
                     auto* combo = qobject_cast<QComboBox*>(list.control(WallListDlg::kCombo));
                     ASSERT_NE(combo, nullptr);
                     const int at = combo->findText(name, Qt::MatchFixedString);
                     ASSERT_GE(at, 0);
                     list.pick(WallListDlg::kCombo, at - combo->currentIndex());
                     ASSERT_EQ(combo->currentIndex(), at);
                     list.click(kEdit);
                 },
                 [](Modal& list) { list.click(kClose); }});
    walk.answer([](Modal& sheet) { sheet.nextToFinish(); });
    ASSERT_TRUE(walk.command(CommandId::BlockWalls));
    EXPECT_TRUE(walk.allAnswered()) << "no message, the sheet finished";

    doc = walk.document();
    ASSERT_NE(doc, nullptr);
    const OBlock* after = find(*doc);
    ASSERT_NE(after, nullptr);
    const Wall kept = wallOf(*after);
    EXPECT_FLOAT_EQ(kept.height, held.height);
    EXPECT_FLOAT_EQ(kept.width, held.width);
    ASSERT_EQ(kept.definitions.size(), held.definitions.size());
    for (size_t i = 0; i < held.definitions.size(); ++i)
        EXPECT_EQ(kept.definitions[i], held.definitions[i]) << "definition " << i;
}

INSTANTIATE_TEST_SUITE_P(Walk, BlockSampleEditorWalk, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 0 ? "B1" : "B2"; });

// A height changed to part of a course is refused at Next, naming the height,
// the pitch and the field the pitch is set in; the height keeps the keys.
TEST(BlockSampleEditorWalk, AChangedHeightOffThePitchIsRefusedNamingHeightAndPitch)
{
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/block.txt"))}));
    ASSERT_NE(walk.document(), nullptr);
    walk.answer({[](Modal& list) { list.click(kEdit); }, [](Modal& list) { list.click(kClose); }});
    bool pitchFocused = false;
    walk.answer({[](Modal& sheet) {
                     sheet.fill(1069, QStringLiteral("4.1"));
                     sheet.click(sheet.child(QStringLiteral("next")));
                 },
                 [&](Modal& sheet) {
                     pitchFocused = sheet.window()->focusWidget() == sheet.control(1059);
                     sheet.click(FrameworkControl::Cancel);
                 }});
    QString message;
    walk.answer(readMessage(message));
    ASSERT_TRUE(walk.command(CommandId::BlockWalls));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_EQ(message.toStdString(),
              "The height 4.1 m is not a whole number of courses of the facing pitch 0.6 m (it "
              "makes 6.83 courses). Change the height, or the pitch in \"Reinforcement pitch [m]\" on this page.");
    EXPECT_TRUE(pitchFocused);
    EXPECT_FLOAT_EQ(walk.document()->m_BlockWalls.front()->Height, 4.0f);
}

} // namespace
