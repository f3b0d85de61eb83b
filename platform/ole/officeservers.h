// The spreadsheet ("excel.application") and word-processing
// ("word.application") automation servers. Both keep their documents in
// memory and read and write real files; the registry of servers knows them
// from the start.
//
// Spreadsheet server, members answered without case:
//   application: WorkBooks, ActiveWorkBook, ActiveSheet, ActiveCell, Quit
//   workbooks: Count, Open(file), Add, item(i)
//   workbook: WorkSheets / Sheets (with an index or a name: that sheet),
//             ActiveSheet, Saved, SaveAs(file), Save, Close(SaveChanges),
//             Name, FullName
//   sheets: Count, item(i or name), Add (a new sheet at the end, active)
//   sheet: Name, UsedRange, Range(address), Index
//   range: Address ("$A$1:$D$10"), Value / Value2 (get: the value of one
//          cell, else a sparse array [1..rows][1..columns] holding the
//          cells with values; put: an array fills
//          the range from its first element, one value fills every cell;
//          texts stay texts), Row, Column
// Word-processing server:
//   application: Documents, ActiveDocument, Selection, Quit
//   documents: Count, Open(file), Add
//   document: ShowSpellingErrors, Bookmarks.Exists(name), Goto(what, name)
//             (what -1: a bookmark), Paragraphs.Add, Range(start, end),
//             Tables.Add(range, numRows, numColumns), Tables.Count,
//             SaveAs(file), Close
//   selection: TypeText(text), TypeParaGraph, Goto(what, which) (what 3,
//              lines: which 1 the first, -1 the last), Start, End
//   table: Cell(row, column).Range: InsertAfter(text), Text,
//          ParagraphFormat.Alignment (0 left, 1 centred, 2 right)
// Errors of the servers are EOleException with the server's identifier as
// their source.
#pragma once

#include "platform/ole/variants.h"

inline constexpr const char* ExcelProgID = "excel.application";
inline constexpr const char* WordProgID = "word.application";

// A new instance of each server.
Variant CreateExcelApplication();
Variant CreateWordApplication();
