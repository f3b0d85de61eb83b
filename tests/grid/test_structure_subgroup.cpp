// Second-level grouping: SubGroup inside the groups made by Group (or on a
// plain grid) and SubUnGroup back, compared cell by cell with the expected
// layout: texts, node markers and their state, row levels, merges, colours.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core_check.h"
#include "grid/viduzozezuvodu.h"

namespace {

// One case for LayoutAndBack: how Fill builds the grid, whether group B is contracted first, and
// the whole Dump text expected after SubGroup and again after SubUnGroup.
struct TSubCase {
  const char* Name;
  bool Grouped;       // Group by the key column first
  bool Summary;       // Grouping.Summary
  // Copied into Grouping.MergeHeader by Fill. In GroupedMergedHeaders it shows as ",m1" on column
  // 1 of each level-1 header row.
  bool MergeHeader;
  // Copied into Grouping.MergeSummary. In PlainMergedSummary the summary row then lists a look for
  // column 3 only, where PlainSummaryColours lists columns 1 to 3.
  bool MergeSummary;
  bool Colours;       // header and summary colours set, else all clNone
  // Fill writes footer texts only into row 8. Any value above 1 would leave the further footer
  // rows empty; the cases use only 0 and 1.
  int Footers;        // fixed footer rows
  bool ContractB;     // group B contracted before SubGroup
  // Raw strings end in a newline, like every line Dump writes, so the whole text compares at once.
  const char* AfterSub;
  const char* AfterUnSub;
};

// Column 1 the group key, column 2 the sub key, column 3 numbers the rows;
// an optional footer row below.
void Fill(VIduZozezuVodu& G, const TSubCase& C) {
  // The keys are already in order: A on rows 1 to 4, B on rows 5 to 7. Sub keys repeat inside a
  // key, and z crosses from A into B.
  const char* Keys[] = {"A", "A", "A", "A", "B", "B", "B"};
  const char* Subs[] = {"x", "x", "y", "z", "z", "z", "w"};
  // Column 0 is never written. Every dumped row therefore starts with "." for it.
  G.SetColCount(4);
  // Row 0 holds the titles, rows 1 to 7 the data, and the footer rows follow.
  G.SetRowCount(8 + C.Footers);
  G.SetCells(1, 0, "key");
  G.SetCells(2, 0, "sub");
  G.SetCells(3, 0, "n");
  for (int r = 1; r <= 7; ++r) {
    G.SetCells(1, r, Keys[r - 1]);
    G.SetCells(2, r, Subs[r - 1]);
    // Column 3 numbers the rows, so the expectations show where each data row ended up after
    // grouping and sorting.
    G.SetCells(3, r, std::to_string(r));
  }
  if (C.Footers > 0) {
    // Column c gets "f" plus its index, e.g. column 2 gets "f2". After Group drops the key column,
    // the footer row dumps as "f2 f3".
    for (int c = 1; c < 4; ++c) G.SetCells(c, 8, std::string("f").append(std::to_string(c)));
    G.SetFixedFooters(C.Footers);
  }
  // The grouping settings are set before any Group or SubGroup call in the tests, so both calls
  // see them.
  TGrouping* Gr = G.GetGrouping();
  Gr->Summary = C.Summary;
  Gr->MergeHeader = C.MergeHeader;
  Gr->MergeSummary = C.MergeSummary;
  if (C.Colours) {
    Gr->HeaderColor = clBtnFace;  // a system colour: converted rows show its RGB value
    Gr->HeaderColorTo = clYellow;
    Gr->HeaderTextColor = clRed;
    Gr->SummaryColor = clInfoBk;
    Gr->SummaryTextColor = clBlue;
  }
}

// The dump without its first line (row count and group column).
std::string RowsOf(const std::string& D) { return D.substr(D.find('\n')); }

// clNone prints as "-", so Dump can skip a cell whose three colours are all clNone by testing for
// "-,-,-". Any other value, system colours included, prints as its integer.
std::string Colour(TColor C) { return C == clNone ? "-" : std::to_string(static_cast<long long>(C)); }

// One line per displayed row: the texts ("." for empty); a node as
// N span/sub-nodes/variant, "c" when contracted, "@" the row it was made
// at; S for a summary row; L the row's level; then cC=colour,colour-to,
// font colour and ",mW" for a merge W columns wider, for cells with any.
std::string Dump(VIduZozezuVodu& G) {
  // The first line carries the row count, the hidden-row store's size and the group column. RowsOf
  // strips exactly this line.
  std::ostringstream S;
  S << "rows " << G.GetRowCount() << " hidden " << G.GetHiddenRowStore()->GetCount() << " group "
    << G.GetGroupColumn() << "\n";
  // Only displayed rows are dumped. Rows of a contracted node show up through the "hidden" count
  // only.
  for (int r = 0; r < G.GetRowCount(); ++r) {
    S << r << ":";
    // Empty texts print as ".", so every column keeps one token and the positions stay aligned
    // between rows.
    for (int c = 0; c < G.GetColCount(); ++c) S << " " << (G.GetCells(c, r).empty() ? "." : G.GetCells(c, r));
    // Node data is read from the graphic on column 0. A row is checked for being a summary only
    // when it is not a node.
    if (G.IsNode(r)) {
      TCellGraphic* N = G.GetCellGraphic(0, r);
      // A node's variant is expected to hold an int. Any other alternative prints -99, so a change
      // of type shows up in the comparison.
      const int* Var = std::get_if<int>(&N->CellVariant);
      S << " N" << N->CellIndex << "/" << N->CellErrFrom << "/" << (Var ? *Var : -99) << (N->CellBoolean ? "c" : "")
        << "@" << N->CellAngle;
    } else if (G.IsSummary(r)) {
      S << " S";
    }
    // Only rows with properties on column 0 print a level. The title row, the plain row 1 and the
    // footer row print none.
    if (G.HasCellProperties(0, r)) S << " L" << G.GetCellProperties(0, r)->NodeLevel;
    for (int c = 0; c < G.GetColCount(); ++c) {
      // Only cells that already have properties are reported, so untouched cells add nothing to
      // the line.
      if (!G.HasCellProperties(c, r)) continue;
      TCellProperties* P = G.GetCellProperties(c, r);
      std::string Look = Colour(G.GetColors(c, r)) + "," + Colour(G.GetColorsTo(c, r)) + "," + Colour(G.GetFontColors(c, r));
      // A merge is reported only on its base cell and only with a positive span.
      if (P->IsBaseCell && P->CellSpanX > 0) Look += ",m" + std::to_string(P->CellSpanX);
      // A cell with no colour and no merge prints nothing. Column 0 of grouped rows shows up only
      // through its font colour.
      if (Look != "-,-,-") S << " c" << c << "=" << Look;
    }
    S << "\n";
  }
  return S.str();
}

// On the plain grid, z covers A's row 4 and B's rows 5 and 6 as one subgroup, so its node shows
// span 4 (header plus three rows). Grouped, the group header splits them into z N2 under A and z
// N3 under B. A's header reads N8/3: itself, three sub-headers and four rows. After SubUnGroup it
// reads N5/0. In GroupedSummary, A's summary row pushes B's header to @7. In GroupedContracted, B
// keeps N4/0/-1c@6 and its three hidden rows.
const TSubCase Cases[] = {
    // On a plain grid the first row stands where a group header would and
    // stays outside; the way back leaves it as it is.
    {"Plain", false, false, false, false, false, 0, false,
     R"(rows 12 hidden 0 group 2
0: . key sub n
1: . A x 1
2: . . . x N2/0/2@2 L1 c0=-,-,-2147483640
3: . A . 2 L1 c0=-,-,-2147483640
4: . . . y N2/0/2@4 L1 c0=-,-,-2147483640
5: . A . 3 L1 c0=-,-,-2147483640
6: . . . z N4/0/2@6 L1 c0=-,-,-2147483640
7: . A . 4 L1 c0=-,-,-2147483640
8: . B . 5 L1 c0=-,-,-2147483640
9: . B . 6 L1 c0=-,-,-2147483640
10: . . . w N2/0/2@10 L1 c0=-,-,-2147483640
11: . B . 7 L1 c0=-,-,-2147483640
)",
     R"(rows 8 hidden 0 group 2
0: . key sub n
1: . A x 1
2: . A x 2 L0 c0=-,-,-2147483640
3: . A y 3 L0 c0=-,-,-2147483640
4: . A z 4 L0 c0=-,-,-2147483640
5: . B z 5 L0 c0=-,-,-2147483640
6: . B z 6 L0 c0=-,-,-2147483640
7: . B w 7 L0 c0=-,-,-2147483640
)"},
    {"PlainSummaryColours", false, true, false, false, true, 0, false,
     R"(rows 13 hidden 0 group 2
0: . key sub n
1: . A x 1
2: . . . x N2/0/2@2 L1 c0=-,-,-2147483640 c1=13160660,65535,255 c2=13160660,65535,255 c3=13160660,65535,255
3: . A . 2 L1 c0=-,-,-2147483640
4: . . . y N2/0/2@4 L1 c0=-,-,-2147483640 c1=13160660,65535,255 c2=13160660,65535,255 c3=13160660,65535,255
5: . A . 3 L1 c0=-,-,-2147483640
6: . . . z N4/0/2@6 L1 c0=-,-,-2147483640 c1=13160660,65535,255 c2=13160660,65535,255 c3=13160660,65535,255
7: . A . 4 L1 c0=-,-,-2147483640
8: . B . 5 L1 c0=-,-,-2147483640
9: . B . 6 L1 c0=-,-,-2147483640
10: . . . w N2/0/2@10 L1 c0=-,-,-2147483640 c1=-2147483633,65535,255 c2=-2147483633,65535,255 c3=-2147483633,65535,255
11: . B . 7 L1 c0=-,-,-2147483640
12: . . . . S L0 c0=-,-,-2147483640 c1=-2147483624,-,16711680 c2=-2147483624,-,16711680 c3=-2147483624,-,16711680
)",
     R"(rows 9 hidden 0 group 2
0: . key sub n
1: . A x 1
2: . A x 2 L0 c0=-,-,-2147483640
3: . A y 3 L0 c0=-,-,-2147483640
4: . A z 4 L0 c0=-,-,-2147483640
5: . B z 5 L0 c0=-,-,-2147483640
6: . B z 6 L0 c0=-,-,-2147483640
7: . B w 7 L0 c0=-,-,-2147483640
8: . . . . S L0 c0=-,-,-2147483640 c1=-2147483624,-,16711680 c2=-2147483624,-,16711680 c3=-2147483624,-,16711680
)"},
    {"PlainMergedSummary", false, true, false, true, true, 0, false,
     R"(rows 13 hidden 0 group 2
0: . key sub n
1: . A x 1
2: . . . x N2/0/2@2 L1 c0=-,-,-2147483640 c1=13160660,65535,255 c2=13160660,65535,255 c3=13160660,65535,255
3: . A . 2 L1 c0=-,-,-2147483640
4: . . . y N2/0/2@4 L1 c0=-,-,-2147483640 c1=13160660,65535,255 c2=13160660,65535,255 c3=13160660,65535,255
5: . A . 3 L1 c0=-,-,-2147483640
6: . . . z N4/0/2@6 L1 c0=-,-,-2147483640 c1=13160660,65535,255 c2=13160660,65535,255 c3=13160660,65535,255
7: . A . 4 L1 c0=-,-,-2147483640
8: . B . 5 L1 c0=-,-,-2147483640
9: . B . 6 L1 c0=-,-,-2147483640
10: . . . w N2/0/2@10 L1 c0=-,-,-2147483640 c1=-2147483633,65535,255 c2=-2147483633,65535,255 c3=-2147483633,65535,255
11: . B . 7 L1 c0=-,-,-2147483640
12: . . . . S L0 c0=-,-,-2147483640 c3=-2147483624,-,16711680
)",
     R"(rows 9 hidden 0 group 2
