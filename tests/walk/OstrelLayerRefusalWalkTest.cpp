#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "model/OOstrel.h"
#include "view/CTolvenhartView.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

// The Ostrel sample's 6 m wall as a project text that stores more layers than
// its height holds: the facing's first level at 0.375 m and a pitch of 0.75 m
// put layer 9 at 0.375 + 8 x 0.75 = 6.375 m above the foot. Execute refuses the
// check before the spreadsheet starts, naming the wall, the layer and its
// level; the wall keeps what the file gave it and the view holds no results.
namespace {

// A copy of the sample with `total` layers, `first` of them in block 1.
QString sampleWithLayers(ProgramWalk& walk, int total, int first)
{
    QFile in(walk.copyOfTestFile(QStringLiteral("document/ostrel.txt")));
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder utf16(QStringDecoder::Utf16LE);
    QString text = utf16(in.readAll());
    in.close();
    if (!text.contains(QStringLiteral("\t@TotalLayers\t8\r\n")) ||
        !text.contains(QStringLiteral("\t@Block1Layers\t4\r\n")))
        return {};
    text.replace(QStringLiteral("\t@TotalLayers\t8\r\n"), QStringLiteral("\t@TotalLayers\t%1\r\n").arg(total));
    text.replace(QStringLiteral("\t@Block1Layers\t4\r\n"), QStringLiteral("\t@Block1Layers\t%1\r\n").arg(first));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QString path = walk.folder() + QStringLiteral("/too-many-layers.txt");
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    QStringEncoder encode(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    out.write(encode(text));
    return path;
}

TEST(OstrelLayerRefusalWalk, ALayerAboveTheTopIsRefusedBeforeTheOfficeStarts)
{
    ProgramWalk walk;
    const CurrentFolder folder(walk.folder());
    const QString project = sampleWithLayers(walk, 10, 6);
    ASSERT_FALSE(project.isEmpty());
    ASSERT_TRUE(walk.start({project}));
    CTolvenhartDoc* doc = walk.document();
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->m_OstrelWalls.size(), 1u);
    EXPECT_EQ(doc->m_OstrelWalls.front()->TotalLayers, 10) << "the reader keeps what the file says";
    walk.answer([](Modal& choice) { choice.clickButton(QStringLiteral("OK")); });
    ASSERT_TRUE(walk.command(CommandId::OstrelWallCheck));
    ASSERT_TRUE(walk.allAnswered());
    CTolvenhartView* view = walk.view();
    ASSERT_NE(view, nullptr);

    const QString message = messageOfCommand(walk, CommandId::Execute);
    EXPECT_NE(message.indexOf(QStringLiteral("Wall OW1: reinforcement layer 9, counted from the foot, lies 6.375 m "
                                             "above the foot of the wall, above its top (6 m above the foot): the "
                                             "wall has 10 layers, more than its height holds.")),
              -1)
        << message.toStdString();
    EXPECT_FALSE(view->HoldsResults());
    EXPECT_EQ(doc->m_OstrelWalls.front()->TotalLayers, 10);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

} // namespace
