#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "ostrel/DOstrelWizardSht.h"
#include "ostrel/OstrelDialogs.h"
#include "platform/FrameworkIds.h"
#include "platform/ui/DataExchange.h"
#include "tests/support/RangeEnds.h"
#include "walls/DWizardDialogs.h"
#include "walls/DWizardPages.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>

#include <cxxabi.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

// Every number a window takes is checked against a range. The fields are not
// listed here: the windows' own exchanges tell which numbers they read and
// which ranges they checked, while the walk opens the program's dialogs, sheets
// and wizards through its menus and confirms them as they come. A field that
// is read without a range, in any window the walk reaches, fails it; so does
// one added later.
namespace {

std::string className(const QWidget* window)
{
    const char* mangled = typeid(*window).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? plain.get() : mangled;
}

// The fields of every window, by class and control id: those read, and
// those checked against a range.
class FieldRecorder : public DataExchange::Recorder
{
public:
    FieldRecorder() { DataExchange::setRecorder(this); }
    ~FieldRecorder() override { DataExchange::setRecorder(nullptr); }
    FieldRecorder(const FieldRecorder&) = delete;
    FieldRecorder& operator=(const FieldRecorder&) = delete;

    void exchanged(QWidget* root, int id) override
    {
        const std::string name = DataExchange::fieldName(root, id).toStdString();
        m_read.emplace(Key{className(root), id}, name);
    }
    void ranged(QWidget* root, int id, const FieldRange&) override
    {
        m_ranged.insert(Key{className(root), id});
    }

    // "DForceDlg 1042 (Intensity [kN])" for each field read without a range.
    std::vector<std::string> unranged() const
    {
        std::vector<std::string> found;
        for (const auto& [key, name] : m_read)
            if (!m_ranged.count(key))
                found.push_back(key.first + " " + std::to_string(key.second) + " (" + name + ")");
        return found;
    }
    size_t windowsRead() const
    {
        std::set<std::string> windows;
        for (const auto& entry : m_read)
            windows.insert(entry.first.first);
        return windows.size();
    }

private:
    using Key = std::pair<std::string, int>;
    std::map<Key, std::string> m_read;
    std::set<Key> m_ranged;
};

void ok(Modal& dialog)
{
    dialog.click(FrameworkControl::Ok);
}

// A command whose window is confirmed as it comes.
void confirm(ProgramWalk& walk, int command, ProgramWalk::Action how = takeOptionsAsTheyCome)
{
    walk.answer(std::move(how));
    ASSERT_TRUE(walk.command(command)) << command;
    ASSERT_TRUE(walk.allAnswered()) << command;
}

// The list of walls of a kind: its first wall edited through its sheet, page
// after page to Finish.
void editFirstWall(ProgramWalk& walk, int command)
{
    walk.answer({[](Modal& list) { list.click(kEdit); }, [](Modal& list) { list.click(kClose); }});
    walk.answer([](Modal& sheet) { sheet.nextToFinish(); });
    ASSERT_TRUE(walk.command(command));
    ASSERT_TRUE(walk.allAnswered());
}

struct Tour
{
    const char* name;
    std::function<void(ProgramWalk&)> walk;
};

void PrintTo(const Tour& t, std::ostream* os)
{
    *os << t.name;
}

const ProgramWalk::Action kFinish = [](Modal& w) { w.click(w.child(QStringLiteral("finish"))); };

// A wizard from the start choice, walked to Finish by `steps`.
void wizardTour(ProgramWalk& walk, const std::function<void(ProgramWalk&)>& steps)
{
    steps(walk);
    ASSERT_TRUE(walk.start());
    ASSERT_TRUE(walk.allAnswered());
}

// A sample opened, the first wall of its list `walls` edited (0: none), the
// `dialogs` confirmed with OK and the `options` as they come.
void sampleTour(ProgramWalk& walk, const char* sample, int walls, std::vector<int> dialogs,
                std::vector<int> options)
{
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QString::fromLatin1(sample))}));
    if (walls) {
        ASSERT_NO_FATAL_FAILURE(editFirstWall(walk, walls));
    }
    for (int command : dialogs)
        ASSERT_NO_FATAL_FAILURE(confirm(walk, command, ok));
    for (int command : options)
        ASSERT_NO_FATAL_FAILURE(confirm(walk, command));
}