0: . key sub n
1: . A x 1
2: . A x 2 L0 c0=-,-,-2147483640
3: . A y 3 L0 c0=-,-,-2147483640
4: . A z 4 L0 c0=-,-,-2147483640
5: . B z 5 L0 c0=-,-,-2147483640
6: . B z 6 L0 c0=-,-,-2147483640
7: . B w 7 L0 c0=-,-,-2147483640
8: . . . . S L0 c0=-,-,-2147483640 c3=-2147483624,-,16711680
)"},
    // The footer row keeps its texts; the summary row goes in above it.
    {"PlainFooterSummary", false, true, false, false, false, 1, false,
     R"(rows 14 hidden 0 group 2
0: . key sub n
1: . A x 1
2: . . . x N2/0/2@2 L1 c0=-,-,-2147483640
3: . A . 2 L1 c0=-,-,-2147483640
4: . . . y N2/0/2@4 L1 c0=-,-,-2147483640
5: . A . 3 L1 c0=-,-,-2147483640
6: . . . z N4/0/2@6 L1 c0=-,-,-2147483640
7: . A . 4 L1 c0=-,-,-2147483640
8: . B . 5 L1 c0=-,-,-2147483640
9: . B . 6 L1 c0=-,-,-2147483640
10: . . . w N2/0/2@10 L1 c0=-,-,-2147483640
11: . B . 7 L1 c0=-,-,-2147483640
12: . . . . S L0 c0=-,-,-2147483640
13: . f1 f2 f3
)",
     R"(rows 10 hidden 0 group 2
