// The yardstick of the print benchmarks: the same text grid written straight
// to a PDF through the GUI library's painter (no cell measuring, no GDI).
#pragma once

#include <functional>
#include <string>

// Rows of Cols cells "r<row>c<col>" in boxes of 0.2 mm lines, one text a
// cell, as many A4 pages as they
// take; the number of pages.
int PrintTextGridQtBaseline(const std::string& FileName, int Rows, int Cols);

// The same with the texts given and RowsPerPage rows to a page (0: as many
// as fit), so that its pages hold what the grid's pages hold, in the font
// family and size given.
int PrintTextGridQtBaseline(const std::string& FileName, int Rows, int Cols,
                            const std::function<std::string(int, int)>& Text, int RowsPerPage,
                            const std::string& Family = "DejaVu Sans Mono", double PointSize = 9.75);
