// The spreadsheet server's automation objects over the workbooks of
// sheetdata.h; files are read and written by workbookfiles.h.
#include <algorithm>

#include "platform/ole/officecommon.h"
#include "platform/ole/officeservers.h"
#include "platform/ole/workbookfiles.h"
#include "platform/rtl/sysutils.h"

namespace {

// One value written over a range of more cells is refused.
constexpr long long MaxRangeCells = 1LL << 24;

// Raises the error with the spreadsheet server as its source and never returns, so an Invoke
// branch or a check can end in it without a return value.
[[noreturn]] void Fail(const AnsiString& Message, HRESULT Code = DISP_E_EXCEPTION) {
  RaiseServerError(ExcelProgID, Message, Code);
}

// One open workbook: its cells, the file it came from or was last saved to (empty for a new book),
// the name callers see, and Saved, which range and sheet changes clear and WriteBook sets again.
struct TBook {
  TWorkbookData Data;
  AnsiString Path, Name;
  bool Saved = true;
  // Read from a binary workbook, whose formula results the reader does not
  // get: writing over that file would lose them.
  bool Binary = false;
  // at() throws std::out_of_range rather than reading past Sheets when ActiveSheet is not a valid
  // index.
  TSheetRef ActiveSheet() const { return Data.Sheets.at(static_cast<std::size_t>(Data.ActiveSheet)); }
};
using TBookRef = std::shared_ptr<TBook>;

// Shared by the application and every workbooks and workbook object it hands out, so a book closed
// or added through one object is gone or there for all of them; Active is the book that
// ActiveWorkbook, ActiveSheet and ActiveCell use.
struct TExcelState {
  std::vector<TBookRef> Books;
  TBookRef Active;
  int Added = 0;  // numbers the names of new workbooks
};
using TStateRef = std::shared_ptr<TExcelState>;

// A workbook read from a binary file may not be written back over that file. The new data goes to
// the temporary file, and a workbook error becomes the server's error.
void WriteBook(TBook& Book, const AnsiString& FileName) {
  if (Book.Binary && FileName == Book.Path)
    Fail("\"" + FileName + "\" is a binary workbook whose formulas would be lost: save it under another name");
  // Target stays as it was until Commit, so a failure anywhere before that leaves the old file.
  TReplacingFile File(FileName, ExcelProgID);
  try {
    WriteWorkbookFile(Book.Data, File.TempName());
  } catch (const EWorkbookError& E) {
    Fail("\"" + FileName + "\" cannot be saved: " + E.Message);
  }
  File.Commit();
  // Path, Name and Saved change only after a successful Commit, so a failed save leaves the book
  // pointing at its old file and still unsaved.
  Book.Path = FileName;
  Book.Name = ExtractFileName(FileName);
  Book.Saved = true;
}

class TRangeObject : public TAutoObject {
public:
  // The book and sheet are held by shared pointers, so a range keeps working on its sheet even
  // after its book is closed.
  TRangeObject(TBookRef B, TSheetRef S, TCellArea A) : FBook(std::move(B)), FSheet(std::move(S)), FArea(A) {}

  // Row and Column give the top-left corner. Value and Value2 are the same member, and a put takes
  // its new value from the last positional argument.
  Variant Invoke(const AnsiString& Name, TInvokeKind Kind, const TDispatchArgs& Args) override {
    if (IsMember(Name, "address")) return CellAreaAddress(FArea);
    if (IsMember(Name, "row")) return FArea.Top;
    if (IsMember(Name, "column")) return FArea.Left;
    if (IsMember(Name, "value") || IsMember(Name, "value2")) {
      if (Kind == ikPropertyPut) {
        Put(PutValue(Args));
        return Variant();
      }
      return Get();
    }
    UnknownName(Name);
  }

private:
  // One cell gives its value, or an empty Variant when it has none. A larger area gives an array
  // indexed from 1 relative to the corner, so in B2:D5 the cell C4 goes to element (4-2+1, 3-2+1)
  // = (3, 2).
  Variant Get() const {
    if (FArea.CellCount() == 1) {
      const Variant* V = FSheet->Get(FArea.Top, FArea.Left);
      return V ? *V : Variant();
    }
    // Only the cells with values are handed over: a used area of two far
    // apart cells costs two elements.
    Variant A = VarArrayCreateSparse({1, FArea.Bottom - FArea.Top + 1, 1, FArea.Right - FArea.Left + 1}, varVariant);
    FSheet->ForEachIn(FArea, [&](int Row, int Col, const Variant& V) {
      A.PutElement(V, Row - FArea.Top + 1, Col - FArea.Left + 1);
    });
    return A;
  }

