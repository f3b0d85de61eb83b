// The grid's settings texts: the column state string, the visual
// properties file and the print settings ini section, chosen by the first
// byte. Property: bad values raise the platform's errors, never more. Print
// settings read save again, and saved, read and saved once more give the
// same section, except values with blanks or quotes around them, which an
// ini file does not keep.
#include <cstdio>

#include "fuzz/fuzz_support.h"
#include "grid/viduzozezuvodu.h"
#include "platform/rtl/classes_strings.h"

namespace {

bool Bare(const std::string& Line) {
  const std::size_t eq = Line.find('=');
  if (eq == std::string::npos) return true;
  const std::string v = Line.substr(eq + 1);
  if (v.empty()) return true;
  const bool quoted = v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
  return static_cast<unsigned char>(v.front()) > ' ' && static_cast<unsigned char>(v.back()) > ' ' && !quoted;
}

// Saves what was read, reads it into a new grid and saves that.
void PrintSettingsComeBack(VIduZozezuVodu& Grid) {
  static const std::string first = ScratchFile("printsettings_saved"), second = ScratchFile("printsettings_again");
  std::remove(first.c_str());
  std::remove(second.c_str());
  Grid.SavePrintSettings(first, "P");
  VIduZozezuVodu other(nullptr);
  other.LoadPrintSettings(first, "P");
  other.SavePrintSettings(second, "P");
  TStringList a, b;
  a.LoadFromFile(first);
  b.LoadFromFile(second);
  FUZZ_CHECK(a.GetCount() == b.GetCount());
  for (int i = 0; i < a.GetCount(); ++i)
    if (Bare(a.Get(i))) FUZZ_CHECK_EQ(b.Get(i), a.Get(i));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size < 1) return 0;
  const std::string text = AsString(Data + 1, Size - 1);
  VIduZozezuVodu grid(nullptr);
  grid.SetColCount(5);
  grid.SetRowCount(3);
  try {
    switch (Data[0] % 3) {
      case 0:
        grid.StringToColumnStates(text);
        break;
      case 1: {
        static const std::string file = ScratchFile("visualprops");
        WriteFile(file, text);
        grid.LoadVisualProps(file);
        break;
      }
      default: {
        static const std::string file = ScratchFile("printsettings");
        WriteFile(file, text);
        grid.LoadPrintSettings(file, "P");
        PrintSettingsComeBack(grid);
        break;
      }
    }
  } catch (const EConvertError&) {
  } catch (const EStringListError&) {
  } catch (const EListError&) {
  }
  // Whatever was applied is written out again without harm.
  if (Data[0] % 3 == 0 && grid.GetColCount() <= 1000) grid.ColumnStatesToString();
  return 0;
}
