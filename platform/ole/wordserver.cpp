// The word-processing server's automation objects over the documents of
// docxdocument.h.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "platform/ole/docxdocument.h"
#include "platform/ole/officecommon.h"
#include "platform/ole/officeservers.h"
#include "platform/rtl/sysutils.h"

namespace {

// Open checks a file's size against this cap before reading it: 1LL << 29 is 536,870,912 bytes. A
// larger file fails without any buffer being made for it.
constexpr long long MaxDocumentFile = 1LL << 29;

// Goto's "what" and "which" values the server knows.
constexpr int GoToBookmark = -1;
// These values are compared with two different arguments. GoToBookmark is a value of What, and
// GoToFirst and GoToLast are values of Which. So GoToLast sharing -1 with GoToBookmark causes no
// clash.
constexpr int GoToLine = 3;
constexpr int GoToFirst = 1;
constexpr int GoToLast = -1;

// Being [[noreturn]] lets callers such as GotoPosition end on a Fail call without a return. Errors
// carry DISP_E_EXCEPTION unless a caller passes a more specific code.
[[noreturn]] void Fail(const AnsiString& Message, HRESULT Code = DISP_E_EXCEPTION) {
  RaiseServerError(WordProgID, Message, Code);
}

// One document, shared through TDocRef by every object made for it. Selection is a position in
// Model, kept here so that each Selection object sees where the last typing ended.
struct TDoc {
  TDocxDocument Model;
  AnsiString Path, Name;
  long long Selection = 0;
  bool ShowSpellingErrors = true;
};
using TDocRef = std::shared_ptr<TDoc>;

// Shared by the application and every collection and document object it hands out. Added is raised
// by Documents.Add and never lowered, so a new name never repeats one given before, even after a
// close.
struct TWordState {
  std::vector<TDocRef> Docs;
  TDocRef Active;
  int Added = 0;
};
using TStateRef = std::shared_ptr<TWordState>;

// Out-of-range positions are clamped, not rejected. With a document length of 100, -5 gives 0 and
// 250 gives 100. A value that cannot be converted raises from AsInt64.
long long Position(const Variant& V, const TDoc& D) {
  const Int64 P = V.AsInt64();
  return std::clamp<long long>(P, 0, D.Model.Length());
}

// A collapsed or spanning range of document positions.
class TDocRangeObject : public TAutoObject {
public:
  // Start and End are fixed when the range is made and do not follow later edits. Doc is compared
  // by Tables.Add to make sure a table goes into the range's own document.
  TDocRangeObject(TDocRef D, long long S, long long E) : Doc(std::move(D)), Start(S), End(E) {}
  Variant Invoke(const AnsiString& Name, TInvokeKind, const TDispatchArgs&) override {
    if (IsMember(Name, "start")) return Variant(static_cast<Int64>(Start));
    if (IsMember(Name, "end")) return Variant(static_cast<Int64>(End));
    UnknownName(Name);
  }
  TDocRef Doc;
  long long Start, End;
};

class TParagraphFormatObject : public TAutoObject {
public:
  explicit TParagraphFormatObject(TDocTableRef T, int R, int C) : FTable(std::move(T)), FRow(R), FCol(C) {}
  Variant Invoke(const AnsiString& Name, TInvokeKind Kind, const TDispatchArgs& Args) override {
    if (!IsMember(Name, "alignment")) UnknownName(Name);
    TDocCell& Cell = FTable->At(FRow, FCol);
    // A get returns the alignment as its integer value. A put must lie from daLeft to daJustify,
    // or it fails with DISP_E_BADINDEX and the cell is left unchanged.
    if (Kind != ikPropertyPut) return static_cast<int>(Cell.Align);
    const Int64 A = PutValue(Args).AsInt64();
    if (A < daLeft || A > daJustify) Fail("the alignment " + IntToStr(A) + " is not known", DISP_E_BADINDEX);
    Cell.Align = static_cast<TDocAlign>(A);
    return Variant();
  }

private:
  TDocTableRef FTable;
  int FRow, FCol;
};

// The range of one table cell.
class TCellRangeObject : public TAutoObject {
public:
  TCellRangeObject(TDocTableRef T, int R, int C) : FTable(std::move(T)), FRow(R), FCol(C) {}
  Variant Invoke(const AnsiString& Name, TInvokeKind Kind, const TDispatchArgs& Args) override {
    // The cell is looked up again on each call. FRow and FCol count from 1, as TTableObject
    // checked before making this object.
    TDocCell& Cell = FTable->At(FRow, FCol);
    if (IsMember(Name, "insertafter")) {
      // Appends to the cell's text instead of replacing it. Repeated calls build the text up in
      // call order.
      Cell.Text += VarToStr(NeedArg(Args, 0, "Text"));
      return Variant();
    }
    if (IsMember(Name, "text")) {
      if (Kind != ikPropertyPut) return Cell.Text;
      Cell.Text = VarToStr(PutValue(Args));
      return Variant();
    }
    if (IsMember(Name, "paragraphformat")) return Variant(new TParagraphFormatObject(FTable, FRow, FCol));
    UnknownName(Name);
  }

private:
  TDocTableRef FTable;
  int FRow, FCol;
};

class TCellObject : public TAutoObject {
public:
  TCellObject(TDocTableRef T, int R, int C) : FTable(std::move(T)), FRow(R), FCol(C) {}
  Variant Invoke(const AnsiString& Name, TInvokeKind, const TDispatchArgs&) override {
    if (IsMember(Name, "range")) return Variant(new TCellRangeObject(FTable, FRow, FCol));
    UnknownName(Name);
  }

private:
  TDocTableRef FTable;
  int FRow, FCol;
};

class TTableObject : public TAutoObject {
public:
  explicit TTableObject(TDocTableRef T) : FTable(std::move(T)) {}
  Variant Invoke(const AnsiString& Name, TInvokeKind, const TDispatchArgs& Args) override {
    if (IsMember(Name, "cell")) {
      const Int64 R = NeedArg(Args, 0, "Row").AsInt64(), C = NeedArg(Args, 1, "Column").AsInt64();
      // The check runs on the Int64 values before they are narrowed to int. If they were cast
      // first, a row of 4294967297 (2^32 + 1) would become 1 and pass.
      if (R < 1 || R > FTable->Rows || C < 1 || C > FTable->Cols)
        Fail("the table has no cell (" + IntToStr(R) + ", " + IntToStr(C) + ")", DISP_E_BADINDEX);
      return Variant(new TCellObject(FTable, static_cast<int>(R), static_cast<int>(C)));
    }
    UnknownName(Name);
  }

private:
  TDocTableRef FTable;
};

class TTablesObject : public TAutoObject {
public:
  explicit TTablesObject(TDocRef D) : FDoc(std::move(D)) {}
  Variant Invoke(const AnsiString& Name, TInvokeKind, const TDispatchArgs& Args) override {
    if (IsMember(Name, "count")) return FDoc->Model.TableCount();
    if (IsMember(Name, "add")) {
      const Variant& Range = NeedArg(Args, 0, "Range");
      // Only range objects made by this server pass the dynamic_cast. The Doc comparison then
      // rejects a range taken from another open document.
      auto* R = dynamic_cast<TDocRangeObject*>(Range.AsDispatch());
      if (!R || R->Doc != FDoc) Fail("a table is added at a range of the same document", DISP_E_TYPEMISMATCH);
      const Int64 Rows = NeedArg(Args, 1, "NumRows").AsInt64(), Cols = NeedArg(Args, 2, "NumColumns").AsInt64();
      // The product is formed in Int64 before the limit check. For example, 1000 rows by 1000
      // columns is tested as 1,000,000 cells against MaxTableCells.
      if (Rows < 1 || Cols < 1 || Rows * Cols > TDocxDocument::MaxTableCells)
        Fail("a table of " + IntToStr(Rows) + " rows and " + IntToStr(Cols) + " columns cannot be made");
      // The table goes in at the range's Start; its End is not used.
      return Variant(new TTableObject(FDoc->Model.AddTable(R->Start, static_cast<int>(Rows), static_cast<int>(Cols))));
    }
    UnknownName(Name);
  }

private:
  TDocRef FDoc;
};

class TBookmarksObject : public TAutoObject {
public:
  explicit TBookmarksObject(TDocRef D) : FDoc(std::move(D)) {}
  Variant Invoke(const AnsiString& Name, TInvokeKind, const TDispatchArgs& Args) override {
    if (IsMember(Name, "exists")) {
      // Only whether the bookmark was found is returned; the position written into Pos is dropped.
      long long Pos = 0;
      return FDoc->Model.FindBookmark(VarToStr(NeedArg(Args, 0, "Name")), Pos);
    }
    UnknownName(Name);
  }

private:
  TDocRef FDoc;
};

class TParagraphsObject : public TAutoObject {
public:
  explicit TParagraphsObject(TDocRef D) : FDoc(std::move(D)) {}
  Variant Invoke(const AnsiString& Name, TInvokeKind, const TDispatchArgs&) override {
    if (IsMember(Name, "add")) {
      FDoc->Model.AddParagraph();
      return Variant();
    }
    UnknownName(Name);
  }

private:
  TDocRef FDoc;
};

// Goto's target: a bookmark, or the first or last line (taken as paragraph).
long long GotoPosition(const TDoc& D, const TDispatchArgs& Args) {
  const Int64 What = NeedArg(Args, 0, "What").AsInt64();
  if (What == GoToBookmark) {
    // The bookmark name is the fourth argument, at index 3. The Which and Count positions before
    // it are not read for this kind.
    const AnsiString Name = VarToStr(NeedArg(Args, 3, "Name"));
    long long Pos = 0;
    if (!D.Model.FindBookmark(Name, Pos)) Fail("the bookmark \"" + Name + "\" does not exist");
    return Pos;
  }
  if (What == GoToLine) {
    const Variant* Which = FindArg(Args, 1, "Which");
    // When Which is absent, FindArg gives null and the first line is taken.
    const Int64 W = Which ? Which->AsInt64() : GoToFirst;
    if (W == GoToFirst) return 0;
    // A line is taken as a paragraph, so the last line begins where the last paragraph begins.
    if (W == GoToLast) return D.Model.LastParagraphStart();
  }
  // Reached for any other What, and for GoToLine with a Which other than first or last, such as a
  // relative move.
  Fail("this kind of Goto is not supported", DISP_E_PARAMNOTFOUND);
}

class TSelectionObject : public TAutoObject {
public:
  explicit TSelectionObject(TDocRef D) : FDoc(std::move(D)) {}
  Variant Invoke(const AnsiString& Name, TInvokeKind, const TDispatchArgs& Args) override {
    TDoc& D = *FDoc;
    if (IsMember(Name, "typetext")) {
      // TypeText returns the position after the inserted text. Storing it as Selection makes the
      // next TypeText or TypeParagraph continue from there.
      D.Selection = D.Model.TypeText(D.Selection, VarToStr(NeedArg(Args, 0, "Text")));
      return Variant();
    }
    if (IsMember(Name, "typeparagraph")) {
      D.Selection = D.Model.TypeParagraph(D.Selection);
      return Variant();
    }
    if (IsMember(Name, "goto")) {
      // Unlike Document.Goto, this moves the selection. The range returned is collapsed at the new
      // position.
      D.Selection = GotoPosition(D, Args);
      return Variant(new TDocRangeObject(FDoc, D.Selection, D.Selection));
    }
    // The selection is a single position, so Start and End give the same value.
    if (IsMember(Name, "start") || IsMember(Name, "end")) return Variant(static_cast<Int64>(D.Selection));
    UnknownName(Name);
  }

private:
  TDocRef FDoc;
};

void SaveDoc(TDoc& D, const AnsiString& FileName) {
  TReplacingFile File(FileName, WordProgID);
  try {
    // The model is written to the temporary name, and Commit is reached only if Write did not
    // throw. Path and Name change only after the commit, so a failed save leaves the document's
    // names as they were.
    D.Model.Write(File.TempName());
  } catch (const EDocumentError& E) {
    Fail("\"" + FileName + "\" cannot be saved: " + E.Message);
  }
  File.Commit();
  D.Path = FileName;
  D.Name = ExtractFileName(FileName);
}

class TDocObject : public TAutoObject {
public:
  TDocObject(TStateRef S, TDocRef D) : FState(std::move(S)), FDoc(std::move(D)) {}
  Variant Invoke(const AnsiString& Name, TInvokeKind Kind, const TDispatchArgs& Args) override {
    TDoc& D = *FDoc;
    if (IsMember(Name, "showspellingerrors")) {
      if (Kind != ikPropertyPut) return D.ShowSpellingErrors;
      D.ShowSpellingErrors = PutValue(Args).AsBoolean();
      return Variant();
    }
    if (IsMember(Name, "bookmarks")) return Variant(new TBookmarksObject(FDoc));
    if (IsMember(Name, "paragraphs")) return Variant(new TParagraphsObject(FDoc));
    if (IsMember(Name, "tables")) return Variant(new TTablesObject(FDoc));
    if (IsMember(Name, "goto")) {
      // Only returns a collapsed range; the document's Selection stays where it was.
      const long long Pos = GotoPosition(D, Args);
      return Variant(new TDocRangeObject(FDoc, Pos, Pos));
    }
    if (IsMember(Name, "range")) {
      const Variant* S = FindArg(Args, 0, "Start");
      const Variant* E = FindArg(Args, 1, "End");
      const long long Start = S ? Position(*S, D) : 0;
      const long long End = E ? Position(*E, D) : D.Model.Length();
      // A missing Start means 0 and a missing End means the document length. An End below Start is
      // raised to Start, so Range(50, 10) gives the collapsed range 50..50.
      return Variant(new TDocRangeObject(FDoc, Start, std::max(Start, End)));
    }
    if (IsMember(Name, "saveas") || IsMember(Name, "saveas2")) {
      SaveDoc(D, VarToStr(NeedArg(Args, 0, "FileName")));
      return Variant();
    }
    if (IsMember(Name, "close")) {
      auto& Docs = FState->Docs;
      // Removes the document from the list without saving it. Objects still holding FDoc keep the
      // TDoc alive through the shared pointer. If the closed document was active, the most
      // recently added remaining one becomes active, or none if the list is empty.
      Docs.erase(std::remove(Docs.begin(), Docs.end(), FDoc), Docs.end());
      if (FState->Active == FDoc) FState->Active = Docs.empty() ? nullptr : Docs.back();
      return Variant();
    }
    if (IsMember(Name, "name")) return D.Name;
    // A document never saved or opened has an empty Path, so its generated name stands in for the
    // full name.
    if (IsMember(Name, "fullname")) return D.Path.empty() ? D.Name : D.Path;
    UnknownName(Name);
  }

private:
  TStateRef FState;
  TDocRef FDoc;
};

class TDocsObject : public TAutoObject {
public:
  explicit TDocsObject(TStateRef S) : FState(std::move(S)) {}
  Variant Invoke(const AnsiString& Name, TInvokeKind, const TDispatchArgs& Args) override {
    if (IsMember(Name, "count")) return static_cast<int>(FState->Docs.size());
    if (IsMember(Name, "add")) {
      auto D = std::make_shared<TDoc>();
      // Added is incremented before use, so the first document added is "Document1".
      D->Name = "Document" + IntToStr(++FState->Added);
      return Adopt(std::move(D));
    }
    if (IsMember(Name, "open")) return Open(VarToStr(NeedArg(Args, 0, "FileName")));
    UnknownName(Name);
  }

private:
  Variant Open(const AnsiString& FileName) {
    std::ifstream F(FileName, std::ios::binary);
    // A directory fails here along with a file that could not be opened.
    if (!F || DirectoryExists(FileName)) Fail("\"" + FileName + "\" cannot be found or opened");
    F.seekg(0, std::ios::end);
    const std::streamoff Size = F.tellg();
    // tellg returns -1 on failure, which the Size < 0 test catches.
    if (Size < 0 || Size > MaxDocumentFile) Fail("\"" + FileName + "\" is too large");
    F.seekg(0);
    std::string Bytes(static_cast<std::size_t>(Size), '\0');
    F.read(Bytes.data(), Size);
    // A short read, such as a file that shrank after its size was taken, fails here instead of
    // leaving trailing zero bytes in Bytes.
    if (F.gcount() != Size) Fail("\"" + FileName + "\" cannot be read");
    auto D = std::make_shared<TDoc>();
    try {
      D->Model = TDocxDocument::Read(std::move(Bytes));
    } catch (const EDocumentError& E) {
      // On a parse error the new TDoc is dropped, so neither the list nor the active document
      // changes.
      Fail("\"" + FileName + "\" cannot be opened: " + E.Message);
    }
    D->Path = FileName;
    D->Name = ExtractFileName(FileName);
    return Adopt(std::move(D));
  }

