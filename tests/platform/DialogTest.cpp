#include "platform/ui/Dialog.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/QtPrompter.h"

#include <QAbstractButton>
#include <QApplication>

#include "KitFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

namespace {

// The kit's test form with one member per control.
class KitDialog : public Dialog
{
public:
    KitDialog() : Dialog(900) {}

    QString name = QStringLiteral("WALL");
    int count = 42;
    double height = 0.5;
    int check = 1;
    int radio = 2;
    int index = 1;
    int maxCount = 100;

protected:
    void doDataExchange(DataExchange& dx) override
    {
        dx.text(1001, name);
        dx.maxChars(1001, name, 8);
        dx.number(1002, count);
        dx.minMax(1002, count, 0, maxCount);
        dx.number(1003, height);
        dx.check(1004, check);
        dx.radio({1005, 1006, 1007}, radio);
        dx.index(1008, index);
    }
};

QString text(Dialog& d, int id)
{
    return d.itemAs<QLineEdit>(id)->text();
}

void type(Dialog& d, int id, const QString& t)
{
    d.itemAs<QLineEdit>(id)->setText(t);
}

} // namespace

using DialogTest = KitFixture;

TEST_F(DialogTest, BuildsFromItsTemplateAndFindsItsControls)
{
    KitDialog dlg;
    ASSERT_TRUE(dlg.create());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Kit form"));
    EXPECT_TRUE(dlg.itemAs<QLineEdit>(1001));
    EXPECT_TRUE(dlg.itemAs<QComboBox>(1008));
    EXPECT_FALSE(dlg.item(4242));
    EXPECT_FALSE(dlg.itemAs<QComboBox>(1001)); // wrong kind

    Dialog missing(4242);
    EXPECT_EQ(missing.doModal(), -1);
}

TEST_F(DialogTest, ExchangesValuesBothWays)
{
    KitDialog dlg;
    ASSERT_TRUE(dlg.create());
    ASSERT_TRUE(dlg.updateData(false));
    EXPECT_EQ(text(dlg, 1001), QStringLiteral("WALL"));
    EXPECT_EQ(text(dlg, 1002), QStringLiteral("42"));
    EXPECT_EQ(text(dlg, 1003), QStringLiteral("0.5"));
    EXPECT_TRUE(dlg.itemAs<QCheckBox>(1004)->isChecked());
    EXPECT_TRUE(dlg.itemAs<QRadioButton>(1007)->isChecked());
    EXPECT_EQ(dlg.itemAs<QComboBox>(1008)->currentIndex(), 1);

    type(dlg, 1001, QStringLiteral("SLOPE"));
    type(dlg, 1002, QStringLiteral(" 7 "));
    type(dlg, 1003, QStringLiteral("-2.25e1"));
    dlg.itemAs<QCheckBox>(1004)->setChecked(false);
    dlg.itemAs<QRadioButton>(1005)->setChecked(true);
    dlg.itemAs<QComboBox>(1008)->setCurrentIndex(2);
    ASSERT_TRUE(dlg.updateData(true));
    EXPECT_EQ(dlg.name, QStringLiteral("SLOPE"));
    EXPECT_EQ(dlg.count, 7);
    EXPECT_DOUBLE_EQ(dlg.height, -22.5);
    EXPECT_EQ(dlg.check, 0);
    EXPECT_EQ(dlg.radio, 0);
    EXPECT_EQ(dlg.index, 2);
    EXPECT_TRUE(prompter.calls().empty());
}

TEST_F(DialogTest, ARefusedValueShowsItsMessageFocusesTheFieldAndStopsTheExchange)
{
    struct Case
    {
        int id;
        const char* typed;
        int messageId; // 0: a text message of the range checks
        const char* messagePart;
    };
    const Case cases[] = {
        // A field with a range names it whatever is wrong with the number.
        {1002, "abc", 0, "Enter a whole number from 0 to 100."},
        {1002, "", 0, "Enter a whole number from 0 to 100."},
        {1002, "3.5", 0, "Enter a whole number from 0 to 100."},
        {1002, "99999999999", 0, "Enter a whole number from 0 to 100."}, // beyond int
        {1002, "101", 0, "Enter a whole number from 0 to 100."},
        {1003, "1,5", 61715, ""}, // numbers are read in the C locale
        {1003, "nan", 61715, ""},
        {1003, "1e999", 61715, ""},
        {1001, "TOOLONGNAME", 0, "no more than 8"},
    };
    for (const Case& c : cases) {
        prompter.clear();
        KitDialog dlg;
        ASSERT_TRUE(dlg.create());
        dlg.updateData(false);
        dlg.show();
        type(dlg, c.id, QString::fromUtf8(c.typed));
        dlg.itemAs<QComboBox>(1008)->setCurrentIndex(0);
        EXPECT_FALSE(dlg.updateData(true)) << c.typed;
        ASSERT_EQ(prompter.calls().size(), 1u) << c.typed;
        EXPECT_EQ(prompter.calls()[0].textId, c.messageId) << c.typed;
        EXPECT_TRUE(prompter.calls()[0].text.contains(QString::fromUtf8(c.messagePart))) << c.typed;
        EXPECT_EQ(dlg.focusWidget(), dlg.item(c.id)) << c.typed;
        EXPECT_EQ(dlg.index, 1) << "exchange went on after " << c.typed;
    }
}

