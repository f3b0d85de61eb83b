// Text classification, number texts, positions, tokens and line-break forms.
#include <gtest/gtest.h>

#include "grid/radoriz.h"
#include "platform/rtl/classes_strings.h"
#include "platform/rtl/sysutils.h"

namespace {

// The fixture restores the default format settings before and after each test, so a test that
// switches to a "." decimal or a "/" date separator cannot change the results of the next one;
// IsTypeUsesLocaleSeparators depends on this reset.
class RadOrizText : public ::testing::Test {
protected:
  void SetUp() override { ResetFormatSettings(); }
  void TearDown() override { ResetFormatSettings(); }
};

// The explicit byte count keeps the embedded zero bytes, which a plain character-pointer
// constructor would stop at; the table expects the "=1" form to be a formula and the bare "=" form
// to be ttUnicode.
const AnsiString kEncodedEq1 = AnsiString("|\\\0=\0" "1", 6);  // wide "=1"
const AnsiString kEncodedEq = AnsiString("|\\\0=", 4);         // wide "="

TEST_F(RadOrizText, TextTypeTable) {
  struct Case {
    AnsiString text;
    bool html;
    TTextType want;
  } cases[] = {
      {"", true, ttText},
      {"=", false, ttFormula},
      {"=A1+1", false, ttFormula},
      {"<b>x</b>", true, ttHTML},
      {"<b>x</b>", false, ttText},
      {"<b>x", true, ttText},  // only "</", "<B", "<I", "<C" count
      {"<B>x", true, ttHTML},
      {"{\\rtf1 x}", true, ttRTF},
      {"http://x", true, ttText},  // ttURL is never returned
      {kEncodedEq1, true, ttFormula},
      {kEncodedEq, true, ttUnicode},
      {EncodeWideStr(u"жук"), true, ttUnicode},
      // Tags past the first eight bytes, and across them.
      {"abcdefghij</b>", true, ttHTML},
      {"abcdefg<Ix", true, ttHTML},
      {"abcdefgh<x", true, ttText},
  };
  // Streaming the text into the failure message names the row that failed.
  for (const auto& c : cases) EXPECT_EQ(TextType(c.text, c.html), c.want) << c.text;
}

// Eight bytes are looked at together: a byte next to the one sought, or
// differing from it only in its top bit, must not count, and one in the
// last word or the tail must.
TEST_F(RadOrizText, HasCharTable) {
  struct Case {
    AnsiString text;
    char ch;
    bool want;
  } cases[] = {
      {"", 'a', false},
      {"abcdefgh", 'h', true},
      {"abcdefgh", 'z', false},
      {"abcdefghi", 'i', true},
      {AnsiString(16, 'x') + "\r", '\r', true},
      {AnsiString(17, 'x'), '\r', false},
      {"========", '<', false},
      {"\xbc\xbc\xbc\xbc\xbc\xbc\xbc\xbc\xbc", '<', false},
      {"\xbc\xbc\xbc<\xbc\xbc\xbc\xbc", '<', true},
      {AnsiString("\x01\x01\x01\x01\x01\x01\x01\x01", 8), '\0', false},
      {AnsiString("\x01\x01\x01\0\x01\x01\x01\x01", 8), '\0', true},
      {"\x80\x81\xff\xfe\x01\x02\x03\x7f", '\x7f', true},
      {"\x80\x81\xff\xfe\x01\x02\x03\x7f", '\xff', true},
  };
  // The character is printed as a number because rows test zero and high bytes, which would not
  // show as text.
  for (const auto& c : cases) EXPECT_EQ(HasChar(c.text, c.ch), c.want) << c.text << " " << int(c.ch);
}

// With "." as decimal and "," as thousands separator, "1,234.5" is a float, while "1,23,456" stays
// a string; a lone "-" counts as numeric but "+5" does not.
TEST_F(RadOrizText, IsTypeWithPointDecimal) {
  FormatSettings.DecimalSeparator = '.';
  FormatSettings.ThousandSeparator = ',';
  struct Case {
    const char* text;
    TAutoType want;
  } cases[] = {
      {"", atString},        {"123", atNumeric},    {"-", atNumeric},       {"-12", atNumeric},
      {"1.5", atFloat},      {"-1.5", atFloat},     {"1,234.5", atFloat},   {"1,23,456", atString},
      {"1e5", atScientific}, {"-1e-5", atScientific}, {"1.5E+3", atScientific}, {"e5", atString},
      {"1e", atString},      {"1e5e", atString},    {"1,000e5", atString},  {"1.2.3", atString},
      {"--1", atString},     {"+5", atString},      {"1-2", atString},      {"12ab", atString},
  };
  for (const auto& c : cases) EXPECT_EQ(IsType(c.text), c.want) << c.text;
}

TEST_F(RadOrizText, IsTypeUsesLocaleSeparators) {
  // Russian defaults: "," decimal, blank thousand separator.
  EXPECT_EQ(IsType("1 234,5"), atFloat);
  // "1.5" is a string here because "." is not the default decimal separator.
  EXPECT_EQ(IsType("1.5"), atString);
}

TEST_F(RadOrizText, SmallClassifiers) {
  EXPECT_TRUE(IsURL("http://a.ru"));
  EXPECT_TRUE(IsURL("mailto:x@y"));
  EXPECT_FALSE(IsURL("www.a.ru"));
  EXPECT_TRUE(IsDateStr("01.02.2011"));
  EXPECT_FALSE(IsDateStr(".01.2011"));  // separator at position 1
  EXPECT_FALSE(IsDateStr("01..2011"));  // second one directly after the first
  EXPECT_FALSE(IsDateStr("01.2011"));
  EXPECT_TRUE(CheckNum('7'));
  EXPECT_FALSE(CheckNum('-'));
  EXPECT_TRUE(CheckSignedNum('-'));
}

// The result always uses "." as its decimal mark, and parentheses become a leading minus, so "(1
// 234,50)" gives "-1234.50".
TEST_F(RadOrizText, RemoveSepsTable) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {
      {"(1 234,50)", "-1234.50"},  // accounting negative, blank thousands
      {"  12 345,6 ", "12345.6"},
      {"-5", "-5"},
      {"$ -7,5", "-7.5"},          // leading non-number characters dropped
      {"12,5 kg", "12.5"},         // the first other character ends the number
      {"1,5e3", "1.5e3"},
      {"", ""},
      {"x", ""},                   // kept by the prefix loop, then ends the copy
  };
  for (const auto& c : cases) EXPECT_EQ(RemoveSeps(c.text), c.want) << c.text;
}

