"""Reads office files with Debian's own readers, not ours, and prints what
they hold, for the office exchange tests to compare.

  workbook FILE          every sheet: "sheet NAME [active]", then a row a
                         line, cells joined by '|' (None as '~', LF as '\\n')
  cells FILE SHEET REF.. the values of those cells, space-separated
  wrapped FILE           the cells of the active sheet shown wrapped, each
                         with its row's height: "A3:30.0"
  document FILE          the body: "P text" a paragraph, "T" then a row a
                         line of cells "text/alignment" for a table
"""
import sys


# openpyxl refuses a ".xls" name but reads the same bytes given as a file.
def load(path):
    import openpyxl
    return openpyxl.load_workbook(open(path, 'rb'))


def workbook(path):
    wb = load(path)
    for ws in wb.worksheets:
        print('sheet ' + ws.title + (' active' if ws is wb.active else ''))
        for row in ws.iter_rows(values_only=True):
            print('|'.join('~' if v is None else str(v).replace('\n', '\\n') for v in row))


def cells(path, sheet, *refs):
    ws = load(path)[sheet]
    print(*(ws[r].value for r in refs))


def wrapped(path):
    ws = load(path).active
    print(*(c.coordinate + ':' + str(ws.row_dimensions[c.row].height)
            for row in ws.iter_rows() for c in row if c.alignment.wrap_text))


def document(path):
    import docx
    from docx.enum.text import WD_ALIGN_PARAGRAPH
    from docx.oxml.ns import qn
    from docx.table import Table
    from docx.text.paragraph import Paragraph
    names = {None: 'left', WD_ALIGN_PARAGRAPH.LEFT: 'left', WD_ALIGN_PARAGRAPH.CENTER: 'center',
             WD_ALIGN_PARAGRAPH.RIGHT: 'right', WD_ALIGN_PARAGRAPH.JUSTIFY: 'both'}
    doc = docx.Document(path)
    for e in doc.element.body.iterchildren():
        if e.tag == qn('w:p'):
            print('P ' + Paragraph(e, doc).text.replace('\n', '\\n'))
        elif e.tag == qn('w:tbl'):
            print('T')
            for row in Table(e, doc).rows:
                print(' '.join(c.text.replace('\n', '\\n') + '/' + names[c.paragraphs[0].alignment]
                               for c in row.cells))


if __name__ == '__main__':
    {'workbook': workbook, 'cells': cells, 'wrapped': wrapped, 'document': document}[sys.argv[1]](*sys.argv[2:])
