"""The pieces of a flat OpenDocument spreadsheet that the design-workbook
scripts share: cell addresses, sheets of values and formulas, and the document
around them (with a Basic module when the workbook carries one)."""
from xml.sax.saxutils import escape


def col(n):
    """Column letter of a 0-based column index."""
    s = ''
    n += 1
    while n:
        n, r = divmod(n - 1, 26)
        s = chr(65 + r) + s
    return s


def parse(ref):
    """0-based (row, column) of an A1 reference."""
    letters = ''.join(ch for ch in ref if ch.isalpha())
    digits = ''.join(ch for ch in ref if ch.isdigit())
    c = 0
    for ch in letters:
        c = c * 26 + ord(ch) - 64
    return int(digits) - 1, c - 1


class Sheet:
    def __init__(self, name, max_width=None):
        self.name = name
        # The widest a column grows for its texts, in cm.
        self.max_width = MAX_WIDTH if max_width is None else max_width
        # What a printed workbook prints of the sheet ("A1:D26", or ranges apart
        # by spaces, each printed on pages of its own); None: all it holds.
        self.print_range = None
        # (row, col) -> ('s', text) | ('n', number) | ('f', formula) | ('t', formula giving text)
        self.cells = {}
        # (row, col) of the cells shown as a date and time (the program writes a
        # date serial number there)
        self.dates = set()
        # What a print repeats on every page it runs to: the heading rows
        # ("1:1") and the label columns ("A:B"); None: nothing.
        self.title_rows = None
        self.title_columns = None
        # A sheet wider than a portrait page prints across landscape ones.
        self.landscape = False
        # col -> the least width in cm of a column that shows a text result
        self.min_widths = {}
        # (row, col) -> columns a text spans (a sheet's title over its label columns)
        self.spans = {}
        # (row, col) -> the longest text a formula gives, for the height of its row
        self.results = {}
        # The rows and columns the sheet leaves without a cell are hidden: they
        # would print as pages of nothing (what the program writes has cells here).
        self.hide_empty = False

    def text(self, ref, value):
        self.cells[parse(ref)] = ('s', value)

    def num(self, ref, value):
        self.cells[parse(ref)] = ('n', value)

    def formula(self, ref, value):
        self.cells[parse(ref)] = ('f', value)

    def text_formula(self, ref, value):
        self.cells[parse(ref)] = ('t', value)

    def result_text(self, ref, longest):
        """The cell's formula gives texts as long as `longest` at most: its row
        is printed tall enough for them."""
        self.results[parse(ref)] = longest

    def row_lines(self, r, widths):
        """Lines the tallest text of row `r` takes, wrapped within its columns."""
        lines = 1
        for (rr, c), (kind, v) in self.cells.items():
            text = v if kind == 's' else self.results.get((rr, c))
            if rr != r or not text:
                continue
            width = sum(widths[c:c + self.spans.get((rr, c), 1)])
            lines = max(lines, wrapped_lines(text, width))
        return lines

    def date(self, ref):
        """Shows the number the cell receives as a date and time."""
        self.dates.add(parse(ref))

    def span(self, ref, columns):
        """Lets the text of `ref` run over `columns` columns, wrapped within them."""
        self.spans[parse(ref)] = columns

    def min_width(self, letter, cm):
        self.min_widths[parse(letter + '1')[1]] = cm

    def column_widths(self):
        """Width in cm of every column, wide enough for the longest text it
        holds (within limits), so that headings are not cut."""
        cols = max((c for _, c in list(self.cells) + list(self.dates) + [(0, c) for c in self.min_widths]),
                   default=0) + 1
        widths = [MIN_WIDTH] * cols
        for c, w in self.min_widths.items():
            widths[c] = max(widths[c], w)
        for (r, c), (kind, v) in self.cells.items():
            if kind == 's' and (r, c) not in self.spans:
                widths[c] = max(widths[c], min(self.max_width, CM_PER_CHAR * len(v) + 0.4))
        for _, c in self.dates:
            widths[c] = max(widths[c], DATE_WIDTH)
        return [round(w, 2) for w in widths]

    def xml(self, printed=False):
        """The sheet as a table; `printed`: its numbers in the printed number
        format, its texts wrapped within their columns, its print range, page
        style and print titles as set (see write_document)."""
        if printed:
            area = ''
            if self.print_range:
                name = "'" + self.name.replace("'", "''") + "'"
                ranges = [f'{name}.{a}:{name}.{b}' for a, b in (r.split(':') for r in self.print_range.split())]
                area = f' table:print-ranges="{escape(" ".join(ranges), {chr(39): "&apos;"})}"'
            style = LANDSCAPE_TABLE_STYLE if self.landscape else PORTRAIT_TABLE_STYLE
            out = [f'<table:table table:name="{escape(self.name)}" table:style-name="{style}"{area}>']
        else:
            out = [f'<table:table table:name="{escape(self.name)}">']
        rows = max((r for r, _ in list(self.cells) + list(self.dates)), default=0) + 1
        widths = self.column_widths()
        cols = len(widths)
        title_cols = _span(self.title_columns, lambda ref: parse(ref + '1')[1]) if printed else None
        title_rows = _span(self.title_rows, lambda ref: int(ref) - 1) if printed else None
        used = {c for _, c in list(self.cells) + list(self.dates)}
        used_rows = {r for r, _ in list(self.cells) + list(self.dates)}
        for c, w in enumerate(widths):
            if title_cols and c == title_cols[0]:
                out.append('<table:table-header-columns>')
            if printed and self.hide_empty and c not in used:
                out.append(f'<table:table-column table:style-name="{column_style(w)}" '
                           'table:visibility="collapse"/>')
            elif printed:
                # Every cell of the column, the ones the program fills too.
                out.append(f'<table:table-column table:style-name="{column_style(w)}" '
                           f'table:default-cell-style-name="{NUMBER_CELL_STYLE}"/>')
            else:
                out.append(f'<table:table-column table:style-name="{column_style(w)}"/>')
            if title_cols and c == title_cols[1]:
                out.append('</table:table-header-columns>')
        text_style = f' table:style-name="{TEXT_CELL_STYLE}"' if printed else ''
        for r in range(rows):
            if title_rows and r == title_rows[0]:
                out.append('<table:table-header-rows>')
            hidden = printed and self.hide_empty and r not in used_rows
            lines = self.row_lines(r, widths) if printed else 1
            # The office sets a row's height for the texts it holds when it
            # opens the workbook, not for those the program and the formulas
            # put there later, nor at the printer's measures: the rows of
            # longer texts are given their height.
            height = f' table:style-name="{row_style(lines)}"' if lines > 1 else ''
            visibility = ' table:visibility="collapse"' if hidden else ''
            out.append(f'<table:table-row{height}{visibility}>')
            empty = 0
            covered = 0
            for c in range(cols):
                if covered:
                    covered -= 1
                    if empty:
                        out.append(f'<table:table-cell table:number-columns-repeated="{empty}"/>')
                        empty = 0
                    out.append('<table:covered-table-cell/>')
                    continue
                cell = self.cells.get((r, c))
                if (r, c) in self.dates and cell is None:
                    cell = ('d', None)
                if cell is None:
                    empty += 1
                    continue
                if empty:
                    out.append(f'<table:table-cell table:number-columns-repeated="{empty}"/>')
                    empty = 0
                kind, v = cell
                spanned = ''
                if (r, c) in self.spans:
                    covered = self.spans[(r, c)] - 1
                    spanned = f' table:number-columns-spanned="{covered + 1}" table:number-rows-spanned="1"'
                if kind == 'd':
                    out.append(f'<table:table-cell table:style-name="{DATE_CELL_STYLE}"/>')
                elif kind == 's':
                    out.append(f'<table:table-cell{text_style}{spanned} office:value-type="string"><text:p>'
                               f'{escape(v)}</text:p></table:table-cell>')
                elif kind == 'n':
                    out.append(f'<table:table-cell office:value-type="float" office:value="{v!r}"/>')
                else:
                    f = escape(v, {'"': '&quot;'})
                    if kind == 't':
                        out.append(f'<table:table-cell table:formula="of:={f}" '
                                   'office:value-type="string" office:string-value=""/>')
                    else:
                        out.append(f'<table:table-cell table:formula="of:={f}" '
                                   'office:value-type="float" office:value="0"/>')
            if empty:
                out.append(f'<table:table-cell table:number-columns-repeated="{empty}"/>')
            out.append('</table:table-row>')
            if title_rows and r == title_rows[1]:
                out.append('</table:table-header-rows>')
        out.append('</table:table>')
        return '\n'.join(out)