TEST_F(RadOrizText, NumberHelpers) {
  // With the default settings only the first "," becomes ".", so "1,5,6" gives "1.5,6"; with "."
  // already the decimal separator the text is returned unchanged.
  EXPECT_EQ(FixDecimalSeparator("1,5,6"), "1.5,6");
  FormatSettings.DecimalSeparator = '.';
  EXPECT_EQ(FixDecimalSeparator("1,5"), "1,5");
  EXPECT_EQ(Max(-3, 2), 2);
  EXPECT_EQ(Min(-3, 2), -3);
  struct Case {
    int value, low, high, want;
  } cases[] = {
      {50, 10, 10, 50}, {50, 0, 20, 20}, {5, 10, 20, 10}, {-5, 0, 20, -5}, {15, 10, 20, 15}, {50, 10, 0, 50},
  };
  // A pair whose low bound is not below the high bound, as in {50,10,10} and {50,10,0}, leaves the
  // value as it is.
  for (const auto& c : cases) EXPECT_EQ(CheckLimits(c.value, c.low, c.high), c.want);
}

// Positions are 1-based byte offsets and 0 means absent; "а" and "б" take two bytes each, so ";"
// is at byte 5 and "в" starts at byte 6.
TEST_F(RadOrizText, PositionsCountBytesOfWholeCharacters) {
  const AnsiString s = "аб;в";  // two-byte Cyrillic letters
  EXPECT_EQ(CharPos(U';', s), 5);
  EXPECT_EQ(CharPos(U'в', s), 6);
  EXPECT_EQ(CharPos(U'x', s), 0);
  EXPECT_EQ(NumChar(U'б', "абба"), 2);
  EXPECT_EQ(NumCharInStr(U'a', "banana"), 3);

  // pos starts at 42 to show that VarCharPos leaves it alone when the character is absent, whereas
  // VarPos sets it to 0 when the text is absent.
  int pos = 42;
  EXPECT_EQ(VarCharPos(U'x', "abc", pos), 0);
  EXPECT_EQ(pos, 42);  // untouched when absent
  EXPECT_EQ(VarCharPos(U'c', "abc", pos), 3);
  EXPECT_EQ(pos, 3);
  // The NC form ignores case, so 'B' is found as the "b" at position 3; FIPos below does the same
  // for whole texts.
  EXPECT_EQ(VarCharPosNC('B', "aab", pos), 3);
  EXPECT_EQ(VarPos("cd", "abcd", pos), 3);
  EXPECT_EQ(VarPos("x", "abcd", pos), 0);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(FIPos("CD", "abcd"), 3);
  // StrPosWide returns 0 both for an empty needle and for a needle longer than the text.
  EXPECT_EQ(StrPosWide(u"б", u"абв"), 2);
  EXPECT_EQ(StrPosWide(u"", u"абв"), 0);
  EXPECT_EQ(StrPosWide(u"абвг", u"абв"), 0);
}

