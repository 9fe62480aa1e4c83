#include "ostrel/DOstrelExecuteDlg.h"

#include "model/FieldRanges.h"
#include "model/OOstrel.h"
#include "model/Units.h"
#include "platform/LanguagePack.h"
#include "platform/Prompter.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/QtPrompter.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

DOstrelExecuteDlg::DOstrelExecuteDlg(UnitSystem units, const OOstrel& wall, QWidget* parent)
    : Dialog(kTemplateId, parent), m_bFirstLevel(wall.ResultFlag ? 1 : 0), m_nUnits(units),
      m_wall(wall)
{
    m_dDepth = ToUserUnits(LevelDepth(0).value_or(wall.FirstLevelDepth), kQtyLength, units);
}

std::optional<double> DOstrelExecuteDlg::LevelDepth(int level) const
{
    // The list runs from the lowest layer to the highest; the layer laid at a
    // depth of its own, when the wall has one, is its last.
    const qint64 extra = m_wall.ExtraValue != 0.0f ? 1 : 0;
    const qint64 index = qint64(m_wall.Layers.size()) - 1 - level - extra;
    if (index < 0 || index >= qint64(m_wall.Layers.size()))
        return std::nullopt;
    return double(m_wall.Layers[size_t(index)]->L1);
}

bool DOstrelExecuteDlg::onInitDialog()
{
    if (auto* box = itemAs<QCheckBox>(kFirstLevel)) {
        box->setChecked(m_bFirstLevel != 0);
        connect(box, &QCheckBox::toggled, this, [this] { OnCheckFirstLevel(); });
    }
    if (auto* label = itemAs<QLabel>(kUnitLabel)) {
        if (m_nUnits == -1)
            label->setText(label->text() + QStringLiteral(" [ft]"));
        else if (m_nUnits == 1 || m_nUnits == 2)
            label->setText(label->text() + QStringLiteral(" [m]"));
    }
    DataExchange dx(this, false, QtPrompter::current());
    dx.number(kDepth, m_dDepth);
    OnCheckFirstLevel();
    return Dialog::onInitDialog();
}

void DOstrelExecuteDlg::OnCheckFirstLevel()
{
    const auto* box = itemAs<QCheckBox>(kFirstLevel);
    if (auto* edit = item(kDepth))
        edit->setEnabled(box && box->isChecked());
}

void DOstrelExecuteDlg::onOK()
{
    const auto* box = itemAs<QCheckBox>(kFirstLevel);
    if (!box || !box->isChecked()) {
        m_bFirstLevel = 0;
        endDialog(1);
        return;
    }
    Prompter& prompter = QtPrompter::current();
    DataExchange dx(this, true, prompter);
    dx.number(kDepth, m_dDepth);
    // More than 0 and above the second level: told below, with their own messages.
    dx.rangeCheckedOnStore(kDepth, InUserUnits(FieldRanges::kPositiveLength, kQtyLength, m_nUnits));
    if (dx.failed())
        return;
    const auto refuse = [&](int text) {
        prompter.message(text, kCaption, Prompter::Icon::Error, Prompter::Buttons::Ok);
        if (auto* edit = item(kDepth))
            edit->setFocus();
    };
    const std::optional<double> second = LevelDepth(1);
    if (!second) {
        // Without a second level there is nothing the first must lie above.
        prompter.message(kFewerThanTwoLevels, kCaption, Prompter::Icon::Error,
                         Prompter::Buttons::Ok);
        return;
    }
    if (m_dDepth >= ToUserUnits(*second, kQtyLength, m_nUnits)) {
        refuse(kTextNotAbove);
        return;
    }
    if (m_dDepth <= 0.0) {
        refuse(kTextNotPositive);
        return;
    }
    m_bFirstLevel = 1;
    endDialog(1);
}
