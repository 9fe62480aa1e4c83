#include "standards/CVersionInfo.h"
#include "standards/ProgramVersionBlock.h"
#include "standards/VersionBlock.h"
#include "standards/VersionStrings.h"
#include "platform/LanguagePack.h"
#include "tests/support/TestFiles.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace {

QByteArray block(const char* fileVersion, const char* productVersion = "4.2.0.0", bool names = true)
{
    QByteArray json = QByteArray("{\"FileVersion\": \"") + fileVersion +
                      "\", \"ProductVersion\": \"" + productVersion + "\"";
    if (names)
        json += ", \"ProductName\": \"Gravolux\", \"CompanyName\": \"Tolvenhart\", "
                "\"LegalCopyright\": \"(C) Tolvenhart\"";
    return json + "}";
}

CVersionInfo programFormats()
{
    CVersionInfo info;
    useProgramVersionFormats(info);
    return info;
}

TEST(CVersionInfo, SampleBuildDateWithTheProgramFormats)
{
    CVersionInfo info = programFormats();
    ASSERT_EQ(info.LoadFromBlock(block("2014.3.17.10")), 1);
    EXPECT_EQ(info.m_strDate, "Mar 2014");
    EXPECT_EQ(info.m_strVersion, " - Rel. 4.2 - ");
    EXPECT_EQ(info.m_strProductName, "Gravolux");
    EXPECT_EQ(info.m_strCompanyName, "Tolvenhart");
    EXPECT_EQ(info.m_strLegalCopyright, "(C) Tolvenhart");
    EXPECT_EQ(info.aboutLine(), "Gravolux - Rel. 4.2 - Mar 2014");
}

TEST(CVersionInfo, ConstructorFormats)
{
    CVersionInfo info;
    ASSERT_EQ(info.LoadFromBlock(block("2014.3.17.10")), 1);
    EXPECT_EQ(info.m_strDate, "March 2014");
    EXPECT_EQ(info.m_strVersion, "4.2.0.0");
}

TEST(CVersionInfo, FileVersionsThatAreNoDateAreRejected)
{
    for (const char* version :
         {"2014.13.1.0", "2014.0.1.0", "1899.12.1.0", "2014.3.0.0", "2014.3.32.0", "2014.3.17.24",
          "2014.3.17", "2014.3.17.x", "2014.3.17.70000"}) {
        SCOPED_TRACE(version);
        CVersionInfo info = programFormats();
        info.m_strDate = "stale";
        EXPECT_EQ(info.LoadFromBlock(block(version)), 0);
        EXPECT_EQ(info.m_bValid, 0);
        EXPECT_TRUE(info.m_strDate.isEmpty());
        EXPECT_TRUE(info.m_strVersion.isEmpty());
        EXPECT_TRUE(info.m_strProductName.isEmpty());
    }
}

TEST(CVersionInfo, BlockWithoutStringTableGivesDateAndVersionOnly)
{
    CVersionInfo info = programFormats();
    ASSERT_EQ(info.LoadFromBlock(block("2014.3.17.10", "4.2.0.0", false)), 1);
    EXPECT_EQ(info.m_strDate, "Mar 2014");
    EXPECT_TRUE(info.m_strProductName.isEmpty());
    EXPECT_TRUE(info.m_strLegalCopyright.isEmpty());
}

TEST(CVersionInfo, UnreadableBlocksLeaveTheTextsEmpty)
{
    for (const QByteArray& bad : {QByteArray(), QByteArray("not json"), QByteArray("[1, 2]")}) {
        CVersionInfo info;
        EXPECT_EQ(info.LoadFromBlock(bad), 0);
        EXPECT_TRUE(info.m_strDate.isEmpty());
    }
    CVersionInfo info;
    EXPECT_EQ(info.LoadFromFile(testfiles::outputDir() + "/absent"), 0);
}

// An executable carries its block after the marker; the marker also stands bare
// in the program's own code and must be passed over.
TEST(CVersionInfo, BlockFoundInsideAnExecutable)
{
    QByteArray bytes("\x7f"
                     "ELF\0\0garbage",
                     14);
    bytes += QByteArray(VersionBlock::kMarker) + '\0' + "more code";
    bytes += QByteArray(VersionBlock::kMarker) + block("2026.12.14.5", "1.3.0.0") + '\0';
    bytes += QByteArray(100, '\x90');
    const QString path = testfiles::outputDir() + "/Gravolux.ovl";
    ASSERT_TRUE(testfiles::writeAll(path, bytes));

    CVersionInfo info = programFormats();
    ASSERT_EQ(info.LoadFromFile(path), 1);
    EXPECT_EQ(info.m_strDate, "Dec 2026");
    EXPECT_EQ(info.m_strVersion, " - Rel. 1.3 - ");
}