// The Ostrel wizard from the start choice: a wall "r1" 6 m high with its
// geometry, a surcharge of 20 kPa, a horizontal coefficient of 0.15 (r 1.5),
// the three soils described, a reinforcement length of 4.2 m; Finish.
void walkOstrelWizardForRanges(ProgramWalk& walk)
{
    const auto next = [](Modal& w) { w.click(w.child(QStringLiteral("next"))); };
    const auto press = [](int id) { return [id](Modal& w) { w.click(shown(w, id)); }; };
    walk.answer([](Modal& start) { start.click(ControlId::StartOstrel); });
    walk.answer(
        {[](Modal& w) { w.fill(shown(w, DOstrelGeneralDataPrp::kName), QStringLiteral("r1")); },
         next,
         [](Modal& w) {
             const char* values[] = {"6", "0.5", "1", "30", "0", "5", "20", "1", "5"};
             for (int f = 0; f < DOstrelGeometryPrp::kFieldCount; ++f)
                 w.fill(shown(w, DOstrelGeometryPrp::kEdits[f]), QString::fromLatin1(values[f]));
         },
         press(DOstrelGeometryPrp::kLoadButton), press(DOstrelGeometryPrp::kQuakeButton), next,
         press(DOstrelSoilPrp::kStructural), press(DOstrelSoilPrp::kBackfill),
         press(DOstrelSoilPrp::kFoundation), next,
         [](Modal& w) {
             EXPECT_TRUE(activate(w)) << "the wizard does not take the keys";
             w.fill(shown(w, DOstrelWallPrp::kLengths[0]), QStringLiteral("4.2"));
         },
         kFinish});
    walk.answer(
        fillAndOk({{DOstrelLoadDLg::kName, "traffic"}, {DOstrelLoadDLg::kIntensity, "20"}}));
    walk.answer(
        fillAndOk({{DOstrelQuakeDlg::kValues[0], "0.15"}, {DOstrelQuakeDlg::kValues[2], "1.5"}}));
    walk.answer(fillAndOk({{DOstrelSoilDLg::kName, "select"},
                           {DOstrelSoilDLg::kFriction, "34"},
                           {DOstrelSoilDLg::kFirstWeight, "19"},
                           {DOstrelSoilDLg::kSecondWeight, "21"}}));
    for (const char* name : {"backfill", "clay"})
        walk.answer(fillAndOk({{DOstrelSoilDLg::kName, name},
                               {DOstrelSoilDLg::kFriction, "34"},
                               {DOstrelSoilDLg::kWeight, "18"}}));
}

// Next on a sheet until the control `id` is in view (at most five pages).
ProgramWalk::Action nextToPageWith(int id)
{
    return [id](Modal& w) {
        const auto inView = [&w, id] {
            for (QWidget* c : w.window()->findChildren<QWidget*>(QStringLiteral("id%1").arg(id)))
                if (c->isVisible())
                    return true;
            return false;
        };
        for (int page = 0; page < 5 && !inView(); ++page)
            w.click(w.child(QStringLiteral("next")));
    };
}

// The Ostrel sample's wall edited through its sheet, its load, seismic and
// three soil dialogs confirmed as they come, then Finish.
void ostrelSheetDialogs(ProgramWalk& walk)
{
    const auto press = [](int id) { return [id](Modal& w) { w.click(shown(w, id)); }; };
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/ostrel.txt"))}));
    walk.answer({[](Modal& list) { list.click(kEdit); }, [](Modal& list) { list.click(kClose); }});
    walk.answer({nextToPageWith(DOstrelGeometryPrp::kLoadButton),
                 press(DOstrelGeometryPrp::kLoadButton), press(DOstrelGeometryPrp::kQuakeButton),
                 nextToPageWith(DOstrelSoilPrp::kStructural), press(DOstrelSoilPrp::kStructural),
                 press(DOstrelSoilPrp::kBackfill), press(DOstrelSoilPrp::kFoundation),
                 [](Modal& sheet) { sheet.nextToFinish(); }});
    // The sample's wall has no surcharge yet: the new one is named.
    walk.answer(fillAndOk({{DOstrelLoadDLg::kName, "traffic"}}));
    for (int dialog = 0; dialog < 4; ++dialog)
        walk.answer(ok);
    ASSERT_TRUE(walk.command(CommandId::OstrelWalls));
    ASSERT_TRUE(walk.allAnswered());
}

