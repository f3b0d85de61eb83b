/*
 * A Variant holds one value of a fixed set of types (empty, null, integers, doubles, dates,
 * strings, booleans, error codes, a dispatch object or an array) and converts it on request,
 * throwing a type-cast error when it cannot. An array's elements live in a TVarArrayData shared by
 * the copies of a variant and copied on the first write through MutableElement, so PutElement
 * never changes what another variant sees. A sparse array keeps only the written elements, as
 * position and value pairs sorted by position, and reads of the others give an empty variant.
 * Positions are row-major over the dimensions' bounds, and VarArrayForEachValue turns them back
 * into indices.
 */
#include "platform/ole/variants.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>
#include <utility>

#include "platform/rtl/sysutils.h"

struct TVarArrayData {
  // Items holds the elements row-major: the last index varies fastest.
  std::vector<int> Low, Count;  // per dimension
  std::vector<Variant> Items;   // first index varies slowest
  // A sparse array holds only the elements written, by position (as in
  // Items), in order; the others are empty.
  bool Sparse = false;
  // Kept sorted by position with at most one entry each, for the binary searches of Element and
  // MutableElement.
  std::vector<std::pair<std::size_t, Variant>> Held;
  static const Variant Unset;
};
// The empty value returned for an element of a sparse array that was never written.
const Variant TVarArrayData::Unset;

namespace {

bool HeldBefore(const std::pair<std::size_t, Variant>& E, std::size_t Pos) { return E.first < Pos; }

}  // namespace

namespace {

AnsiString TypeName(TVarType T) {
  // The array flag is tested first, so any array reports "Array" whatever its element type.
  if (T & varArray) return "Array";
  switch (T) {
    case varEmpty: return "Empty";
    case varNull: return "Null";
    case varInteger: return "Integer";
    case varInt64: return "Int64";
    case varDouble: return "Double";
    case varDate: return "Date";
    case varOleStr: return "OleStr";
    case varDispatch: return "Dispatch";
    case varError: return "Error";
    case varBoolean: return "Boolean";
    default: return "Unknown";
  }
}

[[noreturn]] void CastError(TVarType From, const char* To) {
  throw EVariantTypeCastError("Could not convert variant of type (" + TypeName(From) + ") into type (" + To + ")");
}

}  // namespace


Variant& Variant::operator=(const Variant& O) {
  if (this != &O) {
    // Copying first, then moving, leaves this variant unchanged when the copy throws.
    Variant Copy(O);
    *this = std::move(Copy);
  }
  return *this;
}

Variant& Variant::operator=(Variant&& O) noexcept {
  if (this != &O) {
    IDispatch* Old = FDisp;
    FType = std::exchange(O.FType, varEmpty);
    FInt = O.FInt;
    FDouble = O.FDouble;
    FStr = std::move(O.FStr);
    FDisp = std::exchange(O.FDisp, nullptr);
    FArray = std::move(O.FArray);
    // The old object is released only after this variant holds the new values; O is left empty
    // with no object.
    if (Old) Old->Release();
  }
  return *this;
}

Variant Variant::Null() {
  Variant V;
  V.FType = varNull;
  return V;
}

Variant Variant::Date(TDateTime Value) {
  Variant V(Value);
  // Built from the double, then retyped, so FDouble holds the date's value.
  V.FType = varDate;
  return V;
}

Variant Variant::Error(HRESULT Code) {
  Variant V;
  V.FType = varError;
  // The code is kept in FInt.
  V.FInt = Code;
  return V;
}

Int64 Variant::AsInt64() const {
  switch (FType) {
    case varEmpty: return 0;
    case varInteger: case varInt64: case varSmallint: case varByte: return FInt;
    // True converts to -1, false to 0.
    case varBoolean: return FInt ? -1 : 0;
    case varDouble: case varDate: case varSingle: case varCurrency: {
      // Rounded as the platform rounds: halves to even, and only in range.
      if (!(FDouble > -9.2e18 && FDouble < 9.2e18)) CastError(FType, "Int64");
      return static_cast<Int64>(std::nearbyint(FDouble));
    }
    case varOleStr: case varString: {
      Int64 V = 0;
      if (TryStrToInt64(Trim(FStr), V)) return V;
      double D = 0;
      // A text that is not an integer falls back to a number: "2.5" gives 2.
      if (TryStrToFloat(FStr, D) && D > -9.2e18 && D < 9.2e18) return static_cast<Int64>(std::nearbyint(D));
      CastError(FType, "Int64");
    }
    default: CastError(FType, "Int64");
  }
}

double Variant::AsDouble() const {
  switch (FType) {
    case varEmpty: return 0;
    case varInteger: case varInt64: case varSmallint: case varByte: return static_cast<double>(FInt);
    // True converts to -1.0.
    case varBoolean: return FInt ? -1 : 0;
    case varDouble: case varDate: case varSingle: case varCurrency: return FDouble;
    case varOleStr: case varString: {
      double D = 0;
      if (TryStrToFloat(FStr, D)) return D;
      CastError(FType, "Double");
    }
    default: CastError(FType, "Double");
  }
}

