#include "platform/ui/HelpService.h"

#include "platform/FrameworkIds.h"
#include "platform/HelpBook.h"
#include "platform/LanguagePack.h"
#include "platform/ui/HelpWindow.h"
#include "platform/ui/QtPrompter.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QUrl>

namespace {
QString g_helpFile;
QPointer<HelpWindow> g_window;
} // namespace

void HelpService::setHelpFile(const QString& path)
{
    g_helpFile = path;
}

const QString& HelpService::helpFile()
{
    return g_helpFile;
}

HelpWindow* HelpService::window()
{
    return g_window;
}

QString HelpService::contextUrl(int context)
{
    const HelpBook book(g_helpFile);
    return (context > 0 ? book.page(context) : book.contents()).toString();
}

void HelpService::showContext(int context)
{
    open(contextUrl(context));
}

void HelpService::showContents()
{
    open(contextUrl(0));
}

void HelpService::showUsing()
{
    open(HelpBook(g_helpFile).usingHelp().toString());
}

void HelpService::open(const QString& url)
{
    Prompter& prompter = QtPrompter::current();
    if (url.isEmpty()) {
        prompter.message(FrameworkString::NoHelp, Prompter::Icon::Information);
        return;
    }
    const QUrl page(url);
    if (!QFileInfo(page.toLocalFile()).isFile()) {
        const LanguagePack* pack = LanguagePack::current();
        const QString text = pack ? pack->string(FrameworkString::HelpNotOpened) : QString();
        prompter.messageText(text.arg(page.toLocalFile()), QString(), Prompter::Icon::Warning,
                             Prompter::Buttons::Ok);
        return;
    }
    // Opened from a dialog, the window belongs to it: a window of its own
    // would be blocked by the dialog and could not be read or scrolled.
    QWidget* owner = QApplication::activeModalWidget();
    QWidget* asking = QApplication::activeWindow();
    if (g_window && g_window->parentWidget() != owner)
        g_window->setParent(owner, Qt::Window);
    if (!g_window)
        g_window = new HelpWindow(HelpBook(g_helpFile).contents(), owner);
    g_window->setReturnWindow(asking ? asking : owner);
    g_window->showPage(page);
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
}
