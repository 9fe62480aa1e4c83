#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "model/OGabionWall.h"
#include "model/OSearch.h"
#include "view/CTolvenhartView.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <gtest/gtest.h>

#include <string>

// The gabion sample with a mesh the standards database's mesh table does not
// hold: the mesh check of its top course is refused at Execute with a message
// naming the course, the wall, the mesh and the wire, and the view holds no
// result (the run would have counted no mesh: Pu = 0). With the sample's own
// mesh the same analysis runs.
namespace {

// The sample with its mesh line replaced; empty when it cannot be written.
QString sampleWithMesh(ProgramWalk& walk, const QString& net)
{
    const QString path = walk.copyOfTestFile(QStringLiteral("document/gabion.txt"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringDecoder utf16(QStringDecoder::Utf16);
    QString text = utf16(file.readAll());
    file.close();
    const QString sampleNet = QStringLiteral("@NT_net\t10x12");
    if (!text.contains(sampleNet))
        return {};
    text.replace(sampleNet, QStringLiteral("@NT_net\t") + net);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    QStringEncoder encode(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    file.write(encode(text));
    return path;
}

TEST(MeshRefusalWalk, AMeshNotInTheTableIsNamedAndTheRunRefused)
{
    ProgramWalk walk;
    const QString project = sampleWithMesh(walk, QStringLiteral("9x9"));
    ASSERT_FALSE(project.isEmpty());
    ASSERT_TRUE(walk.start({project}));
    CTolvenhartDoc* doc = walk.document();
    ASSERT_NE(doc, nullptr);
    // Analysis > Gabion mesh strength with the pages as they come.
    walk.answer([](Modal& options) { options.nextToFinish(); });
    ASSERT_TRUE(walk.command(CommandId::GabionStrength));
    ASSERT_TRUE(walk.allAnswered());
    CTolvenhartView* view = walk.view();
    ASSERT_NE(view, nullptr);
    const int course = view->search().Params.GabionCourse;
    ASSERT_TRUE(course >= 0 && course <= 2) << course;
    ASSERT_TRUE(view->search().CheckSliding);

    const QString message = messageOfCommand(walk, CommandId::Execute);
    EXPECT_EQ(message.toStdString(),
              "Course " + std::to_string(course) +
                  " of the wall GW1: the mesh \"9x9\" with the wire \"2,7\" has no ultimate "
              "mesh load Pu in the mesh table of the standards database for a course of its "
              "height, so the shear check would count no mesh. Choose a mesh and a wire of the "
              "table for the wall with Section > Gabion Walls... before the run.");
    EXPECT_FALSE(view->HoldsResults());
    EXPECT_TRUE(walk.mouseReachesMainWindow());
    ASSERT_EQ(doc->m_GabionWalls.size(), 1u);
    EXPECT_EQ(doc->m_GabionWalls[0]->Net.toStdString(), "9x9") << "the input is left for the user";

    // With the sample's mesh (10x12, wire 2,7, in the table) the same analysis runs.
    doc->m_GabionWalls[0]->Net = QStringLiteral("10x12");
    ASSERT_TRUE(walk.command(CommandId::Execute));
    EXPECT_TRUE(view->HoldsResults());
    EXPECT_GT(view->search().SlidingFs, 0.0f);
}

} // namespace