def _span(written, index):
    """First and last 0-based index of a span "A:B" or "1:1" (None: no span)."""
    if not written:
        return None
    a, _, b = written.partition(':')
    return index(a), index(b or a)


MIN_WIDTH = 2.26     # cm, the spreadsheet's default column width
MAX_WIDTH = 9.0
CM_PER_CHAR = 0.2
DATE_WIDTH = 3.6
LINE_HEIGHT = 0.452  # cm, a line of the 10 pt font
DATE_CELL_STYLE = 'ceDate'
NUMBER_CELL_STYLE = 'ceNumber'
TEXT_CELL_STYLE = 'ceText'
PORTRAIT_TABLE_STYLE = 'taPortrait'
LANDSCAPE_TABLE_STYLE = 'taLandscape'
_column_styles = {}


def wrapped_lines(text, width):
    """Lines a text takes wrapped within `width` cm, at a generous CM_PER_CHAR
    a character (a word longer than a line is broken)."""
    per_line = max(1, int((width - 0.2) / CM_PER_CHAR))
    lines, used = 1, 0
    for word in text.split():
        n = len(word)
        if used and used + 1 + n > per_line:
            lines += 1
            used = 0
        used = used + 1 + n if used else n
        while used > per_line:
            lines += 1
            used -= per_line
    return lines


