// Workbooks made to exhaust a reader: each is refused with the workbook
// error, within a memory ceiling and a time bound the checks run under.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <string>

#include "platform/ole/sheetformula.h"
#include "platform/ole/workbookfiles.h"
#include "tests/platform/ole/workbook_package.h"
#include "tests/support/heap_counter.h"

namespace {

std::string Sample(const std::string& Name) {
  return (std::filesystem::path(YUNT_FUZZ_CORPUS_DIR) / Name).string();
}

std::string Slurp(const std::string& File) {
  std::ifstream F(File, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(F), std::istreambuf_iterator<char>());
}

// How many times slower than natively the tests run: a memory checker
// sets it (scripts/memcheck.sh), so that the time guards below stop only
// readers that hang.
unsigned SlowerBy() {
  const char* S = std::getenv("YUNT_TEST_SLOWDOWN");
  const int N = S ? std::atoi(S) : 1;
  return N > 1 ? static_cast<unsigned>(N) : 1;
}

// Read's error, or "read" when it read. It runs in a child whose memory
// beyond its start is capped at Megabytes and that is ended after Seconds.
std::string Bounded(const std::function<void()>& Read, long long Megabytes, unsigned Seconds) {
  int Fds[2];
  if (::pipe(Fds) != 0) return "no pipe";
  const pid_t Pid = ::fork();
  if (Pid == 0) {
    ::close(Fds[0]);
    std::ifstream Status("/proc/self/status");
    for (std::string Line; std::getline(Status, Line);)
      if (Line.compare(0, 7, "VmData:") == 0) {
        const rlim_t Now = std::stoull(Line.substr(7)) * 1024;
        const rlimit L{Now + (static_cast<rlim_t>(Megabytes) << 20), Now + (static_cast<rlim_t>(Megabytes) << 20)};
        ::setrlimit(RLIMIT_DATA, &L);
      }
    ::alarm(Seconds * SlowerBy());
    std::string Out = "read";
    try {
      Read();
    } catch (const EWorkbookError& E) {
      Out = E.Message;
    }
    (void)!::write(Fds[1], Out.data(), Out.size());
    ::_exit(0);
  }
  ::close(Fds[1]);
  std::string Out;
  char Buf[4096];
  for (ssize_t N; (N = ::read(Fds[0], Buf, sizeof Buf)) > 0;) Out.append(Buf, static_cast<std::size_t>(N));
  ::close(Fds[0]);
  int Status = 0;
  ::waitpid(Pid, &Status, 0);
  if (!WIFEXITED(Status)) return "the reader was ended by signal " + std::to_string(WTERMSIG(Status));
  return Out;
}

}  // namespace

TEST(HostileWorkbooks, MillionsOfEmptySharedTextsAreCounted) {
  const std::string Bytes = Slurp(Sample("xlsx/empty_shared_texts.xlsx"));
  ASSERT_FALSE(Bytes.empty());
  EXPECT_EQ(Bounded([&] { ReadXlsxWorkbook(Bytes); }, 1024, 300), "the workbook holds too many shared texts");
}

TEST(HostileWorkbooks, AFormulaSharedByManyCellsIsKeptOnce) {
  // An 8,000-character formula in A1 shared by the cells below it, as
  // fuzz/corpus/xlsx/shared_formula_copies.xlsx: each cell took a copy of
  // its text, moved along as it was read. Past 512 MB of text in all the
  // cells the workbook is refused, before it is calculated; below that it
  // loads whole in less memory than its cells' texts.
  std::string Formula = "B1";
  while (Formula.size() < 8000) Formula += "+B1";
  struct TCase {
    int Rows;
    const char* Book;
    const char* Outcome;
  };
  const TCase Cases[] = {{70000, R"(<calcPr fullCalcOnLoad="1"/>)", "the workbook holds too much text"},
                         {60000, "", "read"}};
  for (const TCase& C : Cases) {
    std::string Cells = R"(<row r="1"><c r="A1"><f t="shared" ref="A1:A)" + std::to_string(C.Rows) +
                        R"(" si="0">)" + Formula + "</f></c></row>";
    for (int Row = 2; Row <= C.Rows; ++Row) Cells += R"(<row><c><f t="shared" si="0"/></c></row>)";
    const std::string Bytes = Package(Cells, C.Book);
    std::string Last = "B";
    Last += std::to_string(C.Rows) + "+B" + std::to_string(C.Rows) + "+";
    const auto Read = [&] {
      const TWorkbookData Book = ReadXlsxWorkbook(Bytes);
      const auto F = Book.Sheets.at(0)->Formula(C.Rows, 1);
      if (!F || F->compare(0, Last.size(), Last) != 0) throw EWorkbookError("the last cell lost its formula");
    };
    EXPECT_EQ(Bounded(Read, 384, 60), C.Outcome) << C.Rows;
  }
}

