#pragma once

#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextRange.hpp>

// The width between the margins of the page `at` stands on, 0.01 mm; 0 when
// the office does not tell.
sal_Int32
TextWidthAt(const com::sun::star::uno::Reference<com::sun::star::text::XTextDocument>& document,
            const com::sun::star::uno::Reference<com::sun::star::text::XTextRange>& at);

// `width` as a whole share in percent of `textWidth` (more than 0), from 1 to
// 100: the office's relative width of a table or picture.
sal_Int16 ShareOfTextWidth(sal_Int32 width, sal_Int32 textWidth);

// Fits the tables of the text to the text width of whatever paper the office
// lays it out on, a narrower one too. The tables of one column whose cells
// hold lines of cells behind tabs (each paragraph a line, its tab stops the
// places of its cells) become tables of as many columns: a row for each line,
// the lines of the repeated heading rows the new heading rows, each column
// the share of the table's width its tab stops gave it. Read as plain text,
// each row gives back the line it was made of: its cells joined by tabs.
// Tables whose cells hold anything but text keep their rows. Every table of a
// width of its own keeps it as a share of the text width of its page.
void FitTablesToTextWidth(
    const com::sun::star::uno::Reference<com::sun::star::text::XTextDocument>& document);