0: . key sub n
1: . A x 1
2: . A x 2 L0 c0=-,-,-2147483640
3: . A y 3 L0 c0=-,-,-2147483640
4: . A z 4 L0 c0=-,-,-2147483640
5: . B z 5 L0 c0=-,-,-2147483640
6: . B z 6 L0 c0=-,-,-2147483640
7: . B w 7 L0 c0=-,-,-2147483640
8: . . . . S L0 c0=-,-,-2147483640
9: . f1 f2 f3
)"},
    {"Grouped", true, false, false, false, false, 0, false,
     R"(rows 15 hidden 0 group 1
0: . sub n
1: . A . N8/3/-1@1 L1 c0=-,-,-2147483640
2: . . x N3/0/1@2 L2 c0=-,-,-2147483640
3: . . 1 L2 c0=-,-,-2147483640
4: . . 2 L2 c0=-,-,-2147483640
5: . . y N2/0/1@5 L2 c0=-,-,-2147483640
6: . . 3 L2 c0=-,-,-2147483640
7: . . z N2/0/1@7 L2 c0=-,-,-2147483640
8: . . 4 L2 c0=-,-,-2147483640
9: . B . N6/2/-1@6 L1 c0=-,-,-2147483640
10: . . w N2/0/1@10 L2 c0=-,-,-2147483640
11: . . 7 L2 c0=-,-,-2147483640
12: . . z N3/0/1@12 L2 c0=-,-,-2147483640
13: . . 5 L2 c0=-,-,-2147483640
14: . . 6 L2 c0=-,-,-2147483640
)",
     R"(rows 10 hidden 0 group 1