TEST(HostileWorkbooks, ACellManyFormulasWaitForIsHeldOnce) {
  // Each row takes the largest of the rows below it, as
  // fuzz/corpus/xlsx/formula_rows_below.xlsx: every row waits for the last
  // one, and each waiting row put the rows below it on the work list again,
  // 200 million entries for 20,000 rows. The list holds each cell once.
  constexpr int Rows = 2000;
  TWorkbookData Book;
  Book.Sheets.push_back(std::make_shared<TSheetData>("Data"));
  TSheetData& S = *Book.Sheets[0];
  for (int Row = 1; Row < Rows; ++Row)
    S.SetFormula(Row, 1, "MAX(A" + std::to_string(Row + 1) + ":A" + std::to_string(Rows) + ")");
  S.SetFormula(Rows, 1, "1");
  TCalcCounts Counts;
  CalculateWorkbook(Book, TCalcInput{}, [](const void*, int, int, int) { return false; }, nullptr, &Counts);
  EXPECT_LE(Counts.MostHeld, static_cast<std::size_t>(Rows));
  for (int Row : {1, Rows / 2, Rows}) {
    ASSERT_NE(S.Get(Row, 1), nullptr) << Row;
    EXPECT_EQ(S.Get(Row, 1)->AsDouble(), 1) << Row;
  }
  const TWorkbookData Read = ReadXlsxWorkbook(Slurp(Sample("xlsx/formula_rows_below.xlsx")));
  const Variant* First = Read.Sheets.at(0)->Get(1, 1);
  ASSERT_NE(First, nullptr);
  EXPECT_EQ(First->AsDouble(), 1);
}

namespace {

std::string Repeat(const std::string& First, const std::string& Next, std::size_t Chars) {
  std::string F = First;
  while (F.size() + Next.size() <= Chars) F += Next;
  return F;
}

// The formula written in column 1's first cell, shared by the cells below
// it down to row Rows, or written out in each of them (Plain).
TWorkbookData FormulaColumn(const std::string& Formula, int Rows, bool Plain) {
  TWorkbookData Book;
  Book.Sheets.push_back(std::make_shared<TSheetData>("Data"));
  TSheetData& S = *Book.Sheets[0];
  const int Index = Plain ? -1 : S.AddSharedFormula(1, 1, Formula);
  for (int Row = 1; Row <= Rows; ++Row)
    if (Plain)
      S.SetFormula(Row, 1, ShiftFormula(Formula, Row - 1, 0));
    else
      S.ShareFormula(Row, 1, Index);
  return Book;
}

TCalcCounts Calculate(TWorkbookData& Book) {
  TCalcCounts Counts;
  CalculateWorkbook(Book, TCalcInput{}, [](const void*, int, int, int) { return false; }, nullptr, &Counts);
  return Counts;
}

}  // namespace

TEST(HostileWorkbooks, ASharedFormulaPastTheLengthLimitIsNeitherMovedNorParsed) {
  // As fuzz/corpus/xlsx/shared_formula_too_long.xlsx, smaller: each cell
  // sharing the formula moved it along, tokenizing all of it (about 112
  // bytes a character) before the length limit refused it. Now the other
  // cells hold no text and nothing of the formula is tokenized.
  const std::string Long = Repeat("1", "+1", 100001);
  TWorkbookData Book = FormulaColumn(Long, 20, false);
  const TSheetData& S = *Book.Sheets[0];
  const std::size_t Before = heap_counter::Bytes;
  EXPECT_FALSE(S.Formula(2, 1));
  Calculate(Book);
  EXPECT_LT(heap_counter::Bytes - Before, std::size_t{1} << 20);
  EXPECT_EQ(S.Formula(1, 1)->size(), Long.size());
  for (int Row : {1, 2, 20}) EXPECT_EQ(S.Get(Row, 1), nullptr) << Row;

  // The issue's workbook: 16 MB of formula text in A1, shared by A2.
  const auto Read = [] {
    const TWorkbookData Book = ReadXlsxWorkbook(Slurp(Sample("xlsx/shared_formula_too_long.xlsx")));
    const TSheetData& S = *Book.Sheets.at(0);
    if (S.Get(1, 1) || S.Get(2, 1) || S.Formula(2, 1) || !S.HasFormula(2, 1))
      throw EWorkbookError("a formula past the limit was evaluated or moved");
  };
  EXPECT_EQ(Bounded(Read, 512, 60), "read");
}

