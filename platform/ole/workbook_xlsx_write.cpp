// Open XML workbooks written with libxlsxwriter, row by row in constant
// memory mode (texts go into the cells rather than a shared table).
#include <xlsxwriter.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/ole/officecommon.h"
#include "platform/ole/workbookfiles.h"
#include "platform/ole/ziparchive.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr std::size_t MaxCellChars = 32767;
// A row's height in points: a line of the default font, and the most a
// row can be.
constexpr double LineHeight = 15;
constexpr double MaxRowHeight = 409;

[[noreturn]] void Refused(const AnsiString& Why) { throw EWorkbookError(Why); }

void Ok(lxw_error Rc, const TSheetData& Sheet, int Row, int Col) {
  if (Rc == LXW_NO_ERROR) return;
  Refused("cell " + ColumnName(Col) + IntToStr(Row) + " of sheet \"" + Sheet.Name + "\" cannot be written: " +
          lxw_strerror(Rc));
}

bool IsHex(char C) { return (C >= '0' && C <= '9') || ((C | 0x20) >= 'a' && (C | 0x20) <= 'f'); }

// Readers take "_xHHHH_" for one character: such a sequence in a text has
// its underscore written as "_x005F_" so that it reads back as it was.
AnsiString ProtectEscapes(const AnsiString& S) {
  std::size_t P = S.find("_x");
  if (P == AnsiString::npos) return S;
  AnsiString Out;
  std::size_t From = 0;
  for (; P != AnsiString::npos; P = S.find("_x", P + 1)) {
    if (P + 7 <= S.size() && S[P + 6] == '_' && IsHex(S[P + 2]) && IsHex(S[P + 3]) && IsHex(S[P + 4]) &&
        IsHex(S[P + 5])) {
      Out.append(S, From, P - From);
      Out += "_x005F_";
      From = P + 1;
    }
  }
  Out.append(S, From, AnsiString::npos);
  return Out;
}

AnsiString CellText(const AnsiString& S, const TSheetData& Sheet, int Row, int Col) {
  AnsiString Clean = CleanUtf8(S, false);
  if (CharCount(Clean) > MaxCellChars)
    Refused("cell " + ColumnName(Col) + IntToStr(Row) + " of sheet \"" + Sheet.Name + "\" holds more than " +
            IntToStr(static_cast<int>(MaxCellChars)) + " characters");
  return ProtectEscapes(Clean);
}

struct TFormats {
  lxw_format* Date;     // dates are numbers shown through a date format
  lxw_format* Wrap;     // a text with line breaks shows them, its row grown to fit
  lxw_format* Boolean;  // the Boolean result of a formula
};

lxw_format* TextFormat(const AnsiString& Text, const TFormats& Formats) {
  return Text.find('\n') != AnsiString::npos ? Formats.Wrap : nullptr;
}

void WriteCell(lxw_worksheet* Ws, const TSheetData& Sheet, int Row, int Col, const Variant& V, const TFormats& Formats) {
  const lxw_row_t R = static_cast<lxw_row_t>(Row - 1);
  const lxw_col_t C = static_cast<lxw_col_t>(Col - 1);
  const std::optional<AnsiString> Formula = Sheet.Formula(Row, Col);
  const TVarType T = V.Type();
  if (T == varError) {
    // An error value without its formula is kept as the formula of that
    // error constant.
    const AnsiString Text = SheetErrorText(V.ErrorCode());
    const AnsiString F = Formula ? *Formula : Text;
    Ok(worksheet_write_formula_str(Ws, R, C, F.c_str(), nullptr, Text.c_str()), Sheet, Row, Col);
  } else if (T == varOleStr || T == varString) {
    const AnsiString Text = CellText(V.AsString(), Sheet, Row, Col);
    lxw_format* Format = TextFormat(Text, Formats);
    if (Formula)
      Ok(worksheet_write_formula_str(Ws, R, C, Formula->c_str(), Format, Text.c_str()), Sheet, Row, Col);
    else
      Ok(worksheet_write_string(Ws, R, C, Text.c_str(), Format), Sheet, Row, Col);
  } else if (T == varBoolean) {
    if (Formula)
      Ok(worksheet_write_formula_num(Ws, R, C, Formula->c_str(), Formats.Boolean, V.AsBoolean() ? 1 : 0), Sheet, Row,
         Col);
    else
      Ok(worksheet_write_boolean(Ws, R, C, V.AsBoolean() ? 1 : 0, nullptr), Sheet, Row, Col);
  } else if (T == varInteger || T == varInt64 || T == varDouble || T == varDate || T == varSingle ||
             T == varSmallint || T == varByte || T == varCurrency) {
    lxw_format* Format = T == varDate ? Formats.Date : nullptr;
    if (Formula)
      Ok(worksheet_write_formula_num(Ws, R, C, Formula->c_str(), Format, V.AsDouble()), Sheet, Row, Col);
    else
      Ok(worksheet_write_number(Ws, R, C, V.AsDouble(), Format), Sheet, Row, Col);
  } else if (!V.IsEmpty() && !V.IsNull()) {
    const AnsiString Text = CellText(VarToStr(V), Sheet, Row, Col);
    Ok(worksheet_write_string(Ws, R, C, Text.c_str(), TextFormat(Text, Formats)), Sheet, Row, Col);
  }
}

