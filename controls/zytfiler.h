// Helpers for the styled controls' DefineProperties: a property with a
// stored default is written only when it differs from it, one without is
// always written.
#pragma once

#include <optional>
#include <vector>

#include "platform/graphics/graphics_color.h"
#include "platform/rtl/classes_filer.h"
#include "platform/rtl/sysutils.h"

namespace ZytFiler {

// The identifiers of the platform's `TBorderStyle`, in its order.
inline const std::vector<AnsiString> BorderStyleNames = {"bsNone",   "bsSingle",     "bsSizeable",
                                                         "bsDialog", "bsToolWindow", "bsSizeToolWin"};

// The value an identifier names; an unknown one is a read error.
inline int IndexOf(const std::vector<AnsiString>& Names, const AnsiString& Name) {
  for (std::size_t i = 0; i < Names.size(); ++i)
    if (Names[i] == Name) return static_cast<int>(i);
  throw EReadError("Invalid property value " + Name);
}

template <class E, class Get, class Set>
void DefineEnum(TFiler* F, const char* Name, const std::vector<AnsiString>& Names, Get get, Set set,
                std::optional<E> Default) {
  F->DefineProperty(
      Name, [&Names, set](TReader* R) { set(static_cast<E>(IndexOf(Names, R->ReadIdent()))); },
      [&Names, get](TWriter* W) { W->WriteIdent(Names.at(static_cast<std::size_t>(get()))); },
      !Default || get() != *Default);
}

template <class Get, class Set>
void DefineColor(TFiler* F, const char* Name, Get get, Set set, std::optional<TColor> Default = std::nullopt) {
  F->DefineProperty(
      Name, [set](TReader* R) { set(static_cast<TColor>(R->ReadInteger())); },
      [get](TWriter* W) { W->WriteInteger(static_cast<Int64>(get())); }, !Default || get() != *Default);
}

template <class Get, class Set>
void DefineBool(TFiler* F, const char* Name, Get get, Set set, std::optional<bool> Default) {
  F->DefineProperty(
      Name, [set](TReader* R) { set(R->ReadBoolean()); }, [get](TWriter* W) { W->WriteBoolean(get()); },
      !Default || get() != *Default);
}

template <class Get, class Set>
void DefineInteger(TFiler* F, const char* Name, Get get, Set set, std::optional<int> Default) {
  F->DefineProperty(
      Name, [set](TReader* R) { set(R->ReadInteger()); }, [get](TWriter* W) { W->WriteInteger(get()); },
      !Default || get() != *Default);
}

// Written when not empty.
template <class Get, class Set>
void DefineString(TFiler* F, const char* Name, Get get, Set set) {
  F->DefineProperty(
      Name, [set](TReader* R) { set(R->ReadString()); }, [get](TWriter* W) { W->WriteString(get()); },
      !get().empty());
}

// Written for information; reading ignores it.
inline void DefineVersion(TFiler* F, const AnsiString& Version) {
  F->DefineProperty(
      "Version", [](TReader* R) { R->ReadString(); }, [Version](TWriter* W) { W->WriteString(Version); }, true);
}

}  // namespace ZytFiler