_row_styles = {}


def row_style(lines):
    """Name of the automatic style of a row `lines` lines of text high."""
    return _row_styles.setdefault(lines, f'ro{len(_row_styles) + 1}')


def column_style(width):
    """Name of the automatic style of a column `width` cm wide."""
    return _column_styles.setdefault(width, f'co{len(_column_styles) + 1}')


def automatic_styles(printed=False):
    out = ['<office:automatic-styles>',
           '<number:date-style style:name="NDate"><number:year number:style="long"/>'
           '<number:text>-</number:text><number:month number:style="long"/>'
           '<number:text>-</number:text><number:day number:style="long"/><number:text> </number:text>'
           '<number:hours number:style="long"/><number:text>:</number:text>'
           '<number:minutes number:style="long"/></number:date-style>',
           f'<style:style style:name="{DATE_CELL_STYLE}" style:family="table-cell" '
           'style:parent-style-name="Default" style:data-style-name="NDate"/>']
    if printed:
        out += printed_styles()
    for lines, name in sorted(_row_styles.items(), key=lambda i: i[1]):
        out.append(f'<style:style style:name="{name}" style:family="table-row"><style:table-row-properties '
                   f'style:row-height="{round(LINE_HEIGHT * lines + 0.05, 3)}cm" '
                   'style:use-optimal-row-height="false"/></style:style>')
    for width, name in sorted(_column_styles.items(), key=lambda i: i[1]):
        out.append(f'<style:style style:name="{name}" style:family="table-column">'
                   f'<style:table-column-properties style:column-width="{width}cm"/></style:style>')
    out.append('</office:automatic-styles>')
    return '\n'.join(out)


