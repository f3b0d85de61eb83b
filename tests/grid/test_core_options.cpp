// Option objects: defaults, Assign copying plain fields only, repaint rules.
#include <gtest/gtest.h>

#include "grid/viduzozezuvodu.h"
#include "platform/forms/forms.h"

namespace {

// Counts Invalidate calls while still passing them on to the grid, and records StretchColumn calls
// without passing them on, so each test can see whether a writer repainted or stretched.
struct TCountingGrid : VIduZozezuVodu {
  using VIduZozezuVodu::VIduZozezuVodu;
  int Invalidates = 0;
  int Stretches = 0;
  // Starts at -2 so a recorded -1, the default stretch column, can be told apart from no call at
  // all.
  int StretchedCol = -2;
  void Invalidate() override {
    ++Invalidates;
    VIduZozezuVodu::Invalidate();
  }
  void StretchColumn(int ACol) override {
    ++Stretches;
    StretchedCol = ACol;
  }
};

TEST(CoreOptions, DefaultsOfANewGrid) {
  VIduZozezuVodu G(nullptr);
  TColumnSize* C = G.GetColumnSize();
  EXPECT_FALSE(C->GetStretch());
  EXPECT_EQ(C->StretchColumn, -1);
  EXPECT_EQ(C->Location, clRegistry);
  TCellNode* N = G.GetCellNode();
  EXPECT_EQ(N->GetNodeType(), cnXP);
  EXPECT_EQ(N->GetNodeIndent(), 12);
  EXPECT_EQ(N->Color, 0xC0C0C0);
  EXPECT_EQ(N->GetTreeColor(), 0x808080);
  EXPECT_TRUE(N->GetShowTree());
  EXPECT_FALSE(G.GetSizeWhileTyping()->Height);
  THTMLSettings* H = G.GetHTMLSettings();
  EXPECT_EQ(H->BorderSize, 1);
  EXPECT_EQ(H->Width, 100);
  EXPECT_TRUE(H->ExportImages);
  EXPECT_TRUE(H->SaveColor);
}

// A's option objects get non-default values, then B's are assigned from them, and B's repaint and
// stretch counters are compared before and after.
TEST(CoreOptions, AssignCopiesTheListedFieldsWithoutSideEffects) {
  TCountingGrid A(nullptr), B(nullptr);
  TColumnSize* CA = A.GetColumnSize();
  CA->Key = 'k';
  CA->Section = 's';
  CA->StretchColumn = 2;
  CA->Location = clIniFile;
  // Without a parent, SetStretch stores the flag and calls no stretch, which the next line checks.
  CA->SetStretch(true);  // no parent: only stored
  EXPECT_EQ(A.Stretches, 0);
  TCellNode* NA = A.GetCellNode();
  NA->SetNodeType(cnFlat);
  NA->SetNodeIndent(20);
  NA->SetTreeColor(0x112233);
  THTMLSettings* HA = A.GetHTMLSettings();
  HA->Summary = "sum";
  HA->Width = 80;
  HA->ExportImages = false;
  // A width is added to A's list only to show that Assign leaves B's list empty.
  HA->GetColWidths()->Add(40);

  int Before = B.Invalidates;
  B.GetColumnSize()->Assign(CA);
  B.GetCellNode()->Assign(NA);
  B.GetHTMLSettings()->Assign(HA);
  EXPECT_EQ(B.Invalidates, Before);  // plain copies: no repaint
  EXPECT_EQ(B.Stretches, 0);
  EXPECT_TRUE(B.GetColumnSize()->GetStretch());
  EXPECT_EQ(B.GetColumnSize()->Key, "k");
  EXPECT_EQ(B.GetColumnSize()->StretchColumn, 2);
  EXPECT_EQ(B.GetColumnSize()->Location, clIniFile);
  EXPECT_EQ(B.GetCellNode()->GetNodeType(), cnFlat);
  EXPECT_EQ(B.GetCellNode()->GetNodeIndent(), 20);
  EXPECT_EQ(B.GetCellNode()->GetTreeColor(), 0x112233);
  // Assign copies the node fields, but each grid keeps its own expand glyph object, so the
  // pointers still differ.
  EXPECT_NE(B.GetCellNode()->GetExpandGlyph(), NA->GetExpandGlyph());  // each owns its glyph
  EXPECT_EQ(B.GetHTMLSettings()->Summary, "sum");
  EXPECT_EQ(B.GetHTMLSettings()->Width, 80);
  EXPECT_TRUE(B.GetHTMLSettings()->ExportImages);           // not copied
  EXPECT_EQ(B.GetHTMLSettings()->GetColWidths()->Count(), 0);  // not copied
}

// On a parent every write of Stretch, on or off, stretches the chosen column at once.
TEST(CoreOptions, StretchOnAParentStretchesTheChosenColumn) {
  TForm F(nullptr);
  auto* G = new TCountingGrid(&F);
  // The grid is put on the form so that SetStretch stretches at once.
  G->SetParent(&F);
  TColumnSize* C = G->GetColumnSize();
  C->SetStretch(true);
  EXPECT_EQ(G->Stretches, 1);
  // StretchColumn was never set, so its default -1 is passed to StretchColumn as it is.
  EXPECT_EQ(G->StretchedCol, -1);  // the default: the last column
  C->StretchColumn = 2;
  // Turning Stretch off still stretches: the count goes from 1 to 2, this time for column 2.
  C->SetStretch(false);
  EXPECT_FALSE(C->GetStretch());
  EXPECT_EQ(G->Stretches, 2);
  EXPECT_EQ(G->StretchedCol, 2);
}

TEST(CoreOptions, NodeWritersRepaintOnlyOnAChange) {
  TCountingGrid G(nullptr);
  TCellNode* N = G.GetCellNode();
  int Before = G.Invalidates;
  // 12 and true are the defaults, so neither write is a change and no repaint is expected.
  N->SetNodeIndent(12);
  N->SetShowTree(true);
  EXPECT_EQ(G.Invalidates, Before);
  // Each of these three writes is expected to repaint once, giving Before + 3.
  N->SetNodeIndent(14);
  N->SetShowTreeFull(false);
  N->SetNodeType(cn3D);
  EXPECT_EQ(G.Invalidates, Before + 3);
  // Writing the field directly goes through no writer, so Invalidate is not called.
  N->NodeColor = 5;  // plain field
  EXPECT_EQ(G.Invalidates, Before + 3);
}

}  // namespace
