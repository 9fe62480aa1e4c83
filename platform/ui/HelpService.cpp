#include "platform/ui/HelpService.h"

#include "platform/FrameworkIds.h"
#include "platform/LanguagePack.h"
#include "platform/ui/QtPrompter.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {
QString g_helpFile;
}

void HelpService::setHelpFile(const QString& path)
{
    g_helpFile = path;
}

const QString& HelpService::helpFile()
{
    return g_helpFile;
}

QString HelpService::contextUrl(int context)
{
    if (g_helpFile.isEmpty() || !QFileInfo::exists(g_helpFile))
        return {};
    QUrl url = QUrl::fromLocalFile(QFileInfo(g_helpFile).absoluteFilePath());
    if (context > 0)
        url.setFragment(QStringLiteral("context-%1").arg(context, 0, 16));
    return url.toString();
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
    open(contextUrl(0));
}

void HelpService::open(const QString& url)
{
    Prompter& prompter = QtPrompter::current();
    if (url.isEmpty()) {
        prompter.message(FrameworkString::NoHelp, Prompter::Icon::Information);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl(url))) {
        const LanguagePack* pack = LanguagePack::current();
        const QString text = pack ? pack->string(FrameworkString::HelpNotOpened) : QString();
        prompter.messageText(text.arg(g_helpFile), QString(), Prompter::Icon::Warning,
                             Prompter::Buttons::Ok);
    }
}
