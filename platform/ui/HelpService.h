#pragma once

#include <QString>

// The help of the program: opens the installed help file at a context (a
// dialog's template id plus 0x20000, or a help command), or tells the user that
// no help is installed.
class HelpService
{
public:
    static void setHelpFile(const QString& path);
    static const QString& helpFile();

    // The help file at the topic of a context id.
    static void showContext(int context);
    // Its contents page, and the page that explains the help itself.
    static void showContents();
    static void showUsing();

    // Where showContext goes: the help file with an anchor per context; empty
    // when no help file exists.
    static QString contextUrl(int context);

private:
    static void open(const QString& anchor);
};
