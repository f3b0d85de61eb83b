// Writes each fuzz target's sample files into <dir>/<target>/: small files
// made with the project's own writers, plus the inputs that once hung or
// crashed a reader, so that a regression on a known input fails at once.
//   yunt_fuzz_corpus <dir>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <utility>

#include <unistd.h>

#include "fuzz/component_record.h"
#include "fuzz/fuzz_support.h"
#include "grid/exchange/binrecords.h"
#include "grid/viduzozezuvodu.h"
#include "meter/Comands_decode.h"
#include "platform/graphics/graphics.h"
#include "platform/graphics/jpeg.h"
#include "platform/richtext/richtext_rtf.h"
#include "platform/settings/registry.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Root directory from the command line; main sets it before any writer runs, and each AddInput
// path is built under it.
fs::path gRoot;

// Writes one sample as <root>/<Target>/<Name>; create_directories does nothing when the folder
// already exists, so it can be called for every file.
void AddInput(const char* Target, const std::string& Name, const std::string& Bytes) {
  fs::create_directories(gRoot / Target);
  WriteFile((gRoot / Target / Name).string(), Bytes);
}

// Reads the whole file as raw bytes through the stream buffer, so NULs and line ends come back
// unchanged.
std::string ReadAll(const fs::path& Path) {
  std::ifstream in(Path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Fills four equal blocks in four colours; 16 x 8, for example, gives four 8 x 4 blocks, left to
// right then top to bottom.
void Quadrants(TBitmap& B, int W, int H) {
  B.SetSize(W, H);
  const TColor colors[4] = {clRed, clLime, clBlue, clYellow};
  for (int i = 0; i < 4; ++i) {
    B.GetCanvas()->GetBrush()->SetColor(colors[i]);
    int x = (i % 2) * W / 2, y = (i / 2) * H / 2;
    B.GetCanvas()->FillRect(TRect(x, y, x + W / 2, y + H / 2));
  }
}

// Works for any object with SaveToStream(TStream*): bitmaps, icons and grids here.
template <class TObjectWithSave>
std::string Saved(TObjectWithSave& Object) {
  return BytesWritten([&](TStream* S) { Object.SaveToStream(S); });
}

// A 16 x 8 quadrant picture encoded at quality 75; Grey and Progressive pass straight to the
// encoder.
std::string Jpeg(bool Grey, bool Progressive) {
  TBitmap b;
  Quadrants(b, 16, 8);
  std::vector<Byte> out;
  JpegEncode(b.GetHandle(), 75, Grey, Progressive, out);
  return std::string(out.begin(), out.end());
}

// The s suffix makes std::string literals, so the embedded NULs stay in the bytes instead of
// ending the text.
void Strings() {
  AddInput("strings", "comma", ",\"a,b,\"c d\",\"say \"\"hi\"\"\",,x"s);
  AddInput("strings", "delimited", ";'p;'q r';'it''s';"s);
  AddInput("strings", "lines", ",\"one\r\ntwo\nthree\rfour"s);
  AddInput("strings", "nul-in-item", ",\"a\0b,\0\0c"s);  // looped forever
}

// UTF-16 little-endian bytes of a wide text.
std::string WideBytes(const std::u16string& S) {
  // Low byte first, then high: u'Ж' (0x0416) gives 0x16, 0x04.
  std::string out;
  for (char16_t c : S) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}

void WideStrings() {
  AddInput("widestrings", "comma", WideBytes(u" x , \"y,z\" ,, w,\"say \"\"hi\"\"\""));
  AddInput("widestrings", "lines", WideBytes(u"a\r\nb\rc\u2028d\u2029e\v\f"));
  // The explicit length 6 keeps the characters after the embedded NUL; without it the string would
  // stop after "a".
  AddInput("widestrings", "nul-and-trailing-comma", WideBytes(std::u16string(u"a\0 b,", 6) + u"Ж,"));
}

void ComponentStream() {
  // A record with every kind of property filled, and beside it one left empty.
  TFuzzRecord r(nullptr);
  r.SetName("Cell1");
  r.Col = -70000;
  r.Cell = "текст";
  r.Wide = u"wide";
  r.Flag = true;
  r.Value = 2.5;
  r.Kind = "ctText";
  r.Data = {1, 2, 3};
  r.Font.Size = 9;
  r.Font.Style = {"fsBold", "fsItalic"};
  r.Lines.Add("a");
  r.Lines.Add("b");
  AddInput("component_stream", "record", BytesWritten([&](TStream* S) { S->WriteComponent(&r); }));
  TFuzzRecord empty(nullptr);
  AddInput("component_stream", "empty", BytesWritten([&](TStream* S) { S->WriteComponent(&empty); }));
  // A child record whose property nests lists 20,000 deep (overflowed the stack).
  TMemoryStream deep;
  TWriter w(&deep);
  w.WriteSignature();
  w.WriteStr("TFuzzRecord");
  w.WriteStr("");
  w.WriteListEnd();
  w.WriteStr("TChild");
  w.WriteStr("");
  w.WritePropName("Deep");
  // The 20,000 begins are matched by 20,000 ends, so only the depth is unusual.
  for (int i = 0; i < 20000; ++i) w.WriteListBegin();
  for (int i = 0; i < 20000; ++i) w.WriteListEnd();
  w.WriteListEnd();
  w.WriteListEnd();
  AddInput("component_stream", "deep-lists", StreamBytes(deep));
}

void NumbersDates() {
  const std::pair<const char*, const char*> inputs[] = {
      {"int", "123"},           {"int-min", "-2147483648"},  {"int64-max", "9223372036854775807"},
      {"hex", "$7FFF"},         {"grouped", "1 234,50"},      {"negative", "-1,5"},
      {"exponent", "1E20"},     {"double-max", "1,79769313486232E308"},
      {"date", "31.12.2024"},   {"no-such-day", "29.02.2023"}, {"time", "12:30:59"},
      {"date-time", "31.12.2024 23:59"}, {"short-date", "1/2/3"}, {"blanks", " 07.05 "},
  };
  // Each text becomes a file named by its key; none of these texts holds a NUL.
  for (const auto& [name, text] : inputs) AddInput("numbers_dates", name, text);
}

void Matcher() {
  // Pattern and text are joined by a NUL. In "\0007" the escape takes three octal digits, giving
  // NUL then '7'; "\07" would be the single byte 7.
  AddInput("matcher", "wildcard", "a*b?c\0axxbyc"s);
  AddInput("matcher", "compare", ">5 & <=10\0007"s);
  AddInput("matcher", "or-quoted", "\"x y\"|z*\0zz"s);
  AddInput("matcher", "negate", "!abc*\0abd"s);
  AddInput("matcher", "groups", "(a*&*b)|(c;d)\0ab"s);
  AddInput("matcher", "date", ">=01.01.2024\00031.12.2024"s);
  AddInput("matcher", "sequence", "OK\r\0xxOK\r\nOOK\r"s);
}

// A frame of Length bytes with its CRC, as the meter answers.
std::string Frame(std::uint8_t Cmd, std::vector<std::uint8_t> Body, int Length) {
  // Zero-filled frame; the body goes from offset 4 and stops two bytes short of the end, so it
  // never covers the CRC. For "ack", Length 7 puts 0xAA at f[4] and the CRC at f[5] and f[6].
  std::vector<std::uint8_t> f(static_cast<std::size_t>(Length), 0);
  f[0] = 0x39, f[1] = 0x30, f[3] = Cmd;
  for (std::size_t i = 0; i < Body.size() && 4 + i + 2 < f.size(); ++i) f[4 + i] = Body[i];
  // The CRC is taken over all Length bytes while the last two are still zero, then stored high
  // byte first.
  const std::int32_t crc = comands::Crc16(f.data(), Length);
  f[static_cast<std::size_t>(Length) - 2] = static_cast<std::uint8_t>(crc >> 8);
  f[static_cast<std::size_t>(Length) - 1] = static_cast<std::uint8_t>(crc);
  // One byte with the command goes before the frame.
  return std::string(1, static_cast<char>(Cmd)) + std::string(f.begin(), f.end());
}

void MeterAnswers() {
  AddInput("meter_answers", "clock", Frame(0x10, {0x59, 0x30, 0x23, 3, 0x31, 0x12, 0x24}, 13));
  AddInput("meter_answers", "ack", Frame(0x11, {0xAA}, 7));
  AddInput("meter_answers", "energy", Frame(0x12, {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0}, 22));
  AddInput("meter_answers", "ident", Frame(0x25, {1, 0, 0x1B, 0x29, 0, 0, 0xCC, 0xEE, 0xF1, 0xF2, 0xEE}, 28));
  AddInput("meter_answers", "profile-no-data", Frame(0x26, {0xFF}, 7));
  AddInput("meter_answers", "profile-day", Frame(0x18, {0, 0, 0, 0x01, 0x02, 0x80, 0x10}, 105));
  AddInput("meter_answers", "profile-value", Frame(0x17, {0, 0, 0, 0, 0, 0x81, 0x23}, 13));
  AddInput("meter_answers", "profile-no-value", Frame(0x24, {0xFF, 0}, 8));
  // The first five bytes of a value answer: fewer than the profile reads' head.
  AddInput("meter_answers", "profile-head-only", Frame(0x17, {0, 0, 0, 0, 0, 0x81, 0x23}, 13).substr(0, 6));
  AddInput("meter_answers", "events", Frame(0x14, {0x31, 0x12, 0x24, 0x23, 0x59, 0x01, 0x01, 0x25, 0, 0}, 56));
}

void IniFile() {
  AddInput("inifile", "plain", "[Port]\r\nName=COM1\r\nBaud=9600\r\n; note\r\n[Окно]\r\nLeft = 10 \r\nTitle=\"quoted\"\r\n"s);
  AddInput("inifile", "odd", "Key before=any\n[A]\n=empty key\n[A]\nx=second\n[B\ny\n"s);
}

void Registry() {
  // The process id in the folder name keeps two runs at once apart.
  const fs::path dir = fs::temp_directory_path() / ("yunt_fuzz_corpus_reg_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  SetRegistryStoreDir(dir.string());
  {
    // The inner block ends reg's life before the file it wrote to is read.
    TRegistry reg;
    reg.OpenKey("Software\\Yunt\\Port", true);
    reg.WriteString("Name", "COM1");
    reg.WriteInteger("Baud", 9600);
    reg.WriteBinaryData("Raw", "\x01\x02\x03", 3);
    reg.WriteString("Текст", "значение \"в кавычках\"\\");
  }
  AddInput("registry", "written", ReadAll(dir / "HKEY_CURRENT_USER.reg"));
  // The store folder is reset before the temporary folder is deleted.
  SetRegistryStoreDir("");
  fs::remove_all(dir);
  AddInput("registry", "nul-name", "[K]\n\"a\\x00b\"=dword:1\n"s);
  AddInput("registry", "forms", "; c\n[A\\B]\n@=\"d\"\n\"m\"=hex(7):61,00,00,00\n\"e\"=hex(2):25,00\n"s);
}

void Rtf() {
  AddInput("rtf", "formatted",
       "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1 Courier New;}}"
       "{\\colortbl;\\red255\\green0\\blue0;}\\f0\\fs20\\cf1 Red \\b bold\\b0 \\i it\\i0\\par"
       "\\qc\\li360\\fi-180 centred \\'e0\\u1046?\\tab x\\par}"s);
  TRichTextDocument doc;
  doc.SetText("Строка один\r\nline two");
  AddInput("rtf", "written", RtfWrite(doc));
  AddInput("rtf", "skipped", "{\\rtf1{\\*\\unknown {nested}}{\\pict 0102}{\\info{\\title t}}text}"s);
}

void Pictures() {
  TBitmap b;
  Quadrants(b, 8, 6);
  const std::string bmp24 = Saved(b);
  AddInput("bmp", "24bit", bmp24);
  // b is now 32-bit; the PNG below is saved from this same bitmap, while bmp24 keeps the earlier
  // bytes for reuse.
  b.SetPixelFormat(pf32bit);
  AddInput("bmp", "32bit", Saved(b));
  TBitmap mono;
  Quadrants(mono, 9, 3);
  mono.SetPixelFormat(pf1bit);
  AddInput("bmp", "1bit", Saved(mono));

  TIcon icon;
  {
    TBitmap c;
    Quadrants(c, 16, 16);
    HICON h = CreateIconFromBitmaps(c.GetHandle(), nullptr, 0, 0);
    icon.SetHandle(h);
  }
  const std::string ico = Saved(icon);
  AddInput("ico", "dib", ico);

  const std::string jpg = Jpeg(false, false);
  AddInput("jpeg", "colour", jpg);
  AddInput("jpeg", "grey-progressive", Jpeg(true, true));
  // A few hundred bytes claiming 16383 x 8191 (decoded for seconds, in gigabytes).
  std::string bomb = jpg;
  // Only the first 0xFF 0xC0 pair from offset 2 on is changed; the bound i + 9 < size keeps the
  // writes at i+5..i+8 inside the string.
  for (std::size_t i = 2; i + 9 < bomb.size(); ++i)
    if (static_cast<std::uint8_t>(bomb[i]) == 0xFF && static_cast<std::uint8_t>(bomb[i + 1]) == 0xC0) {
      bomb[i + 5] = '\x1F', bomb[i + 6] = '\xFF', bomb[i + 7] = '\x3F', bomb[i + 8] = '\xFF';
      break;
    }
  AddInput("jpeg", "huge-header", bomb);

  // The PNG goes through a temporary file named by process id and is removed once read.
  const fs::path png = fs::temp_directory_path() / ("yunt_fuzz_sample_" + std::to_string(::getpid()) + ".png");
  GdiSaveBitmapPNG(b.GetHandle(), png.string());
  AddInput("picture", "png", ReadAll(png));
  fs::remove(png);
  AddInput("picture", "gif", "GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\x00\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;"s);
  AddInput("picture", "bmp", bmp24);
  AddInput("picture", "jpeg", jpg);
  AddInput("picture", "ico", ico);
}

void TextCells() {
  VIduZozezuVodu g(nullptr);
  g.SetColCountEx(4);
  g.SetRowCountEx(3);
  g.SetColWidths(2, 120);
  g.SetCellEx(1, 1, "text");
  g.SetCellEx(2, 2, "two\r\nlines");
  g.SetCellEx(0, 0, "fixed");
  // One saved grid is filed under three different first bytes, which the target reads as its
  // option byte.
  const std::string saved = Saved(g);
  AddInput("textcells", "stream", "\x00"s + saved);
  AddInput("textcells", "stream-multiline", "\x02"s + saved);
  AddInput("textcells", "file-no-fixed", "\x05"s + saved);
  // A 16-byte file that once took half a minute to free, and sizes near 2^31.
  AddInput("textcells", "huge-extent", "\x04" "1000,1000000\r\n"s);
  AddInput("textcells", "int-limits", "\x00" "2147483647,2147483647\r\n1,2147483647,x\r\n"s);
}

void BinStream() {
  VIduZozezuVodu g(nullptr);
  g.SetColCountEx(4);
  g.SetRowCountEx(3);
  g.SetColWidths(2, 120);
  g.SetCellEx(1, 1, "текст");
  g.SetCellEx(2, 2, "two\r\nlines");
  TCellProperties* p = g.GetCellProperties(1, 1);
  p->SetBrushColor(clYellow);
  p->FontStyle = TFontStyles{fsBold};
  g.MergeCells(2, 1, 2, 2);
  Quadrants(*g.CreateBitmap(3, 2, false, haLeft, vaTop), 4, 4);
  TStrings* radio = g.CreateRadio(1, 2, 0, 1);
  radio->Add("a");
  radio->Add("b");
  g.AddComment(3, 1, "note");
  // The whole grid and the 1..2 block are saved once and reused.
  const std::string whole = BytesWritten([&](TStream* S) { g.SaveToBinStream(S); });
  const std::string block = BytesWritten([&](TStream* S) { g.SaveRectToBinStream(TGridRect{1, 1, 2, 2}, S); });
  // fuzz_binstream reads bit 0 of the first byte: 0x01 loads at (0, 0), where a whole-grid stream
  // replaces the grid, and 0x00 loads at (1, 2).
  AddInput("binstream", "whole-at-origin", "\x01"s + whole);
  AddInput("binstream", "whole-inside", "\x00"s + whole);
  AddInput("binstream", "block", "\x00"s + block);
  // A block read at the origin with one extra byte after its last record.
  AddInput("binstream", "trailing-byte", "\x01"s + block + "Z");
  // One cell merged into a base three rows above it, with a radio group:
  // read at (1, 2) the base lies outside the grid.
  const std::string outside = BytesWritten([](TStream* S) {
    TGridPropIO H(nullptr);
    H.ColCount = H.RowCount = 1;
    TGridCellIO C(nullptr);
    C.HasProp = true;
    TGridCellPropIO P(nullptr);
    P.GetCellProperties()->IsBaseCell = false;
    P.GetCellProperties()->CellSpanX = 0;
    P.GetCellProperties()->CellSpanY = 3;
    P.HasGraphic = true;
    TGridGraphicIO G(nullptr);
    G.GetCellGraphic()->CellType = ctRadio;
    TGridSLIO L(nullptr);
    L.Strings.Add("one");
    // The components are written in this order: grid head, cell, cell properties, graphic, string
    // list.
    for (TComponent* R : std::initializer_list<TComponent*>{&H, &C, &P, &G, &L}) S->WriteComponent(R);
  });
  // This exercises MergesConsistent's check that a member's base lies inside the grid.
  AddInput("binstream", "member-of-a-base-outside", "\x00"s + outside);
}

void Paste() {
  AddInput("paste_text", "rows", "\x03"s + "a\tb\r\nc\td\r\n");
  AddInput("paste_text", "quoted-lines", "\x00"s + "\"x\ny\"\tz\r\n\r\nw");
  // The second literal also has the s suffix, so its NUL stays.
  AddInput("paste_text", "zero-inside", "\x47"s + "p\tq\0\r\nr"s);
  VIduZozezuVodu g(nullptr);
  g.SetColCountEx(3);
  g.SetRowCountEx(3);
  g.SetCellEx(0, 0, "текст");
  g.GetCellProperties(1, 1)->SetBrushColor(clYellow);
  g.AddComment(2, 2, "note");
  const std::string whole = BytesWritten([&](TStream* S) { g.SaveToBinStream(S); });
  const std::string block = BytesWritten([&](TStream* S) { g.SaveRectToBinStream(TGridRect{1, 1, 2, 2}, S); });
  // In fuzz_paste_cells, 0x40 calls PasteFromClipboard with replace, not smart, and the selection
  // from (0, 0).
  AddInput("paste_cells", "whole-grid", "\x40"s + whole);
  // 0x15: bit 0 turns on smart paste, bit 1 is off (replace), bits 2-3 and 4-5 are each 1, so the
  // selection starts at (1, 1), and bit 6 is off, so only the selection is pasted.
  AddInput("paste_cells", "block-smart", "\x15"s + block);
  // 0x02: insert rather than replace, selection from (0, 0), selection paste.
  AddInput("paste_cells", "block-insert", "\x02"s + block);
}

// The XML reader takes a document in pieces of 64 KB: a start tag longer
// than a piece is counted for its attributes across pieces, here with a
// quoted value open at the border.
void XmlDom() {
  // The value covers bytes 6 to 70005, so byte 65536, the first piece border, falls inside the
  // open quotes.
  AddInput("xmldom", "tag-across-pieces", "<r a=\"" + std::string(70000, '=') + "\" b='>'/>");
}

void GridSettings() {
  VIduZozezuVodu g(nullptr);
  g.SetColCountEx(4);
  g.HideColumn(1);
  // fuzz_gridsettings picks its reader by the first byte modulo 3: 0 column states, 1 visual
  // properties, 2 print settings.
  AddInput("gridsettings", "column-states", "\x00"s + g.ColumnStatesToString());
  AddInput("gridsettings", "column-order", "\x00" "3#64,80,50#2,0,1#1,1,0"s);
  // One temporary path serves both saves and is removed after each read.
  const fs::path file = fs::temp_directory_path() / ("yunt_fuzz_sample_" + std::to_string(::getpid()) + ".txt");
  g.SaveVisualProps(file.string());
  AddInput("gridsettings", "visual-props", "\x01"s + ReadAll(file));
  fs::remove(file);
  g.GetPrintSettings()->GetTitleLines()->Add("A");
  g.GetPrintSettings()->GetTitleLines()->Add("B");
  g.SavePrintSettings(file.string(), "P");
  AddInput("gridsettings", "print-settings", "\x02"s + ReadAll(file));
  fs::remove(file);
}

// Formula lines of the calculation target: what once outran the
// calculation (megabytes of formula text, thousands of cells sharing it,
// cells each waiting for the next), shared and written out, and small
// workbooks of each kind of formula.
void SheetFormulas() {
  // Appends Next while the total stays within Chars: Repeat("1", "+1", 5) gives "1", then "1+1",
  // then "1+1+1", and stops because 7 > 5.
  const auto Repeat = [](const std::string& First, const std::string& Next, std::size_t Chars) {
    std::string F = First;
    while (F.size() + Next.size() <= Chars) F += Next;
    return F;
  };
  // One "=" line per row, with the formula built from the row number.
  const auto Plain = [](int Rows, const std::function<std::string(int)>& Formula) {
    std::string Lines;
    for (int Row = 1; Row <= Rows; ++Row) Lines += "=" + Formula(Row) + "\n";
    return Lines;
  };
  // About 16 MiB of "1+1+…", used once shared and once written out twice.
  const std::string Ones16 = Repeat("1", "+1", 16u << 20);
  AddInput("sheetformula", "too-long-shared", "*1:" + Ones16 + "\n");
  AddInput("sheetformula", "too-long-plain", "=" + Ones16 + "\n=" + Ones16 + "\n");
  AddInput("sheetformula", "too-long-shared-by-200", "*199:" + Repeat("1", "+1", 1u << 20) + "\n");
  AddInput("sheetformula", "chain-shared", "*1500:" + Repeat("A2", "+1", 8182) + "\n");
  // Row r refers to row r + 1, so each cell waits on the one below it.
  AddInput("sheetformula", "chain-plain",
           Plain(1501, [&](int Row) { return Repeat("A" + std::to_string(Row + 1), "+1", 8182); }));
  AddInput("sheetformula", "ones-shared", "*11000:" + Repeat("1", "+1", 8191) + "\n");
  AddInput("sheetformula", "ones-plain", Plain(3000, [&](int) { return Repeat("1", "+1", 8191); }));
  // Shared down 20,000 rows; the relative A2 moves with each row, so every cell again points at
  // the next.
  AddInput("sheetformula", "waits", "*20000:A2+1\n");
  // The N line takes no row, so =A14+1 lands in row 13 and =A13+1 in row 14, and the two refer to
  // each other.
  AddInput("sheetformula", "kinds",
           "v2\nv3\nvabc\n=B1*B2+Rates!A3\n=SUM(B1:B3,Rates!A1:A10)/COUNT(B1:B3)\n=IF(B1>1,B3&\"d\",\"no\")\n"
           "=ROUND(AVERAGE(Rates!A1:A10),1)-MIN(B1:B2)+MAX(B1:B2)\n=A4=A5\n=-B1^2%\n=1/0\n=#N/A\n"
           "NRATE=Rates!$A$2*2\n=RATE+1\n=A14+1\n=A13+1\n=VLOOKUP(1,B1:B2,1)\n");
  // Shared formulas whose references lie near the sheet's last rows; B$1 and $A$1048576 keep their
  // fixed parts when moved.
  AddInput("sheetformula", "moved-off-the-sheet",
           "*3:A1048574+B$1+SUM(B1048573:B1048576)+Rates!A1048575\n*2:$A$1048576+1\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus-dir>\n", argv[0]);
    return 2;
  }
  // Must be set before the writers, since each AddInput builds its path from gRoot.
  gRoot = argv[1];
  Strings();
  WideStrings();
  ComponentStream();
  NumbersDates();
  Matcher();
  MeterAnswers();
  IniFile();
  Registry();
  Rtf();
  Pictures();
  TextCells();
  BinStream();
  Paste();
  GridSettings();
  XmlDom();
  SheetFormulas();
  return 0;
}