bool Variant::AsBoolean() const {
  switch (FType) {
    case varOleStr: case varString:
      // Any case of "true" or "false" is taken; other text must read as a number, and AsDouble
      // throws when it does not.
      if (SameText(FStr, "True")) return true;
      if (SameText(FStr, "False")) return false;
      return AsDouble() != 0;
    case varBoolean: return FInt != 0;
    default: return AsDouble() != 0;
  }
}

AnsiString Variant::AsString() const { return FType == varOleStr || FType == varString ? FStr : VarToStr(*this); }

IDispatch* Variant::AsDispatch() const {
  if (FType == varDispatch) return FDisp;
  // Empty and null give no object rather than an error.
  if (FType == varEmpty || FType == varNull) return nullptr;
  CastError(FType, "Dispatch");
}

Variant Variant::Invoke(const AnsiString& Name, TInvokeKind Kind, const TDispatchArgs& Args) const {
  if (FType != varDispatch || !FDisp) throw EVariantInvalidOpError("Invalid variant operation");
  // This variant's reference keeps the object for the call, as a client's
  // reference does: no count is taken per call.
  return FDisp->Invoke(Name, Kind, Args);
}

DISPID IDispatch::GetIDOfName(const AnsiString&) { return DISPID_UNKNOWN; }

Variant IDispatch::InvokeID(DISPID, TInvokeKind, const TDispatchArgs&) {
  // No number was given out: nothing can call by one.
  throw EVariantInvalidOpError("Invalid variant operation");
}

void Variant::InvalidOperation() { throw EVariantInvalidOpError("Invalid variant operation"); }

void TDispName::Meet(IDispatch* Object, const void* Class) const {
  if (FSlots[1].Class == Class) {
    std::swap(FSlots[0], FSlots[1]);
  } else {
    FSlots[1] = FSlots[0];
    // Two classes are remembered with their numbers, the latest first: one found second is swapped
    // to the front with no lookup; otherwise the older entry is dropped and the object is asked
    // for the number.
    FSlots[0] = {Class, Object->GetIDOfName(FName)};
  }
}

namespace {

// The element's place in Items (or in a sparse array's positions).
std::size_t Position(const TVarArrayData& A, const std::vector<int>& Index) {
  std::size_t Pos = 0;
  for (std::size_t D = 0; D < Index.size(); ++D) {
    // The position is row-major: with bounds 1..2 and 0..2, index (2, 1) gives 1*3 + 1 = 4.
    const long long K = static_cast<long long>(Index[D]) - A.Low[D];
    if (K < 0 || K >= A.Count[D]) throw EVariantBadIndexError("Variant or safe array index out of bounds");
    Pos = Pos * static_cast<std::size_t>(A.Count[D]) + static_cast<std::size_t>(K);
  }
  return Pos;
}

}  // namespace

const Variant& Variant::Element(const std::vector<int>& Index) const {
  // The index count must equal the number of dimensions.
  if (!IsArray() || !FArray || Index.size() != FArray->Low.size()) throw EVariantInvalidOpError("Invalid variant operation");
  const std::size_t Pos = Position(*FArray, Index);
  if (FArray->Sparse) {
    const auto& H = FArray->Held;
    // Held is sorted, so a binary search finds the element; one never written gives Unset.
    auto It = std::lower_bound(H.begin(), H.end(), Pos, HeldBefore);
    return It != H.end() && It->first == Pos ? It->second : TVarArrayData::Unset;
  }
  return FArray->Items[Pos];
}

Variant& Variant::MutableElement(const std::vector<int>& Index) {
  if (!IsArray() || !FArray || Index.size() != FArray->Low.size()) throw EVariantInvalidOpError("Invalid variant operation");
  const std::size_t Pos = Position(*FArray, Index);
  // The position is checked before the copy, so a bad index throws without copying; the copy keeps
  // other variants sharing the data unchanged.
  if (FArray.use_count() > 1) FArray = std::make_shared<TVarArrayData>(*FArray);
  if (!FArray->Sparse) return FArray->Items[Pos];
  auto& H = FArray->Held;
  // Filled in index order, the usual case, each element is appended.
  if (H.empty() || H.back().first < Pos) return H.emplace_back(Pos, Variant()).second;
  auto It = std::lower_bound(H.begin(), H.end(), Pos, HeldBefore);
  // Inserted at its sorted place, so Held stays ordered with no duplicates.
  if (It == H.end() || It->first != Pos) It = H.insert(It, {Pos, Variant()});
  return It->second;
}

