// What the user's locale says, as the Win32 national-language function by
// locale name answers it. The user's locale is the runtime's format
// settings; only their separators are known here.
#pragma once

#include "platform/rtl/sysbase.h"

using LCTYPE = DWORD;

inline constexpr LCTYPE LOCALE_SDECIMAL = 0x0E;
inline constexpr LCTYPE LOCALE_STHOUSAND = 0x0F;
inline constexpr LONG ERROR_INVALID_FLAGS = 1004;

// LocaleName null or empty (the user's default) is the only locale. Writes
// the value with its terminating zero into Data (Count characters of room)
// and returns the characters written; with Count 0 returns the room needed.
// 0 with ERROR_INVALID_PARAMETER for another locale, ERROR_INVALID_FLAGS
// for an unknown LCType, ERROR_INSUFFICIENT_BUFFER when the room is short.
int GetLocaleInfoEx(const char16_t* LocaleName, LCTYPE LCType, char16_t* Data, int Count);
