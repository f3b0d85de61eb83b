/*
 * Tests TIniFile on real files, each test in a fresh temporary folder: typed reads and writes,
 * names that ignore case, parsing of hand-written files, integer forms, listing, edits that keep
 * untouched bytes, line endings, missing and unwritable files, refused values, binary content and
 * invalid UTF-8 in names. The fixture writes raw bytes with Put and reads them back with Contents,
 * so tests can compare the file's exact text before and after each call. Most tests Put a file
 * first and then open a TIniFile on it, so the parser sees exactly the bytes the test chose.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/rtl/classes.h"
#include "platform/settings/inifiles.h"
#include "tests/support/invalid_utf8.h"

namespace fs = std::filesystem;

namespace {

class IniFileTest : public ::testing::Test {
protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so tmpl becomes the new folder's path; TearDown removes
    // the whole folder.
    char tmpl[] = "/tmp/yunt_ini_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    Dir = tmpl;
    File = (Dir / "settings.ini").string();
  }
  void TearDown() override { fs::remove_all(Dir); }

  // Binary mode keeps \r and \n exactly as given, which the line-ending tests rely on.
  void Put(const std::string& Text) { std::ofstream(File, std::ios::binary) << Text; }
  std::string Contents() const {
    std::ifstream in(File, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Copies in list order, so comparisons check order as well as contents.
  static std::vector<std::string> ToVector(const TStringList& L) {
    std::vector<std::string> v;
    for (int i = 0; i < L.GetCount(); ++i) v.push_back(L.Get(i));
    return v;
  }

  fs::path Dir;
  std::string File;
};

using Lines = std::vector<std::string>;

// The first TIniFile lives in its own block, so it is destroyed before the file is reopened. The
// expected text shows that a new file uses CRLF, puts a blank line between sections, stores
// booleans as 1 and 0, and keeps the rewritten Title in its first place.
TEST_F(IniFileTest, ValuesSurviveReopeningAndNamesIgnoreCase) {
  {
    TIniFile ini(File);
    ini.WriteString("Main", "Title", "Конфигуратор ЮНТ3");
    ini.WriteInteger("Main", "Count", -42);
    ini.WriteBool("Main", "Flag", true);
    ini.WriteBool("Main", "Off", false);
    ini.WriteFloat("Main", "Ratio", 0.1);
    ini.WriteString("Порт", "Имя", "COM3");
    ini.WriteString("Main", "Title", "replaced");  // overwrites in place
  }
  TIniFile ini(File);
  EXPECT_EQ(ini.ReadString("MAIN", "title", "?"), "replaced");
  EXPECT_EQ(ini.ReadInteger("main", "COUNT", 0), -42);
  EXPECT_TRUE(ini.ReadBool("Main", "Flag", false));
  EXPECT_FALSE(ini.ReadBool("Main", "Off", true));
  EXPECT_DOUBLE_EQ(ini.ReadFloat("Main", "Ratio", 0), 0.1);
  EXPECT_EQ(ini.ReadString("ПОРТ", "имя", "?"), "COM3");
  EXPECT_EQ(ini.ReadString("Main", "Missing", "dflt"), "dflt");
  EXPECT_EQ(ini.ReadString("Nowhere", "Title", "dflt"), "dflt");
  EXPECT_EQ(ini.ReadBool("Main", "Missing", true), true);
  EXPECT_EQ(Contents(), "[Main]\r\nTitle=replaced\r\nCount=-42\r\nFlag=1\r\nOff=0\r\nRatio=0.1\r\n"
                        "\r\n[Порт]\r\nИмя=COM3\r\n");
}

// Keys and values are trimmed and one pair of matching quotes is stripped, while an unmatched
// quote stays. Only the first = splits a line, and of two equal keys the first wins. A key in a
// later copy of the section, or before any section, is not found.
TEST_F(IniFileTest, ReadsHandWrittenFilesAsTheProfileApi) {
  Put("orphan=before any section\n"
      "; a comment\n"
      "[ Values ]\n"
      "  Spaced  =   padded value   \n"
      "Quoted=\"  kept blanks  \"\n"
      "Single='x'\n"
      "Half=\"open\n"
      "Empty=\n"
      "Eq=a=b\n"
      "Spaced=second copy is not seen\n"
      "[values]\n"
      "Late=in a repeated section\n");
  TIniFile ini(File);
  struct Case {
    const char* Key;
    const char* Expected;
  } cases[] = {
      {"Spaced", "padded value"}, {"Quoted", "  kept blanks  "}, {"Single", "x"},
      {"Half", "\"open"},         {"Empty", ""},                 {"Eq", "a=b"},
      {"Late", "-"},              {"orphan", "-"},
  };
  for (const Case& c : cases) EXPECT_EQ(ini.ReadString("Values", c.Key, "-"), c.Expected) << c.Key;
}

TEST_F(IniFileTest, IntegersAcceptDecimalAndBothHexForms) {
  // $ and 0x/0X mean hex; trailing letters, an empty value and 2147483648 fall back to the default
  // 99, and $FFFFFFFF reads as −1.
  Put("[N]\na=123\nb=$1F\nc=0x10\nd=-7\ne=12abc\nf=\ng=$FFFFFFFF\nh=2147483648\ni=0X7f\nj=5\n");
  TIniFile ini(File);
  struct Case {
    const char* Key;
    Integer Expected;
  } cases[] = {{"a", 123}, {"b", 31},  {"c", 16},  {"d", -7},  {"e", 99},
               {"f", 99},  {"g", -1},  {"h", 99},  {"i", 127}, {"missing", 99}};
  for (const Case& c : cases) EXPECT_EQ(ini.ReadInteger("N", c.Key, 99), c.Expected) << c.Key;
  EXPECT_TRUE(ini.ReadBool("N", "j", false));  // any non-zero number
  // f is empty, so false here is the default passed in.
  EXPECT_FALSE(ini.ReadBool("N", "f", false));
}

TEST_F(IniFileTest, ListsSectionsKeysAndValues) {
  // B has no keys, [a] repeats A in another case, and X repeats x: only the first copy of A and
  // the first spelling of each key are listed.
  Put("[A]\nx=1\ny = \"two\"\nX=dup\n[B]\n[a]\nz=3\n");
  TIniFile ini(File);
  TStringList list;
  // The stale entry must be gone afterwards, so each read replaces the list's contents instead of
  // appending to them.
  list.Add("stale");
  ini.ReadSections(&list);
  EXPECT_EQ(ToVector(list), (Lines{"A", "B"}));
  ini.ReadSection("a", &list);
  EXPECT_EQ(ToVector(list), (Lines{"x", "y"}));
  ini.ReadSectionValues("A", &list);
  EXPECT_EQ(ToVector(list), (Lines{"x=1", "y=two"}));
  ini.ReadSection("none", &list);
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_TRUE(ini.SectionExists("A"));
  EXPECT_FALSE(ini.SectionExists("B"));  // a section without keys counts as absent
  EXPECT_TRUE(ini.ValueExists("A", "Y"));
  EXPECT_FALSE(ini.ValueExists("A", "z"));
}

TEST_F(IniFileTest, ChangesKeepTheRestOfTheFileByteForByte) {
  // The new key lands after the last key of the first [A], before its blank line. DeleteKey
  // ignores case and does nothing for an absent key.
  Put("; header comment\n[A]\nx=1\n\n[B]\ny=2\n[A]\nw=3\n");
  TIniFile ini(File);
  ini.WriteString("A", "new", "v");
  EXPECT_EQ(Contents(), "; header comment\n[A]\nx=1\nnew=v\n\n[B]\ny=2\n[A]\nw=3\n");
  ini.DeleteKey("A", "X");
  ini.DeleteKey("A", "absent");
  EXPECT_EQ(Contents(), "; header comment\n[A]\nnew=v\n\n[B]\ny=2\n[A]\nw=3\n");
  ini.EraseSection("a");  // every copy, or the second would surface
  EXPECT_EQ(Contents(), "; header comment\n[B]\ny=2\n");
  EXPECT_EQ(ini.ReadString("A", "w", "gone"), "gone");
  // Only the settings file may remain, so a write leaves no temporary file behind.
  for (const auto& entry : fs::directory_iterator(Dir))
    EXPECT_EQ(entry.path().filename(), "settings.ini") << "temporary file left behind";
}

// Lines split at CRLF, LF or a lone CR, so "t=one\rtwo=2" holds two keys.
TEST_F(IniFileTest, CrLfLfAndLoneCrEndLinesAlikeAndEachLineKeepsItsOwnEnd) {
  Put("[S]\r\na=1\rb=2\nt=one\rtwo=2\r\n[T]\rlast=end");
  TIniFile ini(File);
  struct Case {
    const char* Section;
    const char* Key;
    const char* Expected;
  } cases[] = {{"S", "a", "1"}, {"S", "b", "2"}, {"S", "t", "one"}, {"S", "two", "2"}, {"T", "last", "end"}};
  for (const Case& c : cases) EXPECT_EQ(ini.ReadString(c.Section, c.Key, "-"), c.Expected) << c.Key;
  // What was read can be written back; untouched lines keep their ends, new
  // ones take the file's first, and the last line gets one once lines follow.
  ini.WriteString("S", "t", ini.ReadString("S", "t", ""));
  // Writing back the value already stored leaves every byte, line ends included, as it was.
  EXPECT_EQ(Contents(), "[S]\r\na=1\rb=2\nt=one\rtwo=2\r\n[T]\rlast=end");
  ini.WriteString("S", "b", "x");
  ini.WriteString("T", "new", "v");
  // b=x keeps its LF, and new=v takes the CRLF of the file's first line. last=end had no line end,
  // so it gains one before the new line.
  EXPECT_EQ(Contents(), "[S]\r\na=1\rb=x\nt=one\rtwo=2\r\n[T]\rlast=end\r\nnew=v\r\n");
}

// Reads of a missing file give the defaults, and erasing a section in it creates nothing; only the
// first write creates the file.
TEST_F(IniFileTest, MissingFileReadsEmptyAndIsCreatedOnWrite) {
  TIniFile ini(File);
  EXPECT_EQ(ini.ReadInteger("S", "k", 5), 5);
  ini.EraseSection("S");  // nothing to change: no file appears
  EXPECT_FALSE(fs::exists(File));
  ini.WriteInteger("S", "k", 6);
  EXPECT_EQ(TIniFile(File).ReadInteger("S", "k", 5), 6);
}

TEST_F(IniFileTest, UnwritableLocationsRaiseAClearError) {
  // A folder, a path under missing folders, and a path under /proc. For each, a read returns the
  // default, and a write throws with a message that starts with "Unable to write to " followed by
  // the path.
  const std::string places[] = {Dir.string(), (Dir / "no" / "such" / "dir.ini").string(),
                                "/proc/yunt_settings.ini"};
  for (const std::string& place : places) {
    TIniFile ini(place);
    EXPECT_EQ(ini.ReadString("S", "k", "d"), "d") << place;
    try {
      ini.WriteString("S", "k", "v");
      ADD_FAILURE() << "no exception for " << place;
    } catch (const EIniFileException& e) {
      EXPECT_EQ(std::string(e.Message).rfind("Unable to write to " + place, 0), 0u) << e.Message;
    }
  }
}

// A CR LF in a value, = in a key, ] in a section name and an empty key would each change the
// file's structure; all throw and the file keeps its bytes.
TEST_F(IniFileTest, ValuesThatWouldBreakTheFileAreRefused) {
  Put("[S]\nk=old\n");
  TIniFile ini(File);
  EXPECT_THROW(ini.WriteString("S", "k", "line1\r\n[Injected]"), EIniFileException);
  EXPECT_THROW(ini.WriteString("S", "a=b", "v"), EIniFileException);
  EXPECT_THROW(ini.WriteString("S]x", "k", "v"), EIniFileException);
  EXPECT_THROW(ini.WriteString("S", "", "v"), EIniFileException);
  EXPECT_EQ(Contents(), "[S]\nk=old\n");
}

TEST_F(IniFileTest, BinaryGarbageIsReadWithoutHarmAndKeptOnWrite) {
  std::string garbage;
  // 2048 bytes made by a fixed formula, with no line structure the parser can rely on.
  for (int i = 0; i < 2048; ++i) garbage += static_cast<char>((i * 7919) % 256);
  Put(garbage);
  TIniFile ini(File);
  TStringList list;
  EXPECT_NO_THROW(ini.ReadSections(&list));
  EXPECT_EQ(ini.ReadString("Zzz", "k", "d"), "d");
  ini.WriteString("Zzz", "k", "v");
  EXPECT_EQ(ini.ReadString("Zzz", "k", "d"), "v");
  // The new section goes after the original bytes, which stay as the file's first 2048 bytes.
  EXPECT_EQ(Contents().compare(0, garbage.size(), garbage), 0);  // original bytes untouched
}

}  // namespace

// Names fold their letters, Russian ones too, but bytes that are no UTF-8
// character stay as they are: an overlong "a" is no "a" and an overlong NUL
// no NUL, in the file and in memory.
TEST_F(IniFileTest, InvalidUtf8InNamesKeepsItsBytes) {
  {
    TIniFile ini(File);
    ini.WriteString("S", "xa", "letter");
    // Each invalid sequence becomes the key "x" plus its bytes, with its description as the value,
    // next to the valid key xa.
    for (const TInvalidUtf8& C : InvalidUtf8) ini.WriteString("S", std::string("x") + C.Bytes, C.What);
  }
  TIniFile ini(File);
  EXPECT_EQ(ini.ReadString("s", "XA", "?"), "letter");
  for (const TInvalidUtf8& C : InvalidUtf8) {
    EXPECT_EQ(ini.ReadString("S", std::string("x") + C.Bytes, "?"), C.What) << C.What;
    // The upper-case X finds the same key: the ASCII letter folds while the invalid bytes must
    // match exactly.
    EXPECT_EQ(ini.ReadString("S", std::string("X") + C.Bytes, "?"), C.What) << C.What;
    EXPECT_NE(Contents().find(std::string("x") + C.Bytes + "="), std::string::npos) << C.What;
  }
  TStringList Keys;
  ini.ReadSection("S", &Keys);
  // One key per invalid entry plus xa, so no invalid name merged with another or with xa.
  EXPECT_EQ(Keys.GetCount(), static_cast<int>(std::size(InvalidUtf8)) + 1);
}