TEST_F(RadOrizText, FirstCharSkipsQuotedText) {
  const TCharSet ops = MakeCharSet("&|");
  int pos = 0;
  // The "&" inside the quotes is skipped; pos comes back as the 1-based position of "|", which is
  // 6. An unclosed quote gives '\0' and pos -1.
  EXPECT_EQ(FirstChar(ops, "\"a&b\"|c", pos), '|');
  EXPECT_EQ(pos, 6);
  EXPECT_EQ(FirstChar(ops, "\"a&b", pos), '\0');
  EXPECT_EQ(pos, -1);
}

// GetToken consumes the token and the separator from s; when the separator is absent it returns ""
// and leaves s unchanged.
TEST_F(RadOrizText, GetToken) {
  AnsiString s = "a;b";
  EXPECT_EQ(GetToken(s, ";"), "a");
  EXPECT_EQ(s, "b");
  EXPECT_EQ(GetToken(s, ";"), "");
  EXPECT_EQ(s, "b");  // unchanged without the separator
  s = "key=>value";
  EXPECT_EQ(GetToken(s, "=>"), "key");
  EXPECT_EQ(s, ">value");  // only the separator's first character goes
}

TEST_F(RadOrizText, SinglePosFindsUndoubledChar) {
  struct Case {
    const char* text;
    int pos;
    int count;
  } cases[] = {
      {"ab\"c", 3, 1},
      {"a\"\"b\"c", 5, 1},   // the doubled pair is skipped
      {"a\"\"", 3, 1},       // a trailing run counts whatever its length
      {"abc", 0, 0},
      {"\"a\"b\"", 1, 3},
  };
  for (const auto& c : cases) {
    // pos starts at -1 so the check below shows that SinglePos always writes it, including 0 when
    // no single quote exists.
    int pos = -1;
    EXPECT_EQ(SinglePos('"', c.text, pos), c.pos) << c.text;
    EXPECT_EQ(pos, c.pos);
    EXPECT_EQ(NumSingleChar('"', c.text), c.count) << c.text;
  }
}

