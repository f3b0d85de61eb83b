// Column layout outside the program: the column state string and the
// "Col"/"Pos" values of the ColumnSize store (ini file or registry).
#include <memory>
#include <vector>

#include "grid/viduzozezuvodu.h"
#include "platform/rtl/classes_strings.h"
#include "platform/rtl/sysutils.h"
#include "platform/settings/inifiles.h"
#include "platform/settings/registry.h"

namespace {

// Nil when nothing may be opened: no key, no section or design mode.
std::unique_ptr<TCustomIniFile> OpenColumnStore(VIduZozezuVodu& G) {
  // The caller owns the returned store. It holds an ini file at Key when the location is
  // clIniFile, and a registry-backed ini under Key otherwise.
  const TColumnSize* CS = G.GetColumnSize();
  if (CS->Key.empty() || CS->Section.empty() || G.HasState(csDesigning)) return nullptr;
  if (CS->Location == clIniFile) return std::make_unique<TIniFile>(CS->Key);
  return std::make_unique<TRegistryIniFile>(CS->Key);
}

// The items of a field ("1,2,3"); asking past the last raises the list's
// index error.
std::unique_ptr<TStringList> Items(const AnsiString& Field) {
  // Empty items are kept: "1,,3" gives "1", "", "3", and "1,2," gives three items, the last one
  // empty. An empty field gives an empty list, so any Get on it raises.
  auto L = std::make_unique<TStringList>();
  if (Field.empty()) return L;
  for (std::size_t From = 0;;) {
    std::size_t P = Field.find(',', From);
    L->Add(Field.substr(From, P == AnsiString::npos ? AnsiString::npos : P - From));
    if (P == AnsiString::npos) break;
    From = P + 1;
  }
  return L;
}

// For each column number 0 .. Count - 1 in turn, every position whose entry
// names it: the moves that give back the recorded arrangement.
std::vector<int> Inverse(const std::vector<int>& Entries, int Count) {
  // Example: entries {2,0,1} with Count 3 give At[0]={1}, At[1]={2}, At[2]={0}, so the result is
  // {1,2,0}. Entries outside 0 .. Count - 1 are dropped. A repeated number yields several
  // positions and a missing one yields none, so the result's length can differ from Count.
  std::vector<std::vector<int>> At(static_cast<std::size_t>(Count));
  for (std::size_t P = 0; P < Entries.size(); ++P)
    if (Entries[P] >= 0 && Entries[P] < Count) At[static_cast<std::size_t>(Entries[P])].push_back(static_cast<int>(P));
  std::vector<int> Result;
  for (const auto& Ps : At) Result.insert(Result.end(), Ps.begin(), Ps.end());
  return Result;
}

}  // namespace

// Builds "count#widths#order#visibility" over all columns, hidden ones included. Example: three
// shown columns of width 64 with no order give "3#64,64,64#0,1,2#1,1,1". Columns past GetColCount
// are written with the default width.
AnsiString VIduZozezuVodu::ColumnStatesToString() {
  const int Total = GetColCount() + NumHiddenColumns();
  AnsiString S = IntToStr(Total) + "#";
  auto Append = [&S](int I, int Value) {
    if (I) S += ',';
    S += IntToStr(Value);
  };
  for (int I = 0; I < Total; ++I) Append(I, I < GetColCount() ? GetColWidths(I) : GetDefaultColWidth());
  S += "#";
  const TIntList& Order = *FColumnOrder;
  if (Order.GetCount() == 0)
    for (int I = 0; I < Total; ++I) Append(I, I);
  else
    for (int I = 0; I < Order.GetCount(); ++I) Append(I, Order.GetInteger(I));
  S += "#";
  for (int I = 0; I < Total; ++I) S += AnsiString(I ? "," : "") + (IsHiddenColumn(I) ? "0" : "1");
  return S;
}

