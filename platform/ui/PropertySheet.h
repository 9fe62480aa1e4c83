#pragma once

#include "platform/ui/SheetBase.h"

class QPushButton;
class QTabBar;

// A tabbed property sheet. Changing tabs asks the active page to accept leaving.
// OK checks the active page, then commits every page built so far in order; the
// first page whose commit fails is shown again and the sheet stays open. OK ends
// with 1, Cancel with 2.
class PropertySheet : public SheetBase
{
    Q_OBJECT
public:
    explicit PropertySheet(const QString& caption, QWidget* parent = nullptr);

    void accept() override { onOK(); }
    void reject() override { onCancel(); }

    // Commits the pages as OK does, without closing. True when every commit succeeded.
    bool apply();

    void pageModified() override;

protected:
    virtual void onOK();
    virtual void onCancel();
    void pagesChanged() override;
    void pageActivated(int index) override;

private:
    void tabChosen(int index);

    QTabBar* m_tabs;
    QPushButton* m_apply;
};
