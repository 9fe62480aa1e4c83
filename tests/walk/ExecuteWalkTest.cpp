#include "ProgramWalk.h"

#include "dialogs/DNormativaDlg.h"
#include "dialogs/DStabilitySht.h"
#include "document/CTolvenhartDoc.h"
#include "document/ProjectCommandIds.h"
#include "model/OSearch.h"
#include "platform/FrameworkIds.h"
#include "view/CTolvenhartView.h"

#include <QApplication>
#include <QComboBox>

#include <gtest/gtest.h>

#include <iostream>

namespace {

// Logs every window it is given and answers it with Enter.
ProgramWalk::Action logAndEnter(QStringList& log)
{
    return [&log](Modal& m) {
        log << m.title() + QStringLiteral(": ") + m.text();
        m.key(Qt::Key_Return);
    };
}

TEST(ExecuteWalk, DISABLED_Probe)
{
    ProgramWalk walk;
    ASSERT_TRUE(walk.start({walk.copyOfTestFile(qEnvironmentVariable("PROBE_SAMPLE"))}));
    QStringList log;
    walk.answer({[&](Modal& standard) {
                     for (int id : {DNormativaDlg::kGroupCombo, DNormativaDlg::kStandardCombo}) {
                     auto* combo = qobject_cast<QComboBox*>(standard.control(id));
                     QStringList items;
                     for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
                     log << QString::number(id) + ":" + QString::number(combo->currentIndex()) + ":" + items.join(",");
                     }
                     standard.pick(DNormativaDlg::kGroupCombo, 2);
                 },
                 [&](Modal& standard) {
                     auto* combo = qobject_cast<QComboBox*>(standard.control(DNormativaDlg::kStandardCombo));
                     QStringList items;
                     for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
                     log << QString::number(combo->currentIndex()) + ":" + items.join(",");
                 },
                 [&](Modal& standard) { log << standard.title(); standard.click(FrameworkControl::Ok); }});
    walk.answer([&](Modal& q) { log << q.text(); q.clickButton("Yes"); });
    walk.command(CommandId::ChangeStandard);
    walk.allAnswered();
    std::cerr << "standard " << walk.document()->m_nStandardId << " " << log.join("|").toStdString() << "\n";
    log.clear();
    for (int i = 0; i < 2; ++i)
        walk.answer([&](Modal& m) { log << m.title() + QStringLiteral(": ") + m.text(); m.pick(DCombinationPrp::kCombo, 1); m.window()->grab().save("/tmp/probe1.png"); m.nextToFinish(); m.window()->grab().save("/tmp/probe2.png"); });
    std::cerr << "enabled " << walk.isEnabled(CommandId::GlobalStability) << "\n";
    walk.command(CommandId::GlobalStability);
    walk.allAnswered();
    std::cerr << "kind: " << log.join("|").toStdString() << "\n";
    log.clear();
    for (int i = 0; i < 4; ++i)
        walk.answer(logAndEnter(log));
    std::cerr << "exec enabled " << walk.isEnabled(CommandId::Execute) << "\n";
    walk.command(CommandId::Execute);
    walk.allAnswered();
    std::cerr << "execute: " << log.join("|").toStdString() << " results " << walk.view()->HoldsResults() << "\n";
}

} // namespace
