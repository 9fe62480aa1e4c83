#include "platform/ui/WizardSheet.h"

#include "platform/FrameworkIds.h"
#include "platform/LanguagePack.h"
#include "platform/ui/HelpService.h"
#include "platform/ui/PropertyPage.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

WizardSheet::WizardSheet(const QString& caption, QWidget* parent)
    : SheetBase(caption, parent), m_titleFromPages(caption.isEmpty())
{
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    mainLayout()->addWidget(line);
    // The buttons stand in the usual wizard order whatever the desktop's own
    // button order: < Back, Next > (or Finish in its place), Cancel, Help.
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    const auto add = [this, row](int textId, const char* name) {
        auto* b = new QPushButton(LanguagePack::text(textId), this);
        b->setObjectName(QLatin1String(name));
        row->addWidget(b);
        return b;
    };
    m_back = add(FrameworkString::ButtonBack, "back");
    m_next = add(FrameworkString::ButtonNext, "next");
    m_finish = add(FrameworkString::ButtonFinish, "finish");
    auto* cancel = add(FrameworkString::ButtonCancel, "id2");
    auto* help = add(FrameworkString::ButtonHelp, "id1028");
    mainLayout()->addLayout(row);

    for (QPushButton* b : {m_back, m_next, m_finish})
        b->installEventFilter(this);
    connect(m_back, &QPushButton::clicked, this, [this] { back(); });
    connect(m_next, &QPushButton::clicked, this, [this] { next(); });
    connect(m_finish, &QPushButton::clicked, this, [this] { finish(); });
    connect(cancel, &QPushButton::clicked, this, [this] { onCancel(); });
    connect(help, &QPushButton::clicked, this, [this] {
        if (PropertyPage* p = activePage())
            HelpService::showContext(FrameworkControl::HelpContextBase + p->templateId());
    });
}

void WizardSheet::setWizardButtons(int flags)
{
    m_flags = flags;
    const bool finishShown = flags & (Finish | DisabledFinish);
    QPushButton* shown = finishShown ? m_finish : m_next;
    QPushButton* hidden = finishShown ? m_next : m_finish;
    // A clicked Next holds the focus as Finish takes its place: the focus goes
    // with it, or it would pass on to Cancel and Enter would cancel the sheet.
    const bool hadFocus = focusWidget() == hidden;
    m_back->setEnabled(flags & Back);
    m_next->setEnabled(flags & Next);
    m_finish->setEnabled(flags & Finish);
    hidden->setVisible(false);
    shown->setVisible(true);
    shown->setDefault(true);
    if (hadFocus && shown->isEnabled())
        shown->setFocus(Qt::OtherFocusReason);
}

void WizardSheet::pageActivated(int index)
{
    if (PropertyPage* page = activePage(); page && m_titleFromPages)
        setWindowTitle(page->caption());
    int flags = 0;
    if (index > 0)
        flags |= Back;
    flags |= index + 1 < pageCount() ? Next : Finish;
    setWizardButtons(flags);
}

bool WizardSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_back && watched != m_next && watched != m_finish)
        return SheetBase::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        // The second click of a double click (the window system's or two
        // quick clicks) on the page the first one opened.
        if (m_lastClickPage >= 0 && m_lastClickPage != activeIndex()) {
            m_swallowRelease = true;
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_swallowRelease) {
            m_swallowRelease = false;
            return true;
        }
        m_lastClickPage = activeIndex();
        break;
    default:
        break;
    }
    return SheetBase::eventFilter(watched, event);
}

bool WizardSheet::leave(int answer, int step)
{
    PropertyPage* current = activePage();
    if (!current || answer == -1 || !current->onKillActive())
        return false;
    const int target = answer > 0 ? pageIndexOfTemplate(answer) : activeIndex() + step;
    return page(target) && activate(target);
}

bool WizardSheet::next()
{
    if (!(m_flags & Next) || (m_flags & (Finish | DisabledFinish)))
        return false;
    PropertyPage* current = activePage();
    return current && leave(current->onWizardNext(), +1);
}

bool WizardSheet::back()
{
    if (!(m_flags & Back))
        return false;
    PropertyPage* current = activePage();
    return current && leave(current->onWizardBack(), -1);
}

bool WizardSheet::finish()
{
    PropertyPage* current = activePage();
    if (!(m_flags & Finish) || !current || !current->onWizardFinish())
        return false;
    endDialog(FrameworkControl::WizardFinish);
    return true;
}

void WizardSheet::onCancel()
{
    resetPages();
    endDialog(FrameworkControl::Cancel);
}
