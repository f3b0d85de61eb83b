/*
 * Reads office zip packages from memory and writes new ones through libzip. TZipReader opens its
 * own copy of the bytes, finds parts by exact and then case-insensitive name, and inflates them
 * under a size cap. VerifyZipFile opens a written package from disk, reads every part to its end,
 * and checks each XML part's last bytes with XmlPartEnds. PartLooksWhole applies the same end
 * check to a part already held in memory. TZipWriter keeps every part's bytes alive until Close
 * hands them all to libzip.
 */
#include "platform/ole/ziparchive.h"

#include <zip.h>

#include <algorithm>
#include <cstring>

namespace {

std::string ZipMessage(zip_error_t* E) { return zip_error_strerror(E); }

}  // namespace

TZipReader::TZipReader(std::string Bytes) : FBytes(std::move(Bytes)) {
  zip_error_t Err;
  zip_error_init(&Err);
  // Free flag 0: libzip reads FBytes in place and never frees it, so FBytes must outlive FZip. The
  // destructor discards FZip before any member goes. On a failed open, the unused source is freed
  // here.
  zip_source_t* Src = zip_source_buffer_create(FBytes.data(), FBytes.size(), 0, &Err);
  if (Src) {
    FZip = zip_open_from_source(Src, ZIP_RDONLY, &Err);
    if (!FZip) zip_source_free(Src);
  }
  if (!FZip) {
    const std::string Msg = ZipMessage(&Err);
    zip_error_fini(&Err);
    throw EZipError("damaged package: " + Msg);
  }
  zip_error_fini(&Err);
}

TZipReader::~TZipReader() {
  if (FZip) zip_discard(FZip);
}

std::vector<std::string> TZipReader::Names() const {
  std::vector<std::string> Out;
  const zip_int64_t N = zip_get_num_entries(FZip, 0);
  for (zip_int64_t I = 0; I < N; ++I)
    if (const char* Name = zip_get_name(FZip, static_cast<zip_uint64_t>(I), ZIP_FL_ENC_GUESS)) Out.emplace_back(Name);
  return Out;
}

