#include "platform/CommandRouter.h"
#include "platform/CommandState.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A target that records which of its handlers ran.
class Target : public CommandTarget
{
public:
    explicit Target(std::string name, CommandTarget* next = nullptr)
        : m_name(std::move(name)), m_next(next)
    {
    }
    void handle(int id, std::string* log)
    {
        m_commands.on(id, [this, log] { *log += m_name; });
    }
    CommandMap& map() { return m_commands; }
    CommandTarget* nextTarget() const override { return m_next; }

private:
    std::string m_name;
    CommandTarget* m_next;
};

} // namespace

TEST(CommandRouter, SendsACommandToTheFirstTargetThatAnswers)
{
    std::string log;
    Target doc("doc"), view("view", &doc), frame("frame"), app("app");
    doc.handle(1, &log);
    app.handle(1, &log);
    frame.handle(2, &log);
    app.handle(2, &log);
    CommandRouter router;
    router.setChain([&] {
        return std::vector<CommandTarget*>{&view, view.nextTarget(), &frame, nullptr, &app};
    });

    EXPECT_TRUE(router.execute(1));
    EXPECT_TRUE(router.execute(2));
    EXPECT_FALSE(router.execute(3));
    EXPECT_EQ(log, "docframe");
}

TEST(CommandRouter, UpdateHandlersDecideAndUnansweredCommandsAreGreyed)
{
    int units = 2;
    bool ran = false;
    Target app("app");
    app.map().on(10, [&] { ran = true; });
    app.map().on(11, [] {});
    app.map().onUpdate(10, [&](CommandUI& ui) { ui.enable(units == 1); });
    app.map().onUpdate(11, [&](CommandUI& ui) { ui.setRadio(units == 2); });
    app.map().onUpdateRange(20, 29, [](CommandUI& ui) { ui.setCheck(ui.id() == 25); });
    CommandRouter router;
    router.setChain([&] { return std::vector<CommandTarget*>{&app}; });

    struct Case
    {
        int id;
        bool enabled;
        int check;
        bool radio;
    };
    const Case cases[] = {
        {10, false, 0, false},                        // its update handler greys it
        {11, true, 1, true},                          // enabled by default, radio mark on
        {25, true, 1, false},                         // an update range
        {24, true, 0, false},  {99, false, 0, false}, // nobody answers
    };
    for (const Case& c : cases) {
        CommandState state(c.id);
        router.update(state);
        EXPECT_EQ(state.enabled, c.enabled) << c.id;
        EXPECT_EQ(state.check, c.check) << c.id;
        EXPECT_EQ(state.radio, c.radio) << c.id;
    }

    // A greyed command does not run, even when sent directly (an accelerator).
    EXPECT_FALSE(router.execute(10));
    EXPECT_FALSE(ran);
    units = 1;
    EXPECT_TRUE(router.execute(10));
    EXPECT_TRUE(ran);
}

TEST(CommandRouter, AnEarlierUpdateHandlerWinsOverALaterCommandHandler)
{
    Target doc("doc"), app("app");
    doc.map().onUpdate(5, [](CommandUI& ui) { ui.setCheck(1); });
    app.map().on(5, [] {});
    app.map().onUpdate(5, [](CommandUI& ui) { ui.enable(false); });
    app.map().onRange(100, 115, [](int) {});
    CommandRouter router;
    router.setChain([&] { return std::vector<CommandTarget*>{&doc, &app}; });

    CommandState state(5);
    router.update(state);
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(state.check, 1);
    EXPECT_TRUE(router.hasHandler(107));
    EXPECT_FALSE(router.hasHandler(116));
}
