// Date and time texts: FormatDateTime and the parsers StrToDate, StrToTime,
// StrToDateTime, all driven by FormatSettings.
#include "platform/rtl/sysutils.h"

#include <cctype>
#include <cmath>

namespace {

// Converts through unsigned char, because std::toupper must not be given the negative values that
// bytes above 0x7F (parts of UTF-8 letters) would have as plain char.
char Up(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

// Pads only values below 10, so 7 gives "07" while 123 stays "123".
AnsiString Pad2(int v) {
  AnsiString s = v < 10 ? "0" : "";
  s += std::to_string(v);
  return s;
}

// Adds leading zeros up to n digits and never cuts: PadN(5, 3) is "005", PadN(12345, 4) stays
// "12345".
AnsiString PadN(int v, std::size_t n) {
  AnsiString s = std::to_string(v);
  if (s.size() < n) s.insert(0, n - s.size(), '0');
  return s;
}

// Compares word against s from position i, ignoring ASCII case; running past the end of s gives
// false, and an empty word always matches.
bool StartsWithNoCase(const AnsiString& s, std::size_t i, const char* word) {
  for (std::size_t k = 0; word[k]; ++k)
    if (i + k >= s.size() || Up(s[i + k]) != Up(word[k])) return false;
  return true;
}

// One value decoded once by FormatDateTime and read by every token; WeekDay indexes the day-name
// arrays.
struct TParts {
  Word Year, Month, Day, Hour, Min, Sec, MSec;
  int WeekDay;
  TDateTime Value;
};

// Whether an "am/pm", "a/p" or "ampm" token follows, which makes hours 12-hour.
bool HasAmPm(const AnsiString& f, std::size_t from) {
  // Looks from the current token to the end of the format, skipping quoted text, so an "h" is
  // 12-hour only when a marker comes after it; an unclosed quote hides the rest.
  char quote = 0;
  for (std::size_t i = from; i < f.size(); ++i) {
    const char c = f[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (StartsWithNoCase(f, i, "am/pm") || StartsWithNoCase(f, i, "a/p") || StartsWithNoCase(f, i, "ampm")) {
      return true;
    }
  }
  return false;
}

// Each run of one letter is a single token whose length picks the form; letters beyond the longest
// form start a new token, so "mmmmm" gives the long month name followed by the month number.
void AppendFormatted(AnsiString& out, const AnsiString& f, const TParts& p, int depth) {
  // Nested "c", "ddddd", "t"... expand the settings' own formats; a format
  // that names itself would recurse forever, so nesting stops at two levels.
  if (depth > 2) return;
  const TFormatSettings& fs = FormatSettings;
  // Only letters update it, so "h:mm" and "hh mm" give minutes, while in "h x m" the "m" is a
  // month again.
  char last = 0;  // the previous letter token, for "m" after "h" meaning minutes
  std::size_t i = 0;
  while (i < f.size()) {
    const char c = f[i];
    char tok = Up(c);
    if (tok >= 'A' && tok <= 'Z') {
      if (tok == 'M' && last == 'H') tok = 'N';
      last = tok;
    }
    // Counted without regard to case, so "Mm" is one two-letter token; a non-letter always has a
    // run of 1.
    std::size_t run = 1;  // how many of the same letter follow
    if (tok >= 'A' && tok <= 'Z')
      while (i + run < f.size() && Up(f[i + run]) == Up(c)) ++run;
    switch (tok) {
      case 'Y':
        // One or two letters give the last two digits (2024 as "24"); three or more give four
        // digits, and the whole run is used up.
        out += run <= 2 ? Pad2(p.Year % 100) : PadN(p.Year, 4);
        i += run;
        break;
      case 'M':
        if (run == 1) out += std::to_string(p.Month);
        else if (run == 2) out += Pad2(p.Month);
        else if (run == 3) out += fs.ShortMonthNames[p.Month];
        else out += fs.LongMonthNames[p.Month];
        // The name arrays are indexed by p.Month, which FormatDateTime keeps at 1 or above.
        i += run > 4 ? 4 : run;
        break;
      case 'D':
        if (run == 1) out += std::to_string(p.Day);
        else if (run == 2) out += Pad2(p.Day);
        else if (run == 3) out += fs.ShortDayNames[p.WeekDay];
        else if (run == 4) out += fs.LongDayNames[p.WeekDay];
        else if (run == 5) AppendFormatted(out, fs.ShortDateFormat, p, depth + 1);
        else AppendFormatted(out, fs.LongDateFormat, p, depth + 1);
        // Five letters expand the short date format and six the long one, through the
        // depth-limited recursion.
        i += run > 6 ? 6 : run;
        break;
      case 'H': {
        int h = p.Hour;
        // In 12-hour form hour 0 becomes 12 and 15 becomes 3.
        if (HasAmPm(f, i)) {
          h %= 12;
          if (h == 0) h = 12;
        }
        out += run == 1 ? std::to_string(h) : Pad2(h);
        i += run > 2 ? 2 : run;
        break;
      }
      case 'N':
        out += run == 1 ? std::to_string(p.Min) : Pad2(p.Min);
        i += run > 2 ? 2 : run;
        break;
      case 'S':
        out += run == 1 ? std::to_string(p.Sec) : Pad2(p.Sec);
        i += run > 2 ? 2 : run;
        break;
      case 'Z':
        // "z" and "zz" give milliseconds unpadded; "zzz" pads to three digits, so 7 gives "007".
        out += run < 3 ? std::to_string(p.MSec) : PadN(p.MSec, 3);
        i += run >= 3 ? 3 : run;
        break;
      case 'T':
        // "t" expands the short time format, "tt" the long one.
        AppendFormatted(out, run == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, p, depth + 1);
        i += run > 2 ? 2 : run;
        break;
      case 'C':
        AppendFormatted(out, fs.ShortDateFormat, p, depth + 1);
        // A value at exactly midnight shows only its date.
        if (p.Hour || p.Min || p.Sec || p.MSec) {
          out += ' ';
          AppendFormatted(out, fs.LongTimeFormat, p, depth + 1);
        }
        ++i;
        break;
      case 'A': {
        const bool pm = p.Hour >= 12;
        if (StartsWithNoCase(f, i, "am/pm")) {
          // The case of the format's letters is kept: "AM/PM" gives "PM".
          out += pm ? f.substr(i + 3, 2) : f.substr(i, 2);
          i += 5;
        } else if (StartsWithNoCase(f, i, "a/p")) {
          out += pm ? f[i + 2] : f[i];
          i += 3;
        } else if (StartsWithNoCase(f, i, "ampm")) {
          out += pm ? fs.TimePMString : fs.TimeAMString;
          i += 4;
        } else {
          // An "a" that starts no marker is copied as it stands.
          out += c;
          ++i;
        }
        break;
      }
      case '/':
        out += fs.DateSeparator;
        ++i;
        break;
      case ':':
        out += fs.TimeSeparator;
        ++i;
        break;
      case '"':
      case '\'': {
        // Quoted text is copied without its quotes; an unclosed quote copies everything to the end
        // of the format.
        const std::size_t end = f.find(c, i + 1);
        out.append(f, i + 1, end == AnsiString::npos ? AnsiString::npos : end - i - 1);
        i = end == AnsiString::npos ? f.size() : end + 1;
        break;
      }
      default:
        out += c;
        ++i;
        break;
    }
  }
}

// ---- Parsing ----------------------------------------------------------------

class TScanner {
public:
  // Keeps only a reference, so the parsed text must outlive the scanner; Restore is the only way
  // back.
  explicit TScanner(const AnsiString& S) : S_(S) {}

  // Skips spaces only; every reader calls it first, so spaces may stand between any parts.
  void Blanks() {
    while (I_ < S_.size() && S_[I_] == ' ') ++I_;
  }
  bool AtEnd() {
    Blanks();
    return I_ >= S_.size();
  }
  // One to four digits.
  bool Number(int& Value, int& Digits) {
    Blanks();
    Value = 0;
    Digits = 0;
    while (I_ < S_.size() && std::isdigit(static_cast<unsigned char>(S_[I_]))) {
      if (++Digits > 4) return false;
      Value = Value * 10 + (S_[I_++] - '0');
    }
    return Digits > 0;
  }
  bool Char(char C) {
    Blanks();
    if (I_ < S_.size() && S_[I_] == C) {
      ++I_;
      return true;
    }
    return false;
  }
  bool Text(const AnsiString& W) {
    Blanks();
    // An empty word is refused, so an empty AM or PM setting never matches.
    if (W.empty() || !StartsWithNoCase(S_, I_, W.c_str())) return false;
    I_ += W.size();
    return true;
  }
  std::size_t Mark() const { return I_; }
  void Restore(std::size_t I) { I_ = I; }

private:
  const AnsiString& S_;
  std::size_t I_ = 0;
};

enum TDateOrder { doMDY, doDMY, doYMD };

// The first of M, Y or D in the short date format decides: "dd.mm.yyyy" gives doDMY, a format with
// none of them doMDY.
TDateOrder DateOrder() {
  for (char c : FormatSettings.ShortDateFormat) {
    switch (Up(c)) {
      case 'M': return doMDY;
      case 'Y': return doYMD;
      case 'D': return doDMY;
    }
  }
  return doMDY;
}

int CurrentYear() {
  Word y, m, d;
  DecodeDate(Now(), y, m, d);
  return y;
}

// Reads two or three numbers split by the date separator and restores the position on any failure,
// so the caller can try a time instead.
bool ScanDate(TScanner& sc, TDateTime& Value) {
  const std::size_t start = sc.Mark();
  int n1, n2, n3 = 0, l1, l2, l3 = 0;
  const char sep = FormatSettings.DateSeparator;
  if (!sc.Number(n1, l1) || !sc.Char(sep) || !sc.Number(n2, l2)) {
    sc.Restore(start);
    return false;
  }
  const bool three = sc.Char(sep);
  if (three && !sc.Number(n3, l3)) {
    sc.Restore(start);
    return false;
  }
  int y, m, d, yDigits;
  const TDateOrder order = DateOrder();
  if (!three) {
    // Two parts: the year is the current one.
    y = CurrentYear();
    yDigits = 4;
    // With two parts a year-first order is read as month then day.
    if (order == doDMY) d = n1, m = n2;
    else m = n1, d = n2;
  } else {
    switch (order) {
      case doMDY: m = n1, d = n2, y = n3, yDigits = l3; break;
      case doDMY: d = n1, m = n2, y = n3, yDigits = l3; break;
      default: y = n1, m = n2, d = n3, yDigits = l1; break;
    }
    // With the current year 2024 and a window of 50 the base is 1974: "80" gives 1980, while "30"
    // gives 1930, which lies before the base and so becomes 2030.
    if (yDigits <= 2) {
      const int base = CurrentYear() - FormatSettings.TwoDigitYearCenturyWindow;
      y += base / 100 * 100;
      if (FormatSettings.TwoDigitYearCenturyWindow > 0 && y < base) y += 100;
    }
  }
  // The range is checked before the casts to Word; TryEncodeDate then rejects days the month
  // lacks, such as 31 April.
  if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31 ||
      !TryEncodeDate(static_cast<Word>(y), static_cast<Word>(m), static_cast<Word>(d), Value)) {
    sc.Restore(start);
    return false;
  }
  return true;
}

// Seconds are read only after minutes, and milliseconds only after seconds; the digits count as
// written, so ".5" is 5 ms.
bool ScanTime(TScanner& sc, TDateTime& Value) {
  const std::size_t start = sc.Mark();
  const auto fail = [&] {
    sc.Restore(start);
    return false;
  };
  int h, mi = 0, s = 0, ms = 0, l;
  if (!sc.Number(h, l)) return fail();
  const char sep = FormatSettings.TimeSeparator;
  if (sc.Char(sep)) {
    if (!sc.Number(mi, l)) return fail();
    if (sc.Char(sep)) {
      if (!sc.Number(s, l)) return fail();
      if (sc.Char(FormatSettings.DecimalSeparator) && !sc.Number(ms, l)) return fail();
    }
  }
  // Optional AM/PM marker: the settings' own texts, then the English ones.
  int half = -1;
  // The longer English text is tried before its single letter, so "PM" is not read as "P" with a
  // stray "M" left over.
  if (sc.Text(FormatSettings.TimeAMString) || sc.Text("AM") || sc.Text("A")) half = 0;
  else if (sc.Text(FormatSettings.TimePMString) || sc.Text("PM") || sc.Text("P")) half = 1;
  if (half >= 0) {
    // With a marker the hour must be 1 to 12: 12 AM gives 0, 12 PM gives 12, 3 PM gives 15.
    if (h == 0 || h > 12) return fail();
    h = h % 12 + half * 12;
  }
  if (!TryEncodeTime(static_cast<Word>(h), static_cast<Word>(mi), static_cast<Word>(s), static_cast<Word>(ms), Value))
    return fail();
  return true;
}

}  // namespace

// An empty format means "c", the short date with the long time when the time is not midnight.
AnsiString FormatDateTime(const AnsiString& Fmt, TDateTime DateTime) {
  TParts p{};
  DecodeDate(DateTime, p.Year, p.Month, p.Day);
  DecodeTime(DateTime, p.Hour, p.Min, p.Sec, p.MSec);
  p.WeekDay = DayOfWeek(DateTime);
  if (p.Month < 1) p.Month = 1;  // before 01.01.0001: keep the name lookups in range
  AnsiString out;
  AppendFormatted(out, Fmt.empty() ? AnsiString("c") : Fmt, p, 0);
  return out;
}

AnsiString DateToStr(TDateTime Date) { return FormatDateTime("ddddd", Date); }
AnsiString TimeToStr(TDateTime Time) { return FormatDateTime("tt", Time); }
AnsiString DateTimeToStr(TDateTime DateTime) { return FormatDateTime("c", DateTime); }

// Anything left after the date apart from spaces makes the whole text invalid.
bool TryStrToDate(const AnsiString& S, TDateTime& Value) {
  TScanner sc(S);
  TDateTime d;
  if (!ScanDate(sc, d) || !sc.AtEnd()) return false;
  Value = d;
  return true;
}

bool TryStrToTime(const AnsiString& S, TDateTime& Value) {
  TScanner sc(S);
  TDateTime t;
  if (!ScanTime(sc, t) || !sc.AtEnd()) return false;
  Value = t;
  return true;
}

// Accepts a date alone, a date followed by a time, or a time alone; the missing part stays 0.
bool TryStrToDateTime(const AnsiString& S, TDateTime& Value) {
  TScanner sc(S);
  TDateTime d = 0, t = 0;
  if (ScanDate(sc, d)) {
    if (!sc.AtEnd() && !ScanTime(sc, t)) return false;
  } else if (!ScanTime(sc, t)) {
    return false;
  }
  if (!sc.AtEnd()) return false;
  // Before the zero day the time is counted away from zero: day -1 at 06:00 gives -1.25.
  Value = d >= 0 ? d + t : d - t;
  return true;
}

TDateTime StrToDate(const AnsiString& S) {
  TDateTime v;
  if (!TryStrToDate(S, v)) throw EConvertError("'" + S + "' is not a valid date");
  return v;
}

TDateTime StrToTime(const AnsiString& S) {
  TDateTime v;
  if (!TryStrToTime(S, v)) throw EConvertError("'" + S + "' is not a valid time");
  return v;
}

TDateTime StrToDateTime(const AnsiString& S) {
  TDateTime v;
  if (!TryStrToDateTime(S, v)) throw EConvertError("'" + S + "' is not a valid date and time");
  return v;
}

// Each Def form returns Default where the plain form would throw EConvertError.
TDateTime StrToDateDef(const AnsiString& S, TDateTime Default) {
  TDateTime v;
  return TryStrToDate(S, v) ? v : Default;
}

TDateTime StrToTimeDef(const AnsiString& S, TDateTime Default) {
  TDateTime v;
  return TryStrToTime(S, v) ? v : Default;
}

TDateTime StrToDateTimeDef(const AnsiString& S, TDateTime Default) {
  TDateTime v;
  return TryStrToDateTime(S, v) ? v : Default;
}
