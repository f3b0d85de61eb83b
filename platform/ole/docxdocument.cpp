/*
 * Holds a word-processing package as its parts plus the main document cut into a head, a list of
 * blocks and a tail, so read content is written back unchanged while paragraphs and tables are
 * inserted between its top-level children. Read keeps every part's bytes and parses the main part
 * once, turning each child of the body into a bkXml block with its length in positions. TypeText,
 * TypeParagraph, AddTable and FindBookmark address the document by those positions through Locate
 * and StartOf. BodyXml joins head, blocks and tail, and Write stores that text as the main part
 * with every other part as read.
 */
#include "platform/ole/docxdocument.h"

#include <QString>
#include <QXmlStreamReader>
#include <algorithm>

#include "platform/ole/officecommon.h"
#include "platform/ole/officepackage.h"
#include "platform/ole/xmltext.h"
#include "platform/rtl/codepages.h"
#include "platform/rtl/sysutils.h"

namespace {

constexpr const char* WordNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
// 512 MiB for the unpacked parts together.
constexpr std::size_t MaxPackageSize = std::size_t(512) << 20;
constexpr int TextWidthTwips = 9638;  // an A4 page less 2 cm margins

constexpr const char* ContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/word/document.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
    "</Types>";
constexpr const char* RootRels =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"word/document.xml\"/>"
    "</Relationships>";
constexpr const char* NewHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
constexpr const char* NewTail =
    "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
    "<w:pgMar w:top=\"1134\" w:right=\"1134\" w:bottom=\"1134\" w:left=\"1134\" w:header=\"709\" w:footer=\"709\" "
    "w:gutter=\"0\"/></w:sectPr></w:body></w:document>";

// Counts UTF-16 units but skips low surrogates, so a surrogate pair counts once: "a" plus one
// emoji is 3 units and 2 positions.
long long Chars(QStringView S) {
  long long N = 0;
  for (QChar C : S)
    if (!C.isLowSurrogate()) ++N;
  return N;
}

long long Chars(const AnsiString& S) { return static_cast<long long>(CharCount(S)); }

// Runs of a text: line breaks and tabs become their elements.
void AppendRuns(std::string& Out, const std::string& W, const AnsiString& Text) {
  const AnsiString Clean = CleanUtf8(Text, true);
  Out += "<" + W + "r>";
  std::string Run;
  auto Flush = [&] {
    if (Run.empty()) return;
    Out += "<" + W + "t xml:space=\"preserve\">";
    AppendXmlEscaped(Out, Run);
    Out += "</" + W + "t>";
    Run.clear();
  };
  for (std::size_t I = 0; I < Clean.size(); ++I) {
    const char C = Clean[I];
    if (C == '\r' || C == '\n') {
      // A CR LF pair gives a single break, the same as a lone CR or LF.
      if (C == '\r' && I + 1 < Clean.size() && Clean[I + 1] == '\n') ++I;
      Flush();
      Out += "<" + W + "br/>";
    } else if (C == '\t') {
      Flush();
      Out += "<" + W + "tab/>";
    } else {
      Run += C;
    }
  }
  Flush();
  Out += "</" + W + "r>";
}

void AppendParagraph(std::string& Out, const std::string& W, const AnsiString& Text, TDocAlign Align) {
  // An empty left-aligned paragraph is written as one empty element.
  if (Text.empty() && Align == daLeft) {
    Out += "<" + W + "p/>";
    return;
  }
  Out += "<" + W + "p>";
  // Indexed by Align's value, so the names follow the order of TDocAlign.
  static const char* const Jc[] = {"left", "center", "right", "both"};
  if (Align != daLeft) Out += "<" + W + "pPr><" + W + "jc " + W + "val=\"" + Jc[Align] + "\"/></" + W + "pPr>";
  if (!Text.empty()) AppendRuns(Out, W, Text);
  Out += "</" + W + "p>";
}

void AppendTable(std::string& Out, const std::string& W, const TDocTable& T) {
  // The text width is split evenly: 3 columns give 9638 / 3 = 3212 twips each; the outer max keeps
  // each at least 1.
  const int ColWidth = std::max(1, TextWidthTwips / std::max(1, T.Cols));
  const std::string Line = " " + W + "val=\"single\" " + W + "sz=\"4\" " + W + "space=\"0\" " + W + "color=\"auto\"/>";
  Out += "<" + W + "tbl><" + W + "tblPr><" + W + "tblW " + W + "w=\"0\" " + W + "type=\"auto\"/><" + W + "tblBorders>";
  for (const char* Side : {"top", "left", "bottom", "right", "insideH", "insideV"}) Out += "<" + W + Side + Line;
  Out += "</" + W + "tblBorders></" + W + "tblPr><" + W + "tblGrid>";
  const std::string GridCol = "<" + W + "gridCol " + W + "w=\"" + std::to_string(ColWidth) + "\"/>";
  for (int C = 0; C < T.Cols; ++C) Out += GridCol;
  Out += "</" + W + "tblGrid>";
  const std::string CellStart = "<" + W + "tc><" + W + "tcPr><" + W + "tcW " + W + "w=\"" + std::to_string(ColWidth) +
                                "\" " + W + "type=\"dxa\"/></" + W + "tcPr>";
  for (int R = 0; R < T.Rows; ++R) {
    Out += "<" + W + "tr>";
    for (int C = 0; C < T.Cols; ++C) {
      // Cells are stored row after row: cell (R, C) sits at R * Cols + C, computed in size_t.
      const TDocCell& Cell = T.Cells[static_cast<std::size_t>(R) * static_cast<std::size_t>(T.Cols) + static_cast<std::size_t>(C)];
      Out += CellStart;
      AppendParagraph(Out, W, Cell.Text, Cell.Align);
      Out += "</" + W + "tc>";
    }
    Out += "</" + W + "tr>";
  }
  Out += "</" + W + "tbl>";
}

std::string Utf8(QStringView S) { return S.toUtf8().toStdString(); }

}  // namespace

