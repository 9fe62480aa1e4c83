// The help book: the page a help context opens, and the book the program ships
// checked against the dialogs of the language pack and against its own links.

#include "platform/HelpBook.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// --- the map of contexts

struct ContextCase
{
    const char* name;
    int context;
    const char* file;     // the page's file name
    const char* fragment; // its anchor
};

void PrintTo(const ContextCase& c, std::ostream* os)
{
    *os << c.name;
}

// A book of the map below: 0x20000 + 139 = 131211 is template 139.
const ContextCase kContexts[] = {
    {"DialogWithAnchor", 131211, "section.html", "soils"},
    {"DialogWithoutAnchor", 0x20000 + 205, "dxf.html", ""},
    {"CommentAfterTheLine", 0x20000 + 150, "analysis.html", "global"},
    {"UnknownDialog", 0x20000 + 999, "index.html", ""},
    {"MalformedLineIsSkipped", 0x20000 + 12, "index.html", ""},
    {"NoDialogContext", 7, "index.html", ""},
};

class HelpBookContextTest : public ::testing::TestWithParam<ContextCase>
{
};

TEST_P(HelpBookContextTest, OpensThePageTheMapNames)
{
    const ContextCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("index.html")), "<html></html>"));
    ASSERT_TRUE(writeFile(dir.filePath(QStringLiteral("contexts.txt")),
                          "# template id, page\n"
                          "139 section.html#soils\n"
                          "  205   dxf.html\n"
                          "150 analysis.html#global  # the first page of a search\n"
                          "12 two words here\n"
                          "x index.html\n"));
    const HelpBook book(dir.filePath(QStringLiteral("index.html")));
    ASSERT_TRUE(book.isInstalled());
    const QUrl page = book.page(c.context);
    EXPECT_EQ(page.toLocalFile().toStdString(),
              dir.filePath(QString::fromLatin1(c.file)).toStdString());
    EXPECT_EQ(page.fragment().toStdString(), c.fragment);
}

INSTANTIATE_TEST_SUITE_P(Map, HelpBookContextTest, ::testing::ValuesIn(kContexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HelpBook, NothingIsInstalledWithoutItsContentsPage)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& path : {QString(), dir.filePath(QStringLiteral("index.html"))}) {
        const HelpBook book(path);
        EXPECT_FALSE(book.isInstalled());
        EXPECT_TRUE(book.contents().isEmpty());
        EXPECT_TRUE(book.usingHelp().isEmpty());
        EXPECT_TRUE(book.page(0x20000 + 139).isEmpty());
    }
}

// --- the book the program ships

// The anchors (<a name="...">) and the links (href="...") of a page.
QSet<QString> anchorsOf(const QString& text)
{
    QSet<QString> anchors;
    static const QRegularExpression name(QStringLiteral("<a name=\"([^\"]+)\""));
    for (auto it = name.globalMatch(text); it.hasNext();)
        anchors.insert(it.next().captured(1));
    return anchors;
}

QStringList linksOf(const QString& text)
{
    QStringList links;
    static const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
    for (auto it = href.globalMatch(text); it.hasNext();)
        links << it.next().captured(1);
    return links;
}

class ShippedHelpBook : public ::testing::Test
{
protected:
    // "page.html#anchor" exists in the book; a page alone needs only the file.
    ::testing::AssertionResult exists(const QString& target, const QString& from)
    {
        const QString file = target.section(QLatin1Char('#'), 0, 0);
        const QString anchor = target.section(QLatin1Char('#'), 1);
        const QString text = readText(QStringLiteral(HELP_BOOK_DIR "/") + file);
        if (text.isEmpty())
            return ::testing::AssertionFailure()
                   << from.toStdString() << ": no page " << file.toStdString();
        if (!anchor.isEmpty() && !anchorsOf(text).contains(anchor))
            return ::testing::AssertionFailure()
                   << from.toStdString() << ": no anchor \"" << anchor.toStdString() << "\" in "
                   << file.toStdString();
        return ::testing::AssertionSuccess();
    }