0: . sub n
1: . A . N5/0/-1@1 L1 c0=-,-,-2147483640
2: . x 1 L1 c0=-,-,-2147483640
3: . x 2 L1 c0=-,-,-2147483640
4: . y 3 L1 c0=-,-,-2147483640
5: . z 4 L1 c0=-,-,-2147483640
6: . B . N4/0/-1@6 L1 c0=-,-,-2147483640
7: . w 7 L1 c0=-,-,-2147483640
8: . z 5 L1 c0=-,-,-2147483640
9: . z 6 L1 c0=-,-,-2147483640
)"},
    // Summary rows keep their cells on the way back.
    {"GroupedSummary", true, true, false, false, true, 0, false,
     R"(rows 17 hidden 0 group 1
0: . sub n
1: . A . N8/3/-1@1 L1 c0=-,-,-2147483640 c1=13160660,65535,255 c2=13160660,65535,255
2: . . x N3/0/1@2 L2 c0=-,-,-2147483640 c1=13160660,65535,255 c2=13160660,65535,255
3: . . 1 L2 c0=-,-,-2147483640
4: . . 2 L2 c0=-,-,-2147483640
5: . . y N2/0/1@5 L2 c0=-,-,-2147483640 c1=13160660,65535,255 c2=13160660,65535,255
6: . . 3 L2 c0=-,-,-2147483640
7: . . z N2/0/1@7 L2 c0=-,-,-2147483640 c1=13160660,65535,255 c2=13160660,65535,255
8: . . 4 L2 c0=-,-,-2147483640
9: . . . S L0 c0=-,-,-2147483640 c1=14811135,-,16711680 c2=14811135,-,16711680
10: . B . N6/2/-1@7 L1 c0=-,-,-2147483640 c1=-2147483633,65535,255 c2=-2147483633,65535,255
11: . . w N2/0/1@11 L2 c0=-,-,-2147483640 c1=13160660,65535,255 c2=13160660,65535,255
12: . . 7 L2 c0=-,-,-2147483640
13: . . z N3/0/1@13 L2 c0=-,-,-2147483640 c1=13160660,65535,255 c2=13160660,65535,255
14: . . 5 L2 c0=-,-,-2147483640
15: . . 6 L2 c0=-,-,-2147483640
16: . . . S L0 c0=-,-,-2147483640 c1=-2147483624,-,16711680 c2=-2147483624,-,16711680
)",
     R"(rows 12 hidden 0 group 1