TDocxDocument::TDocxDocument() : FHead(NewHead), FTail(NewTail), FPrefix("w:") {
  // The main part's bytes stay empty: Write takes them from BodyXml. A new document starts with
  // one empty paragraph.
  FParts = {{"[Content_Types].xml", ContentTypes}, {"_rels/.rels", RootRels}, {FMainPart, ""}};
  FBlocks.push_back(NewBlock(bkParagraph));
}

TDocxDocument::TBlock TDocxDocument::NewBlock(TBlockKind Kind) {
  TBlock B;
  B.Kind = Kind;
  // Ids are never reused within a document, so bookmarks that name a block by Id still find it
  // after blocks are inserted before it.
  B.Id = FNextId++;
  return B;
}

TDocxDocument TDocxDocument::Read(std::string Bytes) {
  if (IsCompoundDocument(Bytes))
    throw EDocumentError("the file is a binary word-processing document, which is not read here: save it as .docx");
  if (!TZipReader::LooksLikeZip(Bytes)) throw EDocumentError("the file is not a word-processing document");
  TDocxDocument D;
  // The constructor's parts and first paragraph would otherwise join what is read.
  D.FParts.clear();
  D.FBlocks.clear();
  std::string Main;
  try {
    const TZipReader Zip(std::move(Bytes));
    D.FMainPart = MainPartOf(Zip);
    if (D.FMainPart.empty()) throw EDocumentError("the file is not a word-processing document");
    std::size_t Total = 0;
    for (const std::string& Name : Zip.Names()) {
      if (!Name.empty() && Name.back() == '/') continue;  // folders
      std::string Part = Zip.Read(Name);
      // Parts are written back as they are: one cut short would make the
      // saved document fail its check, so it is refused now.
      if (!PartLooksWhole(Name, Part)) throw EZipError("part \"" + Name + "\" is cut short");
      Total += Part.size();
      // The sum of every part's unpacked size is checked as each is read, so a huge package is
      // refused before all of it is held.
      if (Total > MaxPackageSize) throw EDocumentError("the document is too large");
      if (Name == D.FMainPart) {
        Main = std::move(Part);
        // The main part is listed with no bytes, keeping its place in the part order; Write fills
        // it from BodyXml.
        Part.clear();
      }
      D.FParts.emplace_back(Name, std::move(Part));
    }
  } catch (const EZipError& E) {
    throw EDocumentError("the document is damaged: " + E.Message);
  }

  // The main part is written back in UTF-8, whatever it was read in.
  const TXmlText Decoded = XmlToUtf8(Main);
  if (!Decoded.Problem.empty()) throw EDocumentError("the document cannot be read: " + Decoded.Problem);
  const QString Text = QString::fromUtf8(Decoded.Utf8.data(), static_cast<qsizetype>(Decoded.Utf8.size()));
  QXmlStreamReader R(Text);
  // Depth counts open elements, the root being 1; BodyDepth is -1 before the body, 2 inside it and
  // -2 after it.
  int Depth = 0, BodyDepth = -1;
  bool EmptyBody = false;
  std::string BodyName;
  // Offsets in UTF-16 units of Text, used to cut the head, the blocks and the tail out of it.
  qint64 HeadEnd = -1, BodyEnd = -1, BlockFrom = -1;
  struct TTop {
    qint64 From, To;
    bool SectPr, Table;
    long long Length;
  };
  std::vector<TTop> Tops;
  struct TMark {
    std::string Name;
    std::size_t Top;
    long long Offset;
  };
  std::vector<TMark> Marks;
  // Positions counted so far in the current top-level child.
  long long Count = 0;
  bool InText = false;
  qint64 Last = 0;
  const QString W = QString::fromLatin1(WordNamespace);
  while (!R.atEnd()) {
    const auto T = R.readNext();
    // After readNext the offset lies just past the token read, so a start tag's Here is its end
    // and an end tag's Here is the end of the element.
    const qint64 Here = R.characterOffset();
    if (T == QXmlStreamReader::StartElement) {
      ++Depth;
      const bool IsW = R.namespaceUri() == W;
      const QStringView Name = R.name();
      if (Depth == 1) {
        if (!IsW || Name != QLatin1StringView("document")) throw EDocumentError("the file is not a word-processing document");
        for (const QXmlStreamNamespaceDeclaration& N : R.namespaceDeclarations())
          if (N.namespaceUri() == W) D.FPrefix = N.prefix().isEmpty() ? std::string() : Utf8(N.prefix()) + ":";
      } else if (Depth == 2 && IsW && Name == QLatin1StringView("body")) {
        // BodyDepth is -1 only until the first body, so a second body at depth 2 is refused.
        if (BodyDepth != -1) throw EDocumentError("the document has more than one body");
        BodyDepth = Depth;
        // The head runs up to just past the body's start tag, so it includes that tag.
        HeadEnd = Here;
        BodyName = Utf8(R.qualifiedName());
      } else if (BodyDepth > 0 && Depth == BodyDepth + 1) {
        // A block starts where the previous one ended, so whitespace between children goes with
        // the following block.
        BlockFrom = Tops.empty() ? HeadEnd : Tops.back().To;
        Count = 0;
      }
      if (BodyDepth > 0 && Depth > BodyDepth && IsW) {
        if (Name == QLatin1StringView("t")) {
          InText = true;
        } else if (Name == QLatin1StringView("tab") || Name == QLatin1StringView("br") ||
                   Name == QLatin1StringView("cr")) {
          // A tab or a break is one position; characters inside t elements are counted by Chars.
          ++Count;
        } else if (Name == QLatin1StringView("bookmarkStart")) {
          // The bookmark keeps the index of the child being read and the positions counted in it
          // so far; its name is the Word-namespace name attribute.
          Marks.push_back({Utf8(R.attributes().value(W, QLatin1StringView("name"))), Tops.size(), Count});
        }
      }
    } else if (T == QXmlStreamReader::EndElement) {
      const bool IsW = R.namespaceUri() == W;
      const QStringView Name = R.name();
      if (BodyDepth > 0 && Depth > BodyDepth && IsW) {
        if (Name == QLatin1StringView("t")) InText = false;
        // Every paragraph, row or cell end adds one position.
        if (Name == QLatin1StringView("p") || Name == QLatin1StringView("tr") || Name == QLatin1StringView("tc")) ++Count;
      }
      // A child of the body ends here: its span runs from BlockFrom to just past its end tag.
      if (BodyDepth > 0 && Depth == BodyDepth + 1)
        Tops.push_back({BlockFrom, Here, IsW && Name == QLatin1StringView("sectPr"),
                        IsW && Name == QLatin1StringView("tbl"), Count});
      if (Depth == BodyDepth) {
        // The end of the token before the body's end tag; it only shows that the body was closed.
        BodyEnd = Last;
        EmptyBody = Here == HeadEnd;  // <w:body/>
        BodyDepth = -2;  // a second body is not read as one
      }
      --Depth;
    } else if (T == QXmlStreamReader::Characters && InText) {
      Count += Chars(R.text());
    }
    Last = Here;
  }
  if (R.hasError()) throw EDocumentError("the document is damaged: " + R.errorString().toStdString());
  if (HeadEnd < 0 || BodyEnd < 0) throw EDocumentError("the document has no body");

  // A section properties element closing the body is not a block: it stays in the tail, so blocks
  // added at the end go before it.
  const bool EndsWithSection = !Tops.empty() && Tops.back().SectPr;
  const std::size_t Blocks = Tops.size() - (EndsWithSection ? 1 : 0);
  std::vector<int> Ids;
  for (std::size_t I = 0; I < Blocks; ++I) {
    TBlock B = D.NewBlock(bkXml);
    B.Xml = Utf8(QStringView(Text).mid(Tops[I].From, Tops[I].To - Tops[I].From));
    B.XmlLength = Tops[I].Length;
    B.XmlTable = Tops[I].Table;
    Ids.push_back(B.Id);
    D.FBlocks.push_back(std::move(B));
  }
  // The tail starts after the last block, or just after the body's start tag when there is none.
  const qint64 TailFrom = Blocks ? Tops[Blocks - 1].To : HeadEnd;
  D.FHead = Utf8(QStringView(Text).left(HeadEnd));
  D.FTail = Utf8(QStringView(Text).mid(TailFrom));
  if (EmptyBody) {
    // What goes into the body needs it open: "<w:body/>" becomes
    // "<w:body>" and its end tag starts the tail.
    if (!EndsWith(D.FHead, "/>")) throw EDocumentError("the document's body cannot be read");
    // The slash of "/>" is removed, so "<w:body/>" becomes "<w:body>".
    D.FHead.erase(D.FHead.size() - 2, 1);
    D.FTail.insert(0, "</" + BodyName + ">");
  }
  for (const TMark& M : Marks)
    if (M.Top < Blocks) D.FBookmarks.push_back({M.Name, Ids[M.Top], M.Offset});
  // A body with no children gets one empty paragraph, so there is a block to type into.
  if (D.FBlocks.empty()) D.FBlocks.push_back(D.NewBlock(bkParagraph));
  return D;
}

