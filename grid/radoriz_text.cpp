// RadOriz: text classification, number texts, positions and tokens.
#include "grid/radoriz.h"

#include "platform/rtl/classes_strings.h"
#include "platform/rtl/codepages.h"
#include "platform/rtl/sysutils.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits, exponent letters and the locale's separators.
bool IsNumberChar(char c) {
  return IsDigit(c) || c == 'E' || c == 'e' || c == FormatSettings.ThousandSeparator ||
         c == FormatSettings.DecimalSeparator;
}

// Only ASCII a to z are changed; every other byte, including those above 127, passes through
// unchanged.
char UpAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

// Each byte sets the bit of its unsigned value, so bytes above 127 land on bits 128 to 255 and
// never on a negative index.
TCharSet MakeCharSet(std::string_view Chars) {
  TCharSet set;
  for (char c : Chars) set.set(static_cast<unsigned char>(c));
  return set;
}

// ---- Text classification ---------------------------------------------------

TTextType TextType(std::string_view S, bool HtmlEnabled) {
  // Read as if one blank were appended (so a 4-character text has no 5th
  // character 0), without copying the text.
  if (S.empty()) return ttText;
  // Any leading "=" makes a formula, whatever follows it.
  if (S[0] == '=') return ttFormula;
  // The two-character prefixes are compared in place: a million cells of a
  // printout each ask.
  const char Second = S.size() > 1 ? S[1] : ' ';
  if (S[0] == '|' && Second == '\\') {
    // An encoded wide text whose first unit is "=" followed by a unit with a
    // zero high byte is an encoded formula.
    if (S.size() > 4 && S[3] == '=' && S[4] == '\0') return ttFormula;
    return ttUnicode;
  }
  if (S[0] == '{' && Second == '\\') return ttRTF;
  // The tag letters are compared as written, so "<b>" alone stays text, while any "</" is enough
  // for HTML.
  if (HtmlEnabled && HasChar(S, '<')) {
    // "</", "<B", "<I" or "<C" anywhere: one pass over the text.
    for (std::size_t P = 0; P + 1 < S.size(); ++P) {
      if (S[P] != '<') continue;
      const char Next = S[P + 1];
      if (Next == '/' || Next == 'B' || Next == 'I' || Next == 'C') return ttHTML;
    }
  }
  return ttText;
}

TAutoType IsType(const AnsiString& S) {
  if (S.empty()) return atString;
  const char dec = FormatSettings.DecimalSeparator;
  const char thou = FormatSettings.ThousandSeparator;
  bool isInt = true, isFloat = true, isSci = true, hasExp = false;
  int decCount = 0, minusCount = 0, expCount = 0;
  std::size_t lastThou = 0;  // 1-based position of the previous thousand separator
  const std::size_t n = S.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char c = S[i];
    const std::size_t pos = i + 1;
    // A minus is allowed only as the first character of an integer or plain float; a later one
    // still adds to minusCount.
    if (c == '-') {
      ++minusCount;
      if (pos > 1) isInt = isFloat = false;
    } else if (!IsDigit(c)) {
      isInt = false;
    }
    if (!(IsDigit(c) || c == '-' || c == thou || c == dec)) isFloat = false;
    if (c == thou) {
      // Thousand separators must be at least four positions apart. With ",", "1,234,567"
      // (positions 2 and 6) stays a float, and "1,23,4" (2 and 5) does not.
      if (lastThou != 0 && pos < lastThou + 4) isFloat = false;
      lastThou = pos;
    }
    if (c == 'e' || c == 'E') {
      hasExp = true;
      if (++expCount > 1 || pos == 1) isSci = false;
    }
    const bool sciChar = IsDigit(c) || c == 'e' || c == 'E' || c == dec || c == '+' || c == '-';
    if (!sciChar) isSci = false;
    if (c == dec) ++decCount;
  }
  const char last = S[n - 1];
  if (last == 'e' || last == 'E' || last == '+' || last == '-') isSci = false;

  // The branch order settles overlaps: pure digits are atNumeric before any float check. "-1.5e-3"
  // has two minus signs, which the scientific branch counts as one, so it stays atScientific.
  TAutoType result = atString;
  if (isInt) {
    result = atNumeric;
  } else if (isFloat && !hasExp) {
    result = atFloat;
  } else if (isSci && hasExp) {
    result = atScientific;
    if (minusCount == 2) minusCount = 1;  // a leading sign and an exponent sign
  }
  if (minusCount > 1 || decCount > 1) result = atString;
  return result;
}

