// Binary workbooks (compound documents) through freexl, sheet by sheet.
// freexl gives values only: texts (UTF-8), numbers, and dates and times as
// "YYYY-MM-DD HH:MM:SS" texts, which are kept as texts.
//
// freexl reads out of bounds on some damaged files, so it runs in a child
// process of its own: the child hands the values over a pipe, and a child
// that dies leaves only the report that the workbook is damaged.
#include <fcntl.h>
#include <freexl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "platform/ole/workbookfiles.h"
#include "platform/rtl/sysutils.h"

namespace {

[[noreturn]] void Refused(int Code) {
  if (Code == FREEXL_INSUFFICIENT_MEMORY) throw EWorkbookError("the workbook is too large");
  throw EWorkbookError("the workbook is damaged or not a workbook (code " + IntToStr(Code) + ")");
}

class TXlsHandle {
public:
  explicit TXlsHandle(const AnsiString& FileName) {
    if (const int Rc = freexl_open(FileName.c_str(), &FHandle); Rc != FREEXL_OK) {
      if (FHandle) freexl_close(FHandle);
      FHandle = nullptr;
      Refused(Rc);
    }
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

TWorkbookData ReadInProcess(const AnsiString& FileName) {
  const TXlsHandle H(FileName);
  unsigned Info = 0;
  if (freexl_get_info(H.Get(), FREEXL_BIFF_PASSWORD, &Info) == FREEXL_OK && Info != FREEXL_BIFF_PLAIN)
    throw EWorkbookError("the workbook is protected by a password");
  unsigned Count = 0;
  Ok(freexl_get_info(H.Get(), FREEXL_BIFF_SHEET_COUNT, &Count));
  if (Count == 0) throw EWorkbookError("the workbook has no worksheet");
  TWorkbookData Book;
  TReadBudget Budget;
  for (unsigned short I = 0; I < Count; ++I) {
    const char* Name = nullptr;
    Ok(freexl_get_worksheet_name(H.Get(), I, &Name));
    auto Sheet = std::make_shared<TSheetData>(Name ? Name : "");
    Ok(freexl_select_active_worksheet(H.Get(), I));
    unsigned Rows = 0;
    unsigned short Cols = 0;
    Ok(freexl_worksheet_dimensions(H.Get(), &Rows, &Cols));
    if (Rows > static_cast<unsigned>(MaxSheetRows) || Cols > MaxSheetCols) throw EWorkbookError("the workbook is damaged");
    for (unsigned R = 0; R < Rows; ++R)
      for (unsigned short C = 0; C < Cols; ++C) {
        FreeXL_CellValue V{};
        if (freexl_get_cell_value(H.Get(), R, C, &V) != FREEXL_OK) continue;
        Variant Value;
        switch (V.type) {
          case FREEXL_CELL_INT: Value = V.value.int_value; break;
          case FREEXL_CELL_DOUBLE: Value = V.value.double_value; break;
          case FREEXL_CELL_TEXT:
          case FREEXL_CELL_SST_TEXT:
          case FREEXL_CELL_DATE:
          case FREEXL_CELL_DATETIME:
          case FREEXL_CELL_TIME:
            if (V.value.text_value && *V.value.text_value) Value = AnsiString(V.value.text_value);
            break;
          default: break;
        }
        if (Value.IsEmpty()) continue;
        Budget.Take(Value);
        Sheet->Set(static_cast<int>(R) + 1, C + 1, std::move(Value));
      }
    Book.Sheets.push_back(std::move(Sheet));
  }
  return Book;
}

// The values as the child hands them over: per sheet its name and cells,
// each cell its row, column, kind and value.
void PutBytes(std::string& Out, const void* P, std::size_t N) { Out.append(static_cast<const char*>(P), N); }
void PutText(std::string& Out, const std::string& S) {
  const std::uint64_t N = S.size();
  PutBytes(Out, &N, sizeof N);
  Out += S;
}

std::string Serialize(const TWorkbookData& Book) {
  std::string Out;
  for (const TSheetRef& S : Book.Sheets) {
    Out += 'S';
    PutText(Out, S->Name);
    S->ForEach([&](int Row, int Col, const Variant& V) {
      const std::int32_t Where[2] = {Row, Col};
      if (V.Type() == varOleStr) {
        Out += 'T';
        PutBytes(Out, Where, sizeof Where);
        PutText(Out, V.AsString());
      } else {
        Out += 'N';
        PutBytes(Out, Where, sizeof Where);
        const double D = V.AsDouble();
        PutBytes(Out, &D, sizeof D);
      }
    });
  }
  return Out;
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
  while (!In.AtEnd()) {
    const char Kind = In.Get<char>();
    if (Kind == 'S') {
      Book.Sheets.push_back(std::make_shared<TSheetData>(In.Text()));
      continue;
    }
    const std::int32_t Row = In.Get<std::int32_t>(), Col = In.Get<std::int32_t>();
    if (Book.Sheets.empty() || Row < 1 || Row > MaxSheetRows || Col < 1 || Col > MaxSheetCols)
      throw EWorkbookError("the workbook is damaged: its reader stopped");
    if (Kind == 'T')
      Book.Sheets.back()->Set(Row, Col, AnsiString(In.Text()));
    else
      Book.Sheets.back()->Set(Row, Col, In.Get<double>());
  }
  return Book;
}

void WriteAll(int Fd, const std::string& Bytes) {
  std::size_t Done = 0;
  while (Done < Bytes.size()) {
    const ssize_t N = ::write(Fd, Bytes.data() + Done, Bytes.size() - Done);
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) return;
    Done += static_cast<std::size_t>(N);
  }
}

}  // namespace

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
    std::string Out;
    try {
      Out = "K" + Serialize(ReadInProcess(FileName));
    } catch (const EWorkbookError& E) {
      Out = "E" + E.Message;
    } catch (...) {
      Out = "Ethe workbook is too large";
    }
    WriteAll(Fds[1], Out);
    ::_exit(0);  // nothing of the parent's is finished here
  }
  ::close(Fds[1]);
  std::string In;
  char Buf[65536];
  for (;;) {
    const ssize_t N = ::read(Fds[0], Buf, sizeof Buf);
    if (N < 0 && errno == EINTR) continue;
    if (N <= 0) break;
    In.append(Buf, static_cast<std::size_t>(N));
  }
  ::close(Fds[0]);
  int Status = 0;
  while (::waitpid(Pid, &Status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(Status) || WEXITSTATUS(Status) != 0 || In.empty())
    throw EWorkbookError("the workbook is damaged: its reader failed on it");
  if (In[0] == 'E') throw EWorkbookError(In.substr(1));
  return Deserialize(In.substr(1));
}
