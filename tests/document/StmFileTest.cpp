// The STM file of a project's block walls.

#include "document/CTolvenhartDoc.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

// The file as text: the mark checked and removed, UTF-16 little-endian decoded.
QString ReadStm(const QString& path)
{
    const QByteArray bytes = testfiles::readAll(path);
    EXPECT_TRUE(bytes.startsWith("\xFF\xFE"));
    return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData() + 2),
                              (bytes.size() - 2) / 2);
}

std::unique_ptr<OBlock> Wall(const char* name)
{
    auto wall = std::make_unique<OBlock>();
    wall->Name = QString::fromLatin1(name);
    wall->Width = 1.5f;
    wall->Height = 3.0f;
    return wall;
}

TEST(StmFile, WallsAndDefinitionsInFixedColumns)
{
    struct Case
    {
        const char* name;
        UnitSystem units;
        bool walls;
        QString expected;
    } cases[] = {
        {"no walls", kUnitsSI, false, QStringLiteral("    0\r\n")},
        {"SI", kUnitsSI, true,
         QStringLiteral("    1\r\n'W1'\r\n       1.500       3.000       0.000\r\n    2\r\n"
                        "'Maker' 'Grid' 'G60'\r\n       4.000       0.600       0.300\r\n"
                        "'Maker' 'Grid' 'G90'\r\n       5.000       0.600       0.100\r\n")},
        {"imperial", kUnitsImperial, true,
         QStringLiteral("    1\r\n'W1'\r\n       4.921       9.843       0.000\r\n    2\r\n"
                        "'Maker' 'Grid' 'G60'\r\n      13.123       1.969       0.984\r\n"
                        "'Maker' 'Grid' 'G90'\r\n      16.404       1.969       0.328\r\n")},
    };
    for (const Case& c : cases) {
        CTolvenhartDoc doc;
        doc.m_nUnitSystem = c.units;
        if (c.walls) {
            auto wall = Wall("W1");
            for (const auto& [model, length, flap, offset] :
                 {std::tuple{"G60", 4.0f, 0.3f, 0.2f}, std::tuple{"G90", 5.0f, 0.7f, 0.1f}}) {
                auto r = std::make_unique<ORinfo>();
                r->Producer = QStringLiteral("Maker");
                r->Family = QStringLiteral("Grid");
                r->Model = QString::fromLatin1(model);
                r->Length = length;
                r->Pitch = 0.6f;
                r->Flap = flap;     // written for the first definition
                r->Offset = offset; // written for the others
                wall->Rinfos.push_back(std::move(r));
            }
            doc.m_BlockWalls.push_back(std::move(wall));
        }
        const QString path = testfiles::outputDir() + QStringLiteral("/walls.stm");
        ASSERT_TRUE(doc.WriteStmFile(path).ok()) << c.name;
        EXPECT_EQ(ReadStm(path), c.expected) << c.name;
    }
}

// The command proposes the project's name with ".stm"; a file that cannot be
// written is told and nothing is left behind.
TEST(StmFile, CommandNamesTheFileAndReportsAFailure)
{
    ScriptedPrompter prompter;
    DocumentServices services;
    services.prompter = &prompter;
    CTolvenhartDoc doc(services);
    doc.SetPathName(QStringLiteral("/projects/site.v2/wall.grx"));
    prompter.answerFile(QStringLiteral("/nonexistent-folder/walls.stm"));
    doc.OnExportStm();
    ASSERT_EQ(prompter.calls().size(), 2u);
    EXPECT_EQ(prompter.calls()[0].text, QStringLiteral("/projects/site.v2/wall.stm"));
    EXPECT_EQ(prompter.calls()[1].icon, Prompter::Icon::Error);

    // A project without extension keeps the dot of its folder's name.
    prompter.clear();
    doc.SetPathName(QStringLiteral("/projects/site.v2/wall"));
    prompter.answerFile(std::nullopt);
    doc.OnExportStm();
    ASSERT_EQ(prompter.calls().size(), 1u);
    EXPECT_EQ(prompter.calls()[0].text, QStringLiteral("/projects/site.v2/wall.stm"));
}

} // namespace
