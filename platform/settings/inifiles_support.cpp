/*
 * Provides the text and file helpers that settings code shares: case-insensitive name matching,
 * trimming, the platform's lenient integer parsing, and a whole-file read. SettingsSameText
 * compares names by running both through SettingsFoldCase. SettingsFoldCase decodes UTF-8 one code
 * point at a time, lowers a fixed set of letter ranges and copies undecodable bytes through.
 * SettingsStrToIntDef collects digits into 64 bits so it can reject anything wider than 32 bits
 * before narrowing. SettingsReadFile reports a missing file apart from one that exists but cannot
 * be read.
 */
#include "platform/settings/inifiles_support.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/rtl/codepages.h"

namespace {

// Maps upper to lower case by fixed offsets, for example 'A' 0x41 to 0x61 and U+0401 to U+0451.
// 0xD7 lies inside the Latin-1 range but is left alone, and every code point outside these ranges
// comes back unchanged.
char32_t FoldCodePoint(char32_t Cp) {
  if (Cp >= U'A' && Cp <= U'Z') return Cp + 0x20;
  if (Cp >= 0xC0 && Cp <= 0xDE && Cp != 0xD7) return Cp + 0x20;
  if (Cp >= 0x400 && Cp <= 0x40F) return Cp + 0x50;  // Ѐ..Џ (Ё included)
  if (Cp >= 0x410 && Cp <= 0x42F) return Cp + 0x20;  // А..Я
  return Cp;
}

int HexDigit(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  return -1;
}

}  // namespace

AnsiString SettingsFoldCase(const AnsiString& S) {
  AnsiString out;
  out.reserve(S.size());
  // i moves here only when decoding fails; on success the loop relies on Utf8TryDecode moving i
  // past the sequence it read.
  for (size_t i = 0; i < S.size();) {
    char32_t cp = 0;
    if (Utf8TryDecode(S, i, cp))
      Utf8Append(out, FoldCodePoint(cp));
    else
      out += S[i++];  // kept as it is: a name's bytes are never lost
  }
  return out;
}

bool SettingsSameText(const AnsiString& A, const AnsiString& B) {
  // An exact byte match needs no folding; folding runs only when the plain comparison fails.
  return A == B || SettingsFoldCase(A) == SettingsFoldCase(B);
}

// The test is on the unsigned byte, so UTF-8 lead and continuation bytes (0x80 and up) are never
// trimmed; only space, tab, CR, LF and other bytes up to 0x20 are removed.
AnsiString SettingsTrim(const AnsiString& S) {
  size_t b = 0, e = S.size();
  while (b < e && static_cast<unsigned char>(S[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(S[e - 1]) <= ' ') --e;
  return S.substr(b, e - b);
}

// Worked cases: "-$FF" gives bits 0xFFFFFF01, i.e. -255; "$FFFFFFFF" gives -1; "-2147483648" is
// accepted; "2147483648", "$", "-", "12 " (trailing blank) and "" all give Default.
Integer SettingsStrToIntDef(const AnsiString& S, Integer Default) {
  size_t i = 0;
  while (i < S.size() && S[i] == ' ') ++i;  // leading blanks only, as the platform
  bool neg = false;
  if (i < S.size() && (S[i] == '-' || S[i] == '+')) neg = S[i++] == '-';
  bool hex = false;
  if (i < S.size() && S[i] == '$') {
    hex = true;
    ++i;
  } else if (i + 1 < S.size() && S[i] == '0' && (S[i + 1] == 'x' || S[i + 1] == 'X')) {
    hex = true;
    i += 2;
  }
  if (i >= S.size()) return Default;
  std::uint64_t v = 0;
  for (; i < S.size(); ++i) {
    int d = hex ? HexDigit(S[i]) : (S[i] >= '0' && S[i] <= '9' ? S[i] - '0' : -1);
    if (d < 0) return Default;
    v = v * (hex ? 16 : 10) + static_cast<unsigned>(d);
    // Checking after every digit keeps v from ever exceeding 0xFFFFFFFF*16+15, far inside 64 bits,
    // so the accumulator cannot wrap.
    if (v > 0xFFFFFFFFull) return Default;
  }
  if (hex) {
    auto bits = static_cast<std::uint32_t>(v);
    // Unsigned negation wraps modulo 2^32, so a signed hex value is the two's complement of the
    // pattern.
    if (neg) bits = 0u - bits;
    return static_cast<Integer>(bits);
  }
  if (neg) {
    if (v > 0x80000000ull) return Default;
    return static_cast<Integer>(-static_cast<Int64>(v));
  }
  if (v > 0x7FFFFFFFull) return Default;
  return static_cast<Integer>(v);
}

// Data is emptied first, so it is empty after Missing and after every Failed return.
TSettingsRead SettingsReadFile(const AnsiString& FileName, AnsiString& Data) {
  Data.clear();
  int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
  // ENOENT and ENOTDIR both mean that no file sits at that path; any other open error, such as a
  // permission refusal, is a failure.
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? TSettingsRead::Missing : TSettingsRead::Failed;
  struct stat st {};
  // Directories, FIFOs and other non-regular files are refused here rather than read.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return TSettingsRead::Failed;
  }
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      // Drops whatever was read before the error, so a caller never sees partial content.
      Data.clear();
      return TSettingsRead::Failed;
    }
    if (n == 0) break;
    Data.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return TSettingsRead::Ok;
}
