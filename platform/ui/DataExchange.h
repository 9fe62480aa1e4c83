#pragma once

#include "platform/FieldRange.h"

#include <QString>

#include <initializer_list>

class Prompter;
class QWidget;

// Moves values between the controls of a form and the variables of its dialog,
// in one direction: from the variables into the controls, or (saving) back.
// Numbers are written and read in the C locale. When a value is refused the
// exchange shows the message, puts the focus on the control and stops: every
// later call does nothing and failed() is true, so the page stays. A number
// that cannot be read is refused with its field's range when the range check
// of that field follows (the message waits for it until failed() is asked or
// the exchange ends).
class DataExchange
{
public:
    // Hears, while values are saved, of every number a window exchanges and
    // of every range a field is checked against, so that a test finds a field
    // that takes any number without a list of the fields. `root` is the
    // dialog or page whose form holds the control.
    class Recorder
    {
    public:
        virtual ~Recorder() = default;
        virtual void exchanged(QWidget* root, int id) = 0;
        virtual void ranged(QWidget* root, int id, const FieldRange& range) = 0;
    };
    // The recorder told of every exchange from now on (null: none).
    static void setRecorder(Recorder* recorder);
    // For a page that reads a number of its own (not through an exchange):
    // told to the recorder as an exchange does.
    static void noteExchanged(QWidget* root, int id);
    static void noteRanged(QWidget* root, int id, const FieldRange& range);

    DataExchange(QWidget* root, bool saving, Prompter& prompter);
    ~DataExchange();
    DataExchange(const DataExchange&) = delete;
    DataExchange& operator=(const DataExchange&) = delete;

    bool saving() const { return m_saving; }
    bool failed();

    // Text of an edit, label, button or combo's edit field.
    void text(int id, QString& value);
    // Numbers typed in an edit.
    void number(int id, int& value);
    void number(int id, double& value);
    void number(int id, float& value);
    // A length of the section typed in an edit, in the length of the units
    // shown: refused, naming the field and the range, beyond maxLength either
    // side (the range the tables of points keep), so that it never reaches
    // the fixed-point plane as a wrapped or absent value.
    void length(int id, double& value, double maxLength);
    void length(int id, float& value, double maxLength);
    // Check box state: 0 unchecked, 1 checked, 2 partly.
    void check(int id, int& value);
    // Index of the chosen button of a radio group (-1 none); ids in tab order.
    void radio(std::initializer_list<int> ids, int& value);
    // Current index of a combo or list box (-1 none).
    void index(int id, int& value);

    // Range and length checks; they act only when saving.
    void minMax(int id, int value, int min, int max);
    void minMax(int id, double value, double min, double max);
    // The field's range, shown with its name when a value falls outside:
    // "Enter a number from 0 to 45." or, where the least value is not taken,
    // "Enter a number more than 0 and at most 100000.".
    void range(int id, double value, const FieldRange& range);
    // A field whose range the dialog checks itself, with its own message,
    // when it stores the values (told to the recorder as a range).
    void rangeCheckedOnStore(int id, const FieldRange& range);
    void maxChars(int id, const QString& value, int max);

    // What the user reads as the name of the control `id` of `root`: the text
    // of its label, without mnemonic and colon; empty when it has none.
    static QString fieldName(QWidget* root, int id);
    // The refusal of a number beyond min .. max in the control `id` of `root`,
    // as an exchange gives it: "<field>: Enter a number from <min> to <max>."
    static QString rangeRefusal(QWidget* root, int id, double min, double max);
    static QString rangeRefusal(QWidget* root, int id, const FieldRange& range);
    // "Enter a number from <min> to <max>." or "... more than <min> and at most <max>."
    static QString rangeText(const FieldRange& range);

    // Refuses the exchange with a string of the pack, or with a text of our own.
    void fail(int id, int messageId);
    void failText(int id, const QString& message);

private:
    QWidget* control(int id) const;
    bool readNumberText(int id, QString& text);
    void writeText(QWidget* w, const QString& text) const;
    void focus(int id) const;
    // A number that cannot be read: refused at once, its message kept back
    // for the range check that may follow.
    void refuseNumber(int id, int messageId);
    void showRefusedNumber(const QString& range);
    void noteNumber(int id);

    QWidget* m_root;
    bool m_saving;
    Prompter& m_prompter;
    bool m_failed = false;
    int m_refusedNumberId = 0;
    int m_refusedNumberMessage = 0;
};