  // The book is marked unsaved and the sheet stops being a placeholder before anything is checked.
  // A check that fails later therefore still leaves them changed, along with the cells already
  // written.
  void Put(const Variant& Value) {
    FBook->Saved = false;
    FSheet->Placeholder = false;
    if (!Value.IsArray()) {
      // Only the one-value fill is limited, since it writes every cell of the area. An array's
      // writes are bounded by the array's own size.
      if (FArea.CellCount() > MaxRangeCells)
        Fail("the range " + CellAreaAddress(FArea) + " has too many cells to be written at once");
      for (int R = FArea.Top; R <= FArea.Bottom; ++R)
        for (int C = FArea.Left; C <= FArea.Right; ++C) FSheet->Set(R, C, Value);
      return;
    }
    const int Dims = VarArrayDimCount(Value);
    if (Dims != 1 && Dims != 2) Fail("a range takes a value or an array of one or two dimensions", DISP_E_TYPEMISMATCH);
    // A one-dimensional array is one row.
    const int LowI = Dims == 2 ? VarArrayLowBound(Value, 1) : 0;
    const int Rows = Dims == 2 ? VarArrayHighBound(Value, 1) - LowI + 1 : 1;
    // Dims doubles as the index of the column dimension: 1 for a row array, 2 for a
    // two-dimensional one.
    const int LowJ = VarArrayLowBound(Value, Dims);
    const int Cols = VarArrayHighBound(Value, Dims) - LowJ + 1;
    // Only the overlap of array and range is written. A 1-D array with bounds 0..4 put into A1:C1
    // gives Cols = 5 and UseCols = min(5, 3) = 3, so elements 0..2 go to A1..C1 and the rest are
    // ignored. Cells of the range beyond the array keep their values.
    const int UseRows = std::min(Rows, FArea.Bottom - FArea.Top + 1);
    const int UseCols = std::min(Cols, FArea.Right - FArea.Left + 1);
    for (int I = 0; I < UseRows; ++I)
      for (int J = 0; J < UseCols; ++J) {
        const Variant& V = Dims == 2 ? Value.GetElement(LowI + I, LowJ + J) : Value.GetElement(LowJ + J);
        if (V.IsDispatch() || V.IsArray()) Fail("a cell cannot hold an object or an array", DISP_E_TYPEMISMATCH);
        FSheet->Set(FArea.Top + I, FArea.Left + J, V);
      }
  }

  TBookRef FBook;
  TSheetRef FSheet;
  TCellArea FArea;
};

Variant RangeObject(const TBookRef& B, const TSheetRef& S, const TCellArea& A) {
  return Variant(new TRangeObject(B, S, A));
}

class TSheetObject : public TAutoObject {
public:
  TSheetObject(TBookRef B, TSheetRef S) : FBook(std::move(B)), FSheet(std::move(S)) {}

  Variant Invoke(const AnsiString& Name, TInvokeKind Kind, const TDispatchArgs& Args) override {
    if (IsMember(Name, "name")) {
      if (Kind != ikPropertyPut) return FSheet->Name;
      Rename(VarToStr(PutValue(Args)));
      return Variant();
    }
    if (IsMember(Name, "usedrange")) {
      TCellArea A;
      // A sheet without cells gives a range over TCellArea's default area.
      if (!FSheet->UsedArea(A)) A = TCellArea{};
      return RangeObject(FBook, FSheet, A);
    }
    if (IsMember(Name, "range")) {
      const AnsiString Address = VarToStr(NeedArg(Args, 0, "Cell1"));
      TCellArea A;
      // Takes "A1" or "A1:B2", with or without "$", and either corner order.
      if (!ParseCellArea(Address, A)) Fail("\"" + Address + "\" is not a range of the sheet");
      return RangeObject(FBook, FSheet, A);
    }
    if (IsMember(Name, "index")) {
      const auto& S = FBook->Data.Sheets;
      // The position of this sheet in its book, counted from 1 and found by pointer.
      return static_cast<int>(std::find(S.begin(), S.end(), FSheet) - S.begin()) + 1;
    }
    UnknownName(Name);
  }

private:
  // The exact-name test comes first. A rename that only changes case therefore reaches the checks,
  // and the duplicate loop skips the sheet itself.
  void Rename(const AnsiString& NewName) {
    if (NewName == FSheet->Name) return;
    if (const AnsiString Why = SheetNameProblem(NewName); !Why.empty()) Fail("\"" + NewName + "\": " + Why);
    for (const TSheetRef& S : FBook->Data.Sheets)
      if (S != FSheet && AnsiSameText(S->Name, NewName)) Fail("a sheet named \"" + NewName + "\" is already there");
    FSheet->Name = NewName;
    FSheet->Placeholder = false;
    FBook->Saved = false;
  }

