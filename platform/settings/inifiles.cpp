/*
 * Works with ini files in two layers. TCustomIniFile builds typed values, key listings and
 * existence checks on top of the string and section methods. TIniFile supplies those methods by
 * loading the whole file into a TIniDoc of lines on each call, under one process-wide lock.
 * Readers classify lines and search sections and keys in order, so the first match wins. Writers
 * check names and values, then run their edit inside Modify, which rereads the file under the
 * lock, changes lines and saves only when the serialized text differs; lines left alone keep their
 * bytes.
 */
#include "platform/settings/inifiles.h"

#include <charconv>
#include <mutex>
#include <vector>

#include "platform/rtl/classes.h"
#include "platform/rtl/savefile.h"
#include "platform/settings/inifiles_support.h"

// ---- TCustomIniFile: typed access through the string readers and writers --

Integer TCustomIniFile::ReadInteger(const AnsiString& Section, const AnsiString& Ident,
                                    Integer Default) {
  // A missing key is read as an empty string, so the parse alone decides between the stored number
  // and Default.
  return SettingsStrToIntDef(ReadString(Section, Ident, AnsiString()), Default);
}

void TCustomIniFile::WriteInteger(const AnsiString& Section, const AnsiString& Ident,
                                  Integer Value) {
  WriteString(Section, Ident, std::to_string(Value));
}

bool TCustomIniFile::ReadBool(const AnsiString& Section, const AnsiString& Ident, bool Default) {
  // Default travels through ReadInteger as 1 or 0, and any nonzero number, such as "2" or "-1",
  // reads as true.
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const AnsiString& Section, const AnsiString& Ident, bool Value) {
  WriteString(Section, Ident, Value ? "1" : "0");
}

double TCustomIniFile::ReadFloat(const AnsiString& Section, const AnsiString& Ident,
                                 double Default) {
  // Commas become dots, so "1,5" and "1.5" both read as 1.5. from_chars rejects a leading '+', so
  // it is skipped here. The whole trimmed text must parse: "1.5x" and "1,000.5" (which becomes
  // "1.000.5") both give Default.
  AnsiString s = SettingsTrim(ReadString(Section, Ident, AnsiString()));
  if (s.empty()) return Default;
  for (char& c : s)
    if (c == ',') c = '.';
  const char* first = s.data();
  if (*first == '+') ++first;
  double v = 0;
  auto [end, ec] = std::from_chars(first, s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return Default;
  return v;
}

void TCustomIniFile::WriteFloat(const AnsiString& Section, const AnsiString& Ident, double Value) {
  char buf[64];
  // to_chars without a format writes the shortest text that reads back as the same double, always
  // with '.', so ReadFloat recovers the exact value. A failed conversion writes an empty string.
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, Value);
  WriteString(Section, Ident, AnsiString(buf, ec == std::errc() ? end : buf));
}

// Keys come from ReadSection, then each value comes from its own ReadString call. A null Strings
// returns before any file access.
void TCustomIniFile::ReadSectionValues(const AnsiString& Section, TStrings* Strings) {
  if (!Strings) return;
  TStringList keys;
  ReadSection(Section, &keys);
  Strings->BeginUpdate();
  // The catch ends the update and rethrows, so a failing ReadString or Add never leaves Strings
  // inside BeginUpdate.
  try {
    Strings->Clear();
    for (int i = 0; i < keys.GetCount(); ++i) {
      AnsiString key = keys.Get(i);
      Strings->Add(key + "=" + ReadString(Section, key, AnsiString()));
    }
  } catch (...) {
    Strings->EndUpdate();
    throw;
  }
  Strings->EndUpdate();
}

bool TCustomIniFile::SectionExists(const AnsiString& Section) {
  TStringList keys;
  ReadSection(Section, &keys);
  // A section that holds only comments or blank lines counts as absent, because ReadSection lists
  // only keys.
  return keys.GetCount() > 0;
}

bool TCustomIniFile::ValueExists(const AnsiString& Section, const AnsiString& Ident) {
  TStringList keys;
  ReadSection(Section, &keys);
  // This base version lists the section's keys and searches the list; TIniFile overrides it with a
  // direct FindKey lookup.
  return keys.IndexOf(Ident) >= 0;
}

// ---- TIniFile --------------------------------------------------------------

