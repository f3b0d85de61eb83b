/*
 * Answers GetLocaleInfoEx for the default locale only, from the runtime FormatSettings separators.
 * Each answer is one separator widened to a UTF-16 unit plus a terminator, so exactly 2 units are
 * needed.
 */
#include "platform/settings/localeinfo.h"

#include "platform/rtl/syncobjs.h"
#include "platform/rtl/sysutils.h"

int GetLocaleInfoEx(const char16_t* LocaleName, LCTYPE LCType, char16_t* Data, int Count) {
  if ((LocaleName && *LocaleName) || Count < 0 || (Count > 0 && !Data)) {
    SetLastError(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    return 0;
  }
  char value;
  switch (LCType) {
    case LOCALE_SDECIMAL: value = FormatSettings.DecimalSeparator; break;
    case LOCALE_STHOUSAND: value = FormatSettings.ThousandSeparator; break;
    default: SetLastError(static_cast<DWORD>(ERROR_INVALID_FLAGS)); return 0;
  }
  const int needed = 2;
  if (Count == 0) return needed;
  if (Count < needed) {
    SetLastError(static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    return 0;
  }
  // Going through unsigned char keeps a byte of 0x80 or above from being sign-extended into the
  // code unit.
  Data[0] = static_cast<unsigned char>(value);
  Data[1] = u'\0';
  return needed;
}
