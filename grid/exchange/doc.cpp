// The grid as a table in a word-processing document, through its automation
// server: the whole grid, fixed cells included, with right and centred
// alignment carried over.
#include "grid/exchange/automation.h"
#include "grid/radoriz.h"

// Picks the document first: Append opens FileName, CreateNew or an empty document list adds a new
// one, otherwise the active document is used. The grid's text and a paragraph are typed at the
// selection. A table of every row and column, fixed cells included, is then placed at the chosen
// range and filled, and the document is saved as FileName. The second lambda given to WithClosing
// quits the server and restores the cursor.
void VIduZozezuVodu::SaveToDOCInt(const AnsiString& FileName, const AnsiString& Bookmark, bool Append,
                                  bool CreateNew) {
  THourGlass Cursor(*this);
  bool WasRunning = false;
  // WasRunning is filled in here and later decides whether the closing step quits the server.
  Variant Word = RunningOrNewServer("word.application", "Word OLE server not found", WasRunning);
  WithClosing(
      [&] {
        Variant Document;
        if (Append)
          Document = Word.OlePropertyGet("Documents").OleFunction("Open", FileName);
        else if (CreateNew || Word.OlePropertyGet("Documents").OlePropertyGet("Count").AsInteger() == 0)
          Document = Word.OlePropertyGet("Documents").OleFunction("Add");
        else
          Document = Word.OlePropertyGet("ActiveDocument");
        Document.OlePropertySet("ShowSpellingErrors", false);
        const Variant Selection = Word.OlePropertyGet("Selection");
        Selection.OleProcedure("TypeText", GetText());
        Selection.OleProcedure("TypeParaGraph");
        Variant Range;
        // When appending and the named bookmark exists, the table goes at that bookmark. A
        // bookmark that is empty or missing falls through to the end-of-document branch.
        if (Append && !Bookmark.empty() &&
            Document.OlePropertyGet("Bookmarks").OleFunction("Exists", Bookmark).AsBoolean()) {
          Range = Document.OleFunction("Goto", NamedParm("what", -1), NamedParm("name", Bookmark));
        } else if (Append) {
          // A new paragraph is added and the selection moved with Goto. The range starts and ends
          // at the selection's end, so it is empty.
          Document.OlePropertyGet("Paragraphs").OleProcedure("Add");
          Word.OlePropertyGet("Selection").OleProcedure("Goto", NamedParm("what", 3), NamedParm("which", -1));
          const Variant Start = Word.OlePropertyGet("Selection").OlePropertyGet("End");
          const Variant End = Word.OlePropertyGet("Selection").OlePropertyGet("End");
          Range = Document.OleFunction("Range", NamedParm("start", Start), NamedParm("end", End));
        } else {
          // A new or active document gets the table at the empty range at its very start.
          Range = Document.OleFunction("Range", 0, 0);
        }
        const Variant Table = Document.OlePropertyGet("Tables").OleFunction(
            "Add", Range, NamedParm("numRows", GetRowCount()), NamedParm("numColumns", GetColCount()));
        // Table cells are numbered from 1 and grid cells from 0, so table cell (1,1) takes grid
        // row 0 and column RemapCol(0).
        for (int I = 1; I <= GetRowCount(); ++I)
          for (int J = 1; J <= GetColCount(); ++J) {
            const Variant Cell = Table.OleFunction("Cell", I, J);
            Cell.OlePropertyGet("Range").OleProcedure("InsertAfter", WideCellToAnsi(SaveCell(RemapCol(J - 1), I - 1)));
            // Only the low byte of the cell alignment is read as a TAlignment. Right sets
            // paragraph alignment 2 and centre sets 1; left-justified cells keep the document's
            // default.
            const auto Align = static_cast<TAlignment>(GetCellAlignment(J - 1, I - 1) & 0xFF);
            if (Align == taRightJustify)
              Cell.OlePropertyGet("Range").OlePropertyGet("ParagraphFormat").OlePropertySet("Alignment", 2);
            else if (Align == taCenter)
              Cell.OlePropertyGet("Range").OlePropertyGet("ParagraphFormat").OlePropertySet("Alignment", 1);
          }
        Document.OleProcedure("SaveAs", FileName);
      },
      [&] {
        // Word is moved out so the captured Variant is left empty. Assigning an empty Variant
        // afterwards releases the server reference.
        Variant Server = std::move(Word);
        if (!WasRunning) Server.OleProcedure("Quit");
        Server = Variant();
        Cursor.Restore();
      });
}

// Always opens FileName for appending and never creates a new document, so the bookmark can be
// used.
void VIduZozezuVodu::AppendToDoc(const AnsiString& FileName, const AnsiString& Bookmark) {
  SaveToDOCInt(FileName, Bookmark, true, false);
}