// The block wizard's geometry page, a wall 3 m high: its surcharge, force and
// seismic dialogs confirmed (the loads named), then Cancel.
void blockWizardLoads(ProgramWalk& walk)
{
    const auto press = [](int id) { return [id](Modal& w) { w.click(shown(w, id)); }; };
    walk.answer([](Modal& start) { start.click(ControlId::StartBlock); });
    walk.answer([](Modal& standard) { standard.key(Qt::Key_Return); });
    walk.answer({[](Modal& w) { w.click(w.child(QStringLiteral("next"))); },
                 [](Modal& w) { w.fill(shown(w, 1069), QStringLiteral("3")); },
                 press(DWizardGeometryPrp::kSurcharge), press(DWizardGeometryPrp::kForce),
                 press(DWizardGeometryPrp::kSeismic),
                 [](Modal& w) { w.click(FrameworkControl::Cancel); }});
    walk.answer(
        fillAndOk({{DWizardLoadDLg::kName, "traffic"}, {DWizardLoadDLg::kIntensity, "10"}}));
    walk.answer(
        fillAndOk({{DWizardForceDLg::kName, "anchor"}, {DWizardForceDLg::kIntensity, "5"}}));
    walk.answer(ok);
    ASSERT_TRUE(walk.start());
    ASSERT_TRUE(walk.allAnswered());
}

const Tour kTours[] = {
    {"BlockWizard",
     [](ProgramWalk& walk) {
         wizardTour(walk, [](ProgramWalk& w) { walkBlockWizard(w, "3.048", {kFinish}); });
     }},
    {"GabionWizard", [](ProgramWalk& walk) { wizardTour(walk, walkGabionWizard); }},
    {"AashtoWizard",
     [](ProgramWalk& walk) { wizardTour(walk, [](ProgramWalk& w) { walkAashtoWizard(w); }); }},
    {"OstrelWizard", [](ProgramWalk& walk) { wizardTour(walk, walkOstrelWizardForRanges); }},
    {"SlopeWindows",
     [](ProgramWalk& walk) {
         sampleTour(walk, "document/slope.txt", 0,
                    {CommandId::Soils, CommandId::Forces, CommandId::Ties, CommandId::Pressures,
                     CommandId::Earthquake, CommandId::Scale},
                    {CommandId::GlobalStability});
         // The deformation parameters of the first soil, from the soils' dialog.
         walk.answer({[](Modal& soils) { soils.click(1138); }, ok});
         walk.answer(ok);
         ASSERT_TRUE(walk.command(CommandId::Soils));
         ASSERT_TRUE(walk.allAnswered());
     }},
    {"BlockWindows",
     [](ProgramWalk& walk) {
         sampleTour(walk, "document/block.txt", CommandId::BlockWalls, {},
                    {CommandId::BlockWallCheck, CommandId::BlockSliding,
                     CommandId::BlockInternalStability});
     }},
    {"GabionWindows",
     [](ProgramWalk& walk) {
         sampleTour(walk, "document/gabion.txt", CommandId::GabionWalls, {},
                    {CommandId::GabionWallCheck, CommandId::GabionInternalStability,
                     CommandId::GabionStrength});
     }},
    {"OstrelSheetDialogs", ostrelSheetDialogs},
    {"BlockWizardLoads", blockWizardLoads},
    {"OstrelWindows",
     [](ProgramWalk& walk) {
         sampleTour(walk, "document/ostrel.txt", CommandId::OstrelWalls,
                    {CommandId::OstrelWallCheck}, {});
     }},
};

class FieldRangeWalk : public ::testing::TestWithParam<Tour>
{
};

TEST_P(FieldRangeWalk, EveryNumberAWindowTakesHasARange)
{
    FieldRecorder recorder;
    ProgramWalk walk;
    ASSERT_NO_FATAL_FAILURE(GetParam().walk(walk));
    EXPECT_GT(recorder.windowsRead(), 0u) << "the walk reached no window that reads a number";
    for (const std::string& field : recorder.unranged())
        ADD_FAILURE() << "read without a range: " << field;
}