TEST(CVersionInfo, ProgramCarriesItsOwnBlock)
{
    CVersionInfo own = programFormats();
    ASSERT_EQ(own.LoadFromModule(), 1);
    EXPECT_EQ(own.m_strProductName, "Gravolux");
    EXPECT_TRUE(own.m_strVersion.startsWith(" - Rel. "));

    // The same block is found by scanning the file it was loaded from: the
    // engine library, shared by the program and this test.
    Dl_info where{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&programVersionBlockJson), &where), 0);
    ASSERT_NE(where.dli_fname, nullptr);
    CVersionInfo scanned = programFormats();
    ASSERT_EQ(scanned.LoadFromFile(QString::fromLocal8Bit(where.dli_fname)), 1);
    EXPECT_EQ(scanned.m_strDate, own.m_strDate);
    EXPECT_EQ(scanned.m_strVersion, own.m_strVersion);
}

// The calculation program carries the block of the same build.
TEST(CVersionInfo, CalculationProgramCarriesTheBlockOfTheBuild)
{
    CVersionInfo solver = programFormats();
    ASSERT_EQ(solver.LoadFromFile(SOLVER_PATH), 1);
    CVersionInfo own = programFormats();
    ASSERT_EQ(own.LoadFromModule(), 1);
    EXPECT_EQ(solver.m_strDate, own.m_strDate);
    EXPECT_EQ(solver.m_strVersion, own.m_strVersion);
    EXPECT_EQ(solver.m_strProductName, "Gravolux calculation program");
}

// The language pack built with the program carries a block this reader takes.
TEST(CVersionInfo, LanguagePackBlock)
{
    auto pack = LanguagePack::open(ENGLISH_PACK);
    ASSERT_TRUE(pack.ok());
    CVersionInfo info = programFormats();
    ASSERT_EQ(info.LoadFromBlock(pack.value()->versionBlock()), 1);
    CVersionInfo own = programFormats();
    own.LoadFromModule();
    EXPECT_EQ(info.m_strVersion, own.m_strVersion);
    EXPECT_FALSE(info.m_strProductName.isEmpty());
}

TEST(CVersionInfo, VersionFormats)
{
    struct Case
    {
        const char* format;
        const char* expected;
    };
    for (const Case c : {Case{"%d.%d.%d.%d", "4.2.1.9"}, Case{" - Rel. %d.%d - ", " - Rel. 4.2 - "},
                         Case{"%d%%", "4%"}, Case{"no fields", "no fields"},
                         Case{"%d.%d.%d.%d.%d", ""}, Case{"%s", ""}, Case{"%", ""}}) {
        EXPECT_EQ(formatVersion(c.format, 4, 2, 1, 9), c.expected) << c.format;
    }
}

TEST(CVersionInfo, DateFormats)
{
    EXPECT_EQ(formatBuildDate("%d/%m/%Y %H:%M:%S", 2014, 3, 7, 9), "07/03/2014 09:00:00");
    EXPECT_EQ(formatBuildDate("%B %y, 100%%", 2009, 9, 1, 0), "September 09, 100%");
    EXPECT_EQ(formatBuildDate("%Q %b", 2014, 12, 1, 0), "%Q Dec");
    EXPECT_EQ(formatBuildDate(QString(200, QLatin1Char('x')), 2014, 1, 1, 0).size(), 127);
}

TEST(VersionStrings, VersionDialogLines)
{
    VersionStringArray strings;
    CVersionInfo program = programFormats();
    ASSERT_EQ(program.LoadFromBlock(block("2014.3.17.10")), 1);
    strings[kVersionProgramDate] = program.m_strDate;
    strings[kVersionProgramVersion] = program.m_strVersion;
    strings[kVersionDatabaseVersion] = "2.1";
    strings[kVersionDatabaseDate] = " - May 2013";

    EXPECT_EQ(versionDialogLines(strings),
              (QStringList{"Gravolux      - Rel. 4.2 - Mar 2014", "Overlay      ", "Language Dll ",
                           "Database     - Rel 2.1 - May 2013"}));
}

} // namespace