0: . sub n
1: . A . N5/0/-1@1 L1 c0=-,-,-2147483640 c1=13160660,65535,255 c2=13160660,65535,255
2: . x 1 L1 c0=-,-,-2147483640
3: . x 2 L1 c0=-,-,-2147483640
4: . y 3 L1 c0=-,-,-2147483640
5: . z 4 L1 c0=-,-,-2147483640
6: . . . S L0 c0=-,-,-2147483640 c1=14811135,-,16711680 c2=14811135,-,16711680
7: . B . N4/0/-1@7 L1 c0=-,-,-2147483640 c1=-2147483633,65535,255 c2=-2147483633,65535,255
8: . w 7 L1 c0=-,-,-2147483640
9: . z 5 L1 c0=-,-,-2147483640
10: . z 6 L1 c0=-,-,-2147483640
11: . . . S L0 c0=-,-,-2147483640 c1=-2147483624,-,16711680 c2=-2147483624,-,16711680
)"},
    {"GroupedColours", true, false, false, false, true, 0, false,
     R"(rows 15 hidden 0 group 1
0: . sub n
1: . A . N8/3/-1@1 L1 c0=-,-,-2147483640 c1=13160660,65535,255 c2=13160660,65535,255
2: . . x N3/0/1@2 L2 c0=-,-,-2147483640 c1=13160660,65535,255 c2=13160660,65535,255
3: . . 1 L2 c0=-,-,-2147483640
4: . . 2 L2 c0=-,-,-2147483640
5: . . y N2/0/1@5 L2 c0=-,-,-2147483640 c1=13160660,65535,255 c2=13160660,65535,255
6: . . 3 L2 c0=-,-,-2147483640
7: . . z N2/0/1@7 L2 c0=-,-,-2147483640 c1=13160660,65535,255 c2=13160660,65535,255
8: . . 4 L2 c0=-,-,-2147483640
9: . B . N6/2/-1@6 L1 c0=-,-,-2147483640 c1=-2147483633,65535,255 c2=-2147483633,65535,255
10: . . w N2/0/1@10 L2 c0=-,-,-2147483640 c1=13160660,65535,255 c2=13160660,65535,255
11: . . 7 L2 c0=-,-,-2147483640
12: . . z N3/0/1@12 L2 c0=-,-,-2147483640 c1=-2147483633,65535,255 c2=-2147483633,65535,255
13: . . 5 L2 c0=-,-,-2147483640
14: . . 6 L2 c0=-,-,-2147483640
)",
     R"(rows 10 hidden 0 group 1