namespace {

// One process-wide lock: a read-modify-write of a file must not interleave
// with another thread's.
std::mutex& IniLock() {
  // A function-local static is initialized once even when threads race for it. The lock spans
  // every file and every TIniFile object, not just one file.
  static std::mutex m;
  return m;
}

enum class TLineKind { Other, Comment, Section, Key };

struct TLineInfo {
  TLineKind Kind = TLineKind::Other;
  AnsiString Name;  // section name or key, trimmed
  size_t Eq = 0;    // position of "=" for keys
};

// The first character is tested on the trimmed text, so indented "[S]" and "; c" lines are
// recognised. A section name lies between '[' and the first ']' (or the end of the line), and text
// after ']' is ignored. Any other line with '=' is a key, with Eq indexing the untrimmed Line as
// ValueOf expects.
TLineInfo Classify(const AnsiString& Line) {
  TLineInfo info;
  AnsiString t = SettingsTrim(Line);
  if (t.empty()) return info;
  if (t[0] == ';') {
    info.Kind = TLineKind::Comment;
  } else if (t[0] == '[') {
    info.Kind = TLineKind::Section;
    size_t close = t.find(']');
    info.Name = SettingsTrim(t.substr(1, close == AnsiString::npos ? AnsiString::npos : close - 1));
  } else if (size_t eq = Line.find('='); eq != AnsiString::npos) {
    info.Kind = TLineKind::Key;
    info.Eq = eq;
    info.Name = SettingsTrim(Line.substr(0, eq));
  }
  return info;
}

// Quotes are removed only when both ends carry the same quote character: 'x' gives x, while "x' is
// kept as it is.
AnsiString ValueOf(const AnsiString& Line, size_t Eq) {
  AnsiString v = SettingsTrim(Line.substr(Eq + 1));
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    v = v.substr(1, v.size() - 2);
  return v;
}

// One line of the file and the line end that followed it ("" for a last
// line without one).
struct TIniLine {
  AnsiString Text;
  AnsiString End;
};

// The file as lines: CR LF, LF and a lone CR each end a line, as the
// platform's profile files read them. Every line keeps its own line end, so
// that lines we do not touch are written back byte for byte.
struct TIniDoc {
  // Kept so that Modify can skip the save when the edit changed nothing.
  AnsiString Original;
  bool Bom = false;
  AnsiString Eol = "\r\n";  // the end of lines we add: the file's first, CR LF for a new file
  std::vector<TIniLine> Lines;

  // CR followed by LF is taken as one line end because CR and then LF are consumed in that order,
  // while LF followed by CR ends two lines. "a\nb" gives "a" with end "\n" and "b" with end "". A
  // leading BOM is stripped and remembered.
  void Parse(const AnsiString& Data) {
    Original = Data;
    size_t pos = 0;
    if (Data.compare(0, 3, "\xEF\xBB\xBF") == 0) {
      Bom = true;
      pos = 3;
    }
    bool styleSeen = false;
    while (pos < Data.size()) {
      size_t end = Data.find_first_of("\r\n", pos);
      if (end == AnsiString::npos) end = Data.size();
      size_t next = end;
      if (next < Data.size() && Data[next] == '\r') ++next;
      if (next < Data.size() && Data[next] == '\n') ++next;
      Lines.push_back(TIniLine{Data.substr(pos, end - pos), Data.substr(end, next - end)});
      if (!styleSeen && next > end) {
        Eol = Lines.back().End;
        styleSeen = true;
      }
      pos = next;
    }
  }

  // Added lines take Eol, so they match the file's first line end.
  TIniLine Line(const AnsiString& Text) const { return TIniLine{Text, Eol}; }

  // Every Text and End is stored, so an unedited doc reproduces the parsed data exactly; Modify
  // relies on this to compare against Original.
  AnsiString Serialize() const {
    AnsiString out = Bom ? "\xEF\xBB\xBF" : "";
    for (size_t i = 0; i < Lines.size(); ++i) {
      out += Lines[i].Text;
      // A line that was last without a line end gets one when lines follow it.
      out += Lines[i].End.empty() && i + 1 < Lines.size() ? Eol : Lines[i].End;
    }
    return out;
  }

  // Index of the header line of the first section called Name, or -1.
  long FindSection(const AnsiString& Name, size_t From = 0) const {
    // Names come from Classify already trimmed and are compared with SettingsSameText. From lets a
    // search start past an earlier header.
    for (size_t i = From; i < Lines.size(); ++i) {
      TLineInfo info = Classify(Lines[i].Text);
      if (info.Kind == TLineKind::Section && SettingsSameText(info.Name, Name))
        return static_cast<long>(i);
    }
    return -1;
  }

  // One past the last line of the section whose header is at Header.
  size_t SectionEnd(size_t Header) const {
    // The range stops at the next header of any name, so a later duplicate "[S]" starts a range of
    // its own.
    size_t i = Header + 1;
    while (i < Lines.size() && Classify(Lines[i].Text).Kind != TLineKind::Section) ++i;
    return i;
  }

