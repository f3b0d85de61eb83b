/*
 * Holds a grid's sort options and the four owned sort glyph bitmaps. Setters repaint the grid or
 * its last header row when a value actually changes. The settings save to and load from a short
 * text: "i;" plus the grid's sort index list, or 'u' or 'd' followed by the column number. Loading
 * also runs the grid's matching sort.
 */
#include "grid/sortsettings.h"

#include "grid/gridlists.h"
#include "grid/viduzozezuvodu.h"
#include "platform/rtl/sysutils.h"

// FGrid may be null; every method that uses it checks first. The four bitmaps belong to this
// object and are freed in the destructor.
TSortSettings::TSortSettings(VIduZozezuVodu* AGrid)
    : FGrid(AGrid), FUpGlyph(new TBitmap), FDownGlyph(new TBitmap), FIndexUpGlyph(new TBitmap),
      FIndexDownGlyph(new TBitmap) {}

TSortSettings::~TSortSettings() {
  delete FUpGlyph;
  delete FDownGlyph;
  delete FIndexUpGlyph;
  delete FIndexDownGlyph;
}

// The grid link is not copied, and glyphs are copied through their own Assign rather than shared.
void TSortSettings::Assign(TPersistent* Source) {
  auto* s = dynamic_cast<TSortSettings*>(Source);
  if (!s) {
    TPersistent::Assign(Source);
    return;
  }
  AutoSortForGrouping = s->AutoSortForGrouping;
  AutoColumnMerge = s->AutoColumnMerge;
  Column = s->Column;
  FShow = s->FShow;
  IndexShow = s->IndexShow;
  IndexColor = s->IndexColor;
  Full = s->Full;
  SingleColumn = s->SingleColumn;
  IgnoreBlanks = s->IgnoreBlanks;
  BlankPos = s->BlankPos;
  AutoFormat = s->AutoFormat;
  Direction = s->Direction;
  FUpGlyph->Assign(s->FUpGlyph);
  FDownGlyph->Assign(s->FDownGlyph);
  FIndexUpGlyph->Assign(s->FIndexUpGlyph);
  FIndexDownGlyph->Assign(s->FIndexDownGlyph);
  InitSortDirection = s->InitSortDirection;
  FixedCols = s->FixedCols;
  NormalCellsOnly = s->NormalCellsOnly;
  FRow = s->FRow;
  UndoSort = s->UndoSort;
  FHeaderColor = s->FHeaderColor;
  FHeaderColorTo = s->FHeaderColorTo;
  FHeaderMirrorColor = s->FHeaderMirrorColor;
  FHeaderMirrorColorTo = s->FHeaderMirrorColorTo;
}

void TSortSettings::SetShow(bool Value) {
  if (Value == FShow) return;
  FShow = Value;
  if (FGrid) FGrid->Invalidate();
}

void TSortSettings::SetSortRow(int Value) {
  // A value equal to the fixed-row count is accepted: with 2 fixed rows, 2 passes and 3 throws.
  if (FGrid && Value > FGrid->GetFixedRowsEx()) throw Exception("Sort row should be smaller than number of fixed rows");
  FRow = Value;
}

void TSortSettings::RepaintHeaderRow() {
  // The header row is the last fixed row; with no fixed rows nothing is repainted.
  if (FGrid && FGrid->GetFixedRowsEx() > 0) FGrid->RepaintRow(FGrid->GetFixedRowsEx() - 1);
}

void TSortSettings::SetHeader(TColor& Field, TColor Value) {
  if (Field == Value) return;
  Field = Value;
  RepaintHeaderRow();
}

// Clears both the single-column sort and the grid's multi-column index list.
void TSortSettings::Remove() {
  Column = -1;
  if (FGrid) FGrid->GetSortIndexes()->Clear();
  RepaintHeaderRow();
}

AnsiString TSortSettings::SaveToString() const {
  if (IndexShow) {
    AnsiString S = "i;";
    if (FGrid) S += FGrid->GetSortIndexes()->SaveToString();
    return S;
  }
  // Descending on column 3 gives "d3"; an unsorted grid gives "u-1".
  AnsiString S = Direction == sdDescending ? "d" : "u";
  S += IntToStr(Column);
  return S;
}

void TSortSettings::LoadFromString(const AnsiString& Value) {
  if (Value.empty()) return;
  // Show is switched on before the length check, so a one-character text both turns Show on and
  // throws.
  SetShow(true);
  if (Utf8Length(Value) < 2) throw Exception("Invalid sort settings specifier");
  if (Value.find("i;") != AnsiString::npos) {
    IndexShow = true;
    if (!FGrid) return;
    FGrid->GetSortIndexes()->LoadFromString(Value.substr(2));
    FGrid->QSortIndexed();
    return;
  }
  IndexShow = false;
  // Any 'u' in the text means ascending; every other text of two or more characters means
  // descending.
  Direction = Value.find('u') != AnsiString::npos ? sdAscending : sdDescending;
  int col = 0;
  // When the rest does not parse, the direction is already changed but the column and the grid's
  // order stay as they were.
  if (!TryStrToInt(Value.substr(1), col)) return;
  // Any number is taken, -1 (an unsorted grid's text) included; sorting
  // skips a column the grid does not have.
  Column = col;
  if (FGrid) FGrid->QSort();
}