bool IsURL(const AnsiString& S) {
  return S.find("://") != AnsiString::npos || S.find("mailto:") != AnsiString::npos;
}

// Only the shape is checked: two date separators, with text before the first and between the two.
// With ".", "1.2." counts, because digits are not tested.
bool IsDateStr(const AnsiString& S) {
  const char sep = FormatSettings.DateSeparator;
  const std::size_t p = S.find(sep);
  if (p == AnsiString::npos || p == 0) return false;
  const std::size_t q = S.find(sep, p + 1);
  return q != AnsiString::npos && q > p + 1;
}

bool CheckNum(char Ch) { return IsDigit(Ch); }
bool CheckSignedNum(char Ch) { return Ch == '-' || IsDigit(Ch); }

// ---- Numbers ---------------------------------------------------------------

AnsiString RemoveSeps(const AnsiString& S) {
  AnsiString s = Trim(S);
  if (s.empty()) return s;
  // Parentheses around the text, or a "-" among the skipped leading characters, make it negative.
  // With "," as decimal and "." as thousands, "(1.234,5)" gives "-1234.5": ")" ends the copy.
  bool negative = s.front() == '(' && s.back() == ')';
  std::size_t start = 0;
  // Leading characters are skipped only while two or more remain, so the last character always
  // reaches the copy loop.
  while (s.size() - start >= 2 && !IsNumberChar(s[start])) {
    if (s[start] == '-') negative = true;
    ++start;
  }
  AnsiString out;
  if (negative) out += '-';
  for (std::size_t i = start; i < s.size(); ++i) {
    const char c = s[i];
    if (c == FormatSettings.ThousandSeparator) continue;
    if (c == FormatSettings.DecimalSeparator) {
      out += '.';
    } else if (IsDigit(c) || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e') {
      out += c;
    } else {
      break;
    }
  }
  return out;
}

AnsiString FixDecimalSeparator(const AnsiString& S) {
  AnsiString s = S;
  // Only the first comma is replaced, and only when the locale's decimal separator is a comma.
  if (FormatSettings.DecimalSeparator == ',') {
    const std::size_t p = s.find(',');
    if (p != AnsiString::npos) s[p] = '.';
  }
  return s;
}

int Max(int A, int B) { return A > B ? A : B; }
int Min(int A, int B) { return A < B ? A : B; }

// Equal bounds mean no limit, and a bound of zero or less is ignored. (150, 0, 100) gives 100,
// while (-5, 0, 100) gives -5.
int CheckLimits(int Value, int Low, int High) {
  if (Low == High) return Value;
  if (High > 0 && Value > High) return High;
  if (Low > 0 && Value < Low) return Low;
  return Value;
}

// ---- Positions and tokens --------------------------------------------------

int CharPos(char32_t Ch, const AnsiString& S) {
  // Ch is searched as its UTF-8 byte sequence. The result is a 1-based byte position, or 0 when Ch
  // is absent.
  const std::size_t p = S.find(Utf8Encode(Ch));
  return p == AnsiString::npos ? 0 : static_cast<int>(p) + 1;
}

int VarCharPos(char32_t Ch, const AnsiString& S, int& Pos) {
  const int p = CharPos(Ch, S);
  if (p > 0) Pos = p;
  return p;
}