0: . sub n
1: . A . N5/0/-1@1 L1 c0=-,-,-2147483640 c1=13160660,65535,255 c2=13160660,65535,255
2: . x 1 L1 c0=-,-,-2147483640
3: . x 2 L1 c0=-,-,-2147483640
4: . y 3 L1 c0=-,-,-2147483640
5: . z 4 L1 c0=-,-,-2147483640
6: . B . N4/0/-1@6 L1 c0=-,-,-2147483640 c1=-2147483633,65535,255 c2=-2147483633,65535,255
7: . w 7 L1 c0=-,-,-2147483640
8: . z 5 L1 c0=-,-,-2147483640
9: . z 6 L1 c0=-,-,-2147483640
)"},
    {"GroupedMergedHeaders", true, false, true, false, true, 0, false,
     R"(rows 15 hidden 0 group 1
0: . sub n
1: . A . N8/3/-1@1 L1 c0=-,-,-2147483640 c1=13160660,65535,255,m1 c2=-2147483643,-,-2147483640
2: . . x N3/0/1@2 L2 c0=-,-,-2147483640 c2=13160660,65535,255
3: . . 1 L2 c0=-,-,-2147483640
4: . . 2 L2 c0=-,-,-2147483640
5: . . y N2/0/1@5 L2 c0=-,-,-2147483640 c2=13160660,65535,255
6: . . 3 L2 c0=-,-,-2147483640
7: . . z N2/0/1@7 L2 c0=-,-,-2147483640 c2=13160660,65535,255
8: . . 4 L2 c0=-,-,-2147483640
9: . B . N6/2/-1@6 L1 c0=-,-,-2147483640 c1=13160660,65535,255,m1 c2=-2147483643,-,-2147483640
10: . . w N2/0/1@10 L2 c0=-,-,-2147483640 c2=13160660,65535,255
11: . . 7 L2 c0=-,-,-2147483640
12: . . z N3/0/1@12 L2 c0=-,-,-2147483640 c2=-2147483633,65535,255
13: . . 5 L2 c0=-,-,-2147483640
14: . . 6 L2 c0=-,-,-2147483640
)",
     R"(rows 10 hidden 0 group 1
0: . sub n
1: . A . N5/0/-1@1 L1 c0=-,-,-2147483640 c1=13160660,65535,255,m1 c2=-2147483643,-,-2147483640
2: . x 1 L1 c0=-,-,-2147483640
3: . x 2 L1 c0=-,-,-2147483640
4: . y 3 L1 c0=-,-,-2147483640
5: . z 4 L1 c0=-,-,-2147483640
6: . B . N4/0/-1@6 L1 c0=-,-,-2147483640 c1=13160660,65535,255,m1 c2=-2147483643,-,-2147483640
7: . w 7 L1 c0=-,-,-2147483640
8: . z 5 L1 c0=-,-,-2147483640
9: . z 6 L1 c0=-,-,-2147483640
)"},
    // The footer row keeps its texts.
    {"GroupedFooter", true, false, false, false, false, 1, false,
     R"(rows 16 hidden 0 group 1
0: . sub n
1: . A . N8/3/-1@1 L1 c0=-,-,-2147483640
2: . . x N3/0/1@2 L2 c0=-,-,-2147483640
3: . . 1 L2 c0=-,-,-2147483640
4: . . 2 L2 c0=-,-,-2147483640
5: . . y N2/0/1@5 L2 c0=-,-,-2147483640
6: . . 3 L2 c0=-,-,-2147483640
7: . . z N2/0/1@7 L2 c0=-,-,-2147483640
8: . . 4 L2 c0=-,-,-2147483640
9: . B . N6/2/-1@6 L1 c0=-,-,-2147483640
10: . . w N2/0/1@10 L2 c0=-,-,-2147483640
11: . . 7 L2 c0=-,-,-2147483640
12: . . z N3/0/1@12 L2 c0=-,-,-2147483640
13: . . 5 L2 c0=-,-,-2147483640
14: . . 6 L2 c0=-,-,-2147483640
15: . f2 f3
)",
     R"(rows 11 hidden 0 group 1
0: . sub n
1: . A . N5/0/-1@1 L1 c0=-,-,-2147483640
2: . x 1 L1 c0=-,-,-2147483640
3: . x 2 L1 c0=-,-,-2147483640
4: . y 3 L1 c0=-,-,-2147483640
5: . z 4 L1 c0=-,-,-2147483640
6: . B . N4/0/-1@6 L1 c0=-,-,-2147483640
7: . w 7 L1 c0=-,-,-2147483640
8: . z 5 L1 c0=-,-,-2147483640
9: . z 6 L1 c0=-,-,-2147483640
10: . f2 f3
)"},
    // A contracted group is left as it is, node and hidden rows included.
    {"GroupedContracted", true, false, false, false, false, 0, true,
     R"(rows 10 hidden 3 group 1
0: . sub n
1: . A . N8/3/-1@1 L1 c0=-,-,-2147483640
2: . . x N3/0/1@2 L2 c0=-,-,-2147483640
3: . . 1 L2 c0=-,-,-2147483640
4: . . 2 L2 c0=-,-,-2147483640
5: . . y N2/0/1@5 L2 c0=-,-,-2147483640
6: . . 3 L2 c0=-,-,-2147483640
7: . . z N2/0/1@7 L2 c0=-,-,-2147483640
8: . . 4 L2 c0=-,-,-2147483640
9: . B . N4/0/-1c@6 L1 c0=-,-,-2147483640
)",
     R"(rows 10 hidden 0 group 1
