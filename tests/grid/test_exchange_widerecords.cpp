// Records of many fields: a CSV or XML load and a text paste widen the grid
// one column per field, and their work must stay in proportion to the
// fields; the steps taken for them cost a narrow grid nothing.
#include <atomic>
#include <cstdlib>
#include <new>

#include "exchange_fixture.h"
#include "platform/grids/gridstore_rows.h"
#include "platform/rtl/bigmemory.h"

// Copying the grid's rows once per new column made the heap's bytes grow
// with the square of the fields.
#include "tests/support/heap_counter.h"

namespace {

constexpr int Fields = 20000;
// Far below the cost of a row copied per field (16 bytes a cell, some
// 160,000 bytes a field here), far above what each field needs.
constexpr std::size_t BytesPerField = 2000;

std::string Record(char Separator) {
  std::string Line;
  for (int I = 0; I < Fields; ++I) {
    if (I) Line += Separator;
    Line += std::to_string(I);
  }
  return Line;
}

TEST(WideRecords, CostInProportionToTheirFields) {
  const std::string File = ScratchName(".csv");
  WriteBytes(File, "h\r\n" + Record(';') + "\r\n");
  {
    SCOPED_TRACE("CSV");
    VIduZozezuVodu G(nullptr);
    G.SetFixedCols(0);
    const std::size_t Before = heap_counter::Bytes;
    G.LoadFromCSV(File);
    const std::size_t Used = heap_counter::Bytes - Before;
    EXPECT_LT(Used, BytesPerField * Fields) << Used;
    EXPECT_EQ(G.GetColCount(), Fields);
    EXPECT_EQ(G.GetRowCount(), 2);
    EXPECT_EQ(G.GetCells(0, 0), "h");
    EXPECT_EQ(G.GetCells(Fields - 1, 1), std::to_string(Fields - 1));
  }
  std::remove(File.c_str());
  const std::string Xml = ScratchName(".xml");
  {
    SCOPED_TRACE("XML");
    std::string Doc = "<list><r>";
    for (int I = 0; I < Fields; ++I) {
      const std::string N = std::to_string(I);
      Doc += "<f" + N + ">" + N + "</f" + N + ">";
    }
    Doc += "</r><r><f0>x</f0><f1>y</f1></r></list>";
    WriteBytes(Xml, Doc);
    VIduZozezuVodu G(nullptr);
    G.SetFixedCols(0);
    const std::size_t Before = heap_counter::Bytes;
    G.LoadFromXML(Xml);
    const std::size_t Used = heap_counter::Bytes - Before;
    EXPECT_LT(Used, BytesPerField * Fields) << Used;
    EXPECT_EQ(G.GetColCount(), Fields);
    EXPECT_EQ(G.GetRowCount(), 3);
    const std::string Last = std::to_string(Fields - 1);
    EXPECT_EQ(G.GetCells(Fields - 1, 0), "f" + Last);
    EXPECT_EQ(G.GetCells(Fields - 1, 1), Last);
    EXPECT_EQ(G.GetCells(1, 2), "y");
  }
  std::remove(Xml.c_str());
  {
    SCOPED_TRACE("paste");
    VIduZozezuVodu G(nullptr);
    G.SetFixedCols(0);
    G.SetFixedRows(0);
    G.SetColCountEx(1);
    G.SetRowCountEx(1);
    G.SetOptions(G.GetOptions() | goEditing);
    const AnsiString Text = Record('\t');
    int Cols = 0, Rows = 0;
    const std::size_t Before = heap_counter::Bytes;
    EXPECT_EQ(G.PasteText(0, 0, Text, Cols, Rows), Fields);
    const std::size_t Used = heap_counter::Bytes - Before;
    EXPECT_LT(Used, BytesPerField * Fields) << Used;
    EXPECT_EQ(Cols, Fields);
    EXPECT_EQ(G.GetColCount(), Fields);
    EXPECT_EQ(G.GetCells(Fields - 1, 0), std::to_string(Fields - 1));
  }
}

// The steps that widen the grid for a wide record are taken for a narrow
// one too: the rows after it get room for the columns used, not for the
// step's spare ones, which nearly doubled a ten-column grid's cells.
TEST(WideRecords, NarrowRecordsKeepNoRoomForTheWideningStep) {
  constexpr int Records = 40000, Narrow = 10;
  std::string Doc = "<list>";
  for (int R = 0; R < Records; ++R) {
    Doc += "<r>";
    for (int F = 0; F < Narrow; ++F) Doc += "<f" + std::to_string(F) + ">x</f" + std::to_string(F) + ">";
    Doc += "</r>";
  }
  Doc += "</list>";
  const std::string Xml = ScratchName(".xml");
  WriteBytes(Xml, Doc);
  VIduZozezuVodu G(nullptr);
  G.SetFixedCols(0);
  // The rows' blocks past the first megabytes are mapped apart.
  const std::size_t Before = BigMappedBytes();
  G.LoadFromXML(Xml);
  const std::size_t Held = BigMappedBytes() - Before;
  std::remove(Xml.c_str());
  EXPECT_LT(Held, std::size_t{Records} * Narrow * sizeof(TGridText) * 5 / 4) << Held;
  EXPECT_EQ(G.GetColCount(), Narrow);
  EXPECT_EQ(G.GetRowCount(), Records + 1);
  EXPECT_EQ(G.GetCells(Narrow - 1, 0), "f9");
  EXPECT_EQ(G.GetCells(Narrow - 1, Records), "x");
}

}  // namespace
