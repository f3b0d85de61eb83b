// Shared by the spreadsheet and word-processing servers: arguments by
// position or by name, the errors they raise, texts made safe for XML and
// files replaced only once they are written whole.
#pragma once

#include <string_view>

#include "platform/ole/comobj.h"
#include "platform/rtl/savefile.h"

inline constexpr HRESULT DISP_E_PARAMNOTFOUND = static_cast<HRESULT>(0x80020004u);
inline constexpr HRESULT DISP_E_TYPEMISMATCH = static_cast<HRESULT>(0x80020005u);
inline constexpr HRESULT DISP_E_BADINDEX = static_cast<HRESULT>(0x8002000Bu);

// Member names match without case; Lower is the name in lower case.
bool IsMember(const AnsiString& Name, const char* Lower);

// A member's argument given at position Index or by Name (without case);
// nullptr when it was not given. The value of a put is not an argument.
const Variant* FindArg(const TDispatchArgs& Args, std::size_t Index, const char* Name, bool IsPut = false);
// The same, raising "Parameter not found" when it is missing.
const Variant& NeedArg(const TDispatchArgs& Args, std::size_t Index, const char* Name, bool IsPut = false);
// The new value of a put.
const Variant& PutValue(const TDispatchArgs& Args);

// Takes Server out of the running objects when it is the one running under
// ProgID (a server that quits no longer runs).
void RevokeIfRunning(const char* ProgID, IDispatch* Server);

// An error the server reports to its caller.
[[noreturn]] void RaiseServerError(const char* Source, const AnsiString& Message, HRESULT Code = DISP_E_EXCEPTION);

// Texts going into XML: invalid UTF-8 becomes U+FFFD; with DropControls the
// control characters XML 1.0 cannot carry (all below 0x20 but tab, LF, CR)
// become U+FFFD too.
AnsiString CleanUtf8(const AnsiString& S, bool DropControls);
// Text with &, <, > and " escaped.
void AppendXmlEscaped(std::string& Out, const std::string& S);

// Whether bytes begin as a compound document, the container of the binary
// office formats.
bool IsCompoundDocument(std::string_view Head);

// Characters in a UTF-8 text (invalid bytes count one each).
std::size_t CharCount(const std::string& S);

// A server's save through the platform's safe save (TSaveFile): the
// library writes the new file by name (TempName) and Commit puts it in
// Target's place; a failed or abandoned save keeps Target as it was. Both
// steps raise the server's error.
class TReplacingFile {
public:
  TReplacingFile(const AnsiString& Target, const char* Source);
  const AnsiString& TempName() const { return FFile.NewFileName(); }
  void Commit();

private:
  TSaveFile FFile;
  const char* FSource;
};
