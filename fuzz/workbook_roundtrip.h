// Shared by the workbook reader targets: a workbook that was read is written
// and read again, and must come back with the same sheets, values and
// formulas (texts as the writer cleans them, numbers to the writer's 15
// significant digits).
#pragma once

#include <cmath>

#include "fuzz/fuzz_support.h"
#include "platform/ole/officecommon.h"
#include "platform/ole/workbookfiles.h"

inline bool IsNumber(TVarType T) { return T == varDouble || T == varInteger || T == varInt64; }

inline bool SameValue(const Variant& A, const Variant& B) {
  // Whole numbers read as integers come back as numbers.
  if (A.Type() != B.Type() && !(IsNumber(A.Type()) && IsNumber(B.Type()))) return false;
  switch (A.Type()) {
    case varOleStr: return CleanUtf8(A.AsString(), false) == B.AsString();
    case varDouble: case varInteger: case varInt64: case varDate: {
      const double X = A.AsDouble(), Y = B.AsDouble();
      return std::fabs(X - Y) <= 1e-14 * std::fmax(std::fabs(X), std::fabs(Y)) + 1e-300;
    }
    case varBoolean: return A.AsBoolean() == B.AsBoolean();
    case varError: return A.ErrorCode() == B.ErrorCode();
    default: return true;
  }
}

// Small workbooks only: the property is about values, not volume.
inline void CheckRoundTrip(const TWorkbookData& Book) {
  long long Cells = 0, Formulas = 0;
  std::size_t FormulaBytes = 0;
  for (const TSheetRef& S : Book.Sheets) {
    Cells += S->CellCount();
    // Formulas are written too, shared ones each in full, and calculated
    // again as the workbook is read back.
    S->ForEachFormula([&](int Row, int Col) {
      Cells += S->Get(Row, Col) ? 0 : 1;
      ++Formulas;
      if (const TSheetData::TFormulaSource F = S->FormulaSource(Row, Col); F.Text) FormulaBytes += F.Text->size();
    });
  }
  if (Cells > 20000 || Formulas > 1000 || FormulaBytes > (1u << 20)) return;
  static const std::string File = ScratchFile("workbook.xlsx");
  try {
    WriteWorkbookFile(Book, File);
  } catch (const EWorkbookError&) {
    return;  // a name or text the format cannot hold is refused, as it must be
  }
  const TWorkbookData Back = ReadWorkbookFile(File);
  FUZZ_CHECK(Back.Sheets.size() == Book.Sheets.size());
  for (std::size_t I = 0; I < Book.Sheets.size(); ++I) {
    const TSheetData& S = *Book.Sheets[I];
    const TSheetData& T = *Back.Sheets[I];
    FUZZ_CHECK_EQ(S.Name, T.Name);
    int Checked = 0;
    S.ForEach([&](int Row, int Col, const Variant& V) {
      ++Checked;
      const Variant* W = T.Get(Row, Col);
      FUZZ_CHECK(W && SameValue(V, *W));
      // A cell sharing a formula too long to move along is written as its value.
      FUZZ_CHECK((S.FormulaSource(Row, Col).Text != nullptr) == T.HasFormula(Row, Col));
    });
    FUZZ_CHECK(T.CellCount() == Checked);
  }
  FUZZ_CHECK(Back.ActiveSheet == Book.ActiveSheet);
}