0: . sub n
1: . A . N5/0/-1@1 L1 c0=-,-,-2147483640
2: . x 1 L1 c0=-,-,-2147483640
3: . x 2 L1 c0=-,-,-2147483640
4: . y 3 L1 c0=-,-,-2147483640
5: . z 4 L1 c0=-,-,-2147483640
6: . B . N4/0/-1@6 L1 c0=-,-,-2147483640
7: . w 7 L1 c0=-,-,-2147483640
8: . z 5 L1 c0=-,-,-2147483640
9: . z 6 L1 c0=-,-,-2147483640
)"},
};

}  // namespace

// Each case is built from scratch, grouped or not, optionally contracted, then sub-grouped and
// un-sub-grouped, with the dump and the hidden-row check after each step.
TEST(StructureSubGroup, LayoutAndBack) {
  for (const TSubCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // A new grid per case, so no settings or rows carry over from one case to the next.
    VIduZozezuVodu G(nullptr);
    Fill(G, C);
    // On a plain grid the sub key is column 2.
    int Col = 2;
    if (C.Grouped) {
      G.Group(1);
      Col = 1;  // the key column went
    }
    // Walks up from the last displayed row and stops at the first node found, which is group B's
    // header.
    if (C.ContractB)
      for (int r = G.GetRowCount() - 1; r > 0; --r)
        if (G.IsNode(r)) {
          // ContractNode is given the real row index, so the displayed row is first mapped through
          // RealRowIndex.
          G.ContractNode(G.RealRowIndex(r));
          break;
        }
    // SubGroup is given the sub key's column as it stands now: 2 on a plain grid, 1 after Group.
    G.SubGroup(Col);
    EXPECT_EQ(Dump(G), C.AfterSub);
    CheckHidden(G);
    // SubUnGroup takes the same column that SubGroup was given.
    G.SubUnGroup(Col);
    EXPECT_EQ(Dump(G), C.AfterUnSub);
    CheckHidden(G);
  }
}