// Rows whose texts break lines, with the most lines of their cells, in row
// order: readers do not grow a row to its wrapped text on their own.
std::vector<std::pair<int, int>> MultiLineRows(const TSheetData& Sheet) {
  std::vector<std::pair<int, int>> Rows;
  Sheet.ForEach([&](int Row, int, const Variant& V) {
    if (V.Type() != varOleStr) return;
    const AnsiString Text = V.AsString();
    const int Lines = 1 + static_cast<int>(std::count(Text.begin(), Text.end(), '\n'));
    if (Lines < 2) return;
    if (Rows.empty() || Rows.back().first != Row) Rows.push_back({Row, Lines});
    Rows.back().second = std::max(Rows.back().second, Lines);
  });
  return Rows;
}

// Takes the request to calculate every formula on opening out of a written
// package whose formulas all carry their results.
void KeepResults(const std::string& FileName) {
  int Code = 0;
  zip_t* Z = zip_open(FileName.c_str(), 0, &Code);
  if (!Z) Refused("the workbook cannot be reopened");
  std::string Book;
  if (zip_file_t* F = zip_fopen(Z, "xl/workbook.xml", 0)) {
    char Buf[4096];
    for (zip_int64_t N; (N = zip_fread(F, Buf, sizeof Buf)) > 0;) Book.append(Buf, static_cast<std::size_t>(N));
    zip_fclose(F);
  }
  const std::string Ask = " fullCalcOnLoad=\"1\"";
  const std::size_t At = Book.find(Ask);
  if (At == std::string::npos) {
    zip_discard(Z);
    return;
  }
  Book.erase(At, Ask.size());
  zip_source_t* Src = zip_source_buffer(Z, Book.data(), Book.size(), 0);
  const zip_int64_t Index = zip_name_locate(Z, "xl/workbook.xml", 0);
  if (!Src || Index < 0 || zip_file_replace(Z, static_cast<zip_uint64_t>(Index), Src, 0) < 0) {
    if (Src) zip_source_free(Src);
    zip_discard(Z);
    Refused("the workbook cannot be rewritten");
  }
  if (zip_close(Z) != 0) {
    const std::string Why = zip_strerror(Z);
    zip_discard(Z);
    Refused("the workbook cannot be rewritten: " + Why);
  }
}

}  // namespace

AnsiString SheetNameProblem(const AnsiString& Name) {
  const std::size_t Chars = CharCount(Name);
  if (Chars == 0) return "a sheet name cannot be empty";
  if (Chars > 31) return "a sheet name has at most 31 characters";
  if (Name.find_first_of("[]:*?/\\") != AnsiString::npos) return "a sheet name cannot hold any of []:*?/\\";
  if (Name.front() == '\'' || Name.back() == '\'') return "a sheet name cannot start or end with an apostrophe";
  return "";
}

