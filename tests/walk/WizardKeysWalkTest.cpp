#include "ProgramWalk.h"
#include "WalkSteps.h"

#include "document/CTolvenhartDoc.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

// The block wizard's soil page after OK in its last soil dialog: the wizard
// takes the keys again without a click (the keys go where the keyboard's go,
// to the window that has the focus): Tab moves the focus on in the wizard and
// Alt+N goes to the next page. A bare X server hands the keys to no window
// when a dialog closes, so only there can this walk fail.
namespace {

TEST(WizardKeysWalk, TheWizardTakesTheKeysAfterItsSoilDialog)
{
    ProgramWalk walk;
    bool keysToWizard = false, tabMoved = false, nextByKey = false;
    std::string focusBefore, focusAfter;
    walkBlockWizard(
        walk, "2.032", {[](Modal& w) { w.click(w.child(QStringLiteral("finish"))); }}, nullptr, {},
        [&](Modal& w) {
            QWindow* wizard = w.window()->windowHandle();
            keysToWizard =
                waitFor([wizard] { return QGuiApplication::focusWindow() == wizard; }, 3000);
            QWidget* before = QApplication::focusWidget();
            focusBefore = before ? before->objectName().toStdString() : "nothing";
            if (QWindow* keys = QGuiApplication::focusWindow()) {
                QTest::keyClick(keys, Qt::Key_Tab);
                // The focus moves when the program has handled the key.
                tabMoved = waitFor(
                    [&] {
                        QWidget* after = QApplication::focusWidget();
                        return after && after != before && w.window()->isAncestorOf(after);
                    },
                    3000);
                QWidget* after = QApplication::focusWidget();
                focusAfter = after ? after->objectName().toStdString() : "nothing";
                QTest::keyClick(keys, Qt::Key_N, Qt::AltModifier);
            }
            // The wall page's width field shows once the soil page is left.
            nextByKey = waitFor(
                [&w] {
                    for (QWidget* f : w.window()->findChildren<QWidget*>(QStringLiteral("id1068")))
                        if (f->isVisible())
                            return true;
                    return false;
                },
                2000);
            if (!nextByKey)
                w.click(w.child(QStringLiteral("next")));
        });
    ASSERT_TRUE(walk.start());
    EXPECT_TRUE(walk.allAnswered());
    EXPECT_TRUE(keysToWizard) << "the keys go to no window of the program";
    EXPECT_TRUE(tabMoved) << "Tab left the focus on " << focusBefore << " (then " << focusAfter
                          << ")";
    EXPECT_TRUE(nextByKey) << "Alt+N did not leave the soil page";
    ASSERT_NE(walk.document(), nullptr);
    EXPECT_EQ(walk.document()->m_BlockWalls.size(), 1u);
}

} // namespace
