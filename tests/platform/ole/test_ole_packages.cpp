// Zip packages of the office files: a part that inflates past its cap (a
// small file claiming a huge part) is refused rather than held; a document
// part cut short is refused on reading, not when the document is saved.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/ole/docxdocument.h"
#include "platform/ole/ziparchive.h"

TEST(OfficePackage, APartInflatingPastItsCapIsRefused) {
  // The archive goes in gtest's temporary folder and is removed at the end of the test.
  const std::string File = ::testing::TempDir() + "ole_packages_cap.zip";
  // 4 << 20 gives a part of 4,194,304 bytes.
  const std::size_t Big = std::size_t(4) << 20;
  {
    TZipWriter Z(File);
    // A run of one repeated byte compresses to a tiny fraction of its size, so a small archive can
    // hold a part that inflates this large.
    Z.Add("big.xml", std::string(Big, '<'));
    Z.Add("small.xml", "<a/>");
    Z.Close();
  }
  std::ifstream In(File, std::ios::binary);
  std::string Bytes{std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
  // Keeps the premise honest: the archive must be under 1% of the part, about 41,943 bytes.
  ASSERT_LT(Bytes.size(), Big / 100);
  const TZipReader Zip(std::move(Bytes));
  try {
    // A cap one byte short of the inflated size must throw, while a cap equal to it (checked
    // below) succeeds, so the cap is inclusive.
    Zip.Read("big.xml", Big - 1);
    ADD_FAILURE() << "read past its cap";
  } catch (const EZipError& E) {
    EXPECT_NE(E.Message.find("too large"), std::string::npos) << E.Message;
  }
  EXPECT_EQ(Zip.Read("big.xml", Big).size(), Big);
  EXPECT_EQ(Zip.Read("small.xml", 4), "<a/>");
  EXPECT_THROW(Zip.Read("missing.xml"), EZipError);
  std::remove(File.c_str());
}

namespace {

std::string FileBytes(const std::string& File) {
  std::ifstream In(File, std::ios::binary);
  return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(OfficePackage, ADocumentPartCutShortIsRefusedOnReading) {
  const std::string File = ::testing::TempDir() + "ole_packages_doc.docx";
  TDocxDocument().Write(File);
  const TZipReader Blank(FileBytes(File));
  for (const bool CutShort : {false, true}) {
    SCOPED_TRACE(CutShort);
    {
      TZipWriter Z(File);
      // Starts each round from every part of the blank document, then adds the core-properties
      // part, whole or cut off mid-element.
      for (const std::string& Name : Blank.Names()) Z.Add(Name, Blank.Read(Name));
      Z.Add("docProps/core.xml", CutShort ? "<cp:coreProperties><dc:title>x" : "<cp:coreProperties><dc:title>x</dc:title></cp:coreProperties>");
      Z.Close();
    }
    // The whole part must read and save again; only the cut part must fail, and on Read, with its
    // name in the message.
    if (!CutShort) {
      TDocxDocument Doc = TDocxDocument::Read(FileBytes(File));
      EXPECT_NO_THROW(Doc.Write(File));
      continue;
    }
    try {
      TDocxDocument::Read(FileBytes(File));
      ADD_FAILURE() << "read a part cut short";
    } catch (const EDocumentError& E) {
      EXPECT_NE(E.Message.find("docProps/core.xml"), std::string::npos) << E.Message;
    }
  }
  std::remove(File.c_str());
}
