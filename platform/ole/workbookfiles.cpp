/*
 * Tells a workbook's format by its first eight bytes: a compound document is passed by name to the
 * binary reader, while a zip signature has the whole file loaded into memory and handed to the
 * Open XML reader.
 */
#include "platform/ole/workbookfiles.h"

#include <fstream>
#include <iterator>

#include "platform/ole/officecommon.h"
#include "platform/rtl/sysutils.h"

bool WorkbookFileIsBinary(const AnsiString& FileName) {
  std::ifstream F(FileName, std::ios::binary);
  char Head[8] = {};
  // A file shorter than eight bytes fails the read and so counts as not binary.
  return F.read(Head, sizeof Head) && IsCompoundDocument(std::string_view(Head, sizeof Head));
}

TWorkbookData ReadWorkbookFile(const AnsiString& FileName) {
  std::ifstream F(FileName, std::ios::binary);
  if (!F || DirectoryExists(FileName)) throw EWorkbookError("the file cannot be found or opened");
  char Head[8] = {};
  F.read(Head, sizeof Head);
  // Only the bytes actually read form the signature, so a file shorter than four bytes fails the
  // zip check below.
  const std::string Signature(Head, static_cast<std::size_t>(F.gcount()));
  if (IsCompoundDocument(Signature)) {
    F.close();
    return ReadXlsWorkbook(FileName);
  }
  if (Signature.compare(0, 4, "PK\x03\x04", 4) != 0) throw EWorkbookError("the file is not a workbook");
  F.seekg(0, std::ios::end);
  const std::streamoff Size = F.tellg();
  // A failed tellg gives -1 and is refused, as is anything over 2^31 bytes, before the buffer is
  // allocated.
  if (Size < 0 || static_cast<unsigned long long>(Size) > (1ULL << 31)) throw EWorkbookError("the file is too large");
  F.seekg(0);
  std::string Bytes(static_cast<std::size_t>(Size), '\0');
  F.read(Bytes.data(), Size);
  if (F.gcount() != Size) throw EWorkbookError("the file cannot be read");
  return ReadXlsxWorkbook(std::move(Bytes));
}