  // Searches only between the header and SectionEnd, so keys in a later duplicate section are not
  // found, and the first matching key wins.
  long FindKey(size_t Header, const AnsiString& Key) const {
    size_t end = SectionEnd(Header);
    for (size_t i = Header + 1; i < end; ++i) {
      TLineInfo info = Classify(Lines[i].Text);
      if (info.Kind == TLineKind::Key && SettingsSameText(info.Name, Key))
        return static_cast<long>(i);
    }
    return -1;
  }
};

// Loads the file for reading; a missing or unreadable file is empty.
TIniDoc LoadForRead(const AnsiString& FileName) {
  AnsiString data;
  TIniDoc doc;
  // Any status other than Ok leaves the doc empty, so reads return their defaults.
  if (SettingsReadFile(FileName, data) == TSettingsRead::Ok) doc.Parse(data);
  return doc;
}

[[noreturn]] void WriteError(const AnsiString& FileName, const AnsiString& Why) {
  throw EIniFileException("Unable to write to " + FileName + " (" + Why + ")");
}

// Runs Change on the file's lines and writes the file when they changed.
template <class F>
void Modify(const AnsiString& FileName, F Change) {
  // The lock is held across read, edit and save, so two threads' changes to a file cannot
  // interleave and lose one of them.
  std::lock_guard<std::mutex> lock(IniLock());
  AnsiString data;
  TIniDoc doc;
  switch (SettingsReadFile(FileName, data)) {
    case TSettingsRead::Ok: doc.Parse(data); break;
    case TSettingsRead::Missing: break;
    // Writing now would lose the part we could not read.
    case TSettingsRead::Failed: WriteError(FileName, "the file cannot be read");
  }
  Change(doc);
  AnsiString out = doc.Serialize();
  // When the edit leaves the text identical, for example writing "K=V" over an existing "K=V"
  // line, no save happens.
  if (out == doc.Original) return;
  AnsiString why;
  // SaveWholeFile fills why on failure, and that reason goes into the exception message.
  if (!SaveWholeFile(FileName, out, why)) WriteError(FileName, why);
}

// A CR or LF in a name or value would split the entry into lines that Parse reads apart, so
// writers reject both.
bool HasLineBreak(const AnsiString& S) { return S.find_first_of("\r\n") != AnsiString::npos; }

}  // namespace

AnsiString TIniFile::ReadString(const AnsiString& Section, const AnsiString& Ident,
                                const AnsiString& Default) {
  std::lock_guard<std::mutex> lock(IniLock());
  TIniDoc doc = LoadForRead(GetFileName());
  long header = doc.FindSection(SettingsTrim(Section));
  if (header < 0) return Default;
  long line = doc.FindKey(static_cast<size_t>(header), SettingsTrim(Ident));
  if (line < 0) return Default;
  const AnsiString& text = doc.Lines[static_cast<size_t>(line)].Text;
  // Classify runs again on the found line only to get the position of '='.
  return ValueOf(text, Classify(text).Eq);
}

void TIniFile::WriteString(const AnsiString& Section, const AnsiString& Ident,
                           const AnsiString& Value) {
  AnsiString section = SettingsTrim(Section);
  AnsiString key = SettingsTrim(Ident);
  // Each rejected name would read back differently: ']' would cut the section name, '=' would
  // split the key, and a key starting with '[' or ';' would read as a header or a comment. An
  // empty section name is allowed and is written as "[]".
  if (HasLineBreak(section) || section.find(']') != AnsiString::npos)
    WriteError(GetFileName(), "invalid section name '" + Section + "'");
  if (key.empty() || HasLineBreak(key) || key.find('=') != AnsiString::npos || key[0] == '[' ||
      key[0] == ';')
    WriteError(GetFileName(), "invalid key name '" + Ident + "'");
  if (HasLineBreak(Value)) WriteError(GetFileName(), "line breaks cannot be stored in a value");

  Modify(GetFileName(), [&](TIniDoc& doc) {
    // The value is written untrimmed and unquoted, so ValueOf drops surrounding blanks or a quote
    // pair when it is read back.
    TIniLine line = doc.Line(key + "=" + Value);
    long header = doc.FindSection(section);
    if (header < 0) {
      // A new section goes at the end of the file, with a blank line before it unless the file is
      // empty or already ends with a blank line.
      if (!doc.Lines.empty() && !SettingsTrim(doc.Lines.back().Text).empty()) doc.Lines.push_back(doc.Line(""));
      doc.Lines.push_back(doc.Line("[" + section + "]"));
      doc.Lines.push_back(line);
      return;
    }
    long at = doc.FindKey(static_cast<size_t>(header), key);
    if (at >= 0) {
      // Only Text is replaced, so the line keeps its own line end.
      doc.Lines[static_cast<size_t>(at)].Text = line.Text;
      return;
    }
    // After the section's last non-blank line, so a blank separator stays.
    size_t end = doc.SectionEnd(static_cast<size_t>(header));
    while (end > static_cast<size_t>(header) + 1 && SettingsTrim(doc.Lines[end - 1].Text).empty()) --end;
    // For the lines "[A]", "x=1", "", "[B]", end is 3 and backs up to 2, so "y=2" goes after "x=1"
    // and the blank line stays before "[B]".
    doc.Lines.insert(doc.Lines.begin() + static_cast<long>(end), line);
  });
}