// Each byte is upper-cased before the comparison, so Ch must be in upper case to match a letter.
// Pos is left alone on a miss.
int VarCharPosNC(char Ch, const AnsiString& S, int& Pos) {
  for (std::size_t i = 0; i < S.size(); ++i) {
    if (UpAscii(S[i]) == Ch) {
      Pos = static_cast<int>(i) + 1;
      return Pos;
    }
  }
  return 0;
}

int VarPos(const AnsiString& Sub, const AnsiString& S, int& Pos) {
  Pos = ::Pos(Sub, S);
  return Pos;
}

// Only S is upper-cased, so Sub must already be in upper case.
int FIPos(const AnsiString& Sub, const AnsiString& S) { return ::Pos(Sub, UpperCase(S)); }

int StrPosWide(const WideString& Sub, const WideString& S) {
  if (Sub.empty() || Sub.size() > S.size()) return 0;
  const std::size_t p = S.find(Sub);
  return p == WideString::npos ? 0 : static_cast<int>(p) + 1;
}

// Characters inside double quotes are skipped, so with Charset {','}, "a,b",c gives Pos 6. No hit
// sets Pos to -1 and returns a zero character.
char FirstChar(const TCharSet& Charset, const AnsiString& S, int& Pos) {
  int quotes = 0;
  for (std::size_t i = 0; i < S.size(); ++i) {
    const char c = S[i];
    if (c == '"') ++quotes;
    if (quotes % 2 == 0 && Charset.test(static_cast<unsigned char>(c))) {
      Pos = static_cast<int>(i) + 1;
      return c;
    }
  }
  Pos = -1;
  return '\0';
}

AnsiString GetToken(AnsiString& S, const AnsiString& Sep) {
  // Without Sep, S stays unchanged and the token is empty. With a one-character Sep, "a;b" yields
  // "a" and leaves "b".
  const int p = ::Pos(Sep, S);
  if (p == 0) return AnsiString();
  AnsiString token = S.substr(0, static_cast<std::size_t>(p) - 1);
  S.erase(0, static_cast<std::size_t>(p));
  return token;
}

int NumChar(char32_t Ch, const AnsiString& S) {
  const AnsiString c = Utf8Encode(Ch);
  int n = 0;
  for (std::size_t p = S.find(c); p != AnsiString::npos; p = S.find(c, p + c.size())) ++n;
  return n;
}

int NumCharInStr(char32_t Ch, const AnsiString& S) { return NumChar(Ch, S); }

// Finds the first run of Ch with odd length and skips doubled pairs. In a""b"c with Ch a quote,
// the pair is skipped and the result is 5. A run at the very end returns the text's length,
// whatever its parity.
int SinglePos(char Ch, const AnsiString& S, int& Pos) {
  const std::size_t n = S.size();
  std::size_t i = 0;
  int result = 0;
  while (i < n) {
    if (S[i] != Ch) {
      ++i;
      continue;
    }
    std::size_t run = 0;
    while (i < n && S[i] == Ch) ++i, ++run;
    if (i == n) {  // the text ends with Ch: its length, whatever the run
      result = static_cast<int>(n);
      break;
    }
    if (run % 2 == 1) {
      result = static_cast<int>(i);  // 1-based position of the run's last Ch
      break;
    }
  }
  Pos = result;
  return result;
}

int NumSingleChar(char Ch, const AnsiString& S) {
  AnsiString s = S;
  int count = 0;
  int p = 0;
  // Each hit removes the text up to and including it. A trailing run returns the full length,
  // which empties s and ends the loop.
  while (SinglePos(Ch, s, p) > 0) {
    ++count;
    s.erase(0, static_cast<std::size_t>(p));
  }
  return count;
}

AnsiString StringListToText(const TStringList* List) {
  AnsiString s;
  // Items are joined with no separator, and List must not be null.
  for (int i = 0; i < List->GetCount(); ++i) s += List->Get(i);
  return s;
}
