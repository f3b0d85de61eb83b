// UTF-8 decoding and encoding, UTF-8 <-> UTF-16.
#include "platform/rtl/codepages.h"

namespace {

// A continuation byte has the bit pattern 10xxxxxx; a lead byte or an ASCII byte never does.
bool IsCont(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

// The lead byte's high bits give the sequence length, and each continuation byte adds its low 6
// bits; Pos and Ch change only on success. Example: E2 82 AC gives 0x2, then 0x82, then 0x20AC,
// which is above the 3-byte minimum 0x800.
bool Utf8TryDecode(std::string_view S, std::size_t& Pos, char32_t& Ch) {
  if (Pos >= S.size()) return false;
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(S[i]); };
  const unsigned char c = at(Pos);
  if (c < 0x80) {
    ++Pos;
    Ch = c;
    return true;
  }
  std::size_t len;
  char32_t cp;
  char32_t min;
  if ((c & 0xE0) == 0xC0) {
    len = 2, cp = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3, cp = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4, cp = c & 0x07, min = 0x10000;
  } else {
    return false;  // stray continuation byte or 0xF8..0xFF
  }
  // Pos is below S.size() here, so the subtraction cannot wrap; a sequence cut off by the end of
  // the text fails before any byte past the end is read.
  if (len > S.size() - Pos) return false;
  for (std::size_t i = 1; i < len; ++i) {
    if (!IsCont(at(Pos + i))) return false;
    cp = (cp << 6) | (at(Pos + i) & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are not characters.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  Pos += len;
  Ch = cp;
  return true;
}

char32_t Utf8DecodeNext(std::string_view S, std::size_t& Pos) {
  if (Pos >= S.size()) return 0;
  char32_t Ch;
  if (Utf8TryDecode(S, Pos, Ch)) return Ch;
  // Stepping a single byte lets the bytes after a bad lead be tried again as characters of their
  // own.
  ++Pos;
  return ReplacementChar;
}

std::size_t Utf8CharLength(std::string_view S, std::size_t Pos) {
  if (Pos >= S.size()) return 0;
  std::size_t Next = Pos;
  Utf8DecodeNext(S, Next);
  return Next - Pos;
}

std::size_t Utf8PrefixBytes(std::string_view S, std::size_t MaxBytes) {
  if (MaxBytes >= S.size()) return S.size();
  // Only a valid sequence spans bytes, and its lead is the nearest byte
  // before the cut that is no continuation byte: no need to walk from the
  // start.
  std::size_t Lead = MaxBytes;
  while (Lead > 0 && MaxBytes - Lead < 3 && IsCont(static_cast<unsigned char>(S[Lead]))) --Lead;
  // S[MaxBytes] is the first byte left out, so Lead walks back over at most three continuation
  // bytes. Example: "aé" is 61 C3 A9 and MaxBytes is 2: Lead stops at 1, and 1 + 2 > 2 returns 1.
  // An invalid lead has length 1, so a cut after it keeps MaxBytes.
  return Lead + Utf8CharLength(S, Lead) > MaxBytes ? Lead : MaxBytes;
}

void Utf8Append(AnsiString& S, char32_t Ch) {
  // Such values have no valid UTF-8 form, so they are written as the replacement character.
  if (Ch > 0x10FFFF || (Ch >= 0xD800 && Ch <= 0xDFFF)) Ch = ReplacementChar;
  if (Ch < 0x80) {
    S += static_cast<char>(Ch);
  } else if (Ch < 0x800) {
    S += static_cast<char>(0xC0 | (Ch >> 6));
    S += static_cast<char>(0x80 | (Ch & 0x3F));
  } else if (Ch < 0x10000) {
    S += static_cast<char>(0xE0 | (Ch >> 12));
    S += static_cast<char>(0x80 | ((Ch >> 6) & 0x3F));
    S += static_cast<char>(0x80 | (Ch & 0x3F));
  } else {
    S += static_cast<char>(0xF0 | (Ch >> 18));
    S += static_cast<char>(0x80 | ((Ch >> 12) & 0x3F));
    S += static_cast<char>(0x80 | ((Ch >> 6) & 0x3F));
    S += static_cast<char>(0x80 | (Ch & 0x3F));
  }
}

AnsiString Utf8Encode(char32_t Ch) {
  AnsiString s;
  Utf8Append(s, Ch);
  return s;
}

std::size_t Utf8CharCount(std::string_view S) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < S.size(); ++n) Utf8DecodeNext(S, pos);
  return n;
}

std::size_t Utf8ByteOffset(std::string_view S, std::size_t CharIndex) {
  std::size_t pos = 0;
  // The loop stops at the end of the text, so an index past the last character yields S.size().
  for (std::size_t i = 0; i < CharIndex && pos < S.size(); ++i) Utf8DecodeNext(S, pos);
  return pos;
}

bool Utf8IsValid(std::string_view S) {
  char32_t Ch;
  for (std::size_t pos = 0; pos < S.size();)
    if (!Utf8TryDecode(S, pos, Ch)) return false;
  return true;
}

WideString Utf8ToWide(const AnsiString& S) {
  WideString w;
  // Each character needs no more UTF-16 units than it has UTF-8 bytes, so this reserve is never
  // too small.
  w.reserve(S.size());
  for (std::size_t pos = 0; pos < S.size();) {
    const char32_t cp = Utf8DecodeNext(S, pos);
    // Code points above the BMP become surrogate pairs: U+1F600 gives v 0xF600, so the units are
    // D83D and DE00.
    if (cp >= 0x10000) {
      const char32_t v = cp - 0x10000;
      w += static_cast<char16_t>(0xD800 + (v >> 10));
      w += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
      w += static_cast<char16_t>(cp);
    }
  }
  return w;
}

AnsiString WideToUtf8(const WideString& S) {
  AnsiString s;
  s.reserve(S.size());
  for (std::size_t i = 0; i < S.size(); ++i) {
    const char16_t u = S[i];
    // Only a high surrogate directly followed by a low one forms a pair.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < S.size() && S[i + 1] >= 0xDC00 && S[i + 1] <= 0xDFFF) {
      Utf8Append(s, 0x10000 + ((static_cast<char32_t>(u - 0xD800) << 10) | (S[i + 1] - 0xDC00)));
      ++i;
    } else {
      Utf8Append(s, u);  // an unpaired surrogate becomes U+FFFD there
    }
  }
  return s;
}