def printed_styles():
    """Numbers with at most three decimals (as many as the values of a design
    check carry: a factor 1.35, an angle 33.7, a ratio 0.307, a length 5.126),
    whole numbers without any; texts wrapped within their columns, so that a
    label longer than its column is printed whole on more lines, not cut by
    the cell beside it. Pages of A4 at full size (a sheet's 10 pt font prints
    at 10 pt): a sheet wider than a page runs over more pages, each with the
    sheet's heading rows and label columns; headed by the sheet's name and
    numbered."""
    wrap = '<style:table-cell-properties fo:wrap-option="wrap"/>'
    out = ['<number:number-style style:name="NPrinted"><number:number number:decimal-places="3" '
           'number:min-decimal-places="0" loext:min-decimal-places="0" number:min-integer-digits="1"/>'
           '</number:number-style>',
           f'<style:style style:name="{NUMBER_CELL_STYLE}" style:family="table-cell" '
           f'style:parent-style-name="Default" style:data-style-name="NPrinted">{wrap}</style:style>',
           f'<style:style style:name="{TEXT_CELL_STYLE}" style:family="table-cell" '
           f'style:parent-style-name="Default">{wrap}</style:style>',
           # The pages numbered on through the workbook, whichever style a sheet takes.
           f'<style:style style:name="{PORTRAIT_TABLE_STYLE}" style:family="table" '
           'style:master-page-name="Default"><style:table-properties table:display="true" '
           'style:page-number="auto"/></style:style>',
           f'<style:style style:name="{LANDSCAPE_TABLE_STYLE}" style:family="table" '
           'style:master-page-name="Landscape"><style:table-properties table:display="true" '
           'style:page-number="auto"/></style:style>']
    for name, width, height, orientation in (('pmPrinted', '21cm', '29.7cm', 'portrait'),
                                             ('pmLandscape', '29.7cm', '21cm', 'landscape')):
        out.append(f'<style:page-layout style:name="{name}"><style:page-layout-properties '
                   f'fo:page-width="{width}" fo:page-height="{height}" style:print-orientation="{orientation}" '
                   'fo:margin-top="1cm" fo:margin-bottom="1cm" fo:margin-left="1cm" fo:margin-right="1cm" '
                   'style:scale-to="100%" style:first-page-number="continue" '
                   'style:print="charts drawings objects zero-values" style:print-page-order="ttb"/>'
                   '<style:header-style><style:header-footer-properties fo:min-height="0.6cm" '
                   'fo:margin-bottom="0.25cm"/></style:header-style>'
                   '<style:footer-style><style:header-footer-properties fo:min-height="0.6cm" '
                   'fo:margin-top="0.25cm"/></style:footer-style></style:page-layout>')
    return out


def master_styles():
    """The page styles the sheets print on: portrait, the one a sheet without a
    style of its own takes, and landscape for the wide sheets."""
    out = ['<office:master-styles>']
    for name, layout in (('Default', 'pmPrinted'), ('Landscape', 'pmLandscape')):
        out.append(f'<style:master-page style:name="{name}" style:page-layout-name="{layout}">'
                   '<style:header><text:p><text:sheet-name>???</text:sheet-name></text:p></style:header>'
                   '<style:footer><text:p>Page <text:page-number>1</text:page-number></text:p></style:footer>'
                   '</style:master-page>')
    out.append('</office:master-styles>')
    return out


def write_document(path, sheets, basic=None, printed=False):
    """Writes the sheets as a flat spreadsheet; `basic` is the source of the
    module Standard.Module1, or None for a workbook without macros. A
    `printed` workbook is laid out for a reader of its print: see
    printed_styles."""
    doc = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
           'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
           'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
           'xmlns:script="urn:oasis:names:tc:opendocument:xmlns:script:1.0" '
           'xmlns:ooo="http://openoffice.org/2004/office" '
           'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" '
           'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
           'xmlns:number="urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0" '
           'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
           'xmlns:loext="urn:org:documentfoundation:names:experimental:office:xmlns:loext:1.0" '
           'office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">']
    if basic is not None:
        doc.append('<office:scripts><office:script script:language="ooo:Basic"><ooo:libraries>'
                   '<ooo:library-embedded ooo:name="Standard"><ooo:module ooo:name="Module1">'
                   f'<ooo:source-code>{escape(basic)}</ooo:source-code>'
                   '</ooo:module></ooo:library-embedded></ooo:libraries></office:script></office:scripts>')
    tables = [s.xml(printed) for s in sheets]
    doc.append(automatic_styles(printed))
    if printed:
        doc += master_styles()
    doc.append('<office:body><office:spreadsheet>')
    doc += tables
    doc += ['</office:spreadsheet></office:body></office:document>', '']
    with open(path, 'w', encoding='utf-8') as f:
        f.write('\n'.join(doc))