  // Both Add and Open end here: the document joins the list, becomes active, and gets its wrapper
  // object.
  Variant Adopt(TDocRef D) {
    FState->Docs.push_back(D);
    FState->Active = D;
    return Variant(new TDocObject(FState, D));
  }

  TStateRef FState;
};

class TWordApplication : public TAutoObject {
public:
  Variant Invoke(const AnsiString& Name, TInvokeKind, const TDispatchArgs&) override {
    // Each get builds a new wrapper object, but all of them share FState, so changes made through
    // one are seen through the others.
    if (IsMember(Name, "documents")) return Variant(new TDocsObject(FState));
    if (IsMember(Name, "activedocument")) return Variant(new TDocObject(FState, ActiveDoc()));
    if (IsMember(Name, "selection")) return Variant(new TSelectionObject(ActiveDoc()));
    if (IsMember(Name, "quit")) {
      // Drops every document without saving and clears the active one. After this, ActiveDocument
      // and Selection fail until a document is added or opened.
      FState->Docs.clear();
      FState->Active = nullptr;
      RevokeIfRunning(WordProgID, this);
      return Variant();
    }
    UnknownName(Name);
  }

private:
  TDocRef ActiveDoc() const {
    if (!FState->Active) Fail("no document is open");
    return FState->Active;
  }

  // Each application object starts with its own empty state, so documents are never shared between
  // two applications.
  TStateRef FState = std::make_shared<TWordState>();
};

}  // namespace

Variant CreateWordApplication() { return Variant(new TWordApplication); }
