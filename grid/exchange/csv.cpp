// Writing the grid as delimiter-separated text: one line per row of the save
// range, lines ending in CR LF.
#include <memory>
#include <string>

#include "grid/exchange/textfile.h"
#include "grid/radoriz.h"
#include "grid/viduzozezuvodu.h"
#include "platform/rtl/classes_streams.h"

namespace {

bool Has(const AnsiString& S, char C) { return S.find(C) != AnsiString::npos; }

void Enclose(AnsiString& S) {
  AnsiString Q;
  Q.reserve(S.size() + 2);
  Q += '"';
  Q += S;
  Q += '"';
  S.swap(Q);
}

void ReplaceCRLF(AnsiString& S, const char* By) {
  AnsiString Out;
  Out.reserve(S.size());
  for (std::size_t I = 0; I < S.size(); ++I) {
    if (S[I] == '\r' && I + 1 < S.size() && S[I + 1] == '\n') {
      Out += By;
      ++I;
    } else {
      Out += S[I];
    }
  }
  S.swap(Out);
}

// Lines go to the new file in pieces of about this size, so a save needs
// no memory that grows with the grid.
constexpr std::size_t FlushSize = 1 << 20;

// The bytes of the file appended to, a line break added after an
// unfinished last line.
void CopyForAppend(TStream& From, TFileReplacer& Out) {
  std::string Buf(FlushSize, '\0');
  char Last = '\n';
  int N;
  while ((N = From.Read(Buf.data(), static_cast<int>(Buf.size()))) > 0) {
    Out.Write(std::string_view(Buf.data(), static_cast<std::size_t>(N)));
    Last = Buf[static_cast<std::size_t>(N) - 1];
  }
  if (Last != '\n' && Last != '\r') Out.Write("\r\n");
}

}  // namespace

void VIduZozezuVodu::OutputToCSV(const AnsiString& FileName, bool Append) {
  const char D = FDelimiter ? FDelimiter : ',';
  const int H = FSaveHiddenCells ? FHiddenCols : 0;
  // The file to append to must exist; its bytes stay as they are.
  std::unique_ptr<TFileStream> Existing;
  if (Append) Existing = std::make_unique<TFileStream>(FileName, fmOpenRead | fmShareDenyWrite);
  TFileReplacer File(FileName);
  if (Existing) {
    CopyForAppend(*Existing, File);
    Existing.reset();
  }
  std::string Out;
  Out.reserve(FlushSize + 4096);
  TFileProgress Progress(*this);
  ExportNotification(esExportStart, -1);
  const int EndCol = GetSaveEndCol() + H;
  for (int R = GetSaveStartRow(); R <= GetSaveEndRow(); ++R) {
    ExportNotification(esExportNewRow, R);
    for (int I = GetSaveStartCol(); I <= EndCol; ++I) {
      if (I > GetSaveStartCol()) Out += D;
      AnsiString S = SaveCell(FSaveHiddenCells ? I : RemapCol(I), R);
      if (Has(S, '"')) S = CSVQuotes(S);
      if (FOemConvert) StringToOem(S);
      bool Quoted = false;
      if (FAlwaysQuotes || (!Has(S, D) && Has(S, '"'))) {
        Enclose(S);
        Quoted = true;
      }
      if (S.empty()) {
        if (FTildeCSV)
          S.assign(1, '^');
        else if (FQuoteEmptyCells)
          S.assign(2, '"');
      }
      if (Has(S, D) || (FMultilinecells && LinesInText(S, true) > 1)) {
        if (FTildeCSV) {
          LineFeedsToJava(S);
          // Quoted, a field holding the delimiter reads back whole.
          if (!Quoted && Has(S, D)) Enclose(S);
        } else if (Quoted) {
          // The reader splits lines at LF too: keep the record on one line.
          ReplaceCRLF(S, "\x0B");
        } else {
          LineFeedsToCSV(S);
        }
      }
      Out += S;
    }
    Out += "\r\n";
    if (Out.size() >= FlushSize) {
      File.Write(Out);
      Out.clear();
    }
    Progress.Report(R, std::max(1, GetRowCount() - 1));
  }
  ExportNotification(esExportDone, -1);
  File.Commit(Out);
}