    const HelpBook book{QStringLiteral(HELP_BOOK_DIR "/index.html")};
};

// Every dialog template of the language pack, and the wall lists' own context
// (template 147), opens a page of its own part of the book, which is there.
TEST_F(ShippedHelpBook, EveryDialogOfThePackHasItsPage)
{
    ASSERT_TRUE(book.isInstalled());
    QList<int> templates{147};
    for (const QFileInfo& ui :
         QDir(QStringLiteral(ENGLISH_DIALOGS_DIR)).entryInfoList({QStringLiteral("*.ui")}))
        templates << ui.baseName().toInt();
    ASSERT_GT(templates.size(), 80);
    for (int id : templates) {
        const auto it = book.pages().constFind(id);
        ASSERT_NE(it, book.pages().cend()) << "template " << id << " has no page";
        EXPECT_TRUE(exists(it.value(), QStringLiteral("template %1").arg(id)));
        EXPECT_NE(book.page(HelpBook::kDialogContextBase + id), book.contents())
            << "template " << id;
    }
}

// Every link of every page leads to a page and anchor of the book, and every
// page is reached from the contents.
TEST_F(ShippedHelpBook, LinksLeadIntoTheBookAndReachEveryPage)
{
    const QStringList pages =
        QDir(QStringLiteral(HELP_BOOK_DIR)).entryList({QStringLiteral("*.html")});
    ASSERT_GT(pages.size(), 10);
    QSet<QString> reached{QStringLiteral("index.html")};
    QStringList queue{QStringLiteral("index.html")};
    while (!queue.isEmpty()) {
        const QString page = queue.takeFirst();
        const QString text = readText(QStringLiteral(HELP_BOOK_DIR "/") + page);
        EXPECT_TRUE(text.contains(QStringLiteral("<title>"))) << page.toStdString();
        for (QString link : linksOf(text)) {
            EXPECT_FALSE(link.contains(QLatin1Char(':'))) << page.toStdString() << " leads out of "
                                                          << "the book: " << link.toStdString();
            if (link.startsWith(QLatin1Char('#')))
                link.prepend(page);
            EXPECT_TRUE(exists(link, page));
            const QString file = link.section(QLatin1Char('#'), 0, 0);
            if (!reached.contains(file)) {
                reached.insert(file);
                queue << file;
            }
        }
    }
    for (const QString& page : pages)
        EXPECT_TRUE(reached.contains(page)) << page.toStdString() << " is not reached";
}

// What the book says of the program's habits is what the program does: the
// object dialogs keep after Cancel the objects made with OK, deleted and renamed
// (the walks of tests/walk/DialogHabitsWalkTest.cpp show it), and a standard
// with two combinations of one analysis runs the one chosen, the other in a
// second window, each with its own analysis.
struct BookSays
{
    const char* page;
    const char* says;    // words of the page, its tags and line breaks taken out
    const char* saysNot; // a claim the program does not keep; empty for none
};

const BookSays kBookSays[] = {
    {"section.html", "objects made with OK, deleted or renamed in the dialog",
     "OK keeps every change of the dialog, Cancel none"},
    {"section.html", "Deleting the only object leaves the dialog on a new one", ""},
    {"analysis.html", "runs the one chosen on this page, not both", ""},
    {"analysis.html", "open a second window on the project (Window > New Window)", ""},
};

TEST_F(ShippedHelpBook, SaysWhatTheProgramDoes)
{
    for (const BookSays& c : kBookSays) {
        QString text = readText(QStringLiteral(HELP_BOOK_DIR "/") + QString::fromLatin1(c.page));
        text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
        text = text.simplified();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.says))) << c.page << ": " << c.says;
        if (*c.saysNot) {
            EXPECT_FALSE(text.contains(QString::fromLatin1(c.saysNot))) << c.page << ": " << c.saysNot;
        }
    }
}

} // namespace
