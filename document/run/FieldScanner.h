#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// Reads blank-separated numbers from one line of the calculation program's output
// the way the C conversions "%d" and "%f" read them: leading white space is skipped
// and the longest prefix that forms a number is taken, so "1.5 2" gives 1.5 then 2
// and "3.7abc" gives 3.7 and leaves "abc". Numbers are converted in the C locale.
// Unlike the C library, "nan", "inf" and hexadecimal forms are not numbers, and an
// integer outside the int32 range is a failure rather than undefined behaviour.
class FieldScanner
{
public:
    explicit FieldScanner(QByteArrayView text) : m_text(text) {}

    // One "%d" field. False, leaving the position at the field, when there is none.
    bool ReadInt(qint32& value);
    // One "%f" field (single precision, as the records are written). False when there
    // is none or the value does not fit a float.
    bool ReadFloat(float& value);
    // The same conversion without the shortcut ReadFloat takes for short plain
    // decimals such as "12.5"; both give the same value to the bit and leave the
    // same position.
    bool ReadFloatGeneral(float& value);

    // What has not been read yet.
    QByteArrayView Rest() const { return m_text.sliced(m_pos); }

private:
    void SkipWhiteSpace();
    qsizetype DigitsFrom(qsizetype pos) const;
    qsizetype IntegerEnd() const;
    qsizetype FloatEnd() const;

    QByteArrayView m_text;
    qsizetype m_pos = 0;
};
