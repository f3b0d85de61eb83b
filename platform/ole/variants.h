// Variants as automation passes them: empty, null, numbers, dates, texts,
// Booleans, error values, automation objects and arrays of variants, with
// late-bound calls by member name on the objects they hold.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/rtl/classes_intf.h"
#include "platform/rtl/sysbase.h"

using TVarType = Word;
inline constexpr TVarType varEmpty = 0x0000;
inline constexpr TVarType varNull = 0x0001;
inline constexpr TVarType varSmallint = 0x0002;
inline constexpr TVarType varInteger = 0x0003;
inline constexpr TVarType varSingle = 0x0004;
inline constexpr TVarType varDouble = 0x0005;
inline constexpr TVarType varCurrency = 0x0006;
inline constexpr TVarType varDate = 0x0007;
inline constexpr TVarType varOleStr = 0x0008;
inline constexpr TVarType varDispatch = 0x0009;
inline constexpr TVarType varError = 0x000A;
inline constexpr TVarType varBoolean = 0x000B;
inline constexpr TVarType varVariant = 0x000C;
inline constexpr TVarType varUnknown = 0x000D;
inline constexpr TVarType varByte = 0x0011;
inline constexpr TVarType varInt64 = 0x0014;
inline constexpr TVarType varString = 0x0100;
inline constexpr TVarType varTypeMask = 0x0FFF;
inline constexpr TVarType varArray = 0x2000;

class EVariantError : public Exception {
public:
  using Exception::Exception;
};
class EVariantTypeCastError : public EVariantError {
public:
  using EVariantError::EVariantError;
};
class EVariantBadIndexError : public EVariantError {
public:
  using EVariantError::EVariantError;
};
class EVariantInvalidOpError : public EVariantError {
public:
  using EVariantError::EVariantError;
};

class Variant;
struct TDispatchArgs;
class TDispName;

enum TInvokeKind { ikMethod, ikPropertyGet, ikPropertyPut };

// A member's number, which an object may give for its name so that callers
// making many calls look the name up once.
using DISPID = int;
inline constexpr DISPID DISPID_UNKNOWN = -1;

// A late-bound automation object. Member names match without case. A put
// carries the new value as its last positional argument. Servers raise the
// automation exceptions of comobj.h.
class IDispatch : public virtual IInterface {
public:
  virtual Variant Invoke(const AnsiString& Name, TInvokeKind Kind, const TDispatchArgs& Args) = 0;
  // The number of a member this object has, the same for every object of
  // its class, or DISPID_UNKNOWN: the member is then called by name.
  virtual DISPID GetIDOfName(const AnsiString& Name);
  // The member of a number GetIDOfName gave, as Invoke calls it by name.
  virtual Variant InvokeID(DISPID Id, TInvokeKind Kind, const TDispatchArgs& Args);
};

struct TVarArrayData;

class Variant {
public:
  Variant() = default;
  Variant(int Value) : FType(varInteger), FInt(Value) {}
  Variant(Int64 Value) : FType(varInt64), FInt(Value) {}
  Variant(double Value) : FType(varDouble), FDouble(Value) {}
  Variant(bool Value) : FType(varBoolean), FInt(Value ? 1 : 0) {}
  Variant(const char* Value) : FType(varOleStr), FStr(Value ? Value : "") {}
  Variant(const AnsiString& Value) : FType(varOleStr), FStr(Value) {}
  Variant(AnsiString&& Value) : FType(varOleStr), FStr(std::move(Value)) {}
  explicit Variant(std::string_view Value) : FType(varOleStr), FStr(Value) {}
  // Inline, as the destructor: a walk over a big document makes and drops
  // millions of them.
  Variant(IDispatch* Value) : FType(varDispatch), FDisp(Value) {
    if (FDisp) FDisp->AddRef();
  }
  Variant(const Variant& O)
      : FType(O.FType), FInt(O.FInt), FDouble(O.FDouble), FStr(O.FStr), FDisp(O.FDisp), FArray(O.FArray) {
    if (FDisp) FDisp->AddRef();
  }
  Variant(Variant&& O) noexcept
      : FType(std::exchange(O.FType, varEmpty)),
        FInt(O.FInt),
        FDouble(O.FDouble),
        FStr(std::move(O.FStr)),
        FDisp(std::exchange(O.FDisp, nullptr)),
        FArray(std::move(O.FArray)) {}
  Variant& operator=(const Variant&);
  Variant& operator=(Variant&&) noexcept;
  ~Variant() {
    if (FDisp) FDisp->Release();
  }

  static Variant Null();
  static Variant Date(TDateTime Value);
  // An error value (a spreadsheet's #DIV/0! arrives as one).
  static Variant Error(HRESULT Code);