bool TDocxDocument::IsTable(const TBlock& B) { return B.Kind == bkTable || (B.Kind == bkXml && B.XmlTable); }

long long TDocxDocument::BlockLength(const TBlock& B) const {
  switch (B.Kind) {
    case bkXml: return B.XmlLength;
    // An open paragraph has no end mark yet, so it counts only its characters.
    case bkParagraph: return Chars(B.Text) + (B.Open ? 0 : 1);
    case bkTable: {
      // One position per row end, and per cell its characters plus one for its end.
      long long N = B.Table->Rows;
      for (const TDocCell& C : B.Table->Cells) N += Chars(C.Text) + 1;
      return N;
    }
  }
  return 0;
}

long long TDocxDocument::Length() const {
  long long N = 0;
  for (const TBlock& B : FBlocks) N += BlockLength(B);
  return N;
}

std::pair<std::size_t, long long> TDocxDocument::Locate(long long Pos) const {
  long long Start = 0;
  for (std::size_t I = 0; I < FBlocks.size(); ++I) {
    const long long Len = BlockLength(FBlocks[I]);
    // Pos at a block boundary selects the block that starts there, at offset 0: with lengths 5 and
    // 3, Pos 5 gives {1, 0}, Pos 6 gives {1, 1}, Pos 8 gives {2, 0}, and a negative Pos gives {0,
    // 0}.
    if (Pos <= Start || Pos < Start + Len) return {I, std::max(0LL, Pos - Start)};
    Start += Len;
  }
  return {FBlocks.size(), 0};
}

