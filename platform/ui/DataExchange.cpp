#include "platform/ui/DataExchange.h"

#include "platform/CFormat.h"
#include "platform/FrameworkIds.h"
#include "platform/LanguagePack.h"
#include "platform/Prompter.h"
#include "platform/ui/UiTemplate.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

// "%1 is out of range: enter a number from %2 to %3." (the typed text, the ends)
constexpr int kLengthOutOfRangeText = 2640;
// "Enter a number more than %1 and at most %2."
constexpr int kParseRealAboveRange = 2800;

DataExchange::Recorder* g_recorder = nullptr;

// Numbers are typed and shown in the C locale, whatever the user's locale says.
QString formatDouble(double v, int digits)
{
    return cFormatText("%.*g", digits, v);
}

QString pack(int id)
{
    const LanguagePack* p = LanguagePack::current();
    return p ? p->string(id) : QString();
}

// What names a field beside it: a label, or a check box that switches the
// field on ("Back friction reduction [%]" before its edit).
QWidget* namingWidget(QWidget* w)
{
    if (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w))
        return w;
    return nullptr;
}

// The label (or check box) that stands before `control` in `layout` or in a
// layout nested in it: the cell to its left in a grid, its row's label in a
// form, the item before it in a box.
QWidget* labelBefore(QLayout* layout, QWidget* control)
{
    if (!layout)
        return nullptr;
    const int at = layout->indexOf(control);
    if (at >= 0) {
        if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(at, &row, &column, &rows, &columns);
            // A second field of a row ("Strip from / to" with two edits) goes by
            // the row's label.
            for (int c = column - 1; c >= 0; --c) {
                QLayoutItem* left = grid->itemAtPosition(row, c);
                QWidget* widget = left ? left->widget() : nullptr;
                if (QWidget* label = namingWidget(widget))
                    return label;
                if (!qobject_cast<QLineEdit*>(widget))
                    return nullptr;
            }
            return nullptr;
        }
        if (auto* form = qobject_cast<QFormLayout*>(layout))
            return namingWidget(form->labelForField(control));
        if (qobject_cast<QBoxLayout*>(layout) && at > 0)
            return namingWidget(layout->itemAt(at - 1)->widget());
        return nullptr;
    }
    for (int i = 0; i < layout->count(); ++i) {
        QLayout* nested = layout->itemAt(i)->layout();
        if (!nested)
            continue;
        if (QWidget* label = labelBefore(nested, control))
            return label;
        // A field that opens a row of its own layout (an edit with a button
        // beside it) goes by that row's label in a form.
        if (auto* form = qobject_cast<QFormLayout*>(layout);
            form && nested->count() > 0 && nested->itemAt(0)->widget() == control)
            return namingWidget(form->labelForField(nested));
    }
    return nullptr;
}

// What the user reads as the name of a control: the text of the label whose
// buddy it is, or of the label before it; empty when it has none.
QString exchangeFieldName(QWidget* root, QWidget* control)
{
    QWidget* label = nullptr;
    for (QLabel* l : root->findChildren<QLabel*>())
        if (l->buddy() == control) {
            label = l;
            break;
        }
    if (!label && control->parentWidget())
        label = labelBefore(control->parentWidget()->layout(), control);
    QString name;
    if (auto* text = qobject_cast<QLabel*>(label))
        name = text->text();
    else if (auto* box = qobject_cast<QCheckBox*>(label))
        name = box->text();
    else
        return QString();
    name.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    name = name.trimmed();
    while (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name.trimmed();
}

} // namespace

QString DataExchange::fieldName(QWidget* root, int id)
{
    QWidget* w = UiTemplate::control(root, id);
    return w ? exchangeFieldName(root, w) : QString();
}

void DataExchange::setRecorder(Recorder* recorder)
{
    g_recorder = recorder;
}

void DataExchange::noteExchanged(QWidget* root, int id)
{
    if (g_recorder && UiTemplate::control(root, id))
        g_recorder->exchanged(root, id);
}

void DataExchange::noteRanged(QWidget* root, int id, const FieldRange& range)
{
    if (g_recorder && UiTemplate::control(root, id))
        g_recorder->ranged(root, id, range);
}

QString DataExchange::rangeText(const FieldRange& range)
{
    return pack(range.MinOpen ? kParseRealAboveRange : int(FrameworkString::ParseRealRange))
        .arg(formatDouble(range.Min, 15), formatDouble(range.Max, 15));
}

