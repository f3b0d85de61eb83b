// Whole-file reads, replace-on-success writes, line walking and progress
// percentages for the grid's text exchange.
#include "grid/exchange/textfile.h"

#include "grid/viduzozezuvodu.h"
#include "platform/rtl/classes_streams.h"
#include "platform/rtl/codepages.h"
#include "platform/rtl/sysutils.h"

// Reserves the stream's reported size so most files read without regrowth, then reads 64 KiB
// pieces until Read returns zero or less, so the result ends where reading stops even if the size
// changed meanwhile.
std::string ReadWholeFile(const AnsiString& FileName) {
  TFileStream F(FileName, fmOpenRead | fmShareDenyWrite);
  std::string Data;
  Int64 Size = F.GetSize();
  if (Size > 0) Data.reserve(static_cast<std::size_t>(Size));
  char Buf[1 << 16];
  int N;
  while ((N = F.Read(Buf, sizeof Buf)) > 0) Data.append(Buf, static_cast<std::size_t>(N));
  return Data;
}

namespace {

[[noreturn]] void WriteFailed(const AnsiString& FileName, const AnsiString& Reason) {
  throw EFCreateError("Cannot create file \"" + FileName + "\". " + Reason);
}

}  // namespace

// Opening makes the new file. On failure, a null Text gives EFCreateError with the system's
// reason; otherwise Text followed by the file name is raised as EDidAvovError when Grid is set,
// and as Exception when it is not.
TFileReplacer::TFileReplacer(const AnsiString& FileName, TCreateError OnCreate) : FFileName(FileName), FFile(FileName) {
  if (FFile.Open()) return;
  if (!OnCreate.Text) WriteFailed(FileName, FFile.ErrorText());
  if (OnCreate.Grid) throw EDidAvovError(OnCreate.Text + FileName);
  throw Exception(OnCreate.Text + FileName);
}

void TFileReplacer::Write(std::string_view Data) {
  // On a failure the new file goes with the replacer.
  if (!FFile.Write(Data)) WriteFailed(FFileName, FFile.ErrorText());
}

void TFileReplacer::Commit(std::string_view Data) {
  Write(Data);
  if (!FFile.Commit()) WriteFailed(FFileName, FFile.ErrorText());
}

TLineWalker::TLineWalker(std::string_view Text) : FText(Text) {
  if (FText.substr(0, 3) == "\xEF\xBB\xBF") FPos = 3;
}

// Scans to the next CR or LF, and a CR followed by an LF is taken as one break. For a CR LF b CR c
// LF it yields a, b, c, then false. Line views FText, so the text must outlive it.
bool TLineWalker::Next(std::string_view& Line) {
  const std::size_t N = FText.size();
  if (FPos >= N) return false;
  std::size_t Start = FPos;
  const char* P = FText.data();
  std::size_t I = Start;
  while (I < N && P[I] != '\r' && P[I] != '\n') ++I;
  Line = FText.substr(Start, I - Start);
  if (I < N && P[I] == '\r') ++I;
  if (I < N && P[I] == '\n') ++I;
  FPos = I;
  return true;
}

// Walks a copy, so this walker's position is unchanged, at the cost of a scan of the rest.
std::size_t TLineWalker::CountRest() const {
  TLineWalker Copy = *this;
  std::size_t N = 0;
  std::string_view L;
  while (Copy.Next(L)) ++N;
  return N;
}

int RoundedPercent(long long Done, long long Total) {
  long long Num = Done * 100, Q = Num / Total, R = Num % Total;
  // Turns truncated division into floor division when Done is negative, keeping R in 0..Total-1.
  if (R < 0) {
    R += Total;
    --Q;
  }
  // With Done 1 and Total 8, Q is 12 and R is 4, a half with Q even, so the result is 12. With
  // Done 3, Q is 37 and R is 4, and Q is odd, so the result is 38.
  if (2 * R > Total || (2 * R == Total && (Q & 1))) ++Q;
  return static_cast<int>(Q);
}

bool TFileProgress::Active() const { return static_cast<bool>(FGrid.OnFileProgress); }

void TFileProgress::Report(long long Done, long long Total) {
  if (!FGrid.OnFileProgress) return;
  int V = RoundedPercent(Done, Total);
  // FLast starts at -1, so the first report always fires; repeats of the same percentage do not.
  if (V == FLast) return;
  FLast = V;
  FGrid.OnFileProgress(&FGrid, static_cast<short>(V));
}

int Utf8Length(std::string_view S) { return static_cast<int>(Utf8CharCount(S)); }

std::string_view Utf8Left(std::string_view S, int N) {
  if (N <= 0) return S.substr(0, 0);
  return S.substr(0, Utf8ByteOffset(S, static_cast<std::size_t>(N)));
}

// For a, then é in two bytes, Starts becomes 0, 1, 3.
void Utf8Starts(std::string_view S, std::vector<std::size_t>& Starts) {
  Starts.clear();
  for (std::size_t Pos = 0; Pos < S.size(); Utf8DecodeNext(S, Pos)) Starts.push_back(Pos);
  Starts.push_back(S.size());
}