long long TDocxDocument::StartOf(std::size_t Index) const {
  long long Start = 0;
  for (std::size_t I = 0; I < Index && I < FBlocks.size(); ++I) Start += BlockLength(FBlocks[I]);
  return Start;
}

long long TDocxDocument::TypeText(long long Pos, const AnsiString& Text) {
  if (Text.empty()) return Pos;
  const auto [Index, Offset] = Locate(Pos);
  const long long Added = Chars(Text);
  // Offset counts characters, converted to a byte offset into the UTF-8 text.
  if (Index < FBlocks.size() && FBlocks[Index].Kind == bkParagraph) {
    AnsiString& S = FBlocks[Index].Text;
    S.insert(Utf8ByteOffset(S, static_cast<std::size_t>(Offset)), Text);
    return Pos + Added;
  }
  TBlock B = NewBlock(bkParagraph);
  B.Text = Text;
  if (Index < FBlocks.size() && Offset == 0) {
    // Typed at the start of read content: the paragraph has no end of its
    // own until one is typed.
    B.Open = true;
    FBlocks.insert(FBlocks.begin() + static_cast<std::ptrdiff_t>(Index), std::move(B));
    return Pos + Added;
  }
  // Inside read content or a table, the text goes into a new paragraph after that block, and the
  // returned position is the end of that text: Pos 4 in a read block of length 10 at the start
  // gives 10 plus the text's length.
  const std::size_t At = std::min(Index + 1, FBlocks.size());
  FBlocks.insert(FBlocks.begin() + static_cast<std::ptrdiff_t>(At), std::move(B));
  return StartOf(At) + Added;
}

