// Byte sequences that are no UTF-8 characters. Every part of the system
// decodes UTF-8 alike: each byte of these is a character of its own
// (U+FFFD), never folded into a letter, a NUL or a longer character.
#pragma once

#include <string>

struct TInvalidUtf8 {
  const char* Bytes;
  const char* What;
};

inline constexpr TInvalidUtf8 InvalidUtf8[] = {
    {"\xC1\x81", "overlong 'a'"},
    {"\xC0\x80", "overlong NUL"},
    {"\xE0\x80\xAF", "overlong '/'"},
    {"\xED\xA0\x80", "encoded surrogate"},
    {"\xF4\x90\x80\x80", "past U+10FFFF"},
    {"\x80", "stray continuation byte"},
    {"\xE2\x82", "cut short"},
    {"\xFF", "never a lead byte"},
};

// Copies of Bytes up to at least Size bytes.
inline std::string RepeatedTo(const std::string& Bytes, std::size_t Size) {
  std::string S;
  while (S.size() < Size) S += Bytes;
  return S;
}
