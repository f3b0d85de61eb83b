#include "platform/ole/officecommon.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/rtl/codepages.h"
#include "platform/rtl/sysutils.h"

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
  const std::size_t Count = Args.Positional.size() - (IsPut && !Args.Positional.empty() ? 1 : 0);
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
  return Head.substr(0, 8) == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
}

std::size_t CharCount(const std::string& S) { return Utf8CharCount(S); }

TReplacingFile::TReplacingFile(const AnsiString& Target, const char* Source) : FTarget(Target), FSource(Source) {
  namespace fs = std::filesystem;
  const fs::path P(Target);
  const fs::path Dir = P.parent_path().empty() ? fs::path(".") : P.parent_path();
  struct stat St {};
  if (::stat(Target.c_str(), &St) == 0) {
    if (!S_ISREG(St.st_mode)) RaiseServerError(Source, "Cannot write \"" + Target + "\": not a regular file");
    FMode = St.st_mode & 07777;
  } else {
    const mode_t Mask = ::umask(0);
    ::umask(Mask);
    FMode = 0666 & ~Mask;
  }
  std::string Hidden(".");
  Hidden += P.filename().string();
  Hidden += ".XXXXXX";
  FTemp = (Dir / Hidden).string();
  const int Fd = ::mkstemp(FTemp.data());
  if (Fd < 0) RaiseServerError(Source, "Cannot create \"" + Target + "\": " + std::strerror(errno));
  ::close(Fd);
}

TReplacingFile::~TReplacingFile() {
  if (!FDone) ::unlink(FTemp.c_str());
}

void TReplacingFile::Commit() {
  // On the disk before it takes the old file's place: a write error the
  // system reports only now (a full disk, a quota) still keeps the old file.
  const int Fd = ::open(FTemp.c_str(), O_RDONLY | O_CLOEXEC);
  int Err = Fd < 0 ? errno : 0;
  if (Fd >= 0) {
    if (::fsync(Fd) != 0) Err = errno;
    ::close(Fd);
  }
  if (Err == 0 && (::chmod(FTemp.c_str(), FMode) != 0 || ::rename(FTemp.c_str(), FTarget.c_str()) != 0)) Err = errno;
  if (Err != 0) RaiseServerError(FSource, "Cannot write \"" + FTarget + "\": " + std::strerror(Err));
  FDone = true;
}