long long TZipReader::Locate(const std::string& Name) const {
  zip_int64_t I = zip_name_locate(FZip, Name.c_str(), ZIP_FL_ENC_GUESS);
  // Falls back to a case-insensitive match, so "word/Document.xml" still finds
  // "word/document.xml".
  if (I < 0) I = zip_name_locate(FZip, Name.c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
  return I;
}

bool TZipReader::Has(const std::string& Name) const { return Locate(Name) >= 0; }

std::string TZipReader::Read(const std::string& Name, std::size_t Limit) const {
  const long long I = Locate(Name);
  if (I < 0) throw EZipError("the package has no part \"" + Name + "\"");
  zip_file_t* F = zip_fopen_index(FZip, static_cast<zip_uint64_t>(I), 0);
  if (!F) throw EZipError("part \"" + Name + "\" cannot be read: " + zip_strerror(FZip));
  std::string Out;
  zip_stat_t St;
  // The stated size only sizes the reservation, and only when it is within Limit. The cap itself
  // is enforced on the bytes actually inflated.
  if (zip_stat_index(FZip, static_cast<zip_uint64_t>(I), 0, &St) == 0 && (St.valid & ZIP_STAT_SIZE) &&
      St.size <= Limit)
    Out.reserve(static_cast<std::size_t>(St.size));
  char Buf[65536];
  for (;;) {
    const zip_int64_t N = zip_fread(F, Buf, sizeof Buf);
    if (N < 0) {
      const std::string Msg = ZipMessage(zip_file_get_error(F));
      zip_fclose(F);
      throw EZipError("part \"" + Name + "\" is damaged: " + Msg);
    }
    if (N == 0) break;
    // Example: with Limit at 512 MiB, the read fails at the first chunk that would take the total
    // past it, before that chunk is appended.
    if (Out.size() + static_cast<std::size_t>(N) > Limit) {
      zip_fclose(F);
      throw EZipError("part \"" + Name + "\" is too large");
    }
    Out.append(Buf, static_cast<std::size_t>(N));
  }
  zip_fclose(F);
  return Out;
}

bool EndsWith(const std::string& S, const char* Tail) {
  const std::size_t N = std::strlen(Tail);
  return S.size() >= N && S.compare(S.size() - N, N, Tail) == 0;
}

namespace {

// Whether an XML part whose first bytes are Head and last bytes Tail ends
// with its root element: "</root>" or a root that closes itself.
bool XmlPartEnds(const std::string& Head, const std::string& Tail) {
  // A part in UTF-16 is left to its CRC.
  if (Head.find('\0') != std::string::npos) return true;
  // Skips openings of '<?' or '<!' to reach the root's start tag. A Head with no such tag fails.
  std::size_t P = 0;
  for (;;) {
    P = Head.find('<', P);
    if (P == std::string::npos || P + 1 >= Head.size()) return false;
    if (Head[P + 1] != '?' && Head[P + 1] != '!') break;
    ++P;
  }
  std::size_t End = P + 1;
  while (End < Head.size() && !std::strchr(" \t\r\n/>", Head[End])) ++End;
  // The root name runs to whitespace, '/' or '>', so a prefix stays in it: <w:document ...> gives
  // "w:document".
  const std::string Root = Head.substr(P + 1, End - P - 1);
  std::size_t Last = Tail.find_last_not_of(" \t\r\n");
  if (Root.empty() || Last == std::string::npos || Tail[Last] != '>') return false;
  const std::string Close = "</" + Root;
  const std::size_t At = Tail.rfind(Close);
  // Example: a Tail ending in "</Types>\r\n" has its last non-space at the '>'. The first
  // non-space after "</Types" is that same '>', so the part ends.
  if (At != std::string::npos && Tail.find_first_not_of(" \t\r\n", At + Close.size()) == Last) return true;
  // <root .../> as the whole part: its first '>' is its last.
  return Tail.size() == Head.size() && Head.find('>', End) == Last && Last > 0 && Head[Last - 1] == '/';
}

bool IsXmlPart(const std::string& Name) { return EndsWith(Name, ".xml") || EndsWith(Name, ".rels"); }

constexpr std::size_t KeepEnds = 512;

}  // namespace

bool PartLooksWhole(const std::string& Name, const std::string& Bytes) {
  if (!IsXmlPart(Name)) return true;
  // A part of up to 512 bytes is passed whole as both Head and Tail, which is what the
  // self-closing test needs.
  const std::size_t N = std::min(Bytes.size(), KeepEnds);
  return XmlPartEnds(Bytes.substr(0, N), Bytes.substr(Bytes.size() - N));
}

void VerifyZipFile(const std::string& Path, const std::vector<std::string>& Required) {
  int Code = 0;
  zip_t* Z = zip_open(Path.c_str(), ZIP_RDONLY, &Code);
  if (!Z) {
    zip_error_t Err;
    zip_error_init_with_code(&Err, Code);
    const std::string Msg = ZipMessage(&Err);
    zip_error_fini(&Err);
    throw EZipError("the package is damaged: " + Msg);
  }
  struct TClose {
    zip_t* Z;
    ~TClose() { zip_discard(Z); }
  } Closing{Z};
  for (const std::string& Name : Required)
    if (zip_name_locate(Z, Name.c_str(), 0) < 0) throw EZipError("the package has no part \"" + Name + "\"");
  constexpr std::size_t Keep = KeepEnds;
  const zip_int64_t N = zip_get_num_entries(Z, 0);
  std::vector<char> Buf(std::size_t(1) << 16);
  for (zip_int64_t I = 0; I < N; ++I) {
    const char* NameP = zip_get_name(Z, static_cast<zip_uint64_t>(I), 0);
    const std::string Name = NameP ? NameP : "";
    zip_stat_t St;
    zip_file_t* F = zip_fopen_index(Z, static_cast<zip_uint64_t>(I), 0);
    if (!F || zip_stat_index(Z, static_cast<zip_uint64_t>(I), 0, &St) != 0) {
      if (F) zip_fclose(F);
      throw EZipError("part \"" + Name + "\" cannot be read: " + zip_strerror(Z));
    }
    std::string Head, Tail;
    zip_uint64_t Total = 0;
    for (;;) {
      const zip_int64_t Got = zip_fread(F, Buf.data(), Buf.size());
      if (Got < 0) {
        const std::string Msg = ZipMessage(zip_file_get_error(F));
        zip_fclose(F);
        throw EZipError("part \"" + Name + "\" is damaged: " + Msg);
      }
      if (Got == 0) break;
      const std::size_t Len = static_cast<std::size_t>(Got);
      Total += Len;
      // Head keeps the first 512 bytes. Tail slides to keep the last 512 and is trimmed after each
      // 64 KiB chunk, so it never holds more than one chunk plus 512.
      if (Head.size() < Keep) Head.append(Buf.data(), std::min(Len, Keep - Head.size()));
      Tail.append(Buf.data(), Len);
      if (Tail.size() > Keep) Tail.erase(0, Tail.size() - Keep);
    }
    zip_fclose(F);
    // A part that inflates to a different byte count than its stated size is refused.
    if ((St.valid & ZIP_STAT_SIZE) && Total != St.size) throw EZipError("part \"" + Name + "\" is cut short");
    // When the whole part fits in 512 bytes, Head is the whole part, so it is passed as both ends.
    if (IsXmlPart(Name) && !XmlPartEnds(Head, Total <= Keep ? Head : Tail))
      throw EZipError("part \"" + Name + "\" is cut short");
  }
}

TZipWriter::TZipWriter(const std::string& Path) {
  int Code = 0;
  FZip = zip_open(Path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &Code);
  if (!FZip) {
    zip_error_t Err;
    zip_error_init_with_code(&Err, Code);
    const std::string Msg = ZipMessage(&Err);
    zip_error_fini(&Err);
    throw EZipError("cannot create the package: " + Msg);
  }
}

TZipWriter::~TZipWriter() {
  if (FZip) zip_discard(FZip);
}

void TZipWriter::Add(const std::string& Name, std::string Bytes) {
  // Each part's bytes live in their own heap string, so their address stays put when FParts grows;
  // libzip reads them only at zip_close.
  FParts.push_back(std::make_unique<std::string>(std::move(Bytes)));
  const std::string& B = *FParts.back();
  zip_source_t* Src = zip_source_buffer(FZip, B.data(), B.size(), 0);
  if (!Src) throw EZipError(std::string("cannot add a part: ") + zip_strerror(FZip));
  // ZIP_FL_OVERWRITE makes a second Add of the same name replace the first. On failure, the unused
  // source is freed here.
  if (zip_file_add(FZip, Name.c_str(), Src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
    zip_source_free(Src);
    throw EZipError(std::string("cannot add a part: ") + zip_strerror(FZip));
  }
}

void TZipWriter::Close() {
  if (zip_close(FZip) != 0) throw EZipError(std::string("cannot write the package: ") + zip_strerror(FZip));
  // Nulled only on success, so the destructor discards an archive whose write failed, and one
  // never closed is never written.
  FZip = nullptr;
}