long long TDocxDocument::TypeParagraph(long long Pos) {
  const auto [Index, Offset] = Locate(Pos);
  // Closing an open paragraph that ends at Pos adds its end mark: "xy" typed before a read block
  // at 0 is open with length 2, and TypeParagraph(2) closes it and returns 3.
  if (Offset == 0 && Index > 0 && FBlocks[Index - 1].Kind == bkParagraph && FBlocks[Index - 1].Open) {
    FBlocks[Index - 1].Open = false;
    return Pos + 1;
  }
  if (Index < FBlocks.size() && FBlocks[Index].Kind == bkParagraph) {
    AnsiString& S = FBlocks[Index].Text;
    const std::size_t At = Utf8ByteOffset(S, static_cast<std::size_t>(Offset));
    TBlock B = NewBlock(bkParagraph);
    B.Text = S.substr(At);
    // The second half takes over the open state; the first half now ends at the split.
    B.Open = FBlocks[Index].Open;
    S.erase(At);
    FBlocks[Index].Open = false;
    FBlocks.insert(FBlocks.begin() + static_cast<std::ptrdiff_t>(Index) + 1, std::move(B));
    return Pos + 1;
  }
  // At the start of a block the empty paragraph goes before it, otherwise after it; past the end
  // it is appended.
  const std::size_t At = Index < FBlocks.size() && Offset == 0 ? Index : std::min(Index + 1, FBlocks.size());
  FBlocks.insert(FBlocks.begin() + static_cast<std::ptrdiff_t>(At), NewBlock(bkParagraph));
  return StartOf(At) + 1;
}