INSTANTIATE_TEST_SUITE_P(Walk, FieldRangeWalk, ::testing::ValuesIn(kTours),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// The values a user gives that the method cannot take, each refused where it
// is typed, naming the field and the range, before anything is built from it.
namespace {

void nextPage(Modal& w)
{
    w.click(w.child(QStringLiteral("next")));
}

// Next until the control `id` is in view (at most five pages).
void nextUntilShown(Modal& w, int id)
{
    for (int page = 0; page < 5; ++page) {
        for (QWidget* c : w.window()->findChildren<QWidget*>(QStringLiteral("id%1").arg(id)))
            if (c->isVisible())
                return;
        nextPage(w);
    }
}

struct Refusal
{
    const char* name;
    // Opens the window and types the value; the message follows.
    std::function<void(ProgramWalk&, QString& message)> walk;
    const char* says;
};

void PrintTo(const Refusal& r, std::ostream* os)
{
    *os << r.name;
}

// The block wizard up to its geometry page, a wall 3 m high.
void toBlockGeometry(ProgramWalk& walk, std::vector<ProgramWalk::Action> then)
{
    walk.answer([](Modal& start) { start.click(ControlId::StartBlock); });
    walk.answer([](Modal& standard) { standard.key(Qt::Key_Return); });
    std::vector<ProgramWalk::Action> steps{
        nextPage, [](Modal& w) { w.fill(shown(w, 1069), QStringLiteral("3")); }};
    steps.insert(steps.end(), then.begin(), then.end());
    steps.push_back([](Modal& w) { w.click(FrameworkControl::Cancel); });
    walk.answer(steps);
}

ProgramWalk::Action typeAndNext(int id, const char* text)
{
    return [id, text](Modal& w) {
        w.fill(shown(w, id), QString::fromLatin1(text));
        nextPage(w);
    };
}

const Refusal kRefusals[] = {
    {"BlockWizardFrontSlope",
     [](ProgramWalk& walk, QString& message) {
         toBlockGeometry(walk, {typeAndNext(1076, "95")});
         walk.answer(readMessage(message));
         ASSERT_TRUE(walk.start());
     },
     "Front slope angle: Enter a number from 0 to 45."},
    {"BlockWizardExcavationAngle",
     [](ProgramWalk& walk, QString& message) {
         toBlockGeometry(walk, {nextPage, nextPage, typeAndNext(1072, "200")});
         walk.answer(readMessage(message));
         ASSERT_TRUE(walk.start());
     },
     "Excavation angle: Enter a number from 0 to 90."},
    {"BlockWizardAdditionalLength",
     [](ProgramWalk& walk, QString& message) {
         // The reinforced zone is 2 m wide (walkBlockWizard).
         walkBlockWizard(walk, "3.048",
                         {[](Modal& w) { choose(w, 1064, "Generic Geogrids"); },
                          [](Modal& w) { choose(w, 1053, "PET geogrid GX"); },
                          [](Modal& w) { choose(w, 1054, "GX 35"); },
                          [](Modal& w) {
                              w.fill(shown(w, 1061), QStringLiteral("4"));
                              w.click(w.child(QStringLiteral("finish")));
                          },
                          [](Modal& w) {
                              auto* field = qobject_cast<QLineEdit*>(shown(w, 1061));
                              EXPECT_TRUE(field && field->text().toDouble() == 2.0)
                                  << "the field shows the length the wall is built with";
                              w.click(FrameworkControl::Cancel);
                          }});
         walk.answer(readMessage(message));
         ASSERT_TRUE(walk.start());
     },
     "Additional lengths [m]: 4 m is cut to 2 m. An additional layer reaches to the back of the "
     "reinforced zone (2 m) at most. Finish takes the length shown, or change it first."},
    {"BlockWallCheckGivenPressure",
     [](ProgramWalk& walk, QString& message) {
         ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/block.txt"))}));
         walk.answer({[](Modal& w) {
                          nextUntilShown(w, 1136);
                          w.fill(shown(w, 1136), QStringLiteral("-100"));
                          w.click(w.child(QStringLiteral("finish")));
                      },
                      [](Modal& w) { w.click(FrameworkControl::Cancel); }});
         walk.answer(readMessage(message));
         ASSERT_TRUE(walk.command(CommandId::BlockWallCheck));
     },
     "Given bearing pressure: Enter a number from 0 to 100000."},
    {"ElasticModulus",
     [](ProgramWalk& walk, QString& message) {
         ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
         walk.answer({[](Modal& soils) { soils.click(1138); },
                      [](Modal& soils) { soils.click(FrameworkControl::Cancel); }});
         walk.answer({[](Modal& deformation) {
                          deformation.fill(1142, QStringLiteral("-20000"));
                          deformation.click(FrameworkControl::Ok);
                      },
                      [](Modal& deformation) { deformation.click(FrameworkControl::Cancel); }});
         walk.answer(readMessage(message));
         ASSERT_TRUE(walk.command(CommandId::Soils));
     },
     "Elastic modulus E [kPa]: Enter a number more than 0 and at most 100000000."},
    {"SearchWindowBeyondTheSection",
     [](ProgramWalk& walk, QString& message) {
         // The sample's ground runs from x 0 to x 40.
         ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
         walk.answer({[](Modal& w) {
                          nextUntilShown(w, 1101);
                          w.fill(shown(w, 1101), QStringLiteral("500"));
                          w.fill(shown(w, 1102), QStringLiteral("900"));
                          nextPage(w);
                      },
                      [](Modal& w) { w.click(FrameworkControl::Cancel); }});
         walk.answer(readMessage(message));
         ASSERT_TRUE(walk.command(CommandId::GlobalStability));
     },
     "Entry range, from [m]: Enter a number from 0 to 40."},
};

class GivenValueWalk : public ::testing::TestWithParam<Refusal>
{
};

TEST_P(GivenValueWalk, IsRefusedWhereItIsTypedWithItsRange)
{
    ProgramWalk walk;
    QString message;
    ASSERT_NO_FATAL_FAILURE(GetParam().walk(walk, message));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_EQ(message.toStdString(), GetParam().says);
}

INSTANTIATE_TEST_SUITE_P(Walk, GivenValueWalk, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// What a wizard builds, with every field that keeps a range at one end of it,
// is saved as project text and as a project file and opened again without a
// word, and writes the same text.
namespace {

struct WizardRangeEnd
{
    const char* name;
    std::function<void(ProgramWalk&)> wizard;
    bool most;
    // The start of the one message the opened text shows, where the text
    // cannot hold all the project holds; null: none.
    const char* textSays = nullptr;
};

void PrintTo(const WizardRangeEnd& c, std::ostream* os)
{
    *os << c.name << (c.most ? " most" : " least");
}

void blockWizardToFinish(ProgramWalk& walk)
{
    walkBlockWizard(walk, "3.048", {kFinish});
}

void aashtoWizardToFinish(ProgramWalk& walk)
{
    walkAashtoWizard(walk);
}

// The project text the program writes of the active project, as bytes.
QByteArray textOfActiveProject(ProgramWalk& walk, const QString& name)
{
    const QString path = walk.folder() + QLatin1Char('/') + name;
    CTolvenhartDoc* doc = walk.document();
    if (!doc || !doc->WriteTextFile(path).ok())
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A project text keeps only the name of an AASHTO wall's check, and says so.
const char* const kAashtoFromText = "The AASHTO check of view 1 comes from a project text";

const WizardRangeEnd kWizardRangeEnds[] = {
    {"Block", blockWizardToFinish, false},
    {"Block", blockWizardToFinish, true},
    {"Gabion", walkGabionWizard, false},
    {"Gabion", walkGabionWizard, true},
    {"Aashto", aashtoWizardToFinish, false, kAashtoFromText},
    {"Aashto", aashtoWizardToFinish, true, kAashtoFromText},
    {"Ostrel", walkOstrelWizardForRanges, false},
    {"Ostrel", walkOstrelWizardForRanges, true},
};

class WizardRangeEndWalk : public ::testing::TestWithParam<WizardRangeEnd>
{
};

// Any message the program shows opens a window no step answers, and fails the walk.
TEST_P(WizardRangeEndWalk, ReadsBackWithoutAWordAndWritesTheSameText)
{
    ProgramWalk walk;
    GetParam().wizard(walk);
    ASSERT_TRUE(walk.start());
    ASSERT_TRUE(walk.allAnswered());
    CTolvenhartDoc* built = walk.document();
    ASSERT_NE(built, nullptr);
    rangeends::SetRangeEnds(*built, GetParam().most);
    const QByteArray first = textOfActiveProject(walk, QStringLiteral("ends.txt"));
    ASSERT_FALSE(first.isEmpty());

    ASSERT_NO_FATAL_FAILURE(saveCloseAndOpen(walk, walk.folder() + QStringLiteral("/ends.grx")));
    EXPECT_EQ(textOfActiveProject(walk, QStringLiteral("fromfile.txt")), first);

    const CTolvenhartDoc* fromFile = walk.document();
    QString message;
    walk.answer(typeFileName(walk.folder() + QStringLiteral("/ends.txt")));
    if (GetParam().textSays)
        walk.answer(readMessage(message));
    ASSERT_TRUE(walk.command(FrameworkCommand::FileOpen));
    ASSERT_TRUE(walk.allAnswered());
    if (GetParam().textSays) {
        EXPECT_TRUE(message.startsWith(QString::fromLatin1(GetParam().textSays)))
            << message.toStdString();
    }
    ASSERT_NE(walk.document(), fromFile) << "the text opens as a project of its own";
    EXPECT_EQ(textOfActiveProject(walk, QStringLiteral("again.txt")), first);
}

INSTANTIATE_TEST_SUITE_P(Walk, WizardRangeEndWalk, ::testing::ValuesIn(kWizardRangeEnds),
                         [](const auto& info) {
                             return std::string(info.param.name) +
                                    (info.param.most ? "_Most" : "_Least");
                         });

} // namespace
