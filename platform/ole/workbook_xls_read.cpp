// Binary workbooks (compound documents) through freexl, sheet by sheet.
// freexl gives values only: texts (UTF-8), numbers, and dates and times as
// "YYYY-MM-DD HH:MM:SS" texts, which become dates again.
//
// freexl reads out of bounds on some damaged files and takes room for every
// cell a sheet declares, so it runs in a child process of its own with a
// memory ceiling and a time limit: the child hands the values over a pipe,
// and a child that dies or runs out of time leaves only a report. The
// record scan (biffscan.h) tells it which cells hold values, so only those
// are asked for, and refuses sheets that declare more cells than the
// ceiling holds before freexl takes room for them.
#include <fcntl.h>
#include <freexl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/ole/biffscan.h"
#include "platform/ole/workbookfiles.h"
#include "platform/rtl/sysutils.h"

namespace {

// Room freexl takes for each declared cell.
constexpr long long BytesPerDeclaredCell = 16;

[[noreturn]] void Refused(int Code) {
  if (Code == FREEXL_INSUFFICIENT_MEMORY) throw EWorkbookError("the workbook is too large");
  throw EWorkbookError("the workbook is damaged or not a workbook (code " + IntToStr(Code) + ")");
}

[[noreturn]] void Protected() { throw EWorkbookError("the workbook is protected by a password"); }

class TXlsHandle {
public:
  explicit TXlsHandle(const AnsiString& FileName) {
    const int Rc = freexl_open(FileName.c_str(), &FHandle);
    if (Rc != FREEXL_OK) {
      if (FHandle) freexl_close(FHandle);
      FHandle = nullptr;
      Refused(Rc);
    }
    // freexl opens an encrypted workbook with success and no handle.
    if (!FHandle) Protected();
  }
  ~TXlsHandle() {
    if (FHandle) freexl_close(FHandle);
  }
  TXlsHandle(const TXlsHandle&) = delete;
  TXlsHandle& operator=(const TXlsHandle&) = delete;
  const void* Get() const { return FHandle; }

private:
  const void* FHandle = nullptr;
};

void Ok(int Rc) {
  if (Rc != FREEXL_OK) Refused(Rc);
}

// "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS" as a date; false for
// anything else.
bool ParseFreexlDate(const char* S, TDateTime& Out) {
  unsigned Y = 0, Mo = 0, D = 0, H = 0, Mi = 0, Se = 0;
  int N = 0;
  TDateTime Date = 0, Time = 0;
  const std::size_t Len = std::strlen(S);
  if (Len == 10 && std::sscanf(S, "%4u-%2u-%2u%n", &Y, &Mo, &D, &N) == 3 && N == 10)
    return TryEncodeDate(static_cast<Word>(Y), static_cast<Word>(Mo), static_cast<Word>(D), Out);
  if (Len == 19 && std::sscanf(S, "%4u-%2u-%2u %2u:%2u:%2u%n", &Y, &Mo, &D, &H, &Mi, &Se, &N) == 6 && N == 19 &&
      TryEncodeDate(static_cast<Word>(Y), static_cast<Word>(Mo), static_cast<Word>(D), Date) &&
      TryEncodeTime(static_cast<Word>(H), static_cast<Word>(Mi), static_cast<Word>(Se), 0, Time)) {
    Out = Date + (Date < 0 ? -Time : Time);
    return true;
  }
  if (Len == 8 && std::sscanf(S, "%2u:%2u:%2u%n", &H, &Mi, &Se, &N) == 3 && N == 8)
    return TryEncodeTime(static_cast<Word>(H), static_cast<Word>(Mi), static_cast<Word>(Se), 0, Out);
  return false;
}

// The values as the child hands them over, record by record: 'S' and a
// sheet's name; a cell's kind ('T' text, 'N' number, 'D' date), row,
// column and value; 'X' and why the reading stopped; 'Z' at the end of a
// whole read. Each record is appended whole, so a failure between two
// leaves no half record, and records go out as the buffer fills.
class THandOver {
public:
  explicit THandOver(int Fd) : FFd(Fd) {}
  void Sheet(const std::string& Name) { Push('S', {}, &Name); }
  void Number(char Kind, std::int32_t Row, std::int32_t Col, double D) {
    const std::int32_t Where[2] = {Row, Col};
    std::string Rec(1, Kind);
    Rec.append(reinterpret_cast<const char*>(Where), sizeof Where);
    Rec.append(reinterpret_cast<const char*>(&D), sizeof D);
    Append(Rec);
  }
  void Text(std::int32_t Row, std::int32_t Col, const std::string& S) {
    const std::int32_t Where[2] = {Row, Col};
    Push('T', std::string_view(reinterpret_cast<const char*>(Where), sizeof Where), &S);
  }
  void Stopped(const std::string& Why) { Push('X', {}, &Why); }
  void Done() { Append("Z"); }
  void Flush() {
    std::size_t Done = 0;
    while (Done < FOut.size()) {
      const ssize_t N = ::write(FFd, FOut.data() + Done, FOut.size() - Done);
      if (N < 0 && errno == EINTR) continue;
      if (N <= 0) ::_exit(3);  // the parent went away
      Done += static_cast<std::size_t>(N);
    }
    FOut.clear();
  }

private:
  void Push(char Kind, std::string_view Head, const std::string* S) {
    const std::uint64_t N = S->size();
    std::string Rec(1, Kind);
    Rec += Head;
    Rec.append(reinterpret_cast<const char*>(&N), sizeof N);
    Rec += *S;
    Append(Rec);
  }
  void Append(const std::string& Rec) {
    FOut += Rec;
    if (FOut.size() >= (1u << 16)) Flush();
  }
  int FFd;
  std::string FOut;
};

std::string FileBytes(const AnsiString& FileName) {
  std::ifstream F(FileName, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(F), std::istreambuf_iterator<char>());
}

// The child's work: values streamed out after a 'K', or 'E' and why not.
void ReadInChild(const AnsiString& FileName, THandOver& Out) {
  const TBiffScan Scan = ScanBiffWorkbook(FileBytes(FileName));
  if (Scan.Password) Protected();
  long long Declared = 0;
  for (const TBiffSheet& S : Scan.Sheets) Declared += S.DeclaredCells;
  if (Declared > XlsReaderLimits().MemoryBytes / BytesPerDeclaredCell)
    throw EWorkbookError("the workbook is too large: its sheets declare " + IntToStr(Declared) + " cells");
  const TXlsHandle H(FileName);
  unsigned Info = 0;
  if (freexl_get_info(H.Get(), FREEXL_BIFF_PASSWORD, &Info) == FREEXL_OK && Info != FREEXL_BIFF_PLAIN) Protected();
  unsigned Count = 0;
  Ok(freexl_get_info(H.Get(), FREEXL_BIFF_SHEET_COUNT, &Count));
  if (Count == 0) throw EWorkbookError("the workbook has no worksheet");
  // The scan's sheets are freexl's when they are as many.
  const bool Sparse = Scan.Readable && Scan.Sheets.size() == Count;
  TReadBudget Budget;
  for (unsigned short I = 0; I < Count; ++I) {
    const char* Name = nullptr;
    Ok(freexl_get_worksheet_name(H.Get(), I, &Name));
    Out.Sheet(Name ? Name : "");
    Ok(freexl_select_active_worksheet(H.Get(), I));
    unsigned Rows = 0;
    unsigned short Cols = 0;
    Ok(freexl_worksheet_dimensions(H.Get(), &Rows, &Cols));
    if (Rows > static_cast<unsigned>(MaxSheetRows) || Cols > MaxSheetCols) throw EWorkbookError("the workbook is damaged");
    auto Visit = [&](unsigned R, unsigned short C) {
      FreeXL_CellValue V{};
      if (R >= Rows || C >= Cols || freexl_get_cell_value(H.Get(), R, C, &V) != FREEXL_OK) return;
      const std::int32_t Row = static_cast<std::int32_t>(R) + 1, Col = C + 1;
      TDateTime When = 0;
      switch (V.type) {
        case FREEXL_CELL_INT:
        case FREEXL_CELL_DOUBLE:
          Budget.Take(Variant(0.0));
          Out.Number('N', Row, Col, V.type == FREEXL_CELL_INT ? V.value.int_value : V.value.double_value);
          break;
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME:
          if (V.value.text_value && ParseFreexlDate(V.value.text_value, When)) {
            Budget.Take(Variant(0.0));
            Out.Number('D', Row, Col, When);
            break;
          }
          [[fallthrough]];
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
          if (V.value.text_value && *V.value.text_value) {
            const std::string Text(V.value.text_value);
            Budget.Take(Variant(Text));
            Out.Text(Row, Col, Text);
          }
          break;
        default: break;
      }
    };
    if (Sparse) {
      for (const TBiffCell& C : Scan.Sheets[I].Cells) Visit(C.Row, C.Col);
    } else {
      for (unsigned R = 0; R < Rows; ++R)
        for (unsigned short C = 0; C < Cols; ++C) Visit(R, C);
    }
  }
  Out.Done();
}

// The child's memory beyond what it starts with is capped: freexl's
// allocations then fail, and it reports the workbook as too large.
void CapChildMemory() {
  std::ifstream Status("/proc/self/status");
  std::string Line;
  while (std::getline(Status, Line)) {
    if (Line.compare(0, 7, "VmData:") != 0) continue;
    const unsigned long long Now = std::strtoull(Line.c_str() + 7, nullptr, 10) * 1024;
    const rlimit L{Now + static_cast<rlim_t>(XlsReaderLimits().MemoryBytes),
                   Now + static_cast<rlim_t>(XlsReaderLimits().MemoryBytes)};
    ::setrlimit(RLIMIT_DATA, &L);
    return;
  }
}

class THandedOver {
public:
  explicit THandedOver(const std::string& Bytes) : FBytes(Bytes) {}
  bool AtEnd() const { return FPos == FBytes.size(); }
  template <class T>
  T Get() {
    T V{};
    Need(sizeof V);
    std::memcpy(&V, FBytes.data() + FPos, sizeof V);
    FPos += sizeof V;
    return V;
  }
  std::string Text() {
    const std::uint64_t N = Get<std::uint64_t>();
    Need(N);
    std::string S = FBytes.substr(FPos, static_cast<std::size_t>(N));
    FPos += static_cast<std::size_t>(N);
    return S;
  }

private:
  void Need(std::uint64_t N) const {
    if (N > FBytes.size() - FPos) throw EWorkbookError("the workbook is damaged: its reader stopped");
  }
  const std::string& FBytes;
  std::size_t FPos = 0;
};

TWorkbookData Deserialize(const std::string& Bytes) {
  TWorkbookData Book;
  THandedOver In(Bytes);
  for (;;) {
    const char Kind = In.Get<char>();
    if (Kind == 'Z' && In.AtEnd()) break;
    if (Kind == 'X') throw EWorkbookError(In.Text());
    if (Kind == 'S') {
      Book.Sheets.push_back(std::make_shared<TSheetData>(In.Text()));
      continue;
    }
    const std::int32_t Row = In.Get<std::int32_t>(), Col = In.Get<std::int32_t>();
    if (Book.Sheets.empty() || Row < 1 || Row > MaxSheetRows || Col < 1 || Col > MaxSheetCols)
      throw EWorkbookError("the workbook is damaged: its reader stopped");
    if (Kind == 'T')
      Book.Sheets.back()->Set(Row, Col, AnsiString(In.Text()));
    else if (Kind == 'D')
      Book.Sheets.back()->Set(Row, Col, Variant::Date(In.Get<double>()));
    else if (Kind == 'N')
      Book.Sheets.back()->Set(Row, Col, In.Get<double>());
    else
      throw EWorkbookError("the workbook is damaged: its reader stopped");
  }
  return Book;
}

// Waits for the child's output until it closes the pipe or the time is up.
// False when the time ran out.
bool ReadUntilClosed(int Fd, std::string& In) {
  using Clock = std::chrono::steady_clock;
  const auto Deadline = Clock::now() + std::chrono::milliseconds(XlsReaderLimits().Milliseconds);
  char Buf[65536];
  for (;;) {
    const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(Deadline - Clock::now()).count();
    if (Left <= 0) return false;
    pollfd P{Fd, POLLIN, 0};
    const int Ready = ::poll(&P, 1, static_cast<int>(std::min<long long>(Left, 1 << 30)));
    if (Ready < 0 && errno == EINTR) continue;
    if (Ready == 0) return false;
    const ssize_t N = ::read(Fd, Buf, sizeof Buf);
    if (N < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    if (N <= 0) return true;
    In.append(Buf, static_cast<std::size_t>(N));
  }
}

}  // namespace

TXlsReaderLimits& XlsReaderLimits() {
  static TXlsReaderLimits Limits;
  return Limits;
}

TWorkbookData ReadXlsWorkbook(const AnsiString& FileName) {
  int Fds[2];
  if (::pipe2(Fds, O_CLOEXEC) != 0) throw EWorkbookError(std::string("the reader cannot start: ") + std::strerror(errno));
  const pid_t Pid = ::fork();
  if (Pid < 0) {
    ::close(Fds[0]);
    ::close(Fds[1]);
    throw EWorkbookError(std::string("the reader cannot start: ") + std::strerror(errno));
  }
  if (Pid == 0) {
    ::close(Fds[0]);
    CapChildMemory();
    THandOver Out(Fds[1]);
    try {
      ReadInChild(FileName, Out);
    } catch (const EWorkbookError& E) {
      Out.Stopped(E.Message);
    } catch (...) {
      Out.Stopped("the workbook is too large");
    }
    Out.Flush();
    ::_exit(0);  // nothing of the parent's is finished here
  }
  ::close(Fds[1]);
  std::string In;
  const bool InTime = ReadUntilClosed(Fds[0], In);
  ::close(Fds[0]);
  if (!InTime) ::kill(Pid, SIGKILL);
  int Status = 0;
  while (::waitpid(Pid, &Status, 0) < 0 && errno == EINTR) {
  }
  if (!InTime) throw EWorkbookError("the workbook takes too long to read");
  if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0 || In.empty())
    throw EWorkbookError("the workbook is damaged: its reader failed on it");
  return Deserialize(In);
}
