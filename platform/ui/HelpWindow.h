#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QToolButton;

// The window the help book is read in: its pages, their links, back and
// forward, and the contents. One window serves every help command.
class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    explicit HelpWindow(const QUrl& contents, QWidget* parent = nullptr);

    // Shows a page of the book at its anchor.
    void showPage(const QUrl& page);
    QUrl page() const;
    QTextBrowser* browser() const { return m_browser; }
    // The window that had the keys when the help was asked for: it takes them
    // back when the help window closes.
    void setReturnWindow(QWidget* window);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void pageShown();

    QUrl m_contents;
    QTextBrowser* m_browser;
    QToolButton* m_back;
    QToolButton* m_forward;
    QPointer<QWidget> m_return;
};
