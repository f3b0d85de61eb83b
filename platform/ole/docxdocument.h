// The word-processing server's documents: an Office Open XML document body
// as a row of blocks (paragraphs and tables), character positions over them
// as the server's callers count them, and the package read and written.
//
// A document read from a file keeps every part of its package and every
// block of its body as it was; what the server adds (typed paragraphs,
// tables) is written in among them. Positions: each character of a text
// counts one, a paragraph's end one, a table cell's end one and a table
// row's end one; tabs and line breaks one each.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/sysbase.h"

class EDocumentError : public Exception {
public:
  using Exception::Exception;
};

// Paragraph alignment as the server's callers give it.
enum TDocAlign { daLeft = 0, daCenter = 1, daRight = 2, daJustify = 3 };

struct TDocCell {
  AnsiString Text;
  TDocAlign Align = daLeft;
};

struct TDocTable {
  TDocTable(int ARows, int ACols)
      : Rows(ARows), Cols(ACols), Cells(static_cast<std::size_t>(ARows) * static_cast<std::size_t>(ACols)) {}
  int Rows, Cols;
  std::vector<TDocCell> Cells;  // row by row
  TDocCell& At(int Row, int Col) {  // from 1
    return Cells[static_cast<std::size_t>(Row - 1) * static_cast<std::size_t>(Cols) + static_cast<std::size_t>(Col - 1)];
  }
};
using TDocTableRef = std::shared_ptr<TDocTable>;

class TDocxDocument {
public:
  // Tables larger than this are refused.
  static constexpr long long MaxTableCells = 1LL << 24;

  // A new document: one empty paragraph.
  TDocxDocument();
  // EDocumentError for what is not a word-processing document, is damaged
  // or too large.
  static TDocxDocument Read(std::string Bytes);
  // Writes the package to FileName (the caller makes it a temporary file).
  void Write(const std::string& FileName) const;

  long long Length() const;
  // Text typed at Pos: the position after it.
  long long TypeText(long long Pos, const AnsiString& Text);
  // A paragraph end typed at Pos: the position after it.
  long long TypeParagraph(long long Pos);
  // A new empty paragraph after everything else.
  void AddParagraph();
  // The first position of the last paragraph.
  long long LastParagraphStart() const;
  bool FindBookmark(const AnsiString& Name, long long& Pos) const;
  // A new table at Pos: before the block there when Pos is its start,
  // else after it (a paragraph of ours is split at Pos).
  TDocTableRef AddTable(long long Pos, int Rows, int Cols);
  int TableCount() const;

private:
  enum TBlockKind { bkXml, bkParagraph, bkTable };
  struct TBlock {
    TBlockKind Kind = bkParagraph;
    int Id = 0;
    std::string Xml;        // bkXml: the block as read
    long long XmlLength = 0;
    bool XmlTable = false;
    AnsiString Text;        // bkParagraph
    bool Open = false;      // typed ahead of read content, its end not typed yet
    TDocTableRef Table;     // bkTable
  };
  struct TBookmark {
    AnsiString Name;
    int BlockId;
    long long Offset;
  };

  static bool IsTable(const TBlock& B);  // ours or one read
  long long BlockLength(const TBlock& B) const;
  // The block at Pos and the offset into it; Blocks.size() past the end.
  std::pair<std::size_t, long long> Locate(long long Pos) const;
  long long StartOf(std::size_t Index) const;
  TBlock NewBlock(TBlockKind Kind);
  std::string BodyXml() const;

  std::string FHead, FTail;  // the main part around the blocks
  std::string FPrefix;       // the word-processing namespace's prefix with ":", or ""
  std::string FMainPart = "word/document.xml";
  std::vector<std::pair<std::string, std::string>> FParts;  // every other part, in order
  std::vector<TBlock> FBlocks;
  std::vector<TBookmark> FBookmarks;
  int FNextId = 1;
};