  TVarType Type() const { return FType; }
  bool IsEmpty() const { return FType == varEmpty; }
  bool IsNull() const { return FType == varNull; }
  bool IsArray() const { return (FType & varArray) != 0; }
  bool IsDispatch() const { return FType == varDispatch && FDisp; }

  // Conversions; a value that cannot be converted raises
  // EVariantTypeCastError.
  Int64 AsInt64() const;
  int AsInteger() const { return FType == varInteger ? static_cast<int>(FInt) : static_cast<int>(AsInt64()); }
  double AsDouble() const;
  bool AsBoolean() const;
  AnsiString AsString() const;
  // The text a string variant holds, without a copy; null for other types.
  const AnsiString* StringData() const { return FType == varOleStr || FType == varString ? &FStr : nullptr; }
  HRESULT ErrorCode() const { return FType == varError ? static_cast<HRESULT>(FInt) : S_OK; }
  IDispatch* AsDispatch() const;  // no reference added

  // Late-bound calls on the object held; anything else raises
  // EVariantInvalidOpError. Arguments are values or TNamedParm.
  template <class... A>
  Variant OlePropertyGet(const AnsiString& Name, const A&... Args) const;
  // The last argument is the new value.
  template <class... A>
  void OlePropertySet(const AnsiString& Name, const A&... Args) const;
  template <class... A>
  Variant OleFunction(const AnsiString& Name, const A&... Args) const;
  template <class... A>
  void OleProcedure(const AnsiString& Name, const A&... Args) const;
  Variant Invoke(const AnsiString& Name, TInvokeKind Kind, const TDispatchArgs& Args) const;
  // The same with the name looked up once for each class of object (see
  // TDispName).
  template <class... A>
  Variant OlePropertyGet(const TDispName& Name, const A&... Args) const;
  template <class... A>
  Variant OleFunction(const TDispName& Name, const A&... Args) const;
  Variant Invoke(const TDispName& Name, TInvokeKind Kind, const TDispatchArgs& Args) const;

  // Elements of an array (one or two dimensions); an index outside the
  // bounds raises EVariantBadIndexError.
  const Variant& GetElement(int I) const;
  const Variant& GetElement(int I, int J) const;
  void PutElement(const Variant& Value, int I);
  void PutElement(const Variant& Value, int I, int J);

private:
  friend AnsiString VarToStr(Variant&& V);
  friend Variant VarArrayCreate(const std::vector<int>& Bounds, TVarType VarType);
  friend Variant VarArrayCreateSparse(const std::vector<int>& Bounds, TVarType VarType);
// The same, holding only the elements written (in index order is cheapest):
// for large ranges with few values, such as a sheet's used area.
Variant VarArrayCreateSparse(const std::vector<int>& Bounds, TVarType VarType);
// The elements that are not empty, in index order (the last index varies
// fastest), with their indices: only those held, for a sparse array.
void VarArrayForEachValue(const Variant& V, const std::function<void(std::span<const int> Index, const Variant& Element)>& Visit);
  friend int VarArrayDimCount(const Variant& V);
  friend int VarArrayLowBound(const Variant& V, int Dim);
  friend int VarArrayHighBound(const Variant& V, int Dim);
  const Variant& Element(const std::vector<int>& Index) const;
  Variant& MutableElement(const std::vector<int>& Index);
  friend void VarArrayForEachValue(const Variant&, const std::function<void(std::span<const int>, const Variant&)>&);
  const TVarArrayData* ArrayData() const { return IsArray() ? FArray.get() : nullptr; }
  [[noreturn]] static void InvalidOperation();
  static Variant MakeArray(const std::vector<int>& Bounds, TVarType VarType, bool Sparse);

  TVarType FType = varEmpty;
  Int64 FInt = 0;
  double FDouble = 0;
  AnsiString FStr;
  IDispatch* FDisp = nullptr;  // one reference held
  std::shared_ptr<TVarArrayData> FArray;  // shared until written (copy on write)
};

using OleVariant = Variant;

struct TNamedParm {
  AnsiString Name;
  Variant Value;
};
inline TNamedParm NamedParm(const AnsiString& Name, const Variant& Value) { return {Name, Value}; }

struct TDispatchArgs {
  std::vector<Variant> Positional;
  std::vector<TNamedParm> Named;
};

namespace variant_detail {
inline void Add(TDispatchArgs& A, const TNamedParm& P) { A.Named.push_back(P); }
inline void Add(TDispatchArgs& A, const Variant& V) { A.Positional.push_back(V); }
template <class T>
void Add(TDispatchArgs& A, const T& V) { A.Positional.emplace_back(V); }
template <class... A>
TDispatchArgs Pack(const A&... Args) {
  TDispatchArgs R;
  (Add(R, Args), ...);
  return R;
}
// The arguments of a call without any; out here, a call asks no guard
// whether it was made.
inline const TDispatchArgs NoArgs{};
}  // namespace variant_detail