void WriteWorkbookFile(const TWorkbookData& Book, const AnsiString& FileName) {
  std::vector<const TSheetData*> Sheets;
  for (const TSheetRef& S : Book.Sheets)
    if (!(S->Placeholder && S->Empty())) Sheets.push_back(S.get());
  if (Sheets.empty() && !Book.Sheets.empty()) Sheets.push_back(Book.Sheets.front().get());
  for (const TSheetData* S : Sheets)
    if (const AnsiString Why = SheetNameProblem(S->Name); !Why.empty()) Refused("\"" + S->Name + "\": " + Why);

  lxw_workbook_options Options{};
  Options.constant_memory = LXW_TRUE;
  Options.use_zip64 = LXW_TRUE;
  // The library keeps each sheet in a scratch file and does not report
  // their write errors: beside the target they at least share its disk,
  // and the package is read back whole below before anyone relies on it.
  const std::filesystem::path Parent = std::filesystem::path(FileName).parent_path();
  std::string Folder = Parent.empty() ? std::string(".") : Parent.string();
  Options.tmpdir = Folder.data();
  // Formulas with their results, and formulas without: the library asks
  // readers to calculate every formula, which is right only for the latter.
  bool Known = false, Unknown = false;
  lxw_workbook* Wb = workbook_new_opt(FileName.c_str(), &Options);
  if (!Wb) Refused("the workbook cannot be created");
  try {
    const TFormats Formats{workbook_add_format(Wb), workbook_add_format(Wb), workbook_add_format(Wb)};
    format_set_num_format(Formats.Date, "yyyy\\-mm\\-dd hh:mm:ss");
    format_set_text_wrap(Formats.Wrap);
    format_set_num_format(Formats.Boolean, BooleanNumberFormat);
    const TSheetData* Active =
        Book.ActiveSheet >= 0 && Book.ActiveSheet < static_cast<int>(Book.Sheets.size())
            ? Book.Sheets[static_cast<std::size_t>(Book.ActiveSheet)].get()
            : nullptr;
    for (const TSheetData* S : Sheets) {
      lxw_worksheet* Ws = workbook_add_worksheet(Wb, S->Name.c_str());
      if (!Ws) Refused("\"" + S->Name + "\": the sheet name is not valid or is used twice");
      const auto Tall = MultiLineRows(*S);
      auto Next = Tall.begin();
      S->ForEachCell([&](int Row, int Col, const Variant* V) {
        // A row's height goes before its first cell.
        if (Next != Tall.end() && Next->first == Row) {
          const double Height = std::min(MaxRowHeight, LineHeight * Next->second);
          Ok(worksheet_set_row(Ws, static_cast<lxw_row_t>(Row - 1), Height, nullptr), *S, Row, Col);
          ++Next;
        }
        if (V) {
          WriteCell(Ws, *S, Row, Col, *V, Formats);
        } else if (const std::optional<AnsiString> Formula = S->Formula(Row, Col)) {
          // A formula whose result is not known: readers calculate it. A
          // cell sharing a formula too long to move along has neither.
          Unknown = true;
          Ok(worksheet_write_formula(Ws, static_cast<lxw_row_t>(Row - 1), static_cast<lxw_col_t>(Col - 1),
                                     Formula->c_str(), nullptr),
             *S, Row, Col);
        }
        if (V && S->HasFormula(Row, Col)) Known = true;
      });
      if (S == Active) worksheet_activate(Ws);
      if (S->ActiveRow != 1 || S->ActiveCol != 1) {
        const lxw_row_t R = static_cast<lxw_row_t>(S->ActiveRow - 1);
        const lxw_col_t C = static_cast<lxw_col_t>(S->ActiveCol - 1);
        worksheet_set_selection(Ws, R, C, R, C);
      }
    }
  } catch (...) {
    // Closing writes the file; the caller removes it.
    workbook_close(Wb);
    throw;
  }
  if (const lxw_error Rc = workbook_close(Wb); Rc != LXW_NO_ERROR)
    Refused(AnsiString("the workbook cannot be written: ") + lxw_strerror(Rc));
  if (Known && !Unknown) KeepResults(FileName);
  std::vector<std::string> Parts = {"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml", "xl/_rels/workbook.xml.rels"};
  for (std::size_t I = 1; I <= Sheets.size(); ++I) Parts.push_back("xl/worksheets/sheet" + std::to_string(I) + ".xml");
  try {
    VerifyZipFile(FileName, Parts);
  } catch (const EZipError& E) {
    Refused("the workbook was not written whole (" + E.Message + ")");
  }
}
