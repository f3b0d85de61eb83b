/*
 * Turns decimal texts into exact hundredths held as int64_t. ParseHundredths scans the sign, the
 * digits and one separator by hand and clamps on overflow. ParseSetpointHundredths tries that
 * strict form first and uses the platform's floating-point parser only when it fails, so plain
 * numbers never pass through binary floating point.
 */
#include "app/sdimain_values.h"

#include <limits>

#include "platform/rtl/sysutils.h"

namespace {

bool IsBlank(char C) { return C == ' ' || C == '\t'; }
bool IsDigit(char C) { return C >= '0' && C <= '9'; }

}  // namespace

std::optional<int64_t> ParseHundredths(const AnsiString& Text) {
  size_t i = 0, end = Text.size();
  while (i < end && IsBlank(Text[i])) ++i;
  while (end > i && IsBlank(Text[end - 1])) --end;
  bool negative = false;
  if (i < end && (Text[i] == '+' || Text[i] == '-')) negative = Text[i++] == '-';

  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  int64_t value = 0;
  bool huge = false;
  int digits = 0, decimals = 0;
  bool separator = false;
  // The test value > (kMax - d) / 10 is value * 10 + d > kMax rearranged so it cannot overflow.
  // Once huge is set, later digits are ignored and the result is clamped below.
  auto add = [&](char C) {
    if (huge) return;
    if (value > (kMax - (C - '0')) / 10) {
      huge = true;
      return;
    }
    value = value * 10 + (C - '0');
  };
  for (; i < end; ++i) {
    const char c = Text[i];
    if (IsDigit(c)) {
      ++digits;
      if (!separator) {
        add(c);
      } else if (decimals < 2) {
        add(c);
        ++decimals;
      }
    } else if (!separator && (c == '.' || c == ',' || c == DecimalSeparator)) {
      separator = true;
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0) return std::nullopt;
  // Pads the value out to two decimals: "1.5" is 15 after the loop and becomes 150, and "7"
  // becomes 700.
  for (; decimals < 2 && !huge; ++decimals) {
    if (value > kMax / 10)
      huge = true;
    else
      value *= 10;
  }
  if (huge) value = kMax;
  // A clamped negative becomes -INT64_MAX, not INT64_MIN.
  return negative ? -value : value;
}

std::optional<int64_t> ParseSetpointHundredths(const AnsiString& Text) {
  if (const auto exact = ParseHundredths(Text)) return exact;
  // Either separator, as for plain numbers.
  AnsiString t = Trim(Text);
  for (char& c : t)
    if (c == '.' || c == ',') c = FormatSettings.DecimalSeparator;
  Extended v = 0;
  if (!TryStrToFloat(t, v)) return std::nullopt;
  // "1E2" fails the strict parse, reads here as 100 and gives 10000. A fractional product is cut
  // toward zero by the cast.
  const Extended hundredths = v * 100;
  constexpr Extended kLimit = 9.2e18;  // inside int64_t
  if (!(hundredths > -kLimit && hundredths < kLimit))
    return hundredths > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(hundredths);
}