TEST_F(DialogTest, OkKeepsTheDialogOpenUntilTheValuesAreRight)
{
    KitDialog dlg;
    ASSERT_TRUE(dlg.create());
    dlg.updateData(false);
    type(dlg, 1002, QStringLiteral("x"));
    dlg.itemAs<QPushButton>(1)->click();
    EXPECT_EQ(dlg.result(), 0);
    type(dlg, 1002, QStringLiteral("5"));
    dlg.itemAs<QPushButton>(1)->click();
    EXPECT_EQ(dlg.result(), 1);
    EXPECT_EQ(dlg.count, 5);

    KitDialog other;
    ASSERT_TRUE(other.create());
    other.reject(); // Escape
    EXPECT_EQ(other.result(), 2);
}

TEST_F(DialogTest, NumbersIgnoreTheUsersLocale)
{
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    KitDialog dlg;
    ASSERT_TRUE(dlg.create());
    dlg.height = 1234.5;
    dlg.updateData(false);
    EXPECT_EQ(text(dlg, 1003), QStringLiteral("1234.5"));
    type(dlg, 1003, QStringLiteral("0.25"));
    EXPECT_TRUE(dlg.updateData(true));
    EXPECT_DOUBLE_EQ(dlg.height, 0.25);
    QLocale::setDefault(previous);
}

// What a damaged file once gave: a message of 12 000 characters without a space.
// Shown, the box stays on the screen with its button, the text cut short; the
// whole text is under the box's details.
TEST_F(DialogTest, MessageTallerThanTheScreenIsCutToFitIt)
{
    QString text = QStringLiteral("The class \"");
    for (int i = 0; i < 3000; ++i)
        text += QStringLiteral("\\xff");
    text += QStringLiteral("\" does not belong in this file");
    auto box = QtPrompter::buildBox(text, QString(), Prompter::Icon::Error, Prompter::Buttons::Ok,
                                    nullptr);
    box->show();
    QApplication::processEvents();
    const QRect screen = box->screen()->availableGeometry();
    EXPECT_LE(box->frameGeometry().height(), screen.height());
    EXPECT_LE(box->geometry().width(), screen.width());
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(screen.contains(QRect(ok->mapToGlobal(QPoint(0, 0)), ok->size())));
    EXPECT_TRUE(box->text().startsWith(QStringLiteral("The class \"\\xff")));
    EXPECT_TRUE(box->text().endsWith(QStringLiteral("...")));
    EXPECT_EQ(box->detailedText(), text);

    const QString shortText = QStringLiteral("The file could not be read.");
    auto small = QtPrompter::buildBox(shortText, QString(), Prompter::Icon::Error,
                                      Prompter::Buttons::Ok, nullptr);
    EXPECT_EQ(small->text(), shortText);
    EXPECT_TRUE(small->detailedText().isEmpty());
}

TEST_F(DialogTest, MessageBoxesTakeTheirTextsFromThePack)
{
    auto box =
        QtPrompter::buildBox(LanguagePack::text(500), LanguagePack::text(501),
                             Prompter::Icon::Question, Prompter::Buttons::YesNoCancel, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Test message"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Test caption"));
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);

    auto untitled = QtPrompter::buildBox(QStringLiteral("x"), QString(), Prompter::Icon::Error,
                                         Prompter::Buttons::Ok, nullptr);
    EXPECT_EQ(untitled->windowTitle(), QApplication::applicationDisplayName());

    EXPECT_EQ(QtPrompter::answerOf(QMessageBox::Yes), Prompter::Yes);
    EXPECT_EQ(QtPrompter::answerOf(QMessageBox::No), Prompter::No);
    EXPECT_EQ(QtPrompter::answerOf(QMessageBox::NoButton), Prompter::Cancel); // closed window
}