// A member name for many calls, on one thread: the number each class of
// object gives for it is kept (for the two classes met last), and so are
// the arguments' room, so that a call looks no name up and allocates
// nothing.
class TDispName {
public:
  explicit TDispName(AnsiString Name) : FName(std::move(Name)) {}
  TDispName(const TDispName&) = delete;
  TDispName& operator=(const TDispName&) = delete;
  const AnsiString& Name() const { return FName; }

  template <class... A>
  Variant Call(const Variant& On, TInvokeKind Kind, const A&... Args) const {
    if constexpr (sizeof...(A) == 0) return On.Invoke(*this, Kind, variant_detail::NoArgs);
    // A call made while the object's own is under way packs its own.
    if (FBusy) return On.Invoke(*this, Kind, variant_detail::Pack(Args...));
    FBusy = true;
    struct TDone {
      const TDispName& N;
      ~TDone() {
        N.FArgs.Positional.clear();
        N.FArgs.Named.clear();
        N.FBusy = false;
      }
    } Done{*this};
    (variant_detail::Add(FArgs, Args), ...);
    return On.Invoke(*this, Kind, FArgs);
  }

private:
  friend class Variant;
  struct TSlot {
    const void* Class = nullptr;
    DISPID Id = DISPID_UNKNOWN;
  };
  // Brings Class's slot to the front, asking Object for the number when
  // neither slot has it.
  void Meet(IDispatch* Object, const void* Class) const;
  AnsiString FName;
  mutable TSlot FSlots[2];
  mutable TDispatchArgs FArgs;
  mutable bool FBusy = false;
};

// Inline: a walk over a big document makes millions of these calls.
inline Variant Variant::Invoke(const TDispName& Name, TInvokeKind Kind, const TDispatchArgs& Args) const {
  if (FType != varDispatch || !FDisp) InvalidOperation();
  // The class by its type: the numbers hold for every object of it.
  const void* Class = &typeid(*FDisp);
  if (Name.FSlots[0].Class != Class) Name.Meet(FDisp, Class);
  const DISPID Id = Name.FSlots[0].Id;
  return Id == DISPID_UNKNOWN ? FDisp->Invoke(Name.FName, Kind, Args) : FDisp->InvokeID(Id, Kind, Args);
}

template <class... A>
Variant Variant::OlePropertyGet(const TDispName& Name, const A&... Args) const {
  return Name.Call(*this, ikPropertyGet, Args...);
}
template <class... A>
Variant Variant::OleFunction(const TDispName& Name, const A&... Args) const {
  return Name.Call(*this, ikMethod, Args...);
}

template <class... A>
Variant Variant::OlePropertyGet(const AnsiString& Name, const A&... Args) const {
  return Invoke(Name, ikPropertyGet, variant_detail::Pack(Args...));
}
template <class... A>
void Variant::OlePropertySet(const AnsiString& Name, const A&... Args) const {
  Invoke(Name, ikPropertyPut, variant_detail::Pack(Args...));
}
template <class... A>
Variant Variant::OleFunction(const AnsiString& Name, const A&... Args) const {
  return Invoke(Name, ikMethod, variant_detail::Pack(Args...));
}
template <class... A>
void Variant::OleProcedure(const AnsiString& Name, const A&... Args) const {
  Invoke(Name, ikMethod, variant_detail::Pack(Args...));
}

// Bounds as low, high pairs: {1, 5} or {0, 9, 0, 2}. Every element starts
// empty. VarType is the element type (varVariant here).
Variant VarArrayCreate(const std::vector<int>& Bounds, TVarType VarType);
// The same, holding only the elements written (in index order is cheapest):
// for large ranges with few values, such as a sheet's used area.
Variant VarArrayCreateSparse(const std::vector<int>& Bounds, TVarType VarType);
// The elements that are not empty, in index order (the last index varies
// fastest), with their indices: only those held, for a sparse array.
void VarArrayForEachValue(const Variant& V, const std::function<void(std::span<const int> Index, const Variant& Element)>& Visit);
int VarArrayDimCount(const Variant& V);
int VarArrayLowBound(const Variant& V, int Dim);   // Dim from 1
int VarArrayHighBound(const Variant& V, int Dim);
bool VarIsEmpty(const Variant& V);
bool VarIsNull(const Variant& V);
bool VarIsArray(const Variant& V);
TVarType VarType(const Variant& V);
// Text of a value: empty and null give "", dates follow FormatSettings,
// numbers FloatToStr, Booleans "True" or "False". Objects and arrays raise
// EVariantTypeCastError.
AnsiString VarToStr(const Variant& V);
// The same; a text held by a variant about to go is moved out.
inline AnsiString VarToStr(Variant&& V) {
  if (V.FType == varOleStr || V.FType == varString) return std::move(V.FStr);
  return VarToStr(static_cast<const Variant&>(V));
}
