#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "platform/FrameworkIds.h"
#include "platform/ui/DataExchange.h"

#include <gtest/gtest.h>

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

const Tour kTours[] = {
    {"BlockWizard",
     [](ProgramWalk& walk) {
         walkBlockWizard(walk, "3.048", {kFinish});
         ASSERT_TRUE(walk.start());
         ASSERT_TRUE(walk.allAnswered());
     }},
    {"GabionWizard",
     [](ProgramWalk& walk) {
         walkGabionWizard(walk);
         ASSERT_TRUE(walk.start());
         ASSERT_TRUE(walk.allAnswered());
     }},
    {"AashtoWizard",
     [](ProgramWalk& walk) {
         walkAashtoWizard(walk);
         ASSERT_TRUE(walk.start());
         ASSERT_TRUE(walk.allAnswered());
     }},
    {"SlopeWindows",
     [](ProgramWalk& walk) {
         ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
         for (int command : {CommandId::Soils, CommandId::Forces, CommandId::Ties,
                             CommandId::Pressures, CommandId::Earthquake, CommandId::Scale})
             ASSERT_NO_FATAL_FAILURE(confirm(walk, command, ok));
         ASSERT_NO_FATAL_FAILURE(confirm(walk, CommandId::GlobalStability));
     }},
    {"BlockWindows",
     [](ProgramWalk& walk) {
         ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/block.txt"))}));
         ASSERT_NO_FATAL_FAILURE(editFirstWall(walk, CommandId::BlockWalls));
         for (int command : {CommandId::BlockWallCheck, CommandId::BlockSliding,
                             CommandId::BlockInternalStability})
             ASSERT_NO_FATAL_FAILURE(confirm(walk, command));
     }},
    {"GabionWindows",
     [](ProgramWalk& walk) {
         ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/gabion.txt"))}));
         ASSERT_NO_FATAL_FAILURE(editFirstWall(walk, CommandId::GabionWalls));
         for (int command : {CommandId::GabionWallCheck, CommandId::GabionInternalStability,
                             CommandId::GabionStrength})
             ASSERT_NO_FATAL_FAILURE(confirm(walk, command));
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
