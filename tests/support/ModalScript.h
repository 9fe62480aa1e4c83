#pragma once

#include "platform/ui/TemplateForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Runs `script` on the next modal window of type T once it is up. A window that
// never comes ends the waiting after a few thousand turns of the event loop; one
// the script leaves open is cancelled.
template <class T> void WhenShown(std::function<void(T&)> script)
{
    auto* timer = new QTimer;
    auto turns = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, turns, script] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            script(*w);
            // A script that failed half-way must not leave the test waiting.
            if (w->isVisible()) {
                ADD_FAILURE() << "the script left the window open";
                w->reject();
            }
        } else if (++*turns > 5000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "the window never came";
        }
    });
    timer->start(1);
}

// Types `text` over the whole of an edit of a form, as a user does.
inline void Type(TemplateForm& form, int id, const QString& text)
{
    auto* edit = form.itemAs<QLineEdit>(id);
    ASSERT_NE(edit, nullptr) << id;
    ASSERT_FALSE(edit->isReadOnly()) << id;
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
}

// Clicks a button of a form.
inline void Click(TemplateForm& form, int id)
{
    QWidget* button = form.item(id);
    ASSERT_NE(button, nullptr) << id;
    QTest::mouseClick(button, Qt::LeftButton);
}
