#pragma once

#include "platform/ui/SheetBase.h"

class QPushButton;

// A wizard: one page at a time with Back, Next (or Finish), Cancel and Help.
// Leaving a page with Next or Back first asks the page (onWizardNext or
// onWizardBack), then checks it (onKillActive): Back validates too. The second
// click of a double click on these buttons does not leave the page the first
// one opened. Each page
// sets its own buttons in onSetActive; until it does, Back is offered after the
// first page and Next before the last, Finish on the last. Finish ends the run
// with 12325, Cancel with 2.
class WizardSheet : public SheetBase
{
    Q_OBJECT
public:
    enum WizardButton
    {
        Back = 0x1,
        Next = 0x2,
        Finish = 0x4,
        DisabledFinish = 0x8, // Finish shown but greyed
    };

    explicit WizardSheet(const QString& caption, QWidget* parent = nullptr);

    void setWizardButtons(int flags);
    int wizardButtons() const { return m_flags; }

    // What the buttons do, callable from tests and from pages.
    bool next();
    bool back();
    bool finish();

    void accept() override { finish(); }
    void reject() override { onCancel(); }

protected:
    virtual void onCancel();
    void pageActivated(int index) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool leave(int answer, int step);

    QPushButton* m_back;
    QPushButton* m_next;
    QPushButton* m_finish;
    int m_flags = 0;
    // The page the last click on Back, Next or Finish was on: a double click
    // whose first click opened another page does not leave that page, which
    // the user has not seen yet.
    int m_lastClickPage = -1;
    bool m_swallowRelease = false;
    // A wizard made without a caption is titled by the page it shows.
    bool m_titleFromPages = false;
};