TEST(HostileWorkbooks, CellsWaitingForOthersHoldNoParsedFormulas) {
  // Each cell takes the one below it plus 4,090 ones, as
  // fuzz/corpus/xlsx/formula_chain_waits.xlsx: every cell waited with its
  // tree (1.35 MB for one 8 KB formula), 2 GB for 1,500 cells. A cell's
  // tree now lives while the cell is evaluated, so what the calculation
  // holds at once does not grow with the cells waiting.
  const std::string Formula = Repeat("A2", "+1", 8182);
  for (const bool Plain : {false, true}) {
    constexpr int Rows = 100;
    TWorkbookData Book = FormulaColumn(Formula, Rows, Plain);
    const std::size_t Live = heap_counter::Live;
    heap_counter::Peak = Live;
    Calculate(Book);
    EXPECT_LT(heap_counter::Peak - Live, std::size_t{16} << 20) << Plain;
    const TSheetData& S = *Book.Sheets[0];
    ASSERT_NE(S.Get(1, 1), nullptr) << Plain;
    EXPECT_EQ(S.Get(1, 1)->AsDouble(), 4090.0 * Rows) << Plain;
    EXPECT_EQ(S.Get(Rows, 1)->AsDouble(), 4090.0) << Plain;
  }
}

TEST(HostileWorkbooks, TheWorkCeilingEndsLongFormulasSharedByThousandsOfCells) {
  // 8,191 characters of "1+1+..." shared by 11,001 cells, as
  // fuzz/corpus/xlsx/formula_shared_ones.xlsx: counted a step a character
  // and a step a node, they came just past the ceiling after six minutes.
  // Weighed by what they cost, the calculation ends within a second: the
  // first cells get their values, the rest none.
  constexpr int Rows = 11001;
  TWorkbookData Book = FormulaColumn(Repeat("1", "+1", 8191), Rows, false);
  const TCalcCounts Counts = Calculate(Book);
  EXPECT_TRUE(Counts.PastCeiling);
  const TSheetData& S = *Book.Sheets[0];
  ASSERT_NE(S.Get(1, 1), nullptr);
  EXPECT_EQ(S.Get(1, 1)->AsDouble(), 4096);
  int Valued = 0;
  for (int Row = 1; Row <= Rows; ++Row) Valued += S.Get(Row, 1) != nullptr;
  EXPECT_LT(Valued, 4000);
  EXPECT_EQ(S.Get(Rows, 1), nullptr);
}

TEST(HostileWorkbooks, BinarySheetsDeclaringMillionsOfCellsAreRefusedBeforeReading) {
  const std::string File = Sample("xls/declared_cells.xls");
  const std::string Message = Bounded([&] { ReadXlsWorkbook(File); }, 512, 60);
  EXPECT_NE(Message.find("the workbook is too large"), std::string::npos) << Message;
}

TEST(HostileWorkbooks, TheBinaryReaderIsEndedWhenItsTimeIsUp) {
  const int Old = XlsReaderLimits().Milliseconds;
  XlsReaderLimits().Milliseconds = 0;
  std::string Message = "read";
  try {
    ReadXlsWorkbook(Sample("xls/dates.xls"));
  } catch (const EWorkbookError& E) {
    Message = E.Message;
  }
  XlsReaderLimits().Milliseconds = Old;
  EXPECT_EQ(Message, "the workbook takes too long to read");
  // With time it reads: dates as dates.
  const TWorkbookData Book = ReadXlsWorkbook(Sample("xls/dates.xls"));
  ASSERT_EQ(Book.Sheets.size(), 1u);
  const Variant* Day = Book.Sheets[0]->Get(1, 1);
  ASSERT_NE(Day, nullptr);
  EXPECT_EQ(Day->Type(), varDate);
}

TEST(HostileWorkbooks, AnEncryptedBinaryWorkbookSaysSo) {
  const std::string File = Sample("xls/password.xls");
  EXPECT_EQ(Bounded([&] { ReadXlsWorkbook(File); }, 512, 60), "the workbook is protected by a password");
}
