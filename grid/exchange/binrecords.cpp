// Streaming of the binary cell stream's records.
#include "grid/exchange/binrecords.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/rtl/classes_filer.h"

namespace {

// Each table lists identifiers in ordinal order: DefineEnumProp turns an ordinal into its
// identifier by array position and back, so reordering or inserting a name changes what every
// stored value means.
const char* const AlignmentNames[] = {"taLeftJustify", "taRightJustify", "taCenter"};
const char* const BrushStyleNames[] = {"bsSolid",     "bsClear",     "bsHorizontal", "bsVertical",
                                       "bsFDiagonal", "bsBDiagonal", "bsCross",      "bsDiagCross"};
const char* const EditorNames[] = {
    "edNormal",         "edSpinEdit",       "edComboEdit",     "edComboList",      "edEditBtn",
    "edCheckBox",       "edDateEdit",       "edDateEditUpDown", "edTimeEdit",      "edButton",
    "edDataCheckBox",   "edNumeric",        "edPositiveNumeric", "edFloat",        "edCapital",
    "edMixedCase",      "edPassword",       "edUnitEditBtn",   "edLowerCase",      "edUpperCase",
    "edFloatSpinEdit",  "edTimeSpinEdit",   "edDateSpinEdit",  "edNumericEditBtn", "edFloatEditBtn",
    "edCustom",         "edRichEdit",       "edNone",          "edUniEdit",        "edUniComboEdit",
    "edUniComboList",   "edUniEditBtn",     "edUniMemo",       "edDateTimeEdit",   "edValidChars"};
const char* const GradientNames[] = {"GradientVertical", "GradientHorizontal"};
const char* const VAlignmentNames[] = {"vtaTop", "vtaCenter", "vtaBottom"};
const char* const FontStyleNames[] = {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"};
const char* const CellTypeNames[] = {
    "ctBitmap",      "ctIcon",          "ctNone",        "ctImageList",   "ctCheckBox",   "ctDataCheckBox",
    "ctRotated",     "ctDataImage",     "ctNode",        "ctRadio",       "ctEmpty",      "ctImages",
    "ctPicture",     "ctFilePicture",   "ctValue",       "ctProgress",    "ctComment",    "ctButton",
    "ctBitButton",   "ctVirtCheckBox",  "ctRowCheckBox", "ctProgressPie", "ctSummary",    "ctRangeIndicator",
    "ctXPProgress",  "ctInterface",     "ctScrollbar",   "ctRadioButton", "ctBalloon"};
const char* const CellVAlignNames[] = {"vaTop", "vaBottom", "vaCenter", "vaUnderText", "vaAboveText", "vaFull"};
const char* const CellHAlignNames[] = {"haLeft", "haRight", "haCenter", "haBeforeText", "haAfterText", "haFull"};

// Registers a property stored as an identifier. Reading searches Names linearly and hands the
// matching position, cast to E, to the setter; an unknown identifier raises EReadError. Writing
// does the reverse and raises EWriteError for an ordinal past the table. The final true means the
// value is always written.
template <class E, std::size_t N, class Get, class Set>
void DefineEnumProp(TFiler* F, const char* Name, const char* const (&Names)[N], Get G, Set S) {
  F->DefineProperty(
      Name,
      [&Names, S](TReader* R) {
        AnsiString Ident = R->ReadIdent();
        for (std::size_t I = 0; I < N; ++I)
          if (Ident == Names[I]) {
            S(static_cast<E>(I));
            return;
          }
        // No match means the stream holds a name this table lacks; the field is left unchanged
        // because the setter is never called.
        throw EReadError("Invalid property value " + Ident);
      },
      [&Names, G](TWriter* W) {
        // The ordinal goes through std::size_t, so an ordinal beyond the table fails the bound
        // check below instead of indexing past the array.
        auto I = static_cast<std::size_t>(G());
        if (I >= N) throw EWriteError("Invalid property value");
        W->WriteIdent(Names[I]);
      },
      true);
}

template <class E, std::size_t N>
void DefineEnum(TFiler* F, const char* Name, const char* const (&Names)[N], E& Field) {
  // The getter and setter reach the field through a reference, so the field must outlive the
  // filer's use of the property.
  DefineEnumProp<E>(F, Name, Names, [&Field] { return Field; }, [&Field](E V) { Field = V; });
}

template <class Get, class Set>
void DefineIntProp(TFiler* F, const char* Name, Get G, Set S) {
  F->DefineProperty(
      Name, [S](TReader* R) { S(R->ReadInteger()); }, [G](TWriter* W) { W->WriteInteger(G()); }, true);
}

void DefineInt(TFiler* F, const char* Name, int& Field) {
  DefineIntProp(F, Name, [&Field] { return Field; }, [&Field](int V) { Field = V; });
}

void DefineBool(TFiler* F, const char* Name, bool& Field) {
  F->DefineProperty(
      Name, [&Field](TReader* R) { Field = R->ReadBoolean(); }, [&Field](TWriter* W) { W->WriteBoolean(Field); },
      true);
}

// The has-data flag is computed when the property is defined, so an empty string is left out of
// the written record; on reading, a record without it leaves the field as it was.
void DefineString(TFiler* F, const char* Name, AnsiString& Field) {
  F->DefineProperty(
      Name, [&Field](TReader* R) { Field = R->ReadString(); }, [&Field](TWriter* W) { W->WriteString(Field); },
      !Field.empty());
}

// A colour by its name where it has one, else as a number.
TColor ReadColor(TReader* R) {
  // NextValue only peeks at the next value's type, so a colour without a name is read as a plain
  // integer and a named one as an identifier.
  if (R->NextValue() != vaIdent) return static_cast<TColor>(R->ReadInteger());
  AnsiString Ident = R->ReadIdent();
  TColor C;
  if (!IdentToColor(Ident, C)) throw EReadError("Invalid property value " + Ident);
  return C;
}

// Writes a named colour as its identifier and any other value as its number, matching the two
// forms that ReadColor accepts.
void WriteColor(TWriter* W, TColor C) {
  AnsiString Ident;
  if (ColorToIdent(C, Ident))
    W->WriteIdent(Ident);
  else
    W->WriteInteger(C);
}

template <class Get, class Set>
void DefineColorProp(TFiler* F, const char* Name, Get G, Set S) {
  F->DefineProperty(
      Name, [S](TReader* R) { S(ReadColor(R)); }, [G](TWriter* W) { WriteColor(W, G()); }, true);
}

void DefineColor(TFiler* F, const char* Name, TColor& Field) {
  DefineColorProp(F, Name, [&Field] { return Field; }, [&Field](TColor V) { Field = V; });
}

// Object references are never written; one that a stream carries is read
// over and the reference left as it was.
void DefineReference(TFiler* F, const char* Name) { F->DefineProperty(Name, nullptr, nullptr, false); }

// Whole integers of any size that fit in 64 bits.
void DefineIndex(TFiler* F, const char* Name, Int64& Field) {
  // Reads the full 64-bit value, whatever integer width the stream used.
  F->DefineProperty(
      Name, [&Field](TReader* R) { Field = R->ReadInt64(); }, [&Field](TWriter* W) { W->WriteInteger(Field); },
      true);
}

}  // namespace

// The order of these definitions is the order of the properties in the stream. FProps must point
// to a live TCellProperties for the whole call.
void TCellPropertiesFields::DefineProperties(TFiler* F) {
  TCellProperties* P = FProps;
  DefineBool(F, "IsBaseCell", P->IsBaseCell);
  DefineInt(F, "CellSpanX", P->CellSpanX);
  DefineInt(F, "CellSpanY", P->CellSpanY);
  DefineInt(F, "OwnerCol", P->OwnerCol);
  DefineInt(F, "OwnerRow", P->OwnerRow);
  // Alignment goes through the getter and setter rather than a field, so any work the setter does
  // also happens on load.
  DefineEnumProp<TAlignment>(
      F, "Alignment", AlignmentNames, [P] { return P->GetAlignment(); }, [P](TAlignment V) { P->SetAlignment(V); });
  DefineColor(F, "BorderColor", P->BorderColor);
  DefineInt(F, "BorderWidth", P->BorderWidth);
  DefineColorProp(F, "BrushColor", [P] { return P->GetBrushColor(); }, [P](TColor V) { P->SetBrushColor(V); });
  DefineColorProp(F, "BrushColorTo", [P] { return P->GetBrushColorTo(); }, [P](TColor V) { P->SetBrushColorTo(V); });
  DefineEnum(F, "BrushStyle", BrushStyleNames, P->BrushStyle);
  DefineReference(F, "CellObject");
  DefineColor(F, "FontColor", P->FontColor);
  DefineString(F, "FontName", P->FontName);
  DefineInt(F, "FontSize", P->FontSize);
  F->DefineProperty(
      "FontStyle",
      [P](TReader* R) {
        TFontStyles S;
        // The set is rebuilt from empty, so a loaded value replaces the old styles completely
        // rather than adding to them.
        for (const AnsiString& M : R->ReadSet()) {
          std::size_t I = 0;
          while (I < std::size(FontStyleNames) && M != FontStyleNames[I]) ++I;
          if (I == std::size(FontStyleNames)) throw EReadError("Invalid property value " + M);
          S << static_cast<TFontStyle>(I);
        }
        P->FontStyle = S;
      },
      [P](TWriter* W) {
        std::vector<AnsiString> M;
        // Members are written in table order, so {fsUnderline, fsBold} is written as fsBold,
        // fsUnderline.
        for (std::size_t I = 0; I < std::size(FontStyleNames); ++I)
          if (P->FontStyle.Contains(static_cast<TFontStyle>(I))) M.emplace_back(FontStyleNames[I]);
        W->WriteSet(M);
      },
      true);
  DefineEnum(F, "Editor", EditorNames, P->Editor);
  DefineEnum(F, "GradientDirection", GradientNames, P->GradientDirection);
  DefineBool(F, "ReadOnly", P->ReadOnly);
  DefineEnumProp<TVAlignment>(
      F, "VAlignment", VAlignmentNames, [P] { return P->GetVAlignment(); }, [P](TVAlignment V) { P->SetVAlignment(V); });
  F->DefineProperty(
      "WordWrap", [P](TReader* R) { P->SetWordWrap(R->ReadBoolean()); },
      [P](TWriter* W) { W->WriteBoolean(P->GetWordWrap()); }, true);
  DefineInt(F, "NodeLevel", P->NodeLevel);
  DefineReference(F, "Control");
}

void TCellGraphicFields::DefineProperties(TFiler* F) {
  TCellGraphic* G = FGraphic;
  DefineEnum(F, "CellType", CellTypeNames, G->CellType);
  DefineEnum(F, "CellVAlign", CellVAlignNames, G->CellVAlign);
  DefineEnum(F, "CellHAlign", CellHAlignNames, G->CellHAlign);
  DefineInt(F, "CellIndex", G->CellIndex);
  DefineBool(F, "CellTransparent", G->CellTransparent);
  DefineBool(F, "CellCreated", G->CellCreated);
  DefineBool(F, "CellBoolean", G->CellBoolean);
  DefineInt(F, "CellAngle", G->CellAngle);
  // CellValue is written only when it is nonzero; a record without it leaves the graphic's current
  // value.
  F->DefineProperty(
      "CellValue", [G](TReader* R) { G->CellValue = R->ReadFloat(); },
      [G](TWriter* W) { W->WriteFloat(G->CellValue); }, G->CellValue != 0);
  DefineInt(F, "CellErrFrom", G->CellErrFrom);
  DefineInt(F, "CellErrLen", G->CellErrLen);
  DefineString(F, "CellText", G->CellText);
}

void TGridPropIO::DefineProperties(TFiler* F) {
  DefineInt(F, "ColCount", ColCount);
  DefineInt(F, "RowCount", RowCount);
  DefineString(F, "ColWidths", ColWidths);
  DefineString(F, "RowHeights", RowHeights);
  DefineBool(F, "FullGrid", FullGrid);
  DefineInt(F, "ID", ID);
}

void TGridCellIO::DefineProperties(TFiler* F) {
  DefineIndex(F, "Col", Col);
  DefineIndex(F, "Row", Row);
  DefineString(F, "Cell", Cell);
  DefineBool(F, "HasProp", HasProp);
}

namespace {

// A cursor over a record's bytes; every read checks what is left first, so
// a cut record or a length beyond the data only ends the attempt.
class TRecordBytes {
public:
  TRecordBytes(const char* Data, std::size_t Size) : FAt(Data), FEnd(Data + Size) {}
  std::size_t Left() const { return static_cast<std::size_t>(FEnd - FAt); }
  const char* At() const { return FAt; }
  // Returns false at the end of the data and leaves B unchanged; the cursor moves only on success.
  bool Byte(unsigned& B) {
    if (FAt == FEnd) return false;
    B = static_cast<unsigned char>(*FAt++);
    return true;
  }
  // The view points into the record's bytes, so it is valid only as long as the underlying buffer
  // is.
  bool Bytes(std::size_t N, std::string_view& V) {
    if (Left() < N) return false;
    V = std::string_view(FAt, N);
    FAt += N;
    return true;
  }
  // A little-endian signed integer of N bytes.
  bool Signed(std::size_t N, Int64& V) {
    if (Left() < N) return false;
    std::uint64_t U = 0;
    for (std::size_t I = 0; I < N; ++I) U |= std::uint64_t{static_cast<unsigned char>(FAt[I])} << (8 * I);
    // Sign extension is applied for widths below 8 bytes; a shift by 64 would be undefined.
    // Example: N=2 with bytes FE FF gives U=0xFFFE; bit 15 is set, so the upper bits are filled
    // and V=-2.
    if (N < 8 && (U >> (8 * N - 1)) != 0) U |= ~std::uint64_t{0} << (8 * N);
    V = static_cast<Int64>(U);
    FAt += N;
    return true;
  }

private:
  const char* FAt;
  const char* FEnd;
};

// The record's property names, matched as the component reader does for
// ASCII names (without case); any other byte leaves the name unmatched.
enum TCellField { cfNone, cfCol, cfRow, cfCell, cfHasProp };

// Exact spellings are tried first by length. A name of any other length cannot match any field and
// returns cfNone at once.
TCellField FieldNamed(std::string_view Name) {
  // The writer's spelling first.
  switch (Name.size()) {
    case 3:
      if (Name == "Col") return cfCol;
      if (Name == "Row") return cfRow;
      break;
    case 4:
      if (Name == "Cell") return cfCell;
      break;
    case 7:
      if (Name == "HasProp") return cfHasProp;
      break;
    default:
      return cfNone;
  }
  static constexpr std::pair<std::string_view, TCellField> Fields[] = {
      {"col", cfCol}, {"row", cfRow}, {"cell", cfCell}, {"hasprop", cfHasProp}};
  for (const auto& [Known, Field] : Fields) {
    if (Known.size() != Name.size()) continue;
    std::size_t I = 0;
    while (I < Name.size()) {
      auto C = static_cast<unsigned char>(Name[I]);
      // Only A–Z are folded to lower case. For example, "ROW" becomes "row" and matches cfRow,
      // while a byte of 0x80 or above is compared unchanged and never matches.
      if (C >= 'A' && C <= 'Z') C |= 0x20;
      if (C != static_cast<unsigned char>(Known[I])) break;
      ++I;
    }
    if (I == Name.size()) return Field;
  }
  return cfNone;
}

// Only the four signed integer encodings are accepted; any other value type returns false so that
// the component reader handles the record.
bool ReadIndex(TRecordBytes& B, Int64& V) {
  unsigned Type;
  if (!B.Byte(Type)) return false;
  switch (Type) {
    case vaInt8: return B.Signed(1, V);
    case vaInt16: return B.Signed(2, V);
    case vaInt32: return B.Signed(4, V);
    case vaInt64: return B.Signed(8, V);
    default: return false;
  }
}

// Short, long and UTF-8 texts as their bytes; wide texts are converted by
// the component reader.
bool ReadText(TRecordBytes& B, std::string_view& V) {
  unsigned Type, Len;
  if (!B.Byte(Type)) return false;
  // A short string has a one-byte length. The long and UTF-8 forms have a 4-byte signed length,
  // and a negative length rejects the record.
  if (Type == vaString) return B.Byte(Len) && B.Bytes(Len, V);
  if (Type != vaLString && Type != vaUTF8String) return false;
  Int64 N;
  return B.Signed(4, N) && N >= 0 && B.Bytes(static_cast<std::size_t>(N), V);
}

bool ReadFlag(TRecordBytes& B, bool& V) {
  unsigned Type;
  // Any value type other than the two boolean markers rejects the record.
  if (!B.Byte(Type) || (Type != vaTrue && Type != vaFalse)) return false;
  V = Type == vaTrue;
  return true;
}

}  // namespace

namespace {

// Only that very class: one derived from it may read otherwise.
template <class T>
T* Exactly(TStream* S) {
  // The null check comes first because typeid of a dereferenced null polymorphic pointer throws.
  // Because the types must compare equal, a subclass yields null.
  return S && typeid(*S) == typeid(T) ? static_cast<T*>(S) : nullptr;
}

}  // namespace

// At most one of the two typed pointers is set, since the dynamic type can equal only one class;
// with neither set, TryRead always declines.
TGridCellReader::TGridCellReader(TStream* Stream)
    : FStream(Stream), FStringStream(Exactly<TStringStream>(Stream)), FMemoryStream(Exactly<TMemoryStream>(Stream)) {}

bool TGridCellReader::TryRead(TGridCellIO& Rec) {
  const char* Data;
  Int64 Size;
  // The buffer address and size are read on each call rather than stored at construction.
  if (FStringStream) {
    Data = FStringStream->DataString().data();
    Size = static_cast<Int64>(FStringStream->DataString().size());
  } else if (FMemoryStream) {
    Data = static_cast<const char*>(FMemoryStream->Memory());
    Size = FMemoryStream->GetSize();
  } else {
    return false;
  }
  const Int64 Pos = FStream->GetPosition();
  // A position at or past the end leaves nothing to parse, so the component reader is left to
  // report it.
  if (!Data || Pos < 0 || Pos >= Size) return false;
  TRecordBytes B(Data + Pos, static_cast<std::size_t>(Size - Pos));

  std::string_view Signature, ClassName, Name;
  unsigned Len;
  // Rejects the record unless its first 4 bytes are "TPF0".
  if (!B.Bytes(4, Signature) || Signature != "TPF0") return false;
  if (!B.Byte(Len) || !B.Bytes(Len, ClassName)) return false;  // not checked, as by the component reader
  if (!B.Byte(Len) || Len != 0) return false;                   // a name is set through the component
  // Values are gathered in locals and copied into Rec only after the whole record has parsed, so a
  // rejected record leaves Rec untouched. A property the record omits keeps Rec's incoming value,
  // such as TGridCellIO::Missing set by the caller.
  Int64 Col = Rec.Col, Row = Rec.Row;
  bool HasProp = Rec.HasProp, HasText = false;
  std::string_view Text;
  for (;;) {
    if (!B.Byte(Len)) return false;
    // A zero-length name byte ends the property list.
    if (Len == vaNull) break;
    if (!B.Bytes(Len, Name)) return false;
    bool Read = false;
    switch (FieldNamed(Name)) {
      case cfCol: Read = ReadIndex(B, Col); break;
      case cfRow: Read = ReadIndex(B, Row); break;
      // HasText records whether Cell appeared, because the writer omits empty text.
      case cfCell: Read = HasText = ReadText(B, Text); break;
      case cfHasProp: Read = ReadFlag(B, HasProp); break;
      // An unrecognised property leaves Read false, which rejects the record.
      case cfNone: break;
    }
    if (!Read) return false;
  }
  // The empty list of children.
  if (!B.Byte(Len) || Len != vaNull) return false;
  Rec.Col = Col;
  Rec.Row = Row;
  if (HasText) Rec.Cell.assign(Text);
  Rec.HasProp = HasProp;
  // B.At() minus Data is an absolute offset from the buffer's start, so the stream moves to just
  // past the record.
  FStream->Seek(static_cast<Int64>(B.At() - Data), soBeginning);
  return true;
}

namespace {

// The length is stored in a single char, so callers must keep Text at 255 bytes or fewer. Write
// checks this for the component name; the property names are short literals.
void PutShort(std::string& Out, std::string_view Text) {
  Out += static_cast<char>(Text.size());
  Out += Text;
}

// Writes the low N bytes of V, least significant first, matching TRecordBytes::Signed.
void PutLE(std::string& Out, std::uint64_t V, std::size_t N) {
  for (std::size_t I = 0; I < N; ++I) Out += static_cast<char>(V >> (8 * I));
}

// The component writer's integer: the smallest of 8, 16, 32 or 64 bits.
void PutInteger(std::string& Out, Int64 V) {
  const auto U = static_cast<std::uint64_t>(V);
  // Example: 200 falls outside the int8 range, so it is written as the vaInt16 tag followed by C8
  // 00. A value of -1 is written as the vaInt8 tag and FF.
  if (V >= -128 && V <= 127) {
    Out += static_cast<char>(vaInt8);
    PutLE(Out, U, 1);
  } else if (V >= -32768 && V <= 32767) {
    Out += static_cast<char>(vaInt16);
    PutLE(Out, U, 2);
  } else if (V >= std::numeric_limits<std::int32_t>::min() && V <= std::numeric_limits<std::int32_t>::max()) {
    Out += static_cast<char>(vaInt32);
    PutLE(Out, U, 4);
  } else {
    Out += static_cast<char>(vaInt64);
    PutLE(Out, U, 8);
  }
}

// The component writer's text: short or long ASCII, else UTF-8.
void PutText(std::string& Out, std::string_view Text) {
  const bool Ascii = std::all_of(Text.begin(), Text.end(), [](char C) { return static_cast<unsigned char>(C) < 0x80; });
  // Any byte of 0x80 or above selects UTF-8. Pure ASCII longer than 255 bytes uses the long form
  // with a 4-byte length.
  if (Ascii && Text.size() <= 255) {
    Out += static_cast<char>(vaString);
    PutShort(Out, Text);
    return;
  }
  // The length must fit the 4-byte signed field that ReadText reads back.
  if (Text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw EWriteError("Stream write error");
  Out += static_cast<char>(Ascii ? vaLString : vaUTF8String);
  PutLE(Out, Text.size(), 4);
  Out += Text;
}

}  // namespace

void TGridCellWriter::Write(const TGridCellIO& Rec) {
  // The name's length has to fit PutShort's single byte.
  if (Rec.GetName().size() > 255) throw EWriteError("Short string too long: " + Rec.GetName().substr(0, 32) + "...");
  std::string& Out = FBytes;
  // Appends 16 bytes: the 4-byte signature, the length byte 11, and the 11 characters of
  // "TGridCellIO".
  Out.append("TPF0\x0BTGridCellIO", 16);
  PutShort(Out, Rec.GetName());
  PutShort(Out, "Col");
  PutInteger(Out, Rec.Col);
  PutShort(Out, "Row");
  PutInteger(Out, Rec.Row);
  // Empty text is omitted. On load, the reader clears Cell before each record, so the cell still
  // comes back empty.
  if (!Rec.Cell.empty()) {
    PutShort(Out, "Cell");
    PutText(Out, Rec.Cell);
  }
  PutShort(Out, "HasProp");
  Out += static_cast<char>(Rec.HasProp ? vaTrue : vaFalse);
  Out += '\0';  // end of the properties
  Out += '\0';  // and of the children
  // Records collect in FBytes until it reaches 65536 bytes, which limits the number of WriteBuffer
  // calls.
  if (Out.size() >= (1u << 16)) Flush();
}

void TGridCellWriter::Flush() {
  // An empty buffer returns without touching the stream, so extra calls to Flush cost nothing.
  if (FBytes.empty()) return;
  FStream->WriteBuffer(FBytes.data(), static_cast<int>(FBytes.size()));
  FBytes.clear();
}

// Properties of no grid: changing them repaints nothing.
TGridCellPropIO::TGridCellPropIO(TComponent* AOwner)
    : TComponent(AOwner), FProps(std::make_unique<TCellProperties>(nullptr, 0, 0)) {}

void TGridCellPropIO::DefineProperties(TFiler* F) {
  // Fields only wraps FProps, so the cell properties are read and written in place.
  TCellPropertiesFields Fields(FProps.get());
  F->DefineSubProperties("CellProperties", &Fields);
  DefineBool(F, "HasGraphic", HasGraphic);
}

void TGridGraphicIO::DefineProperties(TFiler* F) {
  TCellGraphicFields Fields(&FGraphic);
  F->DefineSubProperties("CellGraphic", &Fields);
}

// Copies a default-constructed graphic over FGraphic, so fields that a record omits do not keep
// the previous cell's values.
void TGridGraphicIO::Empty() {
  TCellGraphic Blank;
  FGraphic.Assign(&Blank);
}

// Each of these records carries one nested object under a single property name.
void TGridBMPIO::DefineProperties(TFiler* F) { F->DefineSubProperties("Bitmap", &Bitmap); }
void TGridIconIO::DefineProperties(TFiler* F) { F->DefineSubProperties("Icon", &Icon); }
void TGridSLIO::DefineProperties(TFiler* F) { F->DefineSubProperties("Strings", &Strings); }
void TGridPicIO::DefineProperties(TFiler* F) { F->DefineSubProperties("Picture", &Picture); }

void TGridFilePicIO::DefineProperties(TFiler* F) {
  // Writing takes the name from Picture, and only when the name is non-empty; reading stores it in
  // FileName and leaves Picture untouched.
  F->DefineProperty(
      "Picture.Filename", [this](TReader* R) { FileName = R->ReadString(); },
      [this](TWriter* W) { W->WriteString(Picture.GetFilename()); }, !Picture.GetFilename().empty());
}

void CopyCellProperties(TCellProperties* Dest, const TCellProperties* Source) {
  // Assign takes a non-const pointer, so Source's constness is cast away here.
  Dest->Assign(const_cast<TCellProperties*>(Source));
}
