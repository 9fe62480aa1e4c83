#include "ProgramWalk.h"

#include "dialogs/DSoilDlg.h"
#include "dialogs/DStrataDlg.h"
#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "platform/FrameworkIds.h"

#include <gtest/gtest.h>

// Section > Soils... and Section > Strata...: a change made in the first object
// and confirmed with OK (and the question that follows) is in the project,
// which is marked modified; Cancel keeps nothing. Either way the main window
// takes the mouse afterwards.
namespace {

struct EditCase
{
    const char* name;
    const char* sample;
    int command;
    std::function<void(Modal&)> change;
    std::function<QString(const CTolvenhartDoc&)> value;
    int closeWith;      // OK or Cancel of the dialog
    const char* answer; // the button of the "keep the changes?" question; null when none comes
    bool kept;
};

void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << c.name;
}

QString firstFriction(const CTolvenhartDoc& doc)
{
    return QString::number(doc.m_Soils.front()->Friction);
}

QString firstStratumSoil(const CTolvenhartDoc& doc)
{
    const auto& stratum = doc.m_Strata.front();
    return stratum->Soil ? stratum->Soil->Name : QString();
}

void typeFriction(Modal& soils)
{
    soils.fill(DSoilDlg::kFriction, QStringLiteral("33"));
}

void tickBedrock(Modal& strata)
{
    strata.click(DStrataDlg::kBedrock);
}

const EditCase kEditCases[] = {
    {"SoilOk", "document/slope.txt", CommandId::Soils, typeFriction, firstFriction,
     FrameworkControl::Ok, "OK", true},
    {"SoilCancel", "document/slope.txt", CommandId::Soils, typeFriction, firstFriction,
     FrameworkControl::Cancel, nullptr, false},
    {"StratumOk", "document/slope.txt", CommandId::Strata, tickBedrock, firstStratumSoil,
     FrameworkControl::Ok, "OK", true},
    {"StratumCancel", "document/slope.txt", CommandId::Strata, tickBedrock, firstStratumSoil,
     FrameworkControl::Cancel, nullptr, false},
};

class ObjectEditWalk : public ::testing::TestWithParam<EditCase>
{
};

TEST_P(ObjectEditWalk, KeepsWhatOkConfirmsAndNothingElse)
{
    const EditCase& c = GetParam();
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QString::fromUtf8(c.sample))}));
    CTolvenhartDoc* doc = walk.document();
    ASSERT_NE(doc, nullptr);
    ASSERT_FALSE(doc->m_Soils.empty());
    ASSERT_FALSE(doc->m_Strata.empty());
    doc->SetModifiedFlag(false);
    const QString before = c.value(*doc);
    QString changed;
    walk.answer({c.change,
                 [&](Modal&) {
                     // What the dialog holds now, before it is confirmed.
                     changed = c.value(*walk.document());
                 },
                 [&](Modal& dialog) { dialog.click(c.closeWith); }});
    QStringList questions;
    if (c.answer)
        walk.answer([&](Modal& question) {
            questions << question.text();
            question.clickButton(QString::fromUtf8(c.answer));
        });
    ASSERT_TRUE(walk.command(c.command));
    EXPECT_TRUE(walk.allAnswered());
    doc = walk.document();
    ASSERT_NE(doc, nullptr);
    const QString after = c.value(*doc);
    EXPECT_EQ(changed.toStdString(), before.toStdString()) << "the document changed before OK";
    if (c.kept)
        EXPECT_NE(after.toStdString(), before.toStdString());
    else
        EXPECT_EQ(after.toStdString(), before.toStdString());
    EXPECT_EQ(doc->IsModified(), c.kept);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

INSTANTIATE_TEST_SUITE_P(Walk, ObjectEditWalk, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// A value beyond its physical range is refused where it is typed: the message
// names the range, the field has the focus again, the soil keeps its value.
struct RangeCase
{
    const char* name;
    int field;
    const char* typed;
};

void PrintTo(const RangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class SoilRangeWalk : public ::testing::TestWithParam<RangeCase>
{
};

TEST_P(SoilRangeWalk, RefusesTheValueInItsField)
{
    const RangeCase c = GetParam();
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
    ASSERT_NE(walk.document(), nullptr);
    const float friction = walk.document()->m_Soils.front()->Friction;
    const float dry = walk.document()->m_Soils.front()->DryUnitWeight;
    QString message;
    bool fieldFocused = false;
    walk.answer({[&](Modal& soils) { soils.fill(c.field, QString::fromUtf8(c.typed)); },
                 [&](Modal& soils) { soils.click(FrameworkControl::Ok); },
                 [&](Modal& soils) {
                     fieldFocused = soils.window()->focusWidget() == soils.control(c.field);
                     soils.click(FrameworkControl::Cancel);
                 }});
    walk.answer([&](Modal& refusal) {
        message = refusal.text();
        refusal.key(Qt::Key_Return);
    });
    ASSERT_TRUE(walk.command(CommandId::Soils));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_TRUE(message.contains(QStringLiteral(" to "))) << message.toStdString();
    EXPECT_TRUE(fieldFocused);
    EXPECT_EQ(walk.document()->m_Soils.front()->Friction, friction);
    EXPECT_EQ(walk.document()->m_Soils.front()->DryUnitWeight, dry);
}

INSTANTIATE_TEST_SUITE_P(Walk, SoilRangeWalk,
                         ::testing::Values(RangeCase{"NegativeFriction", DSoilDlg::kFriction, "-5"},
                                           RangeCase{"HugeFriction", DSoilDlg::kFriction, "99999"},
                                           RangeCase{"HugeWeight", DSoilDlg::kWet, "1e12"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
