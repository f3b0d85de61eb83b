// The cell graphic object: typing setters, copying, picture fitting and the
// content objects it owns; the file picture.
#include <gtest/gtest.h>

#include <cstdio>

#include "grid/cellgraphic.h"
#include "grid/filepicture.h"

namespace {

// Counts destructor runs of the counted subclasses below; it is shared by every test, so a test
// sets it to 0 before the step it measures.
int Freed = 0;
// Each counted subclass adds only a destructor that bumps Freed, so a test can tell whether a
// graphic deleted the object it was handed.
struct TCountedBitmap : TBitmap {
  ~TCountedBitmap() override { ++Freed; }
};
struct TCountedIcon : TIcon {
  ~TCountedIcon() override { ++Freed; }
};
struct TCountedPicture : TPicture {
  ~TCountedPicture() override { ++Freed; }
};
struct TCountedStrings : TStringList {
  ~TCountedStrings() override { ++Freed; }
};
struct TCountedObject : TPersistent {
  ~TCountedObject() override { ++Freed; }
};

TEST(CellGraphic, NewGraphicIsUntyped) {
  TCellGraphic G;
  EXPECT_EQ(G.CellType, ctNone);
  EXPECT_FALSE(G.CellCreated);
  EXPECT_EQ(G.CellContent, nullptr);
  EXPECT_EQ(G.CellText, "");
}

// The expected values show that the range keeps 360 itself: 360 stays 360, while 361 becomes 1,
// 725 becomes 5 and -720 becomes 0. A plain modulo 360 would fail the second case. Every angle
// also types the graphic ctRotated.
TEST(CellGraphic, AnglesAreNormalisedIntoZeroTo360) {
  const std::pair<short, int> Cases[] = {{-30, 330}, {360, 360}, {725, 5}, {-720, 0}, {0, 0}, {361, 1}};
  for (auto [In, Out] : Cases) {
    TCellGraphic G;
    G.SetAngle(In);
    EXPECT_EQ(G.CellType, ctRotated);
    EXPECT_EQ(G.CellAngle, Out) << In;
  }
}

TEST(CellGraphic, SettersTypeTheGraphic) {
  TCellGraphic G;
  G.SetButton(80, 20, "OK", haCenter, vaBottom);
  EXPECT_EQ(G.CellType, ctButton);
  // The button size is packed with the height in the high 16 bits and the width in the low 16
  // bits: 20 * 65536 + 80 = 1310800.
  EXPECT_EQ(G.CellIndex, 1310800);
  EXPECT_EQ(G.CellText, "OK");
  EXPECT_EQ(G.CellHAlign, haCenter);
  EXPECT_EQ(G.CellVAlign, vaBottom);
  // With the flags set the check box is typed ctDataCheckBox, and with them all false it is
  // ctCheckBox. CellBoolean carries the checked state.
  G.SetCheckBox(true, true, true, haLeft, vaTop);
  EXPECT_EQ(G.CellType, ctDataCheckBox);
  EXPECT_TRUE(G.CellBoolean);
  G.SetCheckBox(false, false, false, haLeft, vaTop);
  EXPECT_EQ(G.CellType, ctCheckBox);
  G.SetRadioButton(true, false, haRight, vaCenter);
  EXPECT_EQ(G.CellType, ctRadioButton);
  G.SetImageIdx(7, haLeft, vaTop);
  EXPECT_EQ(G.CellType, ctImageList);
  EXPECT_EQ(G.CellIndex, 7);
  int Changes = 0;
  G.SetMultiImage(3, 4, 0, haLeft, vaTop, [&](TObject*, int C, int R) {
    EXPECT_EQ(C, 3);
    EXPECT_EQ(R, 4);
    ++Changes;
  });
  EXPECT_EQ(G.CellType, ctImages);
  EXPECT_TRUE(G.CellBoolean);
  // CellContent is an integer list the graphic made itself. Adding to it fires the change callback
  // once, with the column and row given to SetMultiImage.
  static_cast<TIntList*>(G.CellContent)->Add(5);
  EXPECT_EQ(Changes, 1);
}

TEST(CellGraphic, AssignCopiesFieldsButNoContent) {
  TPicture Pic;
  TCellGraphic A;
  A.SetPicture(&Pic, true, ShrinkWithAspectRatio, 4, haRight, vaCenter);
  A.CellExtra = &Pic;
  A.CellText = 't';
  A.CellVariant = 3;
  TCellGraphic B;
  B.Assign(&A);
  EXPECT_EQ(B.CellType, ctPicture);
  // For a picture, CellAngle carries the stretch mode and CellIndex the padding, as the SetPicture
  // arguments show. Content, extra object and variant are left behind, so the copy never shares a
  // pointer with A.
  EXPECT_EQ(B.CellAngle, ShrinkWithAspectRatio);
  EXPECT_EQ(B.CellIndex, 4);
  EXPECT_TRUE(B.CellTransparent);
  EXPECT_EQ(B.CellText, "t");
  EXPECT_EQ(B.CellContent, nullptr);
  EXPECT_EQ(B.CellExtra, nullptr);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(B.CellVariant));
}

