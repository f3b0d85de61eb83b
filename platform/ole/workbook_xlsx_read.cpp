// Open XML workbooks: the package's relationships lead from the root to the
// workbook part, its sheets and the shared strings; each sheet's cells are
// read in one pass of Qt's XML stream reader.
#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <string_view>

#include "platform/ole/workbookfiles.h"
#include "platform/ole/officepackage.h"
#include "platform/ole/sheetformula.h"
#include "platform/ole/sheetformula_syntax.h"
#include "platform/rtl/codepages.h"

namespace {

[[noreturn]] void Damaged(const std::string& Why) { throw EWorkbookError("the workbook is damaged: " + Why); }

std::string Utf8(QStringView S) { return S.toUtf8().toStdString(); }

// The text of the element the reader stands on, as readElementText gives
// it, but gathered straight into UTF-8: a long formula or value is then
// copied once, not grown as a wide string and converted twice.
std::string ElementText(QXmlStreamReader& R) {
  std::string Text;
  while (!R.atEnd()) {
    switch (R.readNext()) {
      case QXmlStreamReader::Characters:
      case QXmlStreamReader::EntityReference: {
        const QByteArray Piece = R.text().toUtf8();
        Text.append(Piece.constData(), static_cast<std::size_t>(Piece.size()));
        break;
      }
      case QXmlStreamReader::EndElement:
        return Text;
      case QXmlStreamReader::StartElement:
        R.raiseError(QStringLiteral("Expected character data."));
        return Text;
      default:
        break;
    }
  }
  return Text;
}

std::string Attr(const QXmlStreamReader& R, const char* Name) {
  for (const QXmlStreamAttribute& A : R.attributes())
    if (A.name() == QLatin1StringView(Name)) return Utf8(A.value());
  return {};
}

void Check(const QXmlStreamReader& R, const std::string& Part) {
  if (R.hasError()) Damaged(Part + ": " + R.errorString().toStdString());
}

// "_x000D_" and the like stand for one character in the file's texts.
std::string DecodeEscapes(std::string S) {
  std::size_t P = S.find("_x");
  if (P == std::string::npos) return S;
  std::string Out;
  std::size_t From = 0;
  for (; P != std::string::npos; P = S.find("_x", P)) {
    unsigned V = 0;
    if (P + 7 <= S.size() && S[P + 6] == '_' &&
        std::from_chars(S.data() + P + 2, S.data() + P + 6, V, 16).ptr == S.data() + P + 6) {
      Out.append(S, From, P - From);
      AnsiString Ch;
      Utf8Append(Ch, static_cast<char32_t>(V));
      Out += Ch;
      P += 7;
      From = P;
    } else {
      P += 2;
    }
  }
  Out.append(S, From, std::string::npos);
  return Out;
}

// The text of an element holding runs (<si>, <is>): every <t> outside the
// phonetic runs. The reader stands on the element's start; it ends on its end.
std::string RunText(QXmlStreamReader& R) {
  std::string Text;
  int Level = 1;
  while (Level > 0 && !R.atEnd()) {
    const auto T = R.readNext();
    if (T == QXmlStreamReader::StartElement) {
      if (R.name() == QLatin1StringView("t")) {
        Text += ElementText(R);
      } else if (R.name() == QLatin1StringView("rPh")) {
        R.skipCurrentElement();
      } else {
        ++Level;
      }
    } else if (T == QXmlStreamReader::EndElement) {
      --Level;
    }
  }
  return DecodeEscapes(std::move(Text));
}

// The shared texts in one pool: a hostile table of millions of empty
// entries then costs four bytes an entry, and every entry counts against
// the workbook's cell limit.
class TSharedStrings {
public:
  std::size_t size() const { return FEnds.size(); }
  std::string_view operator[](std::size_t I) const {
    const std::size_t From = I == 0 ? 0 : FEnds[I - 1];
    return std::string_view(FPool).substr(From, FEnds[I] - From);
  }
  void Add(const std::string& S) {
    FPool += S;
    FEnds.push_back(static_cast<std::uint32_t>(FPool.size()));
  }

private:
  std::string FPool;
  std::vector<std::uint32_t> FEnds;
};

// The "<si" start tags (with any prefix) in Xml: an upper bound of the
// entries, counted far faster than they are parsed.
long long EntryTags(const std::string& Xml) {
  long long N = 0;
  for (std::size_t P = Xml.find('<'); P != std::string::npos; P = Xml.find('<', P + 1)) {
    std::size_t Q = P + 1;
    const std::size_t Colon = Xml.find_first_of(":> /", Q);
    if (Colon != std::string::npos && Xml[Colon] == ':' && Colon - Q < 32) Q = Colon + 1;
    if (Xml.compare(Q, 2, "si") == 0 && Q + 2 < Xml.size() && std::strchr("> /\t\r\n", Xml[Q + 2]) && Xml[Q + 2])
      ++N;
  }
  return N;
}

TSharedStrings ReadSharedStrings(const TZipReader& Zip, const std::string& Part, TReadBudget& Budget) {
  static_assert(MaxWorkbookTextBytes < (1LL << 32), "pool offsets are 32-bit");
  TSharedStrings Strings;
  const std::string Xml = Zip.Read(Part);
  if (EntryTags(Xml) > MaxWorkbookCells) throw EWorkbookError("the workbook holds too many shared texts");
  QXmlStreamReader R(QByteArray::fromRawData(Xml.data(), static_cast<qsizetype>(Xml.size())));
  while (!R.atEnd()) {
    if (R.readNext() == QXmlStreamReader::StartElement && R.name() == QLatin1StringView("si")) {
      if (static_cast<long long>(Strings.size()) >= MaxWorkbookCells)
        throw EWorkbookError("the workbook holds too many shared texts");
      const std::string Text = RunText(R);
      Budget.TakeText(Text.size());
      Strings.Add(Text);
    }
  }
  Check(R, Part);
  return Strings;
}

// Whether a number format shows a date or time: the built-in ones that do,
// and codes with day, month, year, hour or second parts outside quoted
// texts, escapes and brackets ("[Red]"; "[h]" counts).
bool IsDateFormat(int Id, const std::string& Code) {
  if ((Id >= 14 && Id <= 22) || (Id >= 27 && Id <= 36) || (Id >= 45 && Id <= 47) || (Id >= 50 && Id <= 58))
    return true;
  if (Code.empty()) return false;
  bool Quoted = false;
  for (std::size_t I = 0; I < Code.size(); ++I) {
    const char C = Code[I];
    if (C == '"') {
      Quoted = !Quoted;
    } else if (Quoted) {
      continue;
    } else if (C == '\\' || C == '_' || C == '*') {
      ++I;  // the next character is shown as it is
    } else if (C == '[') {
      const std::size_t End = Code.find(']', I);
      if (End == std::string::npos) return false;
      const std::string Inside = Code.substr(I + 1, End - I - 1);
      if (!Inside.empty() && std::string("hHmMsS").find(Inside[0]) != std::string::npos) return true;
      I = End;
    } else if (std::string("dDmMyYhHsS").find(C) != std::string::npos) {
      return true;
    }
  }
  return false;
}

// What a cell format shows a number as.
enum TShownAs : char { saNumber, saDate, saBoolean };

// The cell formats by their index, from the styles part.
std::vector<TShownAs> ReadCellFormats(const TZipReader& Zip, const std::string& Part) {
  std::map<int, std::string> Codes;
  std::vector<TShownAs> Formats;
  const std::string Xml = Zip.Read(Part);
  QXmlStreamReader R(QByteArray::fromRawData(Xml.data(), static_cast<qsizetype>(Xml.size())));
  bool InCellXfs = false;
  while (!R.atEnd()) {
    const auto T = R.readNext();
    if (T == QXmlStreamReader::EndElement && R.name() == QLatin1StringView("cellXfs")) InCellXfs = false;
    if (T != QXmlStreamReader::StartElement) continue;
    if (R.name() == QLatin1StringView("numFmt")) {
      Codes[std::atoi(Attr(R, "numFmtId").c_str())] = Attr(R, "formatCode");
    } else if (R.name() == QLatin1StringView("cellXfs")) {
      InCellXfs = true;
    } else if (InCellXfs && R.name() == QLatin1StringView("xf")) {
      const int Id = std::atoi(Attr(R, "numFmtId").c_str());
      auto It = Codes.find(Id);
      const std::string Code = It == Codes.end() ? std::string() : It->second;
      Formats.push_back(Code == BooleanNumberFormat ? saBoolean : IsDateFormat(Id, Code) ? saDate : saNumber);
      R.skipCurrentElement();
    }
  }
  Check(R, Part);
  return Formats;
}

// A cell reference of the sheet's XML ("B3"); false when it is not one.
bool CellRef(const std::string& S, int& Row, int& Col) {
  TCellArea A;
  if (S.empty() || S.find(':') != std::string::npos || !ParseCellArea(S, A)) return false;
  Row = A.Top;
  Col = A.Left;
  return true;
}

Variant NumberValue(const std::string& S) {
  double D = 0;
  const char* B = S.data();
  const char* E = B + S.size();
  while (B < E && *B == ' ') ++B;
  if (B < E && *B == '+') ++B;
  const auto Res = std::from_chars(B, E, D);
  if (Res.ec == std::errc() && Res.ptr == E && std::isfinite(D)) return D;
  return AnsiString(S);  // not a number after all: kept as text
}

struct TCellXml {
  std::string Type, Value, Formula, Inline;
  int Style = 0;
  bool HasValue = false, HasInline = false;
};

// What a sheet's cells refer to elsewhere in the package.
struct TBookShared {
  TSharedStrings Strings;
  std::vector<TShownAs> CellFormats;
  double DateBase = 0;  // days from the workbook's date origin to ours
};

Variant CellValue(const TCellXml& C, const TBookShared& Book, bool HasFormula) {
  const TSharedStrings& Shared = Book.Strings;
  // A formula's error result is written as its text (the writing library
  // has no error results): such a text reads as the error again.
  if (C.Type == "str" && HasFormula)
    if (const HRESULT Code = SheetErrorCode(C.Value); Code != S_OK) return Variant::Error(Code);
  if (C.Type == "inlineStr") return C.HasInline ? Variant(AnsiString(C.Inline)) : Variant();
  if (!C.HasValue) return Variant();
  if (C.Type == "s") {
    std::size_t I = 0;
    const auto Res = std::from_chars(C.Value.data(), C.Value.data() + C.Value.size(), I);
    if (Res.ec != std::errc() || Res.ptr != C.Value.data() + C.Value.size() || I >= Shared.size())
      Damaged("a cell names a shared text that does not exist");
    return AnsiString(Shared[I]);
  }
  if (C.Type == "str" || C.Type == "d") return AnsiString(DecodeEscapes(C.Value));
  if (C.Type == "b") return C.Value == "1" || C.Value == "true";
  if (C.Type == "e") {
    const HRESULT Code = SheetErrorCode(C.Value);
    return Variant::Error(Code != S_OK ? Code : SheetErrorCode("#N/A"));
  }
  Variant N = NumberValue(C.Value);
  const std::size_t Style = static_cast<std::size_t>(C.Style);
  const TShownAs Shown =
      N.Type() == varDouble && C.Style > 0 && Style < Book.CellFormats.size() ? Book.CellFormats[Style] : saNumber;
  if (Shown == saBoolean) return N.AsDouble() != 0;
  // Serials outside the years 1900 to 9999 stay numbers.
  if (Shown == saDate && N.AsDouble() >= 0 && N.AsDouble() < 2958466) return Variant::Date(N.AsDouble() + Book.DateBase);
  return N;
}

// What the calculation on load needs of the cells read: which formula
// cells show their numbers as dates.
struct TDateCells {
  std::set<std::tuple<int, int, int>> Cells;  // sheet, row, column
  static bool Has(const void* Self, int Sheet, int Row, int Col) {
    return static_cast<const TDateCells*>(Self)->Cells.count({Sheet, Row, Col}) != 0;
  }
};

void ReadSheet(const TZipReader& Zip, const std::string& Part, TSheetData& Sheet, const TBookShared& Shared,
               TReadBudget& Budget, int SheetIndex, TDateCells& DateCells) {
  // Shared formulas by their index in the file: the sheet's index of the
  // text, its length (what each cell sharing it counts as holding) and the
  // error constant it may be.
  struct TShared {
    int Index;
    std::size_t Bytes;
    HRESULT Error;
  };
  std::map<std::string, TShared> SharedFormulas;
  const std::string Xml = Zip.Read(Part);
  QXmlStreamReader R(QByteArray::fromRawData(Xml.data(), static_cast<qsizetype>(Xml.size())));
  int Row = 0, Col = 0;
  bool SelectionSeen = false;
  while (!R.atEnd()) {
    if (R.readNext() != QXmlStreamReader::StartElement) continue;
    const QStringView Name = R.name();
    if (Name == QLatin1StringView("row")) {
      const std::string Ref = Attr(R, "r");
      int N = 0;
      const auto Res = std::from_chars(Ref.data(), Ref.data() + Ref.size(), N);
      Row = !Ref.empty() && Res.ec == std::errc() && Res.ptr == Ref.data() + Ref.size() ? N : Row + 1;
      if (Row < 1 || Row > MaxSheetRows) Damaged("a row lies outside the sheet");
      Col = 0;
    } else if (Name == QLatin1StringView("c")) {
      const std::string Ref = Attr(R, "r");
      int RefRow = 0;
      if (!Ref.empty()) {
        if (!CellRef(Ref, RefRow, Col)) Damaged("a cell has the address \"" + Ref + "\"");
        Row = RefRow;
      } else {
        ++Col;
        if (Row < 1) Row = 1;
        if (Col > MaxSheetCols) Damaged("a cell lies outside the sheet");
      }
      TCellXml C;
      const TShared* SharedFormula = nullptr;
      bool Anchor = false;  // the cell that writes out a shared formula
      C.Type = Attr(R, "t");
      C.Style = std::atoi(Attr(R, "s").c_str());
      int Level = 1;
      while (Level > 0 && !R.atEnd()) {
        const auto T = R.readNext();
        if (T == QXmlStreamReader::StartElement) {
          if (R.name() == QLatin1StringView("v")) {
            C.Value = ElementText(R);
            C.HasValue = true;
          } else if (R.name() == QLatin1StringView("f")) {
            const std::string Kind = Attr(R, "t"), Index = Attr(R, "si");
            C.Formula = ElementText(R);
            SharedFormula = nullptr;
            Anchor = false;
            // A cell sharing a formula holds only its index: its own text is
            // the first cell's, moved along.
            if (Kind == "shared" && !Index.empty()) {
              auto It = SharedFormulas.find(Index);
              if (!C.Formula.empty() && It == SharedFormulas.end()) {
                std::string Text = DecodeEscapes(C.Formula);
                Budget.TakeText(Text.size());
                // One too long to move along gives the other cells no text.
                const std::size_t Bytes = sheetformula::WithinLengthLimit(Text) ? Text.size() : 0;
                const int At = Sheet.AddSharedFormula(Row, Col, std::move(Text));
                It = SharedFormulas.emplace(Index, TShared{At, Bytes, SheetErrorCode(C.Formula)}).first;
                C.Formula.clear();
                Anchor = true;
              }
              if (C.Formula.empty() && It != SharedFormulas.end()) SharedFormula = &It->second;
            }
          } else if (R.name() == QLatin1StringView("is")) {
            C.Inline = RunText(R);
            C.HasInline = true;
          } else {
            ++Level;
          }
        } else if (T == QXmlStreamReader::EndElement) {
          --Level;
        }
      }
      const bool HasFormula = !C.Formula.empty() || SharedFormula;
      Variant V = CellValue(C, Shared, HasFormula);
      const std::size_t StyleIndex = static_cast<std::size_t>(C.Style);
      if (HasFormula && C.Style > 0 && StyleIndex < Shared.CellFormats.size() &&
          Shared.CellFormats[StyleIndex] == saDate)
        DateCells.Cells.insert({SheetIndex, Row, Col});
      // An error constant written for an error value is no formula of its
      // own. A formula without a result keeps its text.
      const HRESULT Constant = SharedFormula ? SharedFormula->Error : SheetErrorCode(C.Formula);
      const bool KeepFormula = HasFormula && !(V.Type() == varError && Constant == V.ErrorCode());
      if (V.IsEmpty() && !HasFormula) continue;
      // Formula texts count as the texts they are: a shared one (counted
      // once as it was read) again in every other cell that shares it.
      std::string Own;
      std::size_t FormulaBytes = 0;
      if (KeepFormula && !SharedFormula) FormulaBytes = (Own = DecodeEscapes(std::move(C.Formula))).size();
      if (KeepFormula && SharedFormula && !Anchor) FormulaBytes = SharedFormula->Bytes;
      Budget.Take(V, FormulaBytes);
      if (!V.IsEmpty()) Sheet.Set(Row, Col, std::move(V));
      if (KeepFormula && SharedFormula)
        Sheet.ShareFormula(Row, Col, SharedFormula->Index);
      else if (KeepFormula)
        Sheet.SetFormula(Row, Col, std::move(Own));
    } else if (Name == QLatin1StringView("selection") && !SelectionSeen) {
      int SelRow = 0, SelCol = 0;
      if (CellRef(Attr(R, "activeCell"), SelRow, SelCol)) {
        Sheet.ActiveRow = SelRow;
        Sheet.ActiveCol = SelCol;
        SelectionSeen = true;
      }
    }
  }
  Check(R, Part);
}

}  // namespace