const Variant& Variant::GetElement(int I) const { return Element({I}); }
const Variant& Variant::GetElement(int I, int J) const { return Element({I, J}); }
void Variant::PutElement(const Variant& Value, int I) { MutableElement({I}) = Value; }
void Variant::PutElement(const Variant& Value, int I, int J) { MutableElement({I, J}) = Value; }

Variant Variant::MakeArray(const std::vector<int>& Bounds, TVarType VarType, bool Sparse) {
  // Bounds holds low and high for each dimension in turn.
  if (Bounds.empty() || Bounds.size() % 2 != 0) throw EVariantInvalidOpError("Invalid variant operation");
  auto Data = std::make_shared<TVarArrayData>();
  std::size_t Total = 1;
  for (std::size_t I = 0; I < Bounds.size(); I += 2) {
    // High one below low gives an empty dimension; lower still throws. {1, 3, 0, 1} gives counts 3
    // and 2, so Total is 6.
    const long long N = static_cast<long long>(Bounds[I + 1]) - Bounds[I] + 1;
    if (N < 0) throw EVariantBadIndexError("Variant or safe array index out of bounds");
    Data->Low.push_back(Bounds[I]);
    Data->Count.push_back(static_cast<int>(N));
    Total *= static_cast<std::size_t>(N);
  }
  Data->Sparse = Sparse;
  // A sparse array allocates no elements up front.
  if (!Sparse) Data->Items.resize(Total);
  Variant V;
  // Only the element type's bits are kept, joined with the array flag.
  V.FType = static_cast<TVarType>(varArray | (VarType & varTypeMask));
  V.FArray = std::move(Data);
  return V;
}

Variant VarArrayCreate(const std::vector<int>& Bounds, TVarType VarType) {
  return Variant::MakeArray(Bounds, VarType, false);
}
Variant VarArrayCreateSparse(const std::vector<int>& Bounds, TVarType VarType) {
  return Variant::MakeArray(Bounds, VarType, true);
}

void VarArrayForEachValue(const Variant& V, const std::function<void(std::span<const int>, const Variant&)>& Visit) {
  const TVarArrayData* A = V.ArrayData();
  if (!A) throw EVariantInvalidOpError("Invalid variant operation");
  std::vector<int> Index(A->Low.size());
  // Empty elements are skipped. The position is taken apart last dimension first: with lows 1 and
  // 0 and counts 3 and 2, position 4 gives index (3, 0).
  auto Visited = [&](std::size_t Pos, const Variant& E) {
    if (E.IsEmpty()) return;
    for (std::size_t D = Index.size(); D-- > 0;) {
      const auto N = static_cast<std::size_t>(A->Count[D]);
      Index[D] = A->Low[D] + static_cast<int>(Pos % N);
      Pos /= N;
    }
    // Index is one vector reused, so the span is valid only during the call to Visit.
    Visit(Index, E);
  };
  if (A->Sparse) {
    // Only the held entries are visited, in position order.
    for (const auto& [Pos, E] : A->Held) Visited(Pos, E);
  } else {
    for (std::size_t Pos = 0; Pos < A->Items.size(); ++Pos) Visited(Pos, A->Items[Pos]);
  }
}

// A variant that is not an array has 0 dimensions.
int VarArrayDimCount(const Variant& V) { return V.IsArray() && V.FArray ? static_cast<int>(V.FArray->Low.size()) : 0; }

int VarArrayLowBound(const Variant& V, int Dim) {
  // Dimensions are numbered from 1.
  if (Dim < 1 || Dim > VarArrayDimCount(V)) throw EVariantBadIndexError("Variant or safe array index out of bounds");
  return V.FArray->Low[static_cast<std::size_t>(Dim - 1)];
}

int VarArrayHighBound(const Variant& V, int Dim) {
  // An empty dimension gives a high bound one below its low bound.
  return VarArrayLowBound(V, Dim) + V.FArray->Count[static_cast<std::size_t>(Dim - 1)] - 1;
}

bool VarIsEmpty(const Variant& V) { return V.IsEmpty(); }
bool VarIsNull(const Variant& V) { return V.IsNull(); }
bool VarIsArray(const Variant& V) { return V.IsArray(); }
TVarType VarType(const Variant& V) { return V.Type(); }

AnsiString VarToStr(const Variant& V) {
  switch (V.Type()) {
    // Empty and null both give an empty text.
    case varEmpty: case varNull: return "";
    case varInteger: case varInt64: case varSmallint: case varByte: return IntToStr(V.AsInt64());
    case varDouble: case varSingle: case varCurrency: return FloatToStr(V.AsDouble());
    case varDate: return DateTimeToStr(V.AsDouble());
    case varBoolean: return V.AsBoolean() ? "True" : "False";
    case varOleStr: case varString: return V.AsString();
    // Arrays, dispatch objects and errors throw as a failed cast to OleStr.
    default: CastError(V.Type(), "OleStr");
  }
}