QString DataExchange::rangeRefusal(QWidget* root, int id, const FieldRange& range)
{
    const QString name = fieldName(root, id);
    return name.isEmpty() ? rangeText(range) : name + QStringLiteral(": ") + rangeText(range);
}

QString DataExchange::rangeRefusal(QWidget* root, int id, double min, double max)
{
    return rangeRefusal(root, id, FieldRange{min, max});
}

DataExchange::DataExchange(QWidget* root, bool saving, Prompter& prompter)
    : m_root(root), m_saving(saving), m_prompter(prompter)
{
}

DataExchange::~DataExchange()
{
    showRefusedNumber(QString());
}

bool DataExchange::failed()
{
    showRefusedNumber(QString());
    return m_failed;
}

void DataExchange::refuseNumber(int id, int messageId)
{
    if (m_failed)
        return;
    m_failed = true;
    m_refusedNumberId = id;
    m_refusedNumberMessage = messageId;
}

// `range` is the field's own message ("Enter a number from 0 to 90."); empty
// when the field has no range check, and the plain message is shown.
void DataExchange::showRefusedNumber(const QString& range)
{
    if (!m_refusedNumberMessage)
        return;
    const int id = m_refusedNumberId, messageId = m_refusedNumberMessage;
    m_refusedNumberId = m_refusedNumberMessage = 0;
    m_failed = false;
    if (!range.isEmpty())
        failText(id, range);
    else
        fail(id, messageId);
}

QWidget* DataExchange::control(int id) const
{
    return m_failed ? nullptr : UiTemplate::control(m_root, id);
}

void DataExchange::writeText(QWidget* w, const QString& text) const
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(text);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w))
        c->setEditText(text);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        p->setPlainText(text);
}

void DataExchange::text(int id, QString& value)
{
    QWidget* w = control(id);
    if (!w)
        return;
    if (!m_saving) {
        writeText(w, value);
        return;
    }
    if (auto* e = qobject_cast<QLineEdit*>(w))
        value = e->text();
    else if (auto* l = qobject_cast<QLabel*>(w))
        value = l->text();
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        value = b->text();
    else if (auto* c = qobject_cast<QComboBox*>(w))
        value = c->currentText();
    else if (auto* p = qobject_cast<QPlainTextEdit*>(w))
        value = p->toPlainText();
}

bool DataExchange::readNumberText(int id, QString& text)
{
    if (!control(id))
        return false;
    this->text(id, text);
    return true;
}

void DataExchange::noteNumber(int id)
{
    if (m_saving)
        noteExchanged(m_root, id);
}

void DataExchange::number(int id, int& value)
{
    noteNumber(id);
    if (!m_saving) {
        if (QWidget* w = control(id))
            writeText(w, cFormatText("%d", value));
        return;
    }
    QString t;
    if (!readNumberText(id, t))
        return;
    if (auto v = cParseInt(t))
        value = *v;
    else
        refuseNumber(id, FrameworkString::ParseInt);
}

void DataExchange::number(int id, double& value)
{
    noteNumber(id);
    if (!m_saving) {
        if (QWidget* w = control(id))
            writeText(w, formatDouble(value, std::numeric_limits<double>::digits10));
        return;
    }
    QString t;
    if (!readNumberText(id, t))
        return;
    if (auto v = cParseDouble(t))
        value = *v;
    else
        refuseNumber(id, FrameworkString::ParseReal);
}

void DataExchange::number(int id, float& value)
{
    if (!m_saving) {
        if (QWidget* w = control(id))
            writeText(w, formatDouble(value, std::numeric_limits<float>::digits10));
        return;
    }
    double d = value;
    number(id, d);
    if (m_failed)
        return;
    // A value beyond the float range is refused rather than stored as infinity.
    if (std::fabs(d) > std::numeric_limits<float>::max())
        refuseNumber(id, FrameworkString::ParseReal);
    else
        value = static_cast<float>(d);
}

void DataExchange::length(int id, double& value, double maxLength)
{
    if (m_saving)
        noteRanged(m_root, id, FieldRange{-maxLength, maxLength});
    QString typed;
    if (m_saving && control(id))
        text(id, typed);
    number(id, value);
    // Text that is no number is told the range to type within.
    if (m_refusedNumberMessage && m_refusedNumberId == id)
        return showRefusedNumber(
            pack(FrameworkString::ParseRealRange)
                .arg(formatDouble(-maxLength, 15), formatDouble(maxLength, 15)));
    if (!m_saving || m_failed || std::fabs(value) <= maxLength)
        return;
    failText(id, pack(kLengthOutOfRangeText)
                     .arg(typed.trimmed(), formatDouble(-maxLength, 15), formatDouble(maxLength, 15)));
}