// Assigning over a graphic that holds content: what it owned is freed once,
// and a caller's object is never freed under the copied ownership flag.
TEST(CellGraphic, AssignOverContentFreesOnlyWhatWasOwned) {
  TCellGraphic Owner;
  // Owner holds no content but has the ownership flag set, so every Assign from it copies
  // CellCreated = true.
  Owner.SetPicture(nullptr, false, Stretch, 0, haLeft, vaTop);
  Owner.CellCreated = true;
  Freed = 0;
  {
    TCellGraphic G;
    // This bitmap is marked as made by the graphic, so the Assign below must delete it exactly
    // once, before the copied fields replace it.
    G.SetBitmap(new TCountedBitmap, false, haLeft, vaTop);
    G.CellCreated = true;
    G.Assign(&Owner);
    EXPECT_EQ(Freed, 1);  // the bitmap it had made
    EXPECT_EQ(G.CellContent, nullptr);
  }
  EXPECT_EQ(Freed, 1);
  TCountedObject Users;
  {
    TCellGraphic G;
    // Users lives on the stack and is not the graphic's own. After the Assign the flag reads true,
    // but the graphic's destructor must still leave Users alone, so Freed stays at 1.
    G.SetInterfacedCell(&Users);
    G.Assign(&Owner);
    EXPECT_EQ(G.CellType, ctPicture);
    EXPECT_TRUE(G.CellCreated);
  }
  EXPECT_EQ(Freed, 1);  // the caller's object lives on
  // Assigning a graphic to itself leaves its type as it was.
  Owner.Assign(&Owner);
  EXPECT_EQ(Owner.CellType, ctPicture);
}

// A picture of the given size behind a ctPicture graphic.
TPoint Fit(int W, int H, TStretchMode Mode, int Padding, int BoxW, int BoxH) {
  // The picture and bitmap are locals and are passed as not owned, so the graphic never deletes
  // them. When both sizes are 0 the bitmap keeps its default size.
  TPicture Pic;
  TBitmap Bmp;
  if (W > 0 || H > 0) Bmp.SetSize(W, H);
  Pic.SetGraphic(&Bmp);
  TCellGraphic G;
  G.SetPicture(&Pic, false, Mode, Padding, haLeft, vaTop);
  return G.GetPictureSize(BoxW, BoxH, false);
}

TEST(CellGraphic, PicturesFitTheirBoxByStretchMode) {
  struct Case {
    int w, h;
    TStretchMode mode;
    int pad;
    TPoint want;
  };
  // The box of 110 less the padding of 10 leaves 100 each way. Stretch fills that space. The
  // aspect modes scale 200x100 by the larger ratio, 2, to 100x50. noStretch keeps the natural
  // size. Shrink only scales pictures bigger than the space, so 50x40 stays 50x40, while
  // StretchWithAspectRatio grows it by 2 to 100x80.
  const Case Cases[] = {
      {200, 100, Stretch, 10, {100, 100}},
      {200, 100, Shrink, 10, {100, 100}},
      {200, 100, StretchWithAspectRatio, 10, {100, 50}},
      {200, 100, ShrinkWithAspectRatio, 10, {100, 50}},
      {200, 100, noStretch, 10, {200, 100}},
      {50, 40, Shrink, 10, {50, 40}},
      {50, 40, ShrinkWithAspectRatio, 10, {50, 40}},
      {50, 40, StretchWithAspectRatio, 10, {100, 80}},
      // Halves round to even: 100 * 0.5 = 50, 3 * 100 / 8 = 37.5 -> 38, 5 * 100 / 8 = 62.5 -> 62.
      {8, 3, StretchWithAspectRatio, 10, {100, 38}},
      {8, 5, StretchWithAspectRatio, 10, {100, 62}},
      // Natural width 0 counts as ratio 1: the height's ratio 2 is the larger.
      {0, 50, StretchWithAspectRatio, 10, {100, 50}},
      // A padding larger than the box leaves nothing, never a negative size.
      {200, 100, Stretch, 200, {0, 0}},
      {200, 100, StretchWithAspectRatio, 200, {0, 0}},
      {200, 100, ShrinkWithAspectRatio, 200, {0, 0}},
  };
  for (const Case& k : Cases) {
    TPoint P = Fit(k.w, k.h, k.mode, k.pad, 110, 110);
    EXPECT_EQ(P, k.want) << k.w << "x" << k.h << " mode " << k.mode << " pad " << k.pad;
  }
  // A graphic that is not a picture answers 0x0 whatever the box.
  TCellGraphic Other;
  Other.SetButton(1, 1, "", haLeft, vaTop);
  EXPECT_EQ(Other.GetPictureSize(10, 10, false), TPoint(0, 0));
}