// Only the first section with that name is listed. The file is read under the lock, and Strings is
// filled after the lock is released.
void TIniFile::ReadSection(const AnsiString& Section, TStrings* Strings) {
  if (!Strings) return;
  std::vector<AnsiString> keys;
  {
    std::lock_guard<std::mutex> lock(IniLock());
    TIniDoc doc = LoadForRead(GetFileName());
    long header = doc.FindSection(SettingsTrim(Section));
    if (header >= 0) {
      size_t end = doc.SectionEnd(static_cast<size_t>(header));
      for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i) {
        TLineInfo info = Classify(doc.Lines[i].Text);
        if (info.Kind != TLineKind::Key) continue;
        bool seen = false;
        for (const AnsiString& k : keys) seen = seen || SettingsSameText(k, info.Name);
        // Duplicate keys are listed once, by their first spelling, matching ReadString, which only
        // sees the first.
        if (!seen) keys.push_back(info.Name);
      }
    }
  }
  Strings->BeginUpdate();
  Strings->Clear();
  for (const AnsiString& k : keys) Strings->Add(k);
  Strings->EndUpdate();
}

// A section repeated in the file is listed once, by its first spelling, in file order.
void TIniFile::ReadSections(TStrings* Strings) {
  if (!Strings) return;
  std::vector<AnsiString> names;
  {
    std::lock_guard<std::mutex> lock(IniLock());
    TIniDoc doc = LoadForRead(GetFileName());
    for (const TIniLine& line : doc.Lines) {
      TLineInfo info = Classify(line.Text);
      if (info.Kind != TLineKind::Section) continue;
      bool seen = false;
      for (const AnsiString& n : names) seen = seen || SettingsSameText(n, info.Name);
      if (!seen) names.push_back(info.Name);
    }
  }
  Strings->BeginUpdate();
  Strings->Clear();
  for (const AnsiString& n : names) Strings->Add(n);
  Strings->EndUpdate();
}

void TIniFile::EraseSection(const AnsiString& Section) {
  AnsiString section = SettingsTrim(Section);
  // Every copy of the section goes, or a later one would show up instead.
  Modify(GetFileName(), [&](TIniDoc& doc) {
    // Each pass removes the first remaining copy, from its header up to the next header, then
    // searches again from the top.
    for (long header = doc.FindSection(section); header >= 0; header = doc.FindSection(section)) {
      auto first = doc.Lines.begin() + header;
      doc.Lines.erase(first, doc.Lines.begin() + static_cast<long>(doc.SectionEnd(static_cast<size_t>(header))));
    }
  });
}

void TIniFile::DeleteKey(const AnsiString& Section, const AnsiString& Ident) {
  AnsiString section = SettingsTrim(Section);
  AnsiString key = SettingsTrim(Ident);
  Modify(GetFileName(), [&](TIniDoc& doc) {
    long header = doc.FindSection(section);
    if (header < 0) return;
    // Every duplicate of the key in the first section goes, so no later duplicate becomes visible.
    // Only the first section with that name is changed.
    for (long at = doc.FindKey(static_cast<size_t>(header), key); at >= 0;
         at = doc.FindKey(static_cast<size_t>(header), key))
      doc.Lines.erase(doc.Lines.begin() + at);
  });
}

// Answers with one FindKey under the lock instead of listing all keys as the base version does.
bool TIniFile::ValueExists(const AnsiString& Section, const AnsiString& Ident) {
  std::lock_guard<std::mutex> lock(IniLock());
  TIniDoc doc = LoadForRead(GetFileName());
  long header = doc.FindSection(SettingsTrim(Section));
  return header >= 0 && doc.FindKey(static_cast<size_t>(header), SettingsTrim(Ident)) >= 0;
}
