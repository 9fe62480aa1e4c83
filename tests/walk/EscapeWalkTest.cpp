#include "ProgramWalk.h"

#include "document/ProjectCommandIds.h"

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

// Esc pressed in a field of a dialog closes the dialog the user sees, and the
// program goes on taking the mouse.
namespace {

struct EscapeCase
{
    const char* name;
    int command;
};

void PrintTo(const EscapeCase& c, std::ostream* os)
{
    *os << c.name;
}

class EscapeWalk : public ::testing::TestWithParam<EscapeCase>
{
};

TEST_P(EscapeWalk, FromAFieldClosesTheDialog)
{
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(QStringLiteral("document/slope.txt"))}));
    bool sawField = false;
    walk.answer([&](Modal& dialog) {
        const auto fields = dialog.window()->findChildren<QLineEdit*>();
        for (QLineEdit* field : fields)
            if (field->isVisible() && field->isEnabled()) {
                dialog.click(field);
                sawField = QApplication::focusWidget() == field;
                break;
            }
        dialog.key(Qt::Key_Escape);
    });
    ASSERT_TRUE(walk.command(GetParam().command));
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_TRUE(sawField);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(walk.mouseReachesMainWindow());
}

INSTANTIATE_TEST_SUITE_P(Walk, EscapeWalk,
                         ::testing::Values(EscapeCase{"Scale", CommandId::Scale},
                                           EscapeCase{"GeneralData", CommandId::GeneralData},
                                           EscapeCase{"Earthquake", CommandId::Earthquake}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