void TReadBudget::Take(const Variant& V, std::size_t FormulaBytes) {
  if (++Cells > MaxWorkbookCells) throw EWorkbookError("the workbook holds too many cells");
  TakeText(FormulaBytes + (V.Type() == varOleStr ? V.AsString().size() : 0));
}

void TReadBudget::TakeText(std::size_t Bytes) {
  TextBytes += static_cast<long long>(Bytes);
  if (TextBytes > MaxWorkbookTextBytes) throw EWorkbookError("the workbook holds too much text");
}

TWorkbookData ReadXlsxWorkbook(std::string Bytes) {
  try {
    const TZipReader Zip(std::move(Bytes));
    std::string BookPart = MainPartOf(Zip);
    if (BookPart.empty() && Zip.Has("xl/workbook.xml")) BookPart = "xl/workbook.xml";
    if (BookPart.empty()) throw EWorkbookError("the package holds no workbook");
    const auto Rels = ReadPackageRels(Zip, BookPart);

    struct TSheetEntry {
      std::string Name, Part;
    };
    std::vector<TSheetEntry> Entries;
    // The active tab may be a chart: the first worksheet from it on stands in.
    int ActiveTab = 0, Tab = 0, Active = -1;
    bool Date1904 = false, FullCalcOnLoad = false;
    TCalcInput Calc;
    std::vector<int> WorksheetOfTab;  // our sheet index per tab, -1 for others
    {
      const std::string Xml = Zip.Read(BookPart);
      QXmlStreamReader R(QByteArray::fromRawData(Xml.data(), static_cast<qsizetype>(Xml.size())));
      while (!R.atEnd()) {
        if (R.readNext() != QXmlStreamReader::StartElement) continue;
        if (R.name() == QLatin1StringView("workbookPr")) {
          const std::string D = Attr(R, "date1904");
          Date1904 = D == "1" || D == "true";
        } else if (R.name() == QLatin1StringView("workbookView")) {
          ActiveTab = std::atoi(Attr(R, "activeTab").c_str());
        } else if (R.name() == QLatin1StringView("calcPr")) {
          const std::string F = Attr(R, "fullCalcOnLoad");
          FullCalcOnLoad = F == "1" || F == "true";
        } else if (R.name() == QLatin1StringView("definedName")) {
          const std::string Local = Attr(R, "localSheetId"), Name = Attr(R, "name");
          TDefinedName D;
          D.SheetIndex = Local.empty() ? -1 : std::atoi(Local.c_str());  // a tab for now
          D.Formula = ElementText(R);
          std::string Key = Name;
          for (char& Ch : Key)
            if (Ch >= 'a' && Ch <= 'z') Ch = static_cast<char>(Ch - 32);
          Calc.Names.emplace(Key, std::move(D));
        } else if (R.name() == QLatin1StringView("sheet")) {
          std::string Id;
          for (const QXmlStreamAttribute& A : R.attributes())
            if (A.name() == QLatin1StringView("id")) Id = Utf8(A.value());
          auto It = Rels.find(Id);
          // Chart and dialog sheets hold no cells: only worksheets are read.
          WorksheetOfTab.push_back(-1);
          if (It != Rels.end() && EndsWith(It->second.Type, "/worksheet")) {
            if (Active < 0 && Tab >= ActiveTab) Active = static_cast<int>(Entries.size());
            WorksheetOfTab.back() = static_cast<int>(Entries.size());
            Entries.push_back({Attr(R, "name"), It->second.Target});
          }
          ++Tab;
        }
      }
      Check(R, BookPart);
    }
    if (Entries.empty()) throw EWorkbookError("the workbook has no worksheet");
    // A name of a chart sheet's or of no sheet is not one of ours.
    for (auto It = Calc.Names.begin(); It != Calc.Names.end();) {
      const int Tab = It->second.SheetIndex;
      const int Ours = Tab >= 0 && static_cast<std::size_t>(Tab) < WorksheetOfTab.size()
                           ? WorksheetOfTab[static_cast<std::size_t>(Tab)]
                           : -1;
      if (Tab >= 0 && Ours < 0) {
        It = Calc.Names.erase(It);
        continue;
      }
      if (Tab >= 0) It->second.SheetIndex = Ours;
      ++It;
    }

    TReadBudget Budget;
    TBookShared Shared;
    TDateCells DateCells;
    // Serial days count from 1899-12-30 as ours do, or from 1904-01-01.
    Shared.DateBase = Date1904 ? 1462 : 0;
    for (const auto& [Id, Rel] : Rels) {
      if (!Zip.Has(Rel.Target)) continue;
      if (EndsWith(Rel.Type, "/sharedStrings")) Shared.Strings = ReadSharedStrings(Zip, Rel.Target, Budget);
      if (EndsWith(Rel.Type, "/styles")) Shared.CellFormats = ReadCellFormats(Zip, Rel.Target);
    }

    TWorkbookData Book;
    for (const TSheetEntry& E : Entries) {
      auto Sheet = std::make_shared<TSheetData>(DecodeEscapes(E.Name));
      ReadSheet(Zip, E.Part, *Sheet, Shared, Budget, static_cast<int>(Book.Sheets.size()), DateCells);
      Book.Sheets.push_back(std::move(Sheet));
    }
    if (FullCalcOnLoad) {
      Calc.DateBase = Shared.DateBase;
      CalculateWorkbook(Book, Calc, TDateCells::Has, &DateCells);
    }
    Book.ActiveSheet = Active >= 0 ? Active : 0;
    return Book;
  } catch (const EZipError& E) {
    Damaged(E.Message);
  }
}