TEST_F(RadOrizText, StringListToText) {
  TStringList list;
  list.Add("ab");
  list.Add("");
  list.Add("c");
  // The empty item adds nothing, and no separator is put between items.
  EXPECT_EQ(StringListToText(&list), "abc");
}

TEST_F(RadOrizText, LineBreakForms) {
  struct Case {
    AnsiString (*fn)(const AnsiString&);
    const char* in;
    const char* want;
  } cases[] = {
      {CSVQuotes, "a\"b", "a\"\"b"},
      {LineFeedsToXLS, "a\r\nb", "a\nb"},
      {CRToLF, "a\rb\r\n", "ab\n"},
      {CLFToLF, "a\\nb", "a\rb"},
      {LFToCLF, "a\r\nb", "a\\nb"},
      {HTMLLineBreaks, "a\r\nb", "a<br>\nb"},
      {HTMLLineBreaks, "a\nb", "a\nb"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.fn(c.in), c.want) << c.in;

  // A doubled quote becomes one and a single quote is dropped: "a\"\"b\"c" gives "a\"bc".
  EXPECT_EQ(DoubleToSingleChar('"', "a\"\"b\"c"), "a\"bc");
  EXPECT_EQ(DoubleToSingleChar('"', ""), "");
}

TEST_F(RadOrizText, InPlaceLineBreakRoundTrips) {
  AnsiString s = "one\r\ntwo\r\nthree";
  LineFeedsToCSV(s);
  EXPECT_EQ(s, "\"one\x0Btwo\x0Bthree\"");
  // The surrounding quotes added by LineFeedsToCSV are cut off by hand before CSVToLineFeeds is
  // called.
  s = s.substr(1, s.size() - 2);
  CSVToLineFeeds(s);
  EXPECT_EQ(s, "one\r\ntwo\r\nthree");

  LineFeedsToCSVNQ(s);
  EXPECT_EQ(s, "one\ntwo\nthree");

  s = "one\r\ntwo";
  LineFeedsToJava(s);
  EXPECT_EQ(s, "one~two");
  JavaToLineFeeds(s);
  EXPECT_EQ(s, "one\r\ntwo");
  s = "^";
  // A lone "^" turns into an empty text.
  JavaToLineFeeds(s);
  EXPECT_EQ(s, "");
}

TEST_F(RadOrizText, CellFileLineForm) {
  // The length 6 keeps the zero byte; LfToFile encodes "\r\n" as "\x09\x08" and the zero byte as
  // "\x01", and FileToLf with false keeps only the first line.
  const AnsiString multi = AnsiString("a\r\nb\0c", 6);
  const AnsiString oneLine = LfToFile(multi);
  EXPECT_EQ(oneLine, AnsiString("a\x09\x08" "b\x01" "c", 6));
  EXPECT_EQ(FileToLf(oneLine, true), multi);
  EXPECT_EQ(FileToLf(oneLine, false), "a");
  EXPECT_EQ(LfToFile("tab\there"), "tab\there");  // single-line texts stay as they are
  EXPECT_EQ(FileToLf("tab\there", true), "tab\there");
}

TEST_F(RadOrizText, GetNextLineAndLinesInText) {
  AnsiString s = "a\r\nb\rc";
  // With true, both "\r\n" and a lone "\r" end a line and each call removes its line from s; with
  // false the first line is returned and the rest of s is discarded.
  EXPECT_EQ(GetNextLine(s, true), "a");
  EXPECT_EQ(s, "b\rc");
  EXPECT_EQ(GetNextLine(s, true), "b");
  EXPECT_EQ(GetNextLine(s, true), "c");
  EXPECT_EQ(s, "");
  s = "a\r\nb";
  EXPECT_EQ(GetNextLine(s, false), "a");
  EXPECT_EQ(s, "");
  EXPECT_EQ(LinesInText("a\r\nb\rc", true), 3);
  EXPECT_EQ(LinesInText("a\r\nb\rc", false), 1);
}

}  // namespace
