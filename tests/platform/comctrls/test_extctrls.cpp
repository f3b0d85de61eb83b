// Panels, the splitter and the image: layout inside bevels, resizing by
// dragging the splitter, where a picture goes.
#include "platform/comctrls/extctrls.h"
#include "platform/graphics/gdi.h"
#include "tests/platform/forms/test_controls_support.h"

namespace {

class ExtCtrlsTest : public FrameworkTest {};

TEST_F(ExtCtrlsTest, AlignedChildrenOfAPanelStayInsideItsBevelsAndBorder) {
  auto* panel = new TPanel(Form);
  panel->SetParent(Form);
  panel->SetAlign(alTop);
  panel->SetHeight(60);
  auto* child = new TPanel(Form);
  child->SetParent(panel);
  child->SetAlign(alClient);
  ShowForm();
  // The top-aligned panel spans the form's 400-pixel width at its 60-pixel height.
  EXPECT_EQ(panel->GetBoundsRect(), TRect(0, 0, 400, 60));
  struct Case {
    TPanelBevel Outer, Inner;
    int BevelWidth, Border;
    int Inset;
  };
  // The inset is outer bevel width, plus inner bevel width, plus the border: raised and lowered at
  // width 2 with border 3 give 2 + 2 + 3 = 7; with no bevel and no border it is 0.
  const Case cases[] = {
      {bvRaised, bvNone, 1, 0, 1},
      {bvNone, bvNone, 1, 0, 0},
      {bvRaised, bvLowered, 2, 3, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Inset);
    panel->SetBevelOuter(c.Outer);
    panel->SetBevelInner(c.Inner);
    panel->SetBevelWidth(c.BevelWidth);
    panel->SetBorderWidth(c.Border);
    EXPECT_EQ(child->GetBoundsRect(), TRect(c.Inset, c.Inset, 400 - c.Inset, 60 - c.Inset));
  }
}

TEST_F(ExtCtrlsTest, PanelPaintsItsCaptionAndRaisedBevel) {
  auto* panel = new TPanel(Form);
  panel->SetParent(Form);
  panel->SetBounds(0, 0, 200, 40);
  panel->SetCaption("Связь");
  ShowForm();
  TBitmap shot;
  SnapshotControl(panel, &shot);
  int w = 0, h = 0, stride = 0;
  const std::uint32_t* bits = GdiBitmapBits(shot.GetHandle(), &w, &h, &stride);
  ASSERT_NE(bits, nullptr);
  // The bitmap's pixels hold red in bits 16..23 and blue in the low byte, the reverse of COLORREF,
  // so the lambda swaps them and sets full alpha.
  auto rgb = [](TColor c) {
    COLORREF v = ColorToRGB(c);
    return 0xFF000000u | ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
  };
  EXPECT_EQ(bits[0], rgb(clBtnHighlight)) << "light top-left";
  // stride counts pixels, so this index is the last pixel of the last row.
  EXPECT_EQ(bits[(h - 1) * stride + w - 1], rgb(clBtnShadow)) << "dark bottom-right";
  // Pixels the (antialiased) caption covers at least half of.
  int text = 0;
  for (int x = 0; x < w; ++x)
    if (2 * ((bits[(h / 2) * stride + x] >> 8) & 0xFF) < ((rgb(clBtnFace) >> 8) & 0xFF)) ++text;
  EXPECT_GT(text, 0) << "the caption crosses the middle row";
}

TEST_F(ExtCtrlsTest, DraggingTheSplitterResizesTheControlItTouchesWithinLimits) {
  auto* left = new TPanel(Form);
  left->SetParent(Form);
  left->SetAlign(alLeft);
  left->SetWidth(100);
  auto* splitter = new TSplitter(Form);
  splitter->SetParent(Form);
  splitter->SetLeft(100);
  splitter->SetAlign(alLeft);
  auto* rest = new TPanel(Form);
  rest->SetParent(Form);
  rest->SetAlign(alClient);
  int moved = 0;
  splitter->OnMoved = [&](TObject*) { ++moved; };
  ShowForm();
  ASSERT_EQ(splitter->GetLeft(), 100);
  ASSERT_EQ(splitter->FindResizeControl(), left);

  struct Case {
    const char* Name;
    int DragBy;
    int Width;
  };
  // Cases run in order from the previous width and the splitter is 3 wide: 100 + 50 = 150, 150 -
  // 70 = 80, a drag to below 30 stops at 30, and a drag past the right stops at 400 - 3 - 30 =
  // 367, leaving 30 for rest.
  const Case cases[] = {
      {"wider", 50, 150},
      {"narrower", -70, 80},
      {"not below the minimum", -200, 30},
      {"not past the other side", 1000, 400 - 3 - 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    moved = 0;
    // Pressing one pixel inside the splitter's left edge grabs it.
    int x = splitter->GetLeft() + 1;
    TestMouseDown(ClientPointToScreen(Form->Handle(), x, 50));
    TestMouseMove(ClientPointToScreen(Form->Handle(), x + c.DragBy, 50));
    TestMouseUp(ClientPointToScreen(Form->Handle(), x + c.DragBy, 50));
    PumpUntilIdle();
    EXPECT_EQ(left->GetWidth(), c.Width);
    EXPECT_EQ(splitter->GetLeft(), c.Width);
    EXPECT_EQ(rest->GetLeft(), c.Width + 3);
    // Each drag reports exactly one OnMoved.
    EXPECT_EQ(moved, 1);
  }
  EXPECT_EQ(splitter->GetCursor(), crHSplit);
}

TEST_F(ExtCtrlsTest, ImagePlacesItsPictureAsSetAndSizesItselfToIt) {
  auto* image = new TImage(Form);
  image->SetParent(Form);
  image->SetBounds(0, 0, 100, 80);
  TBitmap bmp;
  bmp.SetSize(20, 10);
  image->Picture()->SetGraphic(&bmp);
  EXPECT_EQ(image->DestRect(), TRect(0, 0, 20, 10));
  image->SetCenter(true);
  // Centred in 100 by 80, the 20 by 10 picture starts at (100 - 20) / 2 = 40 and (80 - 10) / 2 =
  // 35.
  EXPECT_EQ(image->DestRect(), TRect(40, 35, 60, 45));
  image->SetStretch(true);
  EXPECT_EQ(image->DestRect(), TRect(0, 0, 100, 80));
  image->SetAutoSize(true);
  // AutoSize shrinks the image's bounds to the 20 by 10 picture.
  EXPECT_EQ(image->GetBoundsRect(), TRect(0, 0, 20, 10));
  ShowForm();  // paints without a fault
}

}  // namespace
