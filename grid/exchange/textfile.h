// Helpers shared by the grid's text exchange: whole-file reads and
// replace-on-success writes, line walking by offsets, percentages for
// OnFileProgress and character counts of UTF-8 text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/savefile.h"
#include "platform/rtl/sysbase.h"

class VIduZozezuVodu;

// The whole file; a missing or unreadable file raises EFOpenError.
std::string ReadWholeFile(const AnsiString& FileName);

// What a writer raises when its file cannot be made: by default the
// stream's EFCreateError with the system's reason; a writer whose error is
// its own text followed by the file name gives the text, raised as the
// grid's EDidAvovError or the platform's general Exception.
struct TCreateError {
  const char* Text = nullptr;
  bool Grid = true;
  static TCreateError OfGrid(const char* Text) { return {Text, true}; }
  static TCreateError General(const char* Text) { return {Text, false}; }
};

// A save of a grid's file through the platform's safe save (TSaveFile): the
// old file stays until the new one is complete and on the disk. The new
// file is made at construction (failures as TCreateError says); write and
// commit failures raise EFCreateError. Without Commit the new file goes away.
// A large save writes its bytes in pieces (Write) and then commits.
class TFileReplacer {
public:
  explicit TFileReplacer(const AnsiString& FileName, TCreateError OnCreate = {});
  void Write(std::string_view Data);
  void Commit(std::string_view Data = {});

private:
  AnsiString FFileName;
  TSaveFile FFile;
};

inline void ReplaceFile(const AnsiString& FileName, std::string_view Data) { TFileReplacer(FileName).Commit(Data); }

// Lines as the string lists read them: CR LF, CR and LF each end a line, a
// final line break adds no empty line; a UTF-8 byte order mark is skipped.
class TLineWalker {
public:
  explicit TLineWalker(std::string_view Text);
  bool Next(std::string_view& Line);
  // Lines left from the current position on.
  std::size_t CountRest() const;

private:
  std::string_view FText;
  std::size_t FPos = 0;
};

// Done * 100 / Total to the nearest integer, halves to even (Total > 0).
int RoundedPercent(long long Done, long long Total);

// Fires the grid's OnFileProgress when the rounded percentage differs from
// the last one fired; the first value always fires.
class TFileProgress {
public:
  explicit TFileProgress(VIduZozezuVodu& Grid) : FGrid(Grid) {}
  bool Active() const;
  void Report(long long Done, long long Total);

private:
  VIduZozezuVodu& FGrid;
  int FLast = -1;
};

// Characters of a UTF-8 text as the platform's decoder steps through it: a
// valid sequence is one character and any other byte is one on its own, so
// every byte belongs to exactly one character and text cut at characters
// loses none. Every measure, cut and split of column-aligned text uses it.
int Utf8Length(std::string_view S);
// The first N characters of S.
std::string_view Utf8Left(std::string_view S, int N);
// Starts becomes the byte offset of every character of S, then S.size().
void Utf8Starts(std::string_view S, std::vector<std::size_t>& Starts);