void TDocxDocument::AddParagraph() { FBlocks.push_back(NewBlock(bkParagraph)); }

// The start of the last block, whatever its kind.
long long TDocxDocument::LastParagraphStart() const { return FBlocks.empty() ? 0 : StartOf(FBlocks.size() - 1); }

bool TDocxDocument::FindBookmark(const AnsiString& Name, long long& Pos) const {
  // Names match without case; the first bookmark whose block still exists gives the position.
  for (const TBookmark& M : FBookmarks)
    if (AnsiSameText(M.Name, Name))
      for (std::size_t I = 0; I < FBlocks.size(); ++I)
        if (FBlocks[I].Id == M.BlockId) {
          Pos = StartOf(I) + M.Offset;
          return true;
        }
  return false;
}

TDocTableRef TDocxDocument::AddTable(long long Pos, int Rows, int Cols) {
  // The product is taken in long long, so large counts are refused instead of overflowing int.
  if (Rows < 1 || Cols < 1 || static_cast<long long>(Rows) * Cols > MaxTableCells)
    throw EDocumentError("a table of " + IntToStr(Rows) + " rows and " + IntToStr(Cols) + " columns cannot be made");
  auto [Index, Offset] = Locate(Pos);
  // Inside a block the table goes after it; a paragraph of ours is first split when Pos falls
  // within its text, so "abcd" at offset 2 becomes "ab" and "cd" with the table between them.
  if (Index < FBlocks.size() && Offset > 0) {
    if (FBlocks[Index].Kind == bkParagraph && Offset < Chars(FBlocks[Index].Text))
      TypeParagraph(Pos);  // a paragraph of ours is split where the table goes
    ++Index;
  }
  TBlock B = NewBlock(bkTable);
  // Shared with the caller, so cells filled in after this returns are written by BodyXml.
  B.Table = std::make_shared<TDocTable>(Rows, Cols);
  TDocTableRef Table = B.Table;
  FBlocks.insert(FBlocks.begin() + static_cast<std::ptrdiff_t>(std::min(Index, FBlocks.size())), std::move(B));
  return Table;
}

int TDocxDocument::TableCount() const {
  return static_cast<int>(std::count_if(FBlocks.begin(), FBlocks.end(), IsTable));
}

std::string TDocxDocument::BodyXml() const {
  std::string Out = FHead;
  for (std::size_t I = 0; I < FBlocks.size(); ++I) {
    const TBlock& B = FBlocks[I];
    // Tables that touch are shown as one: a table of ours is kept apart
    // from its neighbour by an empty paragraph.
    if (I > 0 && IsTable(B) && IsTable(FBlocks[I - 1]) && (B.Kind == bkTable || FBlocks[I - 1].Kind == bkTable))
      AppendParagraph(Out, FPrefix, "", daLeft);
    switch (B.Kind) {
      case bkXml: Out += B.Xml; break;
      case bkParagraph: AppendParagraph(Out, FPrefix, B.Text, daLeft); break;
      case bkTable: AppendTable(Out, FPrefix, *B.Table); break;
    }
  }
  // A table cannot end the body: a paragraph follows it.
  if (!FBlocks.empty() && FBlocks.back().Kind == bkTable) AppendParagraph(Out, FPrefix, "", daLeft);
  Out += FTail;
  return Out;
}

void TDocxDocument::Write(const std::string& FileName) const {
  try {
    TZipWriter Zip(FileName);
    // Parts are written in the order read, the main part replaced by the joined head, blocks and
    // tail.
    for (const auto& [Name, Bytes] : FParts) Zip.Add(Name, Name == FMainPart ? BodyXml() : Bytes);
    Zip.Close();
    // The written file is checked with VerifyZipFile, naming the main part, after it is closed;
    // zip errors become EDocumentError.
    VerifyZipFile(FileName, {FMainPart});
  } catch (const EZipError& E) {
    throw EDocumentError(E.Message);
  }
}