// Reads the format that ColumnStatesToString writes. A string without "#" only clears the order.
// Missing fields read as empty, and the count must fit TGridStore::MaxColCount.
void VIduZozezuVodu::StringToColumnStates(const AnsiString& S) {
  FColumnOrder->Clear();
  if (S.find('#') == AnsiString::npos) return;
  std::vector<AnsiString> Fields;
  for (std::size_t From = 0;;) {
    std::size_t P = S.find('#', From);
    Fields.push_back(S.substr(From, P == AnsiString::npos ? AnsiString::npos : P - From));
    if (P == AnsiString::npos) break;
    From = P + 1;
  }
  auto Field = [&](std::size_t I) { return I < Fields.size() ? Fields[I] : AnsiString(); };

  UnHideColumnsAll();
  int Count = StrToInt(Fields[0]);
  if (Count < 0 || Count > TGridStore::MaxColCount)
    throw EConvertError("'" + Fields[0] + "' is not a valid column count");
  SetColCountEx(Count);

  // The order list briefly holds the inverse so that ResetColumnOrder has its moves. The second
  // Fill then leaves the recorded entries in it. An order field with fewer items than columns
  // raises the list's index error.
  AnsiString OrderField = Field(2);
  if (!OrderField.empty()) {
    auto Order = Items(OrderField);
    auto Fill = [&] {
      FColumnOrder->Clear();
      std::vector<int> Entries;
      for (int I = 0; I < GetColCount(); ++I) {
        int V = StrToInt(Order->Get(I));
        if (V == -1) continue;
        FColumnOrder->Add(V);
        Entries.push_back(V);
      }
      return Entries;
    };
    std::vector<int> Inv = Inverse(Fill(), GetColCount());
    FColumnOrder->Clear();
    for (int P : Inv) FColumnOrder->Add(P);
    if (FColumnOrder->GetCount() > 0) ResetColumnOrder();
    Fill();
  }

  // Hides by index from the last column down. A visibility field shorter than the column count
  // raises at its first read.
  auto Visible = Items(Field(3));
  for (int I = GetColCount() - 1; I >= 0; --I)
    if (Visible->Get(I) == "0") HideColumn(I);

  // Widths are set after hiding, to the columns GetColCount reports at that point.
  auto Widths = Items(Field(1));
  for (int I = 0; I < GetColCount(); ++I) SetColWidths(I, StrToInt(Widths->Get(I)));
}

void VIduZozezuVodu::SaveColSizes() {
  auto Store = OpenColumnStore(*this);
  if (!Store) return;
  for (int I = 0; I < GetColCount(); ++I)
    Store->WriteInteger(FColumnSize->Section, "Col" + IntToStr(I), GetColWidths(I));
}

void VIduZozezuVodu::LoadColSizes() {
  auto Store = OpenColumnStore(*this);
  if (!Store) return;
  for (int I = 0; I < GetColCount(); ++I) {
    // The current width is the default, so a missing key leaves the column as it is. Only a
    // changed width is set.
    int W = Store->ReadInteger(FColumnSize->Section, "Col" + IntToStr(I), GetColWidths(I));
    if (W != GetColWidths(I)) SetColWidths(I, W);
  }
}

void VIduZozezuVodu::SaveColPositions() {
  auto Store = OpenColumnStore(*this);
  if (!Store) return;
  // An empty order writes no keys. LoadColPositions then finds no "Pos0" and leaves the order
  // alone.
  for (int I = 0; I < FColumnOrder->GetCount(); ++I)
    Store->WriteInteger(FColumnSize->Section, "Pos" + IntToStr(I), FColumnOrder->GetInteger(I));
}

// Does the same order handling as StringToColumnStates, but over all columns including hidden
// ones, read from "Pos0" onward with -1 entries skipped.
void VIduZozezuVodu::LoadColPositions() {
  auto Store = OpenColumnStore(*this);
  if (!Store) return;
  const AnsiString& Section = FColumnSize->Section;
  if (Store->ReadInteger(Section, "Pos0", -1) == -1) return;
  const int All = GetColCount() + NumHiddenColumns();
  auto ReadPositions = [&] {
    FColumnOrder->Clear();
    std::vector<int> Entries;
    for (int I = 0; I < All; ++I) {
      int V = Store->ReadInteger(Section, "Pos" + IntToStr(I), -1);
      if (V == -1) continue;
      FColumnOrder->Add(V);
      Entries.push_back(V);
    }
    return Entries;
  };
  std::vector<int> Inv = Inverse(ReadPositions(), All);
  TIntList InvList(0, 0);
  for (int P : Inv) InvList.Add(P);
  FColumnOrder->Clear();
  // Hidden indexes are collected before UnHideColumnsAll, which would otherwise lose them.
  std::vector<int> Hidden;
  for (int I = 0; I < All; ++I) {
    if (IsHiddenColumn(I)) Hidden.push_back(I);
    FColumnOrder->Add(InvList.GetInteger(I));
  }
  UnHideColumnsAll();
  if (FColumnOrder->GetCount() > 0) ResetColumnOrder();
  // By index: after the move the column standing there is the one hidden.
  for (int I : Hidden) HideColumn(I);
  // Leaves the recorded entries, not their inverse, as the column order.
  ReadPositions();
}
