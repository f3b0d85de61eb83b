// The word-processing document reader on package bytes. Property: only the
// reader's own error escapes; a document that reads takes a typed paragraph
// and a table (at its first bookmark when it has one), is written, and reads
// back with one table more.
#include <fstream>
#include <iterator>

#include "fuzz/fuzz_support.h"
#include "platform/ole/docxdocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  TDocxDocument Doc;
  try {
    Doc = TDocxDocument::Read(AsString(Data, Size));
  } catch (const EDocumentError&) {
    return 0;
  }
  const int Tables = Doc.TableCount();
  long long Pos = Doc.TypeParagraph(Doc.TypeText(0, "grid <&> text"));
  if (!Doc.FindBookmark("table", Pos)) Pos = Doc.LastParagraphStart();
  TDocTableRef Table = Doc.AddTable(Pos, 2, 2);
  Table->At(2, 2).Text = "cell\nline";
  Table->At(1, 2).Align = daRight;
  static const std::string File = ScratchFile("docx");
  Doc.Write(File);
  std::string Bytes;
  {
    std::ifstream In(File, std::ios::binary);
    Bytes.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  }
  const TDocxDocument Back = TDocxDocument::Read(Bytes);
  FUZZ_CHECK(Back.TableCount() == Tables + 1);
  return 0;
}
