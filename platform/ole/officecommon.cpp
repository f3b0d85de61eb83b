/*
 * Helpers that both automation servers call. Members are matched to lower-case names, and
 * arguments are found by name before position, with a put's value kept apart as the last
 * positional argument. Errors are raised with the server as their source. Texts are cleaned into
 * valid UTF-8 and escaped for XML, and saves go through a temporary file that replaces the target
 * only on Commit.
 */
#include "platform/ole/officecommon.h"

#include "platform/rtl/codepages.h"
#include "platform/rtl/sysutils.h"

// Only A-Z is folded, so "Value2" matches "value2", while "Values" fails once Lower runs out
// before Name.
bool IsMember(const AnsiString& Name, const char* Lower) {
  std::size_t I = 0;
  for (; I < Name.size() && Lower[I]; ++I) {
    char C = Name[I];
    if (C >= 'A' && C <= 'Z') C = static_cast<char>(C - 'A' + 'a');
    if (C != Lower[I]) return false;
  }
  return I == Name.size() && !Lower[I];
}

const Variant* FindArg(const TDispatchArgs& Args, std::size_t Index, const char* Name, bool IsPut) {
  for (const TNamedParm& P : Args.Named)
    if (SameText(P.Name, Name)) return &P.Value;
  // In a put the last positional argument is the new value, not an argument. With two positional
  // arguments, Index 1 is then past Count = 1 and gives nullptr.
  const std::size_t Count = Args.Positional.size() - (IsPut && !Args.Positional.empty() ? 1 : 0);
  // An empty positional argument counts as not given.
  if (Index < Count && !Args.Positional[Index].IsEmpty()) return &Args.Positional[Index];
  return nullptr;
}

const Variant& NeedArg(const TDispatchArgs& Args, std::size_t Index, const char* Name, bool IsPut) {
  const Variant* V = FindArg(Args, Index, Name, IsPut);
  if (!V) throw EOleSysError(AnsiString("Parameter not found: ") + Name, DISP_E_PARAMNOTFOUND);
  return *V;
}

const Variant& PutValue(const TDispatchArgs& Args) {
  if (Args.Positional.empty()) throw EOleSysError("Invalid number of parameters", DISP_E_BADPARAMCOUNT);
  return Args.Positional.back();
}

void RevokeIfRunning(const char* ProgID, IDispatch* Server) {
  try {
    // Finding no running object raises EOleError, which is swallowed: there is nothing to revoke.
    if (GetActiveOleObject(ProgID).AsDispatch() == Server) RevokeActiveObject(ProgID);
  } catch (const EOleError&) {
  }
}

void RaiseServerError(const char* Source, const AnsiString& Message, HRESULT Code) {
  throw EOleException(Message, Code, Source);
}

AnsiString CleanUtf8(const AnsiString& S, bool DropControls) {
  bool Clean = true;
  for (unsigned char C : S)
    if (C >= 0x80 || (DropControls && C < 0x20 && C != '\t' && C != '\n' && C != '\r')) {
      Clean = false;
      break;
    }
  // ASCII text passes unchanged, and without DropControls so does valid UTF-8; only other texts
  // are decoded one character at a time.
  if (Clean || (!DropControls && Utf8IsValid(S))) return S;
  AnsiString Out;
  Out.reserve(S.size());
  std::size_t Pos = 0;
  while (Pos < S.size()) {
    char32_t Ch = Utf8DecodeNext(S, Pos);
    if (DropControls && Ch < 0x20 && Ch != '\t' && Ch != '\n' && Ch != '\r') Ch = ReplacementChar;
    if (Ch == 0xFFFE || Ch == 0xFFFF) Ch = ReplacementChar;
    Utf8Append(Out, Ch);
  }
  return Out;
}

// Single quotes pass through unchanged.
void AppendXmlEscaped(std::string& Out, const std::string& S) {
  for (char C : S) {
    switch (C) {
      case '&': Out += "&amp;"; break;
      case '<': Out += "&lt;"; break;
      case '>': Out += "&gt;"; break;
      case '"': Out += "&quot;"; break;
      default: Out += C;
    }
  }
}

bool IsCompoundDocument(std::string_view Head) {
  // Input shorter than eight bytes never matches, since substr then gives a shorter view.
  return Head.substr(0, 8) == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
}

std::size_t CharCount(const std::string& S) { return Utf8CharCount(S); }

TReplacingFile::TReplacingFile(const AnsiString& Target, const char* Source) : FFile(Target), FSource(Source) {
  if (!FFile.Open()) RaiseServerError(Source, "Cannot create \"" + Target + "\": " + FFile.ErrorText());
}

void TReplacingFile::Commit() {
  if (!FFile.Commit()) RaiseServerError(FSource, "Cannot write \"" + FFile.FileName() + "\": " + FFile.ErrorText());
}