void DataExchange::length(int id, float& value, double maxLength)
{
    if (!m_saving)
        return number(id, value); // shown with a float's digits
    double d = value;
    length(id, d, maxLength);
    if (!m_failed)
        value = static_cast<float>(d);
}

void DataExchange::check(int id, int& value)
{
    auto* b = qobject_cast<QAbstractButton*>(control(id));
    if (!b)
        return;
    if (m_saving)
        value = b->isChecked() ? 1 : 0;
    else
        b->setChecked(value != 0);
}

void DataExchange::radio(std::initializer_list<int> ids, int& value)
{
    int i = 0;
    if (m_saving)
        value = -1;
    for (int id : ids) {
        if (auto* b = qobject_cast<QAbstractButton*>(control(id))) {
            if (m_saving && b->isChecked() && value < 0)
                value = i;
            else if (!m_saving)
                b->setChecked(i == value);
        }
        ++i;
    }
}

void DataExchange::index(int id, int& value)
{
    QWidget* w = control(id);
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        if (m_saving)
            value = c->currentIndex();
        else
            c->setCurrentIndex(value);
    } else if (auto* l = qobject_cast<QListWidget*>(w)) {
        if (m_saving)
            value = l->currentRow();
        else
            l->setCurrentRow(value);
    }
}

void DataExchange::minMax(int id, int value, int min, int max)
{
    if (m_saving)
        noteRanged(m_root, id, FieldRange{double(min), double(max)});
    const QString range =
        pack(FrameworkString::ParseIntRange).arg(cFormatText("%d", min), cFormatText("%d", max));
    if (m_refusedNumberMessage && m_refusedNumberId == id)
        return showRefusedNumber(range);
    if (!m_saving || m_failed || (value >= min && value <= max))
        return;
    failText(id, range);
}

void DataExchange::minMax(int id, double value, double min, double max)
{
    range(id, value, FieldRange{min, max});
}

void DataExchange::range(int id, double value, const FieldRange& range)
{
    if (m_saving)
        noteRanged(m_root, id, range);
    const QString wanted = rangeText(range);
    if (m_refusedNumberMessage && m_refusedNumberId == id)
        return showRefusedNumber(wanted);
    if (!m_saving || m_failed || range.Holds(value))
        return;
    failText(id, wanted);
}

void DataExchange::rangeCheckedOnStore(int id, const FieldRange& range)
{
    if (m_saving)
        noteRanged(m_root, id, range);
    // Text that is no number is told the range the dialog checks.
    if (m_refusedNumberMessage && m_refusedNumberId == id)
        showRefusedNumber(rangeText(range));
}

void DataExchange::maxChars(int id, const QString& value, int max)
{
    if (!m_saving || m_failed || value.size() <= max)
        return;
    failText(id, pack(FrameworkString::StringTooLong).arg(max));
}

// A refused value names its field, when the field has a label, and takes the
// focus, so that the user sees which entry is wrong.
void DataExchange::fail(int id, int messageId)
{
    if (m_failed)
        return;
    if (QWidget* w = UiTemplate::control(m_root, id); w && !exchangeFieldName(m_root, w).isEmpty())
        return failText(id, pack(messageId));
    m_prompter.message(messageId, Prompter::Icon::Warning);
    focus(id);
    m_failed = true;
}

void DataExchange::failText(int id, const QString& message)
{
    if (m_failed)
        return;
    QString text = message;
    if (QWidget* w = UiTemplate::control(m_root, id))
        if (const QString name = exchangeFieldName(m_root, w); !name.isEmpty())
            text = name + QStringLiteral(": ") + message;
    m_prompter.messageText(text, QString(), Prompter::Icon::Warning, Prompter::Buttons::Ok);
    focus(id);
    m_failed = true;
}

void DataExchange::focus(int id) const
{
    QWidget* w = UiTemplate::control(m_root, id);
    if (!w)
        return;
    // The message box took the keys: they come back to the field it named.
    if (QWidget* window = w->window(); window && !window->isActiveWindow())
        window->activateWindow();
    w->setFocus(Qt::OtherFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->selectAll();
}