  TBookRef FBook;
  TSheetRef FSheet;
};

Variant SheetObject(const TBookRef& B, const TSheetRef& S) { return Variant(new TSheetObject(B, S)); }

// Sheet i (from 1) or the sheet of that name.
Variant SheetItem(const TBookRef& B, const Variant& Index) {
  const auto& Sheets = B->Data.Sheets;
  if (Index.Type() == varOleStr || Index.Type() == varString) {
    for (const TSheetRef& S : Sheets)
      if (AnsiSameText(S->Name, Index.AsString())) return SheetObject(B, S);
    Fail("there is no sheet \"" + Index.AsString() + "\"", DISP_E_BADINDEX);
  }
  const Int64 I = Index.AsInt64();
  if (I < 1 || I > static_cast<Int64>(Sheets.size())) Fail("Invalid index", DISP_E_BADINDEX);
  return SheetObject(B, Sheets[static_cast<std::size_t>(I - 1)]);
}

// The lowest free "SheetN", compared without case: with Sheet1 and Sheet3 present the result is
// Sheet2. The loop ends because there are only finitely many sheets.
AnsiString FreeSheetName(const TWorkbookData& Data) {
  for (int N = 1;; ++N) {
    const AnsiString Name = "Sheet" + IntToStr(N);
    if (std::none_of(Data.Sheets.begin(), Data.Sheets.end(),
                     [&](const TSheetRef& S) { return AnsiSameText(S->Name, Name); }))
      return Name;
  }
}

class TSheetsObject : public TAutoObject {
public:
  explicit TSheetsObject(TBookRef B) : FBook(std::move(B)) {}

  Variant Invoke(const AnsiString& Name, TInvokeKind, const TDispatchArgs& Args) override {
    if (IsMember(Name, "count")) return static_cast<int>(FBook->Data.Sheets.size());
    if (IsMember(Name, "item")) return SheetItem(FBook, Arg(Args, 0));
    if (IsMember(Name, "add")) {
      // The new sheet goes at the end and becomes the book's active sheet.
      auto Sheet = std::make_shared<TSheetData>(FreeSheetName(FBook->Data));
      FBook->Data.Sheets.push_back(Sheet);
      FBook->Data.ActiveSheet = static_cast<int>(FBook->Data.Sheets.size()) - 1;
      FBook->Saved = false;
      return SheetObject(FBook, Sheet);
    }
    UnknownName(Name);
  }

private:
  TBookRef FBook;
};

class TBookObject : public TAutoObject {
public:
  TBookObject(TStateRef S, TBookRef B) : FState(std::move(S)), FBook(std::move(B)) {}

  Variant Invoke(const AnsiString& Name, TInvokeKind Kind, const TDispatchArgs& Args) override {
    if (IsMember(Name, "worksheets") || IsMember(Name, "sheets")) {
      // With an index, Worksheets(i) gives that sheet directly; without one it gives the
      // collection.
      if (const Variant* Index = FindArg(Args, 0, "Index")) return SheetItem(FBook, *Index);
      return Variant(new TSheetsObject(FBook));
    }
    if (IsMember(Name, "activesheet")) return SheetObject(FBook, FBook->ActiveSheet());
    if (IsMember(Name, "saved")) {
      if (Kind != ikPropertyPut) return FBook->Saved;
      // Saved can be set by the caller, which marks a book as saved without writing it.
      FBook->Saved = PutValue(Args).AsBoolean();
      return Variant();
    }
    if (IsMember(Name, "saveas")) {
      WriteBook(*FBook, VarToStr(NeedArg(Args, 0, "Filename")));
      return Variant();
    }
    if (IsMember(Name, "save")) {
      if (FBook->Path.empty()) Fail("the workbook \"" + FBook->Name + "\" has no file yet: save it with SaveAs");
      WriteBook(*FBook, FBook->Path);
      return Variant();
    }
    // With SaveChanges true, the book is written to Filename, else to its own path, else an error
    // is raised. A failed save raises before the removal, so the book stays open. After a close,
    // the last remaining book becomes active if the closed one was.
    if (IsMember(Name, "close")) {
      const Variant* Save = FindArg(Args, 0, "SaveChanges");
      if (Save && Save->AsBoolean()) {
        if (const Variant* File = FindArg(Args, 1, "Filename"))
          WriteBook(*FBook, VarToStr(*File));
        else if (!FBook->Path.empty())
          WriteBook(*FBook, FBook->Path);
        else
          Fail("the workbook \"" + FBook->Name + "\" has no file yet: save it with SaveAs");
      }
      auto& Books = FState->Books;
      Books.erase(std::remove(Books.begin(), Books.end(), FBook), Books.end());
      if (FState->Active == FBook) FState->Active = Books.empty() ? nullptr : Books.back();
      return Variant();
    }
    if (IsMember(Name, "name")) return FBook->Name;
    // A book that has never had a file reports its name.
    if (IsMember(Name, "fullname")) return FBook->Path.empty() ? FBook->Name : FBook->Path;
    UnknownName(Name);
  }

private:
  TStateRef FState;
  TBookRef FBook;
};

Variant BookObject(const TStateRef& S, const TBookRef& B) { return Variant(new TBookObject(S, B)); }

class TBooksObject : public TAutoObject {
public:
  explicit TBooksObject(TStateRef S) : FState(std::move(S)) {}

