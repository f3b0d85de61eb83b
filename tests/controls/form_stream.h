// The component stream of a control, and whether it carries a property.
#pragma once

#include <string>

#include "platform/rtl/classes_component.h"
#include "platform/rtl/classes_streams.h"

inline std::string Streamed(TComponent* C) {
  TMemoryStream s;
  s.WriteComponent(C);
  const char* p = static_cast<const char*>(s.Memory());
  return std::string(p, p + s.GetSize());
}

// The property's name as the stream stores it: a length byte, then the name.
inline bool Writes(const std::string& Stream, const std::string& Name) {
  return Stream.find(std::string(1, static_cast<char>(Name.size())) + Name) != std::string::npos;
}

// Reads Stream into C the way a form loads it: Loaded runs at the end.
inline void LoadInto(TComponent* C, const std::string& Stream) {
  TMemoryStream s;
  s.WriteBuffer(Stream.data(), static_cast<int>(Stream.size()));
  s.SetPosition(0);
  C->SetLoading(true);
  s.ReadComponent(C);
  C->Loaded();
}