// Two levels under a group: each SubUnGroup gives back exactly the layout
// before its SubGroup, node spans included.
TEST(StructureSubGroup, NestedLevelsComeBackInTurn) {
  // Three nested keys are built, and each SubUnGroup must restore the dump taken before its
  // SubGroup.
  VIduZozezuVodu G(nullptr);
  const char* Keys[] = {"A", "A", "A", "A", "A", "B", "B", "B"};
  const char* Subs[] = {"x", "x", "x", "y", "y", "x", "y", "y"};
  // The third-level key splits each sub key again: A x is p q q, A y is p q, B x is p, B y is p q.
  const char* Deep[] = {"p", "q", "q", "p", "q", "p", "p", "q"};
  G.SetColCount(5);
  G.SetRowCount(9);
  for (int r = 1; r <= 8; ++r) {
    G.SetCells(1, r, Keys[r - 1]);
    G.SetCells(2, r, Subs[r - 1]);
    G.SetCells(3, r, Deep[r - 1]);
    G.SetCells(4, r, std::to_string(r));
  }
  // Auto sort is off, so the rows keep the order above and every span checked below follows from
  // that order.
  G.GetSortSettings()->AutoSortForGrouping = false;
  G.Group(1);
  // Dumps are saved before each SubGroup so the way back can be compared with them.
  const std::string Grouped = Dump(G);
  // Group removed the key column, so the sub key is now column 1. The next call uses column 2 for
  // the third key.
  G.SubGroup(1);
  const std::string Sub = Dump(G);
  G.SubGroup(2);
  // Group A: its header, two subgroups each split again, every node
  // spanning its own rows and the headers below it.
  EXPECT_EQ(G.GetNodeSpan(1), 12);
  // The rows are 1 A, 2 x, 3 p, 4 row, 5 q, 6 and 7 rows, 8 y. A's span is 1 + 6 (x) + 5 (y) = 12.
  EXPECT_EQ(G.GetNodeSpan(2), 6);   // x: p, q q
  EXPECT_EQ(G.GetNodeSpan(3), 2);
  EXPECT_EQ(G.GetNodeSpan(5), 3);
  EXPECT_EQ(G.GetNodeSpan(8), 5);   // y: p, q
  // The q header sits three levels deep: under group A, under x, then its own level.
  EXPECT_EQ(G.GetNodeLevel(5), 3);
  EXPECT_EQ(G.GetCells(3, 5), "q");
  CheckHidden(G);
  // With every node contracted, only the title row and the two group headers stay displayed, which
  // makes 3 rows.
  G.ContractAll();
  EXPECT_EQ(G.GetRowCount(), 3);
  // SubUnGroup runs on a contracted grid, yet the rows must match the dump taken before
  // contraction.
  G.SubUnGroup(2);
  // Only the rows are compared. The first dump line, with the hidden count and group column, is
  // left out.
  EXPECT_EQ(RowsOf(Dump(G)), RowsOf(Sub));
  G.SubUnGroup(1);
  EXPECT_EQ(RowsOf(Dump(G)), RowsOf(Grouped));
  CheckHidden(G);
}

// A value equal to the text compared before the first row, right after a
// group header, starts no subgroup and does not stop the walk.
TEST(StructureSubGroup, SentinelTextAfterAHeader) {
  VIduZozezuVodu G(nullptr);
  G.SetColCount(4);
  G.SetRowCount(4);
  // The first two data rows hold the same two-byte text, used here as the sentinel; only the third
  // row differs.
  const char* Subs[] = {"\xFF\xFE", "\xFF\xFE", "x"};
  for (int r = 1; r <= 3; ++r) {
    G.SetCells(1, r, "A");
    G.SetCells(2, r, Subs[r - 1]);
  }
  G.GetSortSettings()->AutoSortForGrouping = false;
  G.Group(1);
  G.SubGroup(1);
  // Rows: title, header A, the two sentinel rows with no header, one header for x, and the x row,
  // which makes 6.
  ASSERT_EQ(G.GetRowCount(), 6);
  EXPECT_FALSE(G.IsNode(2));
  EXPECT_FALSE(G.IsNode(3));
  EXPECT_TRUE(G.IsNode(4));
  EXPECT_EQ(G.GetCells(2, 4), "x");
  // A's span counts its own header, the two sentinel rows, the x header and the x row.
  EXPECT_EQ(G.GetNodeSpan(1), 5);
  G.SubUnGroup(1);
  // Un-sub-grouping removes only the x header, and the x row is back at row 4 with its text in
  // column 1.
  EXPECT_EQ(G.GetRowCount(), 5);
  EXPECT_EQ(G.GetCells(1, 4), "x");
}

// With no row below the first normal row there is nothing to split: no
// header, no summary, no row written.
TEST(StructureSubGroup, NothingToGroup) {
  // Normal 0 gives a title and a footer row. Normal 1 adds one data row between them.
  for (int Normal : {0, 1}) {
    SCOPED_TRACE(Normal);
    VIduZozezuVodu G(nullptr);
    G.SetColCount(4);
    G.SetRowCount(2 + Normal);
    G.SetFixedFooters(1);
    // The footer text goes into the last row in both layouts.
    G.SetCells(1, 1 + Normal, "foot");
    if (Normal) G.SetCells(1, 1, "x");
    // Summary is on, so a summary row would appear if SubGroup split anything.
    G.GetGrouping()->Summary = true;
    const std::string Before = Dump(G);
    G.SubGroup(1);
    EXPECT_EQ(RowsOf(Dump(G)), RowsOf(Before));
    // GetGroupColumn reads 1 afterwards, even though no row was added.
    EXPECT_EQ(G.GetGroupColumn(), 1);
  }
}