  Variant Invoke(const AnsiString& Name, TInvokeKind, const TDispatchArgs& Args) override {
    if (IsMember(Name, "count")) return static_cast<int>(FState->Books.size());
    if (IsMember(Name, "open")) return Open(VarToStr(NeedArg(Args, 0, "Filename")));
    // A new book has one sheet, "Sheet1", marked as a placeholder. Its name uses a counter per
    // application that is never reused, so after two Adds and a Close the next book is still
    // Book3.
    if (IsMember(Name, "add")) {
      auto Book = std::make_shared<TBook>();
      auto Sheet = std::make_shared<TSheetData>("Sheet1");
      Sheet->Placeholder = true;
      Book->Data.Sheets.push_back(std::move(Sheet));
      Book->Name = "Book" + IntToStr(++FState->Added);
      return Adopt(std::move(Book));
    }
    if (IsMember(Name, "item")) {
      const Int64 I = Arg(Args, 0).AsInt64();
      if (I < 1 || I > static_cast<Int64>(FState->Books.size())) Fail("Invalid index", DISP_E_BADINDEX);
      return BookObject(FState, FState->Books[static_cast<std::size_t>(I - 1)]);
    }
    UnknownName(Name);
  }

private:
  Variant Open(const AnsiString& FileName) {
    auto Book = std::make_shared<TBook>();
    try {
      // The file is read before anything is added to the state, so a file that fails to open
      // leaves the list of books unchanged.
      Book->Data = ReadWorkbookFile(FileName);
    } catch (const EWorkbookError& E) {
      Fail("\"" + FileName + "\" cannot be opened: " + E.Message);
    }
    Book->Path = FileName;
    Book->Name = ExtractFileName(FileName);
    Book->Binary = WorkbookFileIsBinary(FileName);
    return Adopt(std::move(Book));
  }

  // Every opened or added book goes at the end of the list and becomes the active one.
  Variant Adopt(TBookRef Book) {
    FState->Books.push_back(Book);
    FState->Active = Book;
    return BookObject(FState, Book);
  }

  TStateRef FState;
};

class TExcelApplication : public TAutoObject {
public:
  Variant Invoke(const AnsiString& Name, TInvokeKind, const TDispatchArgs&) override {
    if (IsMember(Name, "workbooks")) return Variant(new TBooksObject(FState));
    // ActiveWorkbook gives Null when no book is open, while ActiveSheet and ActiveCell raise
    // through ActiveBook.
    if (IsMember(Name, "activeworkbook")) return FState->Active ? BookObject(FState, FState->Active) : Variant::Null();
    if (IsMember(Name, "activesheet")) return SheetObject(ActiveBook(), ActiveBook()->ActiveSheet());
    if (IsMember(Name, "activecell")) {
      const TBookRef Book = ActiveBook();
      const TSheetRef Sheet = Book->ActiveSheet();
      // TCellArea is given as left, top, right, bottom, so this is the one cell at the sheet's
      // active row and column.
      return RangeObject(Book, Sheet, {Sheet->ActiveCol, Sheet->ActiveRow, Sheet->ActiveCol, Sheet->ActiveRow});
    }
    if (IsMember(Name, "quit")) {
      // Unsaved work is dropped, as a server started for automation does.
      FState->Books.clear();
      FState->Active = nullptr;
      // Revoked only when the object running under the identifier is this very instance.
      RevokeIfRunning(ExcelProgID, this);
      return Variant();
    }
    UnknownName(Name);
  }

private:
  TBookRef ActiveBook() const {
    if (!FState->Active) Fail("no workbook is open");
    return FState->Active;
  }

  TStateRef FState = std::make_shared<TExcelState>();
};

}  // namespace

Variant CreateExcelApplication() { return Variant(new TExcelApplication); }
