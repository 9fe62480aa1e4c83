#include "platform/ui/HelpWindow.h"

#include "platform/ui/KeysBeside.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

HelpWindow::HelpWindow(const QUrl& contents, QWidget* parent)
    : QWidget(parent, Qt::Window), m_contents(contents), m_browser(new QTextBrowser(this)),
      m_back(new QToolButton(this)), m_forward(new QToolButton(this))
{
    setObjectName(QStringLiteral("help"));
    setAttribute(Qt::WA_DeleteOnClose);
    // An open help window does not keep the program running once its main
    // window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* home = new QToolButton(this);
    auto* closeButton = new QToolButton(this);
    home->setText(tr("&Contents"));
    m_back->setText(tr("&Back"));
    m_forward->setText(tr("&Forward"));
    closeButton->setText(tr("C&lose"));
    home->setObjectName(QStringLiteral("contents"));
    m_back->setObjectName(QStringLiteral("back"));
    m_forward->setObjectName(QStringLiteral("forward"));
    closeButton->setObjectName(QStringLiteral("close"));
    m_browser->setObjectName(QStringLiteral("page"));
    // Links to other programs' pages are not followed: the book is read here.
    m_browser->setOpenExternalLinks(false);
    m_browser->setOpenLinks(true);

    auto* bar = new QHBoxLayout;
    for (QToolButton* b : {home, m_back, m_forward})
        bar->addWidget(b);
    bar->addStretch();
    bar->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_browser);

    connect(home, &QToolButton::clicked, this, [this] { showPage(m_contents); });
    connect(m_back, &QToolButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QToolButton::clicked, m_browser, &QTextBrowser::forward);
    connect(closeButton, &QToolButton::clicked, this, &QWidget::close);
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] { pageShown(); });
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    new QShortcut(QKeySequence::Close, this, [this] { close(); });
    new QShortcut(QKeySequence(Qt::Key_Escape), this, [this] { close(); });
    resize(720, 640);
}

void HelpWindow::showPage(const QUrl& page)
{
    m_browser->setSource(page);
    // The same page again keeps its place: the anchor is sought anew.
    if (!page.fragment().isEmpty())
        m_browser->scrollToAnchor(page.fragment());
}

QUrl HelpWindow::page() const
{
    return m_browser->source();
}

void HelpWindow::pageShown()
{
    const QString title = m_browser->documentTitle();
    setWindowTitle(title.isEmpty() ? tr("%1 Help").arg(QApplication::applicationDisplayName())
                                   : title);
}

void HelpWindow::setReturnWindow(QWidget* window)
{
    if (window && window->window() != this)
        m_return = window->window();
}

void HelpWindow::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    handKeysBack(*this, m_return);
}
