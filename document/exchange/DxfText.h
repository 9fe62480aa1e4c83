#pragma once

#include <QByteArray>
#include <QString>

// The texts of an ASCII DXF file (layer names) as the drawing's author typed
// them.
namespace DxfText {

// Code pages of the texts of a drawing, from its header variable $DWGCODEPAGE.
enum class CodePage
{
    Ansi1252, // Western; also what a drawing without the variable is read as
    Ansi1251, // Cyrillic
    Other,    // any other: read through Qt's converters when they know it
};

// The code page named by a $DWGCODEPAGE value ("ANSI_1251", case ignored).
CodePage CodePageFromName(const QByteArray& name);

// A text of the file: UTF-8 when its bytes are valid UTF-8 (drawings of recent
// versions and most other programs), else in the drawing's code page (`name`,
// the value of $DWGCODEPAGE, is used for CodePage::Other). Escapes \U+XXXX
// (four hexadecimal digits) become their character.
QString Decode(const QByteArray& bytes, CodePage page, const QByteArray& name = {});

} // namespace DxfText
