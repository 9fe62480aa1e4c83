#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "document/CTolvenhartDoc.h"

#include <gtest/gtest.h>

#include <string>

// A project text (the sample gabion wall) with a seismic record added whose
// value is no number this program reads, as another program or an editor may
// write it: the project opens, and the message of what was left out names the
// line, the record and the value; the record's setting stays as it was.
namespace {

struct BadSeismicCase
{
    const char* name;
    const char* record;
    const char* value;
};

void PrintTo(const BadSeismicCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProjectTextBadSeismicWalk : public ::testing::TestWithParam<BadSeismicCase>
{
};

TEST_P(ProjectTextBadSeismicWalk, TheMessageNamesTheLineNotRead)
{
    const BadSeismicCase& c = GetParam();
    ProgramWalk walk;
    QString text;
    ASSERT_TRUE(readSampleText("document/gabion.txt", text));
    const QString bad =
        QStringLiteral("@%1\t%2\r\n").arg(QLatin1String(c.record), QLatin1String(c.value));
    const qsizetype views = text.indexOf(QStringLiteral("@NVIEWS"));
    ASSERT_GT(views, 0);
    text.insert(views, QStringLiteral("@HorizontalAcceleration\t0.1\r\n") + bad);
    // Lines counted in the text written: the bad record's is one more than the
    // line breaks before it.
    const qsizetype line = text.left(text.indexOf(bad)).count(QLatin1Char('\n')) + 1;
    const QString path = walk.folder() + QStringLiteral("/seismic.txt");
    ASSERT_TRUE(writeProjectText(path, text));

    QString shown;
    walk.answer([&shown](Modal& message) {
        shown = message.text();
        message.clickButton(QStringLiteral("OK"));
    });
    ASSERT_TRUE(walk.start({path}));
    EXPECT_TRUE(walk.allAnswered()) << "no word about the line";
    CTolvenhartDoc* doc = walk.document();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(shown.contains(QStringLiteral("Line %1: @%2 holds \"%3\"")
                                   .arg(line)
                                   .arg(QLatin1String(c.record), QLatin1String(c.value))))
        << shown.toStdString();
    // The good record before it is read; the bad one changes nothing.
    EXPECT_FLOAT_EQ(doc->m_fSeismicKh, 0.1f);
    EXPECT_EQ(doc->m_fSeismicThird, 0.0f);
    EXPECT_EQ(doc->m_bCriticalAcceleration, 0);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

INSTANTIATE_TEST_SUITE_P(
    Walk, ProjectTextBadSeismicWalk,
    ::testing::Values(BadSeismicCase{"CriticalNan", "CriticalAcceleration", "nan"},
                      BadSeismicCase{"CriticalInf", "CriticalAcceleration", "inf"},
                      BadSeismicCase{"CriticalHuge", "CriticalAcceleration", "3.5e38"},
                      BadSeismicCase{"CriticalComma", "CriticalAcceleration", "1,5"},
                      BadSeismicCase{"SurchargeNan", "SeismicSurcharge", "nan"},
                      BadSeismicCase{"SurchargeInf", "SeismicSurcharge", "inf"},
                      BadSeismicCase{"SurchargeHuge", "SeismicSurcharge", "3.5e38"},
                      BadSeismicCase{"SurchargeComma", "SeismicSurcharge", "1,5"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
