// Modules: the platform's dynamic-library functions over the modules built
// into this layer (the visual styles API, the layered-window functions as
// "USER32.DLL", the flat scroll bars as "COMCTL32.DLL" and the locale
// function by name as "KERNEL32.DLL"; the last two are loaded from the
// start as every program's imports). A module is found by its file name (any case; ".DLL" may
// be left out); any other module or function name answers as missing, with
// the thread's last error set, so that callers take their fallback.
#pragma once

#include "platform/graphics/gdi.h"

using HMODULE = HINSTANCE;
using FARPROC = void (*)();

inline constexpr LONG ERROR_MOD_NOT_FOUND = 126;
inline constexpr LONG ERROR_PROC_NOT_FOUND = 127;

// A handle for a built-in module (its load count rises by one); nullptr with
// ERROR_MOD_NOT_FOUND for any other name.
HMODULE LoadLibraryA(LPCSTR FileName);
inline HMODULE LoadLibrary(LPCSTR FileName) { return LoadLibraryA(FileName); }
// The handle of a loaded module without loading it; nullptr with
// ERROR_MOD_NOT_FOUND when it is not loaded.
HMODULE GetModuleHandleA(LPCSTR ModuleName);
inline HMODULE GetModuleHandle(LPCSTR ModuleName) { return GetModuleHandleA(ModuleName); }
// The function of that exact name; nullptr with ERROR_PROC_NOT_FOUND for a
// name the module lacks, ERROR_INVALID_HANDLE for a handle that is no module.
FARPROC GetProcAddress(HMODULE Module, LPCSTR ProcName);
// Lowers the load count; FALSE with ERROR_INVALID_HANDLE for a handle that
// is no loaded module.
BOOL FreeLibrary(HMODULE Module);

// ---- Test seam ------------------------------------------------------------
// Takes one export of a built-in module out (as an older system's module
// lacks it) or puts it back: GetProcAddress then answers it as missing.
void SetTestExportHidden(LPCSTR ModuleName, LPCSTR ProcName, bool Hidden);
