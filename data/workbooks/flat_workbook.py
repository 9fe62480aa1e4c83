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
    def __init__(self, name):
        self.name = name
        # (row, col) -> ('s', text) | ('n', number) | ('f', formula) | ('t', formula giving text)
        self.cells = {}

    def text(self, ref, value):
        self.cells[parse(ref)] = ('s', value)

    def num(self, ref, value):
        self.cells[parse(ref)] = ('n', value)

    def formula(self, ref, value):
        self.cells[parse(ref)] = ('f', value)

    def text_formula(self, ref, value):
        self.cells[parse(ref)] = ('t', value)

    def xml(self):
        out = [f'<table:table table:name="{escape(self.name)}">']
        rows = max((r for r, _ in self.cells), default=0) + 1
        cols = max((c for _, c in self.cells), default=0) + 1
        out.append(f'<table:table-column table:number-columns-repeated="{cols}"/>')
        for r in range(rows):
            out.append('<table:table-row>')
            empty = 0
            for c in range(cols):
                cell = self.cells.get((r, c))
                if cell is None:
                    empty += 1
                    continue
                if empty:
                    out.append(f'<table:table-cell table:number-columns-repeated="{empty}"/>')
                    empty = 0
                kind, v = cell
                if kind == 's':
                    out.append('<table:table-cell office:value-type="string"><text:p>'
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
        out.append('</table:table>')
        return '\n'.join(out)


def write_document(path, sheets, basic=None):
    """Writes the sheets as a flat spreadsheet; `basic` is the source of the
    module Standard.Module1, or None for a workbook without macros."""
    doc = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
           'xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" '
           'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
           'xmlns:script="urn:oasis:names:tc:opendocument:xmlns:script:1.0" '
           'xmlns:ooo="http://openoffice.org/2004/office" '
           'xmlns:of="urn:oasis:names:tc:opendocument:xmlns:of:1.2" '
           'office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">']
    if basic is not None:
        doc.append('<office:scripts><office:script script:language="ooo:Basic"><ooo:libraries>'
                   '<ooo:library-embedded ooo:name="Standard"><ooo:module ooo:name="Module1">'
                   f'<ooo:source-code>{escape(basic)}</ooo:source-code>'
                   '</ooo:module></ooo:library-embedded></ooo:libraries></office:script></office:scripts>')
    doc.append('<office:body><office:spreadsheet>')
    doc += [s.xml() for s in sheets]
    doc += ['</office:spreadsheet></office:body></office:document>', '']
    with open(path, 'w', encoding='utf-8') as f:
        f.write('\n'.join(doc))
