#pragma once

#include "dialogs/controls/CFlexGrid.h"
#include "dialogs/controls/CFlexGridEditor.h"

#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

// Types into an edit as a user does: select all, then the keys (an empty text
// clears the edit).
inline void typeInto(QWidget* edit, const QString& text)
{
    ASSERT_NE(edit, nullptr);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

// Types the rows of the point table of a dialog from its first cell, Enter after
// each cell; cells a row does not give are left empty.
inline void typeRows(QWidget& dlg, const std::vector<QStringList>& rows)
{
    auto* grid = dlg.findChild<CFlexGrid*>();
    auto* editor = dlg.findChild<CFlexGridEditor*>();
    ASSERT_TRUE(grid && editor);
    grid->setFocus();
    grid->SetRowCol(1, 1);
    editor->ShowCellEditor();
    for (const QStringList& row : rows)
        for (int c = 1; c < grid->Cols(); ++c) {
            QTest::keyClick(editor->editor(), Qt::Key_A, Qt::ControlModifier);
            if (c <= row.size())
                QTest::keyClicks(editor->editor(), row[c - 1]);
            else
                QTest::keyClick(editor->editor(), Qt::Key_Delete);
            QTest::keyClick(editor->editor(), Qt::Key_Return);
        }
}
