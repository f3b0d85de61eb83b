/*
 * Tests the UTF-8 helpers (decoding, validation, counting, byte offsets and prefix cuts), UTF-16
 * conversion and the Windows-1251 and CP866 tables. One rule runs through the decoding tests:
 * every byte of a malformed sequence becomes one U+FFFD, and the decoder moves on by that one
 * byte. Because of this, character counts, prefix lengths and character lengths all agree with
 * what step-by-step decoding yields. The code-page tests check that every single byte survives a
 * round trip, and that a character missing from a table becomes exactly one '?'.
 */
#include "platform/rtl/codepages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "tests/support/invalid_utf8.h"

namespace {

TEST(CodePages, Utf8DecodingReplacesBadBytesOneAtATime) {
  struct Case {
    const char* bytes;
    std::u32string chars;
  };
  // Overlong forms, encoded surrogates and sequences past U+10FFFF are rejected byte by byte and
  // not as a whole, so the three-byte surrogate gives three replacements. A sequence cut short
  // before an ASCII byte still keeps that ASCII character.
  const Case cases[] = {
      {"a\xD0\xAE", U"aЮ"},
      {"\xE2\x84\x96", U"№"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\x80", U"\uFFFD"},                         // stray continuation byte
      {"\xD0", U"\uFFFD"},                         // cut at the end
      {"\xD0" "a", U"\uFFFDa"},                    // cut before an ASCII byte
      {"\xC0\x80", U"\uFFFD\uFFFD"},               // overlong NUL
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},     // encoded surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
      {"\xFF", U"\uFFFD"},
  };
  for (const Case& c : cases) {
    const AnsiString s = c.bytes;
    std::u32string got;
    // Utf8DecodeNext moves pos itself, so this loop ends only because every call advances by at
    // least one byte.
    for (std::size_t pos = 0; pos < s.size();) got += Utf8DecodeNext(s, pos);
    EXPECT_EQ(got, c.chars) << c.bytes;
    EXPECT_EQ(Utf8CharCount(s), c.chars.size()) << c.bytes;
  }
  std::size_t end = 2;
  // At the end of the string, decoding returns 0 and leaves the position where it was.
  EXPECT_EQ(Utf8DecodeNext("ab", end), 0u);
  EXPECT_EQ(end, 2u);
  EXPECT_TRUE(Utf8IsValid("Юнт \xEF\xBF\xBD"));  // a real U+FFFD is valid
  EXPECT_FALSE(Utf8IsValid("Юнт \xD0"));
}

TEST(CodePages, InvalidSequencesAreOneCharacterPerByte) {
  for (const TInvalidUtf8& C : InvalidUtf8) {
    const std::string S = std::string("a") + C.Bytes + "b";
    const std::size_t N = std::strlen(C.Bytes);
    EXPECT_EQ(Utf8CharCount(S), N + 2) << C.What;
    for (std::size_t I = 1; I <= N; ++I) {
      std::size_t Pos = I;
      char32_t Ch = 0;
      EXPECT_FALSE(Utf8TryDecode(S, Pos, Ch)) << C.What;
      EXPECT_EQ(Pos, I) << C.What;
      EXPECT_EQ(Utf8CharLength(S, I), 1u) << C.What;
      EXPECT_EQ(Utf8PrefixBytes(S, I), I) << C.What;
    }
    EXPECT_FALSE(Utf8IsValid(S)) << C.What;
  }
}

// A cut never falls inside a character, and every place between two
// characters is kept, whatever the bytes around it.
TEST(CodePages, PrefixesEndBetweenCharacters) {
  // The boundaries are found by decoding rather than written out by hand, so the check holds
  // whatever bytes S contains.
  const std::string S = "aÐ®âðâÐÁzð";
  std::vector<bool> Start(S.size() + 1, false);
  for (std::size_t Pos = 0; Pos < S.size(); Utf8DecodeNext(S, Pos)) Start[Pos] = true;
  Start[S.size()] = true;
  // Max runs two past the end so that limits longer than the string are seen to clamp to its size.
  for (std::size_t Max = 0; Max <= S.size() + 2; ++Max) {
    std::size_t Expected = std::min(Max, S.size());
    while (!Start[Expected]) --Expected;
    EXPECT_EQ(Utf8PrefixBytes(S, Max), Expected) << Max;
  }
  EXPECT_EQ(Utf8CharLength(S, S.size()), 0u);
}

// In this string, a takes 1 byte, Ю 2, № 3, the emoji 4 and b 1, which gives starts at 0, 1, 3, 6
// and 10 and an end at 11. An index past the last character stays at 11.
TEST(CodePages, ByteOffsetsOfCharacters) {
  const AnsiString s = "aЮ№\U0001F600b";
  const std::size_t offsets[] = {0, 1, 3, 6, 10, 11, 11};
  for (std::size_t i = 0; i < 7; ++i) EXPECT_EQ(Utf8ByteOffset(s, i), offsets[i]) << i;
}

TEST(CodePages, Utf16ConversionIsExact) {
  const AnsiString s = "Конфигуратор ЮНТ3/ЮНТ1 \U0001F600";
  const WideString w = Utf8ToWide(s);
  EXPECT_EQ(w, u"Конфигуратор ЮНТ3/ЮНТ1 \U0001F600");
  EXPECT_EQ(WideToUtf8(w), s);
  EXPECT_EQ(Utf8ToWide("a\xFF" "b"), u"a\uFFFDb");
  // Unpaired surrogates cannot be encoded, so each one becomes the UTF-8 form of U+FFFD.
  EXPECT_EQ(WideToUtf8(WideString(u"a") + char16_t(0xD800) + u"b"), "a\xEF\xBF\xBD" "b");  // lone high surrogate
  EXPECT_EQ(WideToUtf8(WideString(1, char16_t(0xDC00))), "\xEF\xBF\xBD");               // lone low surrogate
  // These values sit on each side of the points where UTF-8 changes length (1 to 2 bytes at 0x80,
  // 2 to 3 at 0x800, 3 to 4 at 0x10000), plus the highest code point.
  for (char32_t c : {U'\0', U'\x7F', U'\x80', U'\x7FF', U'\x800', U'\xFFFF', U'\U00010000', U'\U0010FFFF'}) {
    const AnsiString one = Utf8Encode(c);
    std::size_t pos = 0;
    EXPECT_EQ(Utf8DecodeNext(one, pos), c);
    EXPECT_EQ(pos, one.size());
  }
}

TEST(CodePages, EverySingleByteSurvivesARoundTrip) {
  // All 256 byte values must decode to valid UTF-8 and encode back to the same byte, so neither
  // table may leave a byte unmapped.
  for (int b = 0; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    const AnsiString u1251 = Cp1251ToUtf8(byte);
    const AnsiString u866 = Cp866ToUtf8(byte);
    EXPECT_TRUE(Utf8IsValid(u1251)) << b;
    EXPECT_EQ(Utf8ToCp1251(u1251), byte) << b;
    EXPECT_EQ(Utf8ToCp866(u866), byte) << b;
  }
}

TEST(CodePages, KnownCharactersOfTheTables) {
  // The meter's texts: the Cyrillic Es of "СRC" is 0xD1 in Windows-1251.
  EXPECT_EQ(Utf8ToCp1251("СRC"), "\xD1RC");
  EXPECT_EQ(Cp1251ToUtf8("\xC0\xDF\xE0\xFF\xA8\xB8\xB9\x88"), "АЯаяЁё№€");
  EXPECT_EQ(Cp866ToUtf8("\x80\x9F\xA0\xAF\xE0\xEF\xF0\xF1\xFC\xC9\xFF"), "АЯапряЁё№╔\u00A0");
  EXPECT_EQ(Utf8ToCp866("Ёж"), "\xF0\xA6");
  // Characters a code page lacks become '?', one per character.
  EXPECT_EQ(Utf8ToCp1251("a€ĀЮ\U0001F600"), "a\x88?\xDE?");
  EXPECT_EQ(Utf8ToCp866("€Ю"), "?\x9E");
  // A UTF-8 sequence cut short also becomes a single '?'.
  EXPECT_EQ(Utf8ToCp1251("\xD0"), "?");
  Byte b = 0;
  // The single-character converters report with their return value whether the table holds the
  // character, and they write the byte through the reference argument.
  EXPECT_FALSE(CharToCp1251(U'Ā', b));
  EXPECT_TRUE(CharToCp866(U'№', b));
  EXPECT_EQ(b, 0xFC);
}

}  // namespace
