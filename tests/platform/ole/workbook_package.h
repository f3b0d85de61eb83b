// Workbook packages as other programs write them, for the reader's tests.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/ole/ziparchive.h"

// A two-sheet package as other programs write one: Cells are the first
// sheet's row elements, Book goes into the workbook part after its sheets;
// Styles, when given, is the whole styles part.
inline std::string Package(const std::string& Cells, const std::string& Book, const std::string& Strings = "",
                           const std::string& RatesCells = R"(<row r="1"><c r="A1"><v>0.5</v></c></row>)",
                           const std::string& Styles = "") {
  // A name of this process's own: test programs run side by side.
  const std::string File = ::testing::TempDir() + "package" + std::to_string(::getpid()) + ".xlsx";
  {
    // The writer lives in its own block and is closed before the file is opened again for reading.
    TZipWriter Z(File);
    // The content-types part lists no entries.
    Z.Add("[Content_Types].xml",
          R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)");
    // The root relationship is what points a reader at xl/workbook.xml as the main part.
    Z.Add("_rels/.rels",
          R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
          R"(<Relationship Id="r1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)");
    // Ids a and b link the two sheets and c links the shared strings. Relationship d, the styles
    // part, is written only when Styles is non-empty, and the styles file below follows the same
    // test, so the two always agree.
    Z.Add("xl/_rels/workbook.xml.rels",
          std::string(R"(<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
          R"(<Relationship Id="a" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
          R"(<Relationship Id="b" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet2.xml"/>)"
          R"(<Relationship Id="c" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)") +
              (Styles.empty() ? "" : R"(<Relationship Id="d" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>)") +
              "</Relationships>");
    if (!Styles.empty()) Z.Add("xl/styles.xml", Styles);
    // Sheet "Data" is r:id a, which is sheet1 holding Cells, and "Rates" is b, sheet2 holding
    // RatesCells. Book is placed after the closing sheets tag, so it can only add elements that
    // follow the sheet list.
    Z.Add("xl/workbook.xml",
          R"(<?xml version="1.0"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
          R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
          R"(<sheet name="Data" sheetId="1" r:id="a"/><sheet name="Rates" sheetId="2" r:id="b"/></sheets>)" +
              Book + "</workbook>");
    // The shared-strings part is always written, and it is an empty sst when Strings is empty.
    Z.Add("xl/sharedStrings.xml",
          R"(<?xml version="1.0"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)" + Strings + "</sst>");
    Z.Add("xl/worksheets/sheet1.xml",
          R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
              Cells + "</sheetData></worksheet>");
    Z.Add("xl/worksheets/sheet2.xml",
          R"(<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)" +
              RatesCells + "</sheetData></worksheet>");
    // Close comes before the read below, so the bytes read back are the finished archive.
    Z.Close();
  }
  std::string Bytes;
  {
    // Binary mode keeps the bytes exactly as written.
    std::ifstream F(File, std::ios::binary);
    Bytes.assign(std::istreambuf_iterator<char>(F), std::istreambuf_iterator<char>());
  }
  // The temporary file is deleted once it has been read, so callers get only the bytes and no
  // path.
  std::remove(File.c_str());
  return Bytes;
}