TEST(CellGraphic, DestructionFreesOnlyWhatTheGraphicOwns) {
  struct Case {
    const char* name;
    std::function<void(TCellGraphic&)> set;
    int freed;
  };
  // Only content the graphic made is deleted: a bitmap, icon or picture with CellCreated set, and
  // balloon texts even without the flag. An interfaced object, and a list set under the check box
  // type, are never deleted.
  const Case Cases[] = {
      {"given bitmap", [](TCellGraphic& G) { G.SetBitmap(new TCountedBitmap, false, haLeft, vaTop); }, 0},
      {"created bitmap",
       [](TCellGraphic& G) {
         G.SetBitmap(new TCountedBitmap, false, haLeft, vaTop);
         G.CellCreated = true;
       },
       1},
      {"created icon",
       [](TCellGraphic& G) {
         G.SetIcon(new TCountedIcon, haLeft, vaTop);
         G.CellCreated = true;
       },
       1},
      {"given picture", [](TCellGraphic& G) { G.SetPicture(new TCountedPicture, false, Stretch, 0, haLeft, vaTop); }, 0},
      {"created picture",
       [](TCellGraphic& G) {
         G.SetPicture(new TCountedPicture, false, Stretch, 0, haLeft, vaTop);
         G.CellCreated = true;
       },
       1},
      {"balloon texts",
       [](TCellGraphic& G) {
         G.CellType = ctBalloon;
         G.CellContent = new TCountedStrings;
       },
       1},
      {"interfaced object", [](TCellGraphic& G) { G.SetInterfacedCell(new TCountedObject); }, 0},
      {"created list under another type",
       [](TCellGraphic& G) {
         G.SetCheckBox(true, false, false, haLeft, vaTop);
         G.CellContent = new TCountedStrings;
         G.CellCreated = true;
       },
       0},
  };
  for (const Case& k : Cases) {
    Freed = 0;
    TObject* Left = nullptr;
    {
      TCellGraphic G;
      k.set(G);
      // What the graphic did not free is held here and deleted afterwards. It is read from
      // whichever field the setter put it in, content first.
      Left = k.freed ? nullptr : (G.CellContent ? G.CellContent : G.CellExtra);
    }
    EXPECT_EQ(Freed, k.freed) << k.name;
    delete Left;
  }
  TCellGraphic Images;
  // Multi-image content is made by the graphic itself, so it comes out with CellCreated already
  // set.
  Images.SetMultiImage(0, 0, 1, haLeft, vaTop, nullptr);
  EXPECT_TRUE(Images.CellCreated);  // freed by the destructor (checked by the leak checker)
}

TEST(FilePicture, LoadsItsSizeAndReportsBadFiles) {
  TFilePicture P;
  TBitmap Canvas;
  Canvas.SetSize(10, 10);
  P.DrawPicture(Canvas.GetCanvas(), TRect(0, 0, 10, 10));  // no name: nothing, no error
  AnsiString Name = ::testing::TempDir() + "filepicture_test.bmp";
  TBitmap Bmp;
  Bmp.SetSize(30, 20);
  Bmp.SaveToFile(Name);
  P.SetFileName(Name);
  // Setting a name loads the file at once, so width and height are known right away: 30x20.
  EXPECT_EQ(P.GetFilename(), Name);
  EXPECT_EQ(P.GetWidth(), 30);
  EXPECT_EQ(P.GetHeight(), 20);
  P.DrawPicture(Canvas.GetCanvas(), TRect(0, 0, 10, 10));
  TFilePicture Copy;
  // Assign copies both the name and the loaded size.
  Copy.Assign(&P);
  EXPECT_EQ(Copy.GetWidth(), 30);
  EXPECT_EQ(Copy.GetFilename(), Name);
  TCellGraphic G;
  G.SetFilePicture(&P, false, StretchWithAspectRatio, 0, haLeft, vaTop);
  EXPECT_EQ(G.CellType, ctFilePicture);
  // A 30x20 picture scaled by the larger ratio of a 60x60 box with no padding: 60 / 30 = 2, which
  // gives 60x40.
  EXPECT_EQ(G.GetPictureSize(60, 60, false), TPoint(60, 40));
  // A missing file raises; the name is taken all the same, the size stays.
  const AnsiString Missing = ::testing::TempDir() + "no_such_picture.bmp";
  // The load fails and raises, yet the new name is stored and the old 30x20 size is kept.
  EXPECT_THROW(P.SetFileName(Missing), Exception);
  EXPECT_EQ(P.GetFilename(), Missing);
  EXPECT_EQ(P.GetWidth(), 30);
  // Drawing reads the file again, so a bad name raises here as well.
  EXPECT_THROW(P.DrawPicture(Canvas.GetCanvas(), TRect(0, 0, 10, 10)), Exception);
  P.SetFileName(Name);
  std::remove(Name.c_str());
  // The file was loaded fine and then deleted from disk, and drawing still raises. Drawing depends
  // on the file being there at the time it draws.
  EXPECT_THROW(P.DrawPicture(Canvas.GetCanvas(), TRect(0, 0, 10, 10)), Exception);
  // An empty name takes the picture away without looking for a file.
  P.SetFileName("");
  EXPECT_EQ(P.GetFilename(), "");
  EXPECT_EQ(P.GetWidth(), 0);
  EXPECT_EQ(P.GetHeight(), 0);
  P.DrawPicture(Canvas.GetCanvas(), TRect(0, 0, 10, 10));
}

}  // namespace
