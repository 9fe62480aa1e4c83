#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "app/ResourceIds.h"
#include "dialogs/DNormativaDlg.h"
#include "platform/FrameworkIds.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The soil dialog of the gabion and block wizards under Eurocode 7: each of its
// two class combos sits beside a label that names what it lists.
namespace {

// The text of the label in the grid row of `field` (empty when none).
QString labelBeside(QWidget* field)
{
    auto* grid = field ? qobject_cast<QGridLayout*>(field->parentWidget()->layout()) : nullptr;
    if (!grid) {
        // The grid may be nested in the dialog's rows.
        for (auto* g : field->parentWidget()->findChildren<QGridLayout*>())
            if (g->indexOf(field) >= 0)
                grid = g;
    }
    if (!grid || grid->indexOf(field) < 0)
        return {};
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(grid->indexOf(field), &row, &column, &rows, &columns);
    QLayoutItem* left = grid->itemAtPosition(row, 0);
    auto* label = left ? qobject_cast<QLabel*>(left->widget()) : nullptr;
    return label ? label->text() : QString();
}

std::vector<std::string> entries(QWidget* widget)
{
    std::vector<std::string> out;
    if (auto* combo = qobject_cast<QComboBox*>(widget))
        for (int i = 0; i < combo->count(); ++i)
            out.push_back(combo->itemText(i).toStdString());
    return out;
}

struct SoilLabelCase
{
    const char* name;
    int startButton;
    int soilButton; // the soil page's button that opens the dialog
};

void PrintTo(const SoilLabelCase& c, std::ostream* os)
{
    *os << c.name;
}

class WizardSoilLabelsWalk : public ::testing::TestWithParam<SoilLabelCase>
{
};

TEST_P(WizardSoilLabelsWalk, EachClassComboIsLabelledByWhatItLists)
{
    const SoilLabelCase& c = GetParam();
    ProgramWalk walk;
    walk.answer([&c](Modal& start) { start.click(c.startButton); });
    walk.answer([](Modal& standard) {
        standard.pick(DNormativaDlg::kGroupCombo, 2); // Eurocode 7
        standard.click(FrameworkControl::Ok);
    });
    const ProgramWalk::Action next = [](Modal& w) { w.click(w.child(QStringLiteral("next"))); };
    walk.answer({next, [](Modal& w) { w.fill(shown(w, 1069), QStringLiteral("3")); }, next,
                 next, // no water table
                 next, // soil layers as they come
                 [&c](Modal& w) { w.click(shown(w, c.soilButton)); },
                 [](Modal& w) { w.click(FrameworkControl::Cancel); }});
    QString weightLabel, frictionLabel;
    std::vector<std::string> weightEntries, frictionEntries;
    walk.answer([&](Modal& soil) {
        weightLabel = labelBeside(soil.control(1135));
        frictionLabel = labelBeside(soil.control(1136));
        weightEntries = entries(soil.control(1135));
        frictionEntries = entries(soil.control(1136));
        soil.click(FrameworkControl::Cancel);
    });
    ASSERT_TRUE(walk.start());
    EXPECT_TRUE(walk.allAnswered());
    // The classes of the standard as data/standards lists them for Eurocode 7.
    EXPECT_EQ(weightEntries,
              (std::vector<std::string>{"Soil weight, unfavourable", "Soil weight, favourable"}));
    EXPECT_EQ(frictionEntries,
              (std::vector<std::string>{"Angle of shearing resistance (tan phi')"}));
    // The labels the AASHTO wizard's soil dialog gives the same two lists.
    EXPECT_EQ(weightLabel.toStdString(), "Unit weight factor class:");
    EXPECT_EQ(frictionLabel.toStdString(), "Friction factor class:");
}

INSTANTIATE_TEST_SUITE_P(Walk, WizardSoilLabelsWalk,
                         ::testing::Values(SoilLabelCase{"GabionFoundation", ControlId::StartGabion,
                                                         1254},
                                           SoilLabelCase{"BlockEmbankment", ControlId::StartBlock,
                                                         1253}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
