// The graphic step of a cell's paint: measuring, placing and painting the
// cell graphic by its type, and the shared check box and radio painters.
#include "grid/viduzozezuvodu_graphicdraw.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "grid/filepicture.h"
#include "grid/icellgraphic.h"
#include "grid/radoriz_draw.h"
#include "grid/viduzozezuvodu.h"
#include "grid/zytxpvs.h"
#include "platform/graphics/resources.h"
#include "platform/rtl/rounding.h"
#include "platform/rtl/sysutils.h"

namespace {

// Check boxes and radio buttons are placed by the text's alignment rather than the graphic's own
// alignment. When the cell's text vertical alignment differs from the grid's, they also take their
// vertical place from the text.
bool IsCheckLike(TCellType T) {
  return T == ctCheckBox || T == ctDataCheckBox || T == ctVirtCheckBox || T == ctRowCheckBox || T == ctRadioButton;
}

// GetGraphicDetails turns text drawing off for exactly these three types, so placement leaves no
// room for a text width beside them.
bool IsTextKeptCheck(TCellType T) { return T == ctDataCheckBox || T == ctVirtCheckBox || T == ctRowCheckBox; }

// Centres a span of size inside extent, starting at from; a span that does not fit takes the
// fallback. Example: from 10, extent 30, size 16 gives 10 + 7 = 17, while size 30 gives the
// fallback.
int CenteredOr(int from, int extent, int size, int fallback) {
  return size < extent ? from + (extent - size) / 2 : fallback;
}

// Paints one themed part; false when no theme could draw it.
bool DrawThemed(TCanvas* C, HWND Wnd, const char16_t* Class, int Part, int State, const TRect& R) {
  // The theme call is made only when themes are active, so false here lets every caller fall back
  // to its own classic drawing.
  const RECT r = R;
  return zytxpvs::ThemesActive() && zytxpvs::DrawThemePart(Wnd, Class, C->GetHandle(), Part, State, &r);
}

// A glyph drawn with its bottom-left colour left out; with a background
// colour, the left-out pixels take that colour instead of showing through.
void DrawGlyph(TCanvas* C, int X, int Y, TBitmap* G, TColor Background = clNone) {
  // A missing or empty glyph returns before touching the canvas, so the brush stays as the caller
  // left it.
  if (!G || G->GetEmpty()) return;
  // The fill covers exactly the glyph's box, and the brush colour and style are put back so later
  // painting on the canvas is unchanged.
  if (Background != clNone) {
    TBrush* B = C->GetBrush();
    const TColor SavedColor = B->GetColor();
    const TBrushStyle SavedStyle = B->GetStyle();
    B->SetStyle(bsSolid);
    B->SetColor(Background);
    C->FillRect(TRect(X, Y, X + G->GetWidth(), Y + G->GetHeight()));
    B->SetColor(SavedColor);
    B->SetStyle(SavedStyle);
  }
  G->SetTransparent(true);
  C->Draw(X, Y, G);
}

void DrawResourceGlyph(TCanvas* C, int X, int Y, const AnsiString& Name, TColor Background = clNone) {
  // The bitmap lives only for this call and is loaded again from the module's resources on every
  // paint.
  TBitmap B;
  try {
    B.LoadFromResourceName(HInstance, Name);
  } catch (const Exception&) {
    return;  // a missing glyph draws nothing
  }
  DrawGlyph(C, X, Y, &B, Background);
}

// Inverts each of the three colour bytes and keeps the top byte. Example: 0x000000 becomes
// 0xFFFFFF and 0x0000FF becomes 0xFFFF00. Progress bars use it for text that stays readable on the
// bar's colours.
TColor Complement(TColor C) { return static_cast<TColor>(static_cast<unsigned>(C) ^ 0xFFFFFFu); }

// The cell's integer for a graphic that shows it; none for a text that is
// no integer, so that painting goes on.
std::optional<int> CellInteger(VIduZozezuVodu* G, int ACol, int ARow) {
  // Only the grid's own conversion error is caught here; any other exception still leaves the
  // paint.
  try {
    return G->GetInts(ACol, ARow);
  } catch (const EDidAvovError&) {
    return std::nullopt;
  }
}

}  // namespace

// ---- placement -------------------------------------------------------------------------------

namespace {

// The room a graphic has in its cell: the text margins less one pixel,
// except for the graphics that fill the cell.
TRect GraphicArea(TCellType Type, TRect R, TPoint XYOffset) {
  // The four cell-filling types keep the whole rectangle. The others move in by XYOffset less one
  // on each side. Example: XYOffset (3,2) takes 2 pixels off left and right and 1 off top and
  // bottom.
  if (Type != ctNode && Type != ctProgress && Type != ctRangeIndicator && Type != ctXPProgress) {
    R.left += XYOffset.x - 1;
    R.right -= XYOffset.x - 1;
    R.top += XYOffset.y - 1;
    R.bottom -= XYOffset.y - 1;
  }
  return R;
}

}  // namespace

// Places a W by H box inside the graphic area and returns it. The box is not clipped, so a graphic
// wider or taller than the area runs past it.
TRect PlaceCellGraphic(const TGraphicPlacement& P) {
  const TRect R = GraphicArea(P.Type, P.Rect, P.XYOffset);
  // The graphic keeps 2 more pixels away from a measured text.
  const int width = R.right - R.left, height = R.bottom - R.top, tw = P.TextWidth > 0 ? P.TextWidth + 2 : 0;
  // x and y start one pixel inside the area, which is also where any alignment the switches below
  // do not match ends up.
  int W = P.W, H = P.H, x = R.left + 1, y = R.top + 1;

  // A right-justified check sits left of the measured text, unless its type draws no text. Example
  // for a centred check beside text: width 100, tw 40, W 13 gives x = left + 30 - 13 = 17.
  if (IsCheckLike(P.Type)) {
    switch (P.TextHAlign) {
      case taRightJustify:
        x = IsTextKeptCheck(P.Type) ? R.right - 1 - W : R.right - tw - 1 - W;
        break;
      case taCenter:
        x = (IsTextKeptCheck(P.Type) || tw == 0) ? R.left + (width - W) / 2 : R.left + (width - tw) / 2 - W;
        break;
      default:
        x = R.left + 1;
    }
    // Text wider than the cell would push the check out to the left; this keeps it at least one
    // pixel inside.
    x = std::max(x, R.left + 1);
  } else {
    switch (P.GraphicHAlign) {
      case haLeft: x = R.left + 1; break;
      case haRight: x = R.right - 1 - W; break;
      case haCenter: x = CenteredOr(R.left, width, W, R.left + 1); break;
      // Before right-justified text, the graphic ends where the text begins. Before centred text,
      // graphic and text are centred as a pair: width 100, tw 40, W 20 gives left + 20.
      case haBeforeText:
        if (P.TextHAlign == taRightJustify)
          x = R.right - tw - W;
        else if (P.TextHAlign == taCenter)
          x = R.left + (width - tw - W) / 2;
        else
          x = R.left + 1;
        x = std::max(x, R.left + 1);
        break;
      // After left-aligned text, the graphic starts tw pixels in, which already holds the 2-pixel
      // gap. After right-justified text, it sits at the right edge like haRight.
      case haAfterText:
        if (P.TextHAlign == taRightJustify)
          x = R.right - 1 - W;
        else if (P.TextHAlign == taCenter)
          x = R.left + tw + (width - tw - W) / 2;
        else
          x = R.left + tw;
        break;
      // haFull drops the one-pixel gap and widens the box to the whole area.
      case haFull:
        x = R.left;
        W = width;
        break;
    }
  }

  TCellVAlign V = P.GraphicVAlign;
  // Maps the text's vertical alignment onto the graphic's alignment values; any value other than
  // centre or bottom maps to top.
  if (IsCheckLike(P.Type) && P.TextVAlign != P.GridVAlign)
    V = P.TextVAlign == vtaCenter ? vaCenter : P.TextVAlign == vtaBottom ? vaBottom : vaTop;
  switch (V) {
    case vaTop:
    // vaAboveText places like vaTop, and vaUnderText places like vaBottom but without the
    // one-pixel gap.
    case vaAboveText: y = R.top + 1; break;
    case vaBottom: y = R.bottom - 1 - H; break;
    case vaCenter: y = CenteredOr(R.top, height, H, R.top + 1); break;
    case vaUnderText: y = R.bottom - H; break;
    case vaFull:
      y = R.top;
      H = height;
      break;
  }
  return TRect(x, y, x + W, y + H);
}

// Picks one of four resource names by state: checked and enabled 0, checked and disabled 1,
// unchecked and enabled 2, unchecked and disabled 3.
AnsiString CheckResourceName(TCellControlStyle Style, bool Checked, bool Enabled) {
  const char* xp[] = {"VZVCHK05", "VZVCHK07", "VZVCHK06", "VZVCHK08"};
  const char* zyt[] = {"VZVCHK01", "VZVCHK03", "VZVCHK02", "VZVCHK04"};
  // Example: Checked false and Enabled false gives 2 + 1 = 3.
  const int i = (Checked ? 0 : 2) + (Enabled ? 0 : 1);
  if (Style == csWinXP) return xp[i];
  if (Style == csZyt) return zyt[i];
  // Styles other than the two bitmap styles get an empty name.
  return "";
}

// Uses the same index scheme as CheckResourceName, over a second pair of name tables.
AnsiString RadioResourceName(TCellControlStyle Style, bool Checked, bool Enabled) {
  const char* xp[] = {"VZVRAD05", "VZVRAD07", "VZVRAD06", "VZVRAD08"};
  const char* zyt[] = {"VZVRAD01", "VZVRAD03", "VZVRAD02", "VZVRAD04"};
  const int i = (Checked ? 0 : 2) + (Enabled ? 0 : 1);
  if (Style == csWinXP) return xp[i];
  if (Style == csZyt) return zyt[i];
  return "";
}

// ---- measuring ---------------------------------------------------------------------------------

TCellGraphic* VIduZozezuVodu::GetGraphicDetails(int ACol, int ARow, int& W, int& H, bool& DrawText,
                                                TCellHAlign& HAlign, TCellVAlign& VAlign) {
  // The outputs are reset first, so a cell without a graphic reports no size, text drawn, top-left
  // alignment and a null result.
  W = H = 0;
  DrawText = true;
  HAlign = haLeft;
  VAlign = vaTop;
  TCellGraphic* G = GetCellGraphic(ACol, ARow);
  if (!G) return nullptr;
  HAlign = G->CellHAlign;
  VAlign = G->CellVAlign;
  // The image types use the grid's image list; without one they report a 0 by 0 size.
  TImageList* Images = FGridImages;
  switch (G->CellType) {
    case ctBitmap:
      // The content is checked by dynamic cast, so content of any other class leaves the size at
      // zero.
      if (auto* B = dynamic_cast<TBitmap*>(G->CellContent)) {
        W = B->GetWidth();
        H = B->GetHeight();
      }
      break;
    case ctIcon:
      // The icon is read from CellExtra, not CellContent.
      if (auto* I = dynamic_cast<TIcon*>(G->CellExtra)) {
        W = I->GetWidth();
        H = I->GetHeight();
      }
      break;
    case ctImageList:
    case ctDataImage:
      if (Images) {
        W = Images->GetWidth();
        H = Images->GetHeight();
      }
      // ctImageList keeps its text, but ctDataImage does not: its image index comes from the
      // cell's integer when painting.
      DrawText = G->CellType == ctImageList;
      break;
    case ctCheckBox:
      W = H = FControlLook->GetCheckSize();
      break;
    case ctDataCheckBox:
    case ctVirtCheckBox:
    case ctRowCheckBox:
      W = H = FControlLook->GetCheckSize();
      DrawText = false;
      break;
    // These types draw over the whole area themselves and report no size of their own.
    case ctRotated:
    case ctRadio:
    case ctProgress:
    case ctRangeIndicator:
    case ctXPProgress:
      DrawText = false;
      break;
    case ctImages:
      if (Images) {
        auto* L = dynamic_cast<TIntList*>(G->CellContent);
        const int n = L ? L->GetCount() : 0;
        // CellBoolean lays the list out as a row, otherwise as a column. Example: three 16 by 16
        // images give 48 by 16 as a row and 16 by 48 as a column, matching how DrawCellGraphic
        // steps x or y.
        W = G->CellBoolean ? n * Images->GetWidth() : Images->GetWidth();
        H = G->CellBoolean ? Images->GetHeight() : n * Images->GetHeight();
      }
      break;
    case ctPicture:
    case ctFilePicture: {
      // The column width comes from the remapped column. A column or row out of range gives 0,
      // which is passed on as the size limit.
      const int dc = RemapColInv(ACol);
      const int cw = dc >= 0 && dc < GetColCount() ? GetColWidths(dc) : 0;
      const int rh = ARow >= 0 && ARow < GetRowCount() ? GetRowHeights(ARow) : 0;
      TPoint p(0, 0);
      try {
        p = G->GetPictureSize(cw, rh, false);
      } catch (const Exception&) {
        // A picture that cannot be read takes no room.
      }
      W = p.x;
      H = p.y;
      break;
    }
    case ctButton:
    case ctBitButton:
      // The button size is packed into CellIndex, with the width in the low 16 bits and the height
      // in the high 16. Example: 0x00140050 gives W 80 and H 20.
      W = G->CellIndex & 0xFFFF;
      H = (G->CellIndex >> 16) & 0xFFFF;
      break;
    case ctProgressPie:
      // This matches the 20 by 20 rectangle DrawCellGraphic paints the pie in.
      W = H = 20;
      break;
    case ctInterface:
      if (auto* I = dynamic_cast<ICellGraphic*>(G->CellContent)) {
        W = I->GetWidth();
        H = I->GetHeight();
      }
      break;
    case ctRadioButton:
      // Four pixels of room on top of the radio size; DrawCellGraphic then shifts the button right
      // by FXYOffset.x.
      W = H = FControlLook->GetRadioSize() + 4;
      break;
    default:
      break;
  }
  return G;
}

// ---- check boxes and radio buttons -------------------------------------------------------------

void VIduZozezuVodu::DrawCheck(TCanvas* C, const TRect& R, bool Checked, TCellControlStyle Style, bool Enabled) {
  // Either control look setting makes every check draw in its enabled look.
  if (FControlLook->GetNoDisabledCheckRadioLook() || FControlLook->CheckAlwaysActive) Enabled = true;
  // The themed look needs both version 6 common controls and themed drawing, otherwise it draws as
  // classic.
  if (Style == csTheme && !(FIsComCtl6 && FIsThemed)) Style = csClassic;
  const int S = FControlLook->GetCheckSize();
  switch (Style) {
    case csClassic:
    case csFlat: {
      UINT state = DFCS_BUTTONCHECK;
      if (Checked) state |= DFCS_CHECKED;
      if (Style == csFlat) state |= DFCS_FLAT;
      if (!Enabled) state |= DFCS_INACTIVE;
      // Centres the S-pixel box in R, and right-to-left mirrors it about R. Example: left 0, right
      // 20, S 13 gives x = 3, and mirroring gives 20 - 3 - 13 = 4.
      int x = R.left + (R.right - R.left - S) / 2;
      const int y = R.top + (R.bottom - R.top - S) / 2;
      if (GetBiDiMode() == bdRightToLeft) x = R.right - (x - R.left) - S;
      RECT r = TRect(x, y, x + S, y + S);
      DrawFrameControl(C->GetHandle(), &r, DFC_BUTTON, state);
      break;
    }
    case csWinXP:
    case csZyt:
      // Bitmap styles draw at R's top-left corner, without centring.
      DrawResourceGlyph(C, R.left, R.top, CheckResourceName(Style, Checked, Enabled));
      break;
    case csBevel: {
      // The bevel box is S pixels square at R's top-left, with highlight on the top and left edges
      // and shadow on the bottom and right.
      const TRect b(R.left, R.top, R.left + S, R.top + S);
      C->GetBrush()->SetColor(Enabled ? clBtnFace : clBtnShadow);
      C->GetPen()->SetColor(clBtnFace);
      C->Rectangle(b);
      C->GetPen()->SetColor(clBtnHighlight);
      C->MoveTo(b.left, b.bottom - 1);
      C->LineTo(b.left, b.top);
      C->LineTo(b.right - 1, b.top);
      C->GetPen()->SetColor(clBtnShadow);
      C->LineTo(b.right - 1, b.bottom - 1);
      C->LineTo(b.left, b.bottom - 1);
      // The tick is two pixels wide: a short stroke down from the box's middle, then a diagonal up
      // to the top-right.
      if (Checked) {
        C->GetPen()->SetColor(Enabled ? FControlLook->GetColor() : static_cast<TColor>(0x808080));
        const int mid = b.top + S / 2;
        C->MoveTo(b.left + 2, mid);
        C->LineTo(b.left + 2, b.bottom - 2);
        C->MoveTo(b.left + 3, mid);
        C->LineTo(b.left + 3, b.bottom - 2);
        C->MoveTo(b.left + 2, b.bottom - 2);
        C->LineTo(b.right - 2, b.top + 2);
        C->MoveTo(b.left + 3, b.bottom - 2);
        C->LineTo(b.right - 1, b.top + 2);
      }
      break;
    }
    case csGlyph:
      DrawGlyph(C, R.left, R.top, Checked ? FControlLook->GetCheckedGlyph() : FControlLook->GetUnCheckedGlyph());
      break;
    case csTheme: {
      // One of four theme state numbers is chosen from checked and enabled.
      const int state = Checked ? (Enabled ? 5 : 8) : (Enabled ? 1 : 4);
      const TRect b(R.left, R.top, R.left + S, R.top + S);
      // Without a window handle, no handle is passed to the theme call. If the theme cannot draw,
      // a classic, non-flat frame fills the same box.
      if (!DrawThemed(C, HandleAllocated() ? GetHandle() : nullptr, u"button", 3, state, b)) {
        RECT r = b;
        DrawFrameControl(C->GetHandle(), &r, DFC_BUTTON,
                         DFCS_BUTTONCHECK | (Checked ? DFCS_CHECKED : 0) | (Enabled ? 0 : DFCS_INACTIVE));
      }
      break;
    }
  }
}

// Draws Count buttons with optional captions, in a row or a column. ItemIndex is 0-based; -1
// instead checks the item whose caption equals the cell text.
void VIduZozezuVodu::DrawRadio(TCanvas* C, const TRect& R, int Count, int ItemIndex, bool Horizontal,
                               bool Disabled, TStrings* Captions, bool Selected, int ACol, int ARow,
                               TCellControlStyle Style, double Scale, bool Upward) {
  // Either control look setting makes every radio button draw in its enabled look.
  if (FControlLook->GetNoDisabledCheckRadioLook() || FControlLook->RadioAlwaysActive) Disabled = false;
  // Returns before the brush is touched, so a zero or negative count leaves the canvas as it was.
  if (Count <= 0) return;
  Style = RadioStyleDrawn(Style, FIsThemed);
  // Upward makes a column grow up from R.top instead of down.
  const int dir = Upward ? -1 : 1;
  const int RS = FControlLook->GetRadioSize();
  // The cell text is read only when matching by caption.
  const AnsiString CellText = ItemIndex == -1 ? GetCellEx(ACol, ARow) : AnsiString();
  if (Selected && GetShowSelection()) C->GetFont()->SetColor(SelectionTextColor);
  // The brush is cleared so captions paint no box behind them, and the saved style is put back at
  // the end.
  const int oldBk = C->GetBrush()->GetStyle();
  C->GetBrush()->SetStyle(bsClear);
  const int gh = C->TextHeight("gh");
  const bool classic = Style == csClassic || Style == csFlat;
  const bool bitmapStyle = Style == csWinXP || Style == csZyt || Style == csGlyph;
  int captionsWidth = 0;
  // i counts from 1. Item i is checked when ItemIndex is i - 1, so ItemIndex 2 checks the third
  // item. A value such as -2 checks none.
  for (int i = 1; i <= Count; ++i) {
    const bool hasCaption = Captions && i - 1 < Captions->GetCount();
    const AnsiString cap = hasCaption ? Captions->Get(i - 1) : AnsiString();
    const bool checked = i == ItemIndex + 1 || (ItemIndex == -1 && hasCaption && cap == CellText);
    int bx, by, cx, cy;
    int side;
    if (classic) {
      // The scaled side follows the control look's own style, so the flat look adds 2 pixels
      // before scaling.
      side = static_cast<int>(std::lround((FControlLook->GetControlStyle() == csFlat ? RS + 2 : RS) * Scale));
      if (Horizontal) {
        // In a row, each button moves right by RS plus the widths of the captions drawn so far.
        // Example: RS 13 and a first caption 30 wide put the second button at left + 2 + 13 + 30.
        bx = R.left + 2 + (i - 1) * RS + captionsWidth;
        by = R.top + (R.bottom - R.top - RS) / 2;
        cx = bx + static_cast<int>(RS * Scale);
        cy = by - 2;
      } else {
        // In a column, items are one text height apart. A button with a caption sits at the left;
        // one without is centred across R.
        const int lh = gh;
        if (hasCaption) {
          bx = R.left + 2;
          by = R.top + (i - 1) * lh * dir + 2;
        } else {
          bx = R.left + (R.right - R.left - side) / 2;
          by = R.top + (i - 1) * lh * dir + 2;
        }
        cx = R.left + 2 + static_cast<int>((RS + 4) * Scale);
        cy = R.top + (i - 1) * lh * dir;
      }
      UINT state = DFCS_BUTTONRADIO;
      if (FControlLook->GetControlStyle() == csFlat) state |= DFCS_FLAT;
      if (Disabled) state |= DFCS_INACTIVE;
      if (checked) state |= DFCS_CHECKED;
      RECT r = TRect(bx, by, bx + side, by + side);
      DrawFrameControl(C->GetHandle(), &r, DFC_BUTTON, state);
    } else {
      // The non-classic styles lay out in fixed 16-pixel cells.
      side = 16;
      if (Horizontal) {
        // In a row, item 1 sits at left + 2 and item 2 at left + 18, plus the widths of earlier
        // captions.
        bx = R.left + 16 * i - 14 + captionsWidth;
        by = R.top + (R.bottom - R.top - 16) / 2;
        cx = bx + 16;
        cy = bitmapStyle ? by + 1 : by - 2;
      } else {
        // Items in a column are never closer than 16 pixels, even with a smaller font.
        const int lh = std::max(16, gh);
        bx = hasCaption ? R.left + 2 : R.left + (R.right - R.left - 16) / 2;
        by = R.top + (i - 1) * lh * dir;
        cx = bitmapStyle ? R.left + 18 : R.left + 20;
        cy = bitmapStyle ? by + 1 : by;
      }
      switch (Style) {
        case csBevel: {
          // The diamond's corners are the midpoints of the 16-pixel box's sides, inset by 2. The
          // light and dark edges swap when checked, and a small inner diamond takes the control
          // look colour.
          const TPoint outer[] = {{bx + 2, by + 8}, {bx + 8, by + 2}, {bx + 14, by + 8}, {bx + 8, by + 14}};
          C->GetBrush()->SetStyle(bsSolid);
          C->GetBrush()->SetColor(clBtnFace);
          C->GetPen()->SetColor(clBtnFace);
          C->Polygon(outer, 4);
          const TColor ul = checked ? static_cast<TColor>(0x808080) : clWhite;
          const TColor lr = checked ? clWhite : static_cast<TColor>(0x808080);
          C->GetPen()->SetColor(ul);
          C->MoveTo(outer[0].x, outer[0].y);
          C->LineTo(outer[1].x, outer[1].y);
          C->LineTo(outer[2].x, outer[2].y);
          C->GetPen()->SetColor(lr);
          C->LineTo(outer[3].x, outer[3].y);
          C->LineTo(outer[0].x, outer[0].y);
          if (checked) {
            const TPoint inner[] = {{bx + 6, by + 8}, {bx + 8, by + 6}, {bx + 10, by + 8}, {bx + 8, by + 10}};
            C->GetBrush()->SetColor(FControlLook->GetColor());
            C->GetPen()->SetColor(FControlLook->GetColor());
            C->Polygon(inner, 4);
          }
          // The brush goes back to clear so the caption drawn next paints no box.
          C->GetBrush()->SetStyle(bsClear);
          break;
        }
        case csTheme: {
          // The theme result is ignored here, so with no theme this style draws no button, only
          // its caption.
          const int state = checked ? (Disabled ? 8 : 5) : (Disabled ? 4 : 1);
          DrawThemed(C, HandleAllocated() ? GetHandle() : nullptr, u"button", 2, state,
                     TRect(bx, by, bx + 16, by + 16));
          break;
        }
        case csGlyph:
          DrawGlyph(C, bx, by, checked ? FControlLook->GetRadioOnGlyph() : FControlLook->GetRadioOffGlyph());
          break;
        default:
          // The bitmap styles and any other style take a resource name; styles outside the two
          // name tables get an empty name.
          DrawResourceGlyph(C, bx, by, RadioResourceName(Style, checked, !Disabled));
      }
    }
    // Only captions that exist advance the row, so items without captions keep RS or 16-pixel
    // steps.
    if (hasCaption) {
      C->TextOut(cx, cy, cap);
      captionsWidth += C->TextWidth(cap);
    }
  }
  C->GetBrush()->SetStyle(static_cast<TBrushStyle>(oldBk));
}

// ---- painting ----------------------------------------------------------------------------------

namespace {

// The editability the enabled look follows.
bool CellEnabled(VIduZozezuVodu* G, int RCol, int ARow) {
  // The read-only query clears CanEdit by reference; a cell counts as enabled unless that happens.
  bool CanEdit = true;
  G->GetCellReadOnly(RCol, ARow, CanEdit);
  return CanEdit;
}

}  // namespace

// Called with UnderText true, it paints only an interface graphic that marks itself as background;
// called with false, it paints every other graphic.
void VIduZozezuVodu::DrawCellGraphic(TCellPaintInfo& Info, bool UnderText) {
  TCellGraphic* G = Info.Graphic;
  if (!G || !Info.Canvas) return;
  auto* Iface = G->CellType == ctInterface ? dynamic_cast<ICellGraphic*>(G->CellContent) : nullptr;
  if (UnderText) {
    if (!Iface || !Iface->IsBackground()) return;
  } else if (Iface && Iface->IsBackground()) {
    return;
  }
  TCanvas* C = Info.Canvas;
  const TRect R = Info.Rect;
  // Placement uses the size measured beforehand in Info, so it follows what GetGraphicDetails
  // reported.
  TGraphicPlacement P;
  P.Rect = R;
  P.W = Info.GraphicWidth;
  P.H = Info.GraphicHeight;
  P.Type = G->CellType;
  P.GraphicHAlign = G->CellHAlign;
  P.GraphicVAlign = G->CellVAlign;
  P.TextHAlign = Info.HA;
  P.TextVAlign = Info.VA;
  P.GridVAlign = FVAlignment;
  P.TextWidth = Info.TextWidth;
  P.XYOffset = FXYOffset;
  TRect Box = PlaceCellGraphic(P);
  const bool selected = (Info.State & gdSelected) != 0;
  const TCellControlStyle style = FControlLook->GetControlStyle();

  switch (G->CellType) {
    case ctBitmap: {
      auto* B = dynamic_cast<TBitmap*>(G->CellContent);
      if (!B || B->GetEmpty()) break;
      // Mirrors the box about the cell rectangle. Example: R 0 to 100 and Box 5 to 25 become 75 to
      // 95.
      if (GetBiDiMode() == bdRightToLeft) {
        const int w = Box.right - Box.left;
        Box.left = R.right - (Box.left - R.left) - w;
        Box.right = Box.left + w;
      }
      if (G->CellTransparent) {
        // A transparent bitmap is matched against the selection colour in a shown selection,
        // otherwise against the cell's brush.
        const TColor bg = selected && GetShowSelection() ? SelectionColor : Info.BrushColor;
        DrawBitmapTransp(C, B, bg, Box);
      } else {
        C->Draw(Box.left, Box.top, B);
      }
      break;
    }
    case ctIcon:
      if (auto* I = dynamic_cast<TIcon*>(G->CellExtra)) C->Draw(Box.left, Box.top, I);
      break;
    case ctImageList:
      // An index outside the image list draws nothing.
      if (FGridImages && G->CellIndex >= 0 && G->CellIndex < FGridImages->GetCount())
        FGridImages->Draw(C, Box.left, Box.top, G->CellIndex, true);
      break;
    case ctCheckBox:
    case ctRowCheckBox:
      DrawCheck(C, Box, G->CellBoolean, style, CellEnabled(this, Info.RCol, Info.ARow));
      break;
    case ctDataCheckBox:
    case ctVirtCheckBox:
      // The check shows as checked when the cell text equals the column's check-true value.
      DrawCheck(C, Box, GetCellEx(Info.RCol, Info.ARow) == GetCheckTrue(Info.RCol, Info.ARow), style,
                CellEnabled(this, Info.RCol, Info.ARow));
      break;
    case ctRadioButton: {
      const int RS = FControlLook->GetRadioSize();
      // A single radio box RS pixels square, shifted right by the x text margin. ItemIndex 0
      // checks it and -2 leaves it unchecked.
      TRect b(Box.left + FXYOffset.x, Box.top, Box.left + FXYOffset.x + RS, Box.top + RS);
      DrawRadio(C, b, 1, G->CellBoolean ? 0 : -2, false, !CellEnabled(this, Info.RCol, Info.ARow), nullptr,
                selected, Info.RCol, Info.ARow, style, 1.0, false);
      break;
    }
    case ctRotated: {
      // Works on a copy, so the caller's Info keeps the unreduced rectangle.
      TCellPaintInfo Inner = Info;
      Inner.Rect = GraphicArea(ctRotated, R, FXYOffset);
      DrawRotatedText(Inner, G);
      break;
    }
    case ctDataImage:
      if (FGridImages) {
        const std::optional<int> v = CellInteger(this, Info.RCol, Info.ARow);
        // The image index is the cell's integer plus CellIndex. Example: cell "2" with CellIndex 3
        // draws image 5. Text that is not an integer gives -1 and draws nothing.
        const int idx = v ? *v + G->CellIndex : -1;
        if (idx >= 0 && idx < FGridImages->GetCount()) FGridImages->Draw(C, Box.left, Box.top, idx, true);
      }
      break;
    case ctNode:
      // Node glyphs are drawn only in real column 0.
      if (Info.RCol == 0) DrawNodeGlyph(Info, G);
      break;
    case ctRadio: {
      auto* L = dynamic_cast<TStrings*>(G->CellContent);
      // Captions come from the grid's radio strings first, with the graphic's own list as the
      // fallback.
      TStrings* caps = GetRadioStrings(Info.RCol, Info.ARow);
      if (!caps) caps = L;
      const int count = caps ? caps->GetCount() : 0;
      DrawRadio(C, GraphicArea(ctRadio, R, FXYOffset), count, G->CellIndex, G->CellBoolean,
                !CellEnabled(this, Info.RCol, Info.ARow), caps, selected, Info.RCol, Info.ARow, style, 1.0, false);
      break;
    }
    case ctImages:
      if (FGridImages) {
        auto* L = dynamic_cast<TIntList*>(G->CellContent);
        int x = Box.left, y = Box.top;
        // Indexes outside the image list still move x or y on, leaving a gap in the strip.
        for (int i = 0; L && i < L->GetCount(); ++i) {
          const int idx = L->GetInteger(i);
          if (idx >= 0 && idx < FGridImages->GetCount()) FGridImages->Draw(C, x, y, idx, true);
          if (G->CellBoolean)
            x += FGridImages->GetWidth();
          else
            y += FGridImages->GetHeight();
        }
      }
      break;
    case ctPicture:
      if (auto* Pic = dynamic_cast<TPicture*>(G->CellContent)) {
        try {
          TGraphic* Gr = Pic->GetGraphic();
          if (!Gr || Gr->GetEmpty()) break;
          // CellAngle holds the stretch choice here; any value other than noStretch stretches the
          // graphic into the box.
          if (G->CellAngle != noStretch)
            C->StretchDraw(Box, Gr);
          else
            C->Draw(Box.left, Box.top, Gr);
        } catch (const Exception&) {
          // An unreadable picture draws nothing.
        }
      }
      break;
    case ctFilePicture:
      if (auto* FP = dynamic_cast<TFilePicture*>(G->CellContent)) {
        try {
          FP->DrawPicture(C, Box);
        } catch (const Exception&) {
        }
      }
      break;
    case ctProgress: {
      double v = 0;
      // Text that does not parse as a number leaves the value at 0.
      TryCellFloat(GetCellEx(Info.RCol, Info.ARow), v);
      const int mx = FControlLook->GetProgressMarginX(), my = FControlLook->GetProgressMarginY();
      bool drawn = false;
      // The themed bar is used only for the WinXP or theme style, with themes active and the
      // ProgressXP setting on. A failed theme draw falls through to the linear bar.
      if ((style == csWinXP || style == csTheme) && FIsThemed && FControlLook->GetProgressXP()) {
        TRect b(R.left + mx, R.top + my, R.right - mx, R.bottom - my);
        HWND h = HandleAllocated() ? GetHandle() : nullptr;
        if (DrawThemed(C, h, u"Progress", 1, 0, b)) {
          b = TRect(b.left + 2, b.top + 2, b.right - 2, b.bottom - 2);
          // Values are clamped to 0 to 100, so 150 fills the bar and -5 leaves it empty. Example:
          // an inner width of 200 at 25 fills 50 pixels.
          const double pct = std::clamp(v, 0.0, 100.0);
          b.right = b.left + static_cast<int>(Round((b.right - b.left) * pct / 100.0));
          DrawThemed(C, h, u"Progress", 3, 1, b);
          drawn = true;
        }
      }
      if (!drawn) {
        TRect b(R.left + 2, R.top + 2, R.right - 2, R.bottom - 2);
        const TColor fg = G->CellContentColor, bk = G->CellExtraColor;
        // With CellBoolean set, the text colours are taken from CellIndex and CellAngle; otherwise
        // they are the complements of the bar colours.
        const TColor fgText = G->CellBoolean ? static_cast<TColor>(G->CellIndex) : Complement(fg);
        const TColor bkText = G->CellBoolean ? static_cast<TColor>(G->CellAngle) : Complement(bk);
        DrawProgressLin(C, b, fg, fgText, bk, bkText, v, mx, my, G->CellErrFrom, G->CellErrLen, G->CellText,
                        FControlLook->ProgressBorderColor, false);
      }
      break;
    }
    case ctComment: {
      TColor col = FControlLook->GetCommentColor();
      // A clNone look colour turns the mark off for every cell; otherwise a colour in CellAngle
      // overrides it for this cell.
      if (col == clNone) break;
      if (static_cast<TColor>(G->CellAngle) != clNone) col = static_cast<TColor>(G->CellAngle);
      // Placed from the rectangle inside the text margins with the margins
      // added back: the mark keeps to the cell's top-right corner whatever
      // the margins are.
      const int left = R.right - 7, right = R.right - 2, top = R.top;
      // A triangle 5 pixels wide and 5 high, its right edge 2 pixels in from the cell's right.
      const TPoint tri[] = {{left, top}, {right, top}, {right, top + 5}};
      C->GetBrush()->SetColor(col);
      C->GetPen()->SetColor(col);
      C->Polygon(tri, 3);
      // The brush is left at the grid colour afterwards.
      C->GetBrush()->SetColor(GetColor());
      break;
    }
    case ctButton:
    case ctBitButton:
      DrawCellButton(Info, G, Box);
      break;
    case ctProgressPie:
      // The pie is 20 pixels square from the box's top-left, with CellAngle as its value.
      DrawProgressPie(C, TRect(Box.left, Box.top, Box.left + 20, Box.top + 20), G->CellContentColor, G->CellAngle,
                      false);
      break;
    case ctRangeIndicator: {
      const int mx = FControlLook->GetProgressMarginX(), my = FControlLook->GetProgressMarginY();
      // The cell's integer is the indicator's value, and text that is not an integer draws as 0.
      DrawRangeIndicator(C, TRect(R.left + mx, R.top + my, R.right - mx, R.bottom - my),
                         CellInteger(this, Info.RCol, Info.ARow).value_or(0), G->CellIndex, G->CellBoolean, G->CellContentColor,
                         G->CellExtraColor);
      break;
    }
    case ctXPProgress: {
      const int mx = FControlLook->GetProgressMarginX(), my = FControlLook->GetProgressMarginY();
      const TGridProgressAppearance* A = FProgressAppearance;
      TGaugeSettings S;
      S.Level0Color = A->GetLevel0Color();
      S.Level0ColorTo = A->GetLevel0ColorTo();
      S.Level1Color = A->GetLevel1Color();
      S.Level1ColorTo = A->GetLevel1ColorTo();
      S.Level2Color = A->GetLevel2Color();
      S.Level2ColorTo = A->GetLevel2ColorTo();
      S.Level3Color = A->GetLevel3Color();
      S.Level3ColorTo = A->GetLevel3ColorTo();
      S.Level1Perc = A->GetLevel1Perc();
      S.Level2Perc = A->GetLevel2Perc();
      S.ShowBorder = A->GetShowBorder();
      S.BorderColor = A->GetBorderColor();
      S.Stacked = A->GetStacked();
      S.ShowPercentage = A->GetShowPercentage();
      S.CompletionSmooth = A->GetCompletionSmooth();
      S.ShowGradient = A->GetShowGradient();
      S.Steps = A->GetSteps();
      // A local copy of the font takes the complete colour without changing the grid's font.
      // S.Font points at it only for this call.
      TFont F;
      F.Assign(GetFont());
      F.SetColor(A->GetCompleteFontColor());
      S.Font = &F;
      // Without a colour of its own the gauge shows the cell's background.
      const TColor cellBrush = Info.BrushColor != clNone ? Info.BrushColor : C->GetBrush()->GetColor();
      S.BackgroundColor = A->GetUnCompleteColor() == clNone ? cellBrush : A->GetUnCompleteColor();
      // An empty range shows 0 rather than dividing by zero.
      const int range = G->CellErrLen - G->CellErrFrom;
      // Halves go to the even percent, as everywhere the gauge rounds.
      const int pct =
          range == 0 ? 0
                     : static_cast<int>(RoundDiv(
                           (Int64(CellInteger(this, Info.RCol, Info.ARow).value_or(0)) - G->CellErrFrom) * 100, range));
      // Example: a range from 0 to 200 with cell value 50 gives 25 percent. The gauge rectangle
      // also loses one more pixel at its right and bottom.
      DrawGauge(C, TRect(R.left + mx, R.top + my, R.right - mx - 1, R.bottom - my - 1), pct, S);
      break;
    }
    case ctInterface:
      // The interface draws into a rectangle one pixel larger on every side, and is given the row
      // before the column.
      if (Iface)
        Iface->Draw(C, TRect(R.left - 1, R.top - 1, R.right + 1, R.bottom + 1), this, selected, Info.ARow,
                    Info.RCol);
      break;
    default:
      break;
  }
}

// Draws the button frame, then the glyph and caption on its face, and records where the button
// went for the mouse code.
void VIduZozezuVodu::DrawCellButton(TCellPaintInfo& Info, TCellGraphic* G, const TRect& Box) {
  TCanvas* C = Info.Canvas;
  // Where the button went, for the mouse handling; never negative.
  const int ox = std::max(0, Box.left - Info.CellRect.left), oy = std::max(0, Box.top - Info.CellRect.top);
  // Packs the offset with x in the low 16 bits and y in the high 16. Example: ox 4 and oy 2 store
  // 4 + 2 × 65536 = 131076.
  G->CellValue = static_cast<double>((ox & 0xFFFF) | ((oy & 0xFFFF) << 16));
  // The NoDisabledButtonLook setting makes the button look enabled even in a read-only cell.
  const bool enabled = FControlLook->GetNoDisabledButtonLook() || CellEnabled(this, Info.RCol, Info.ARow);
  const bool down = G->CellBoolean;
  bool themed = false;
  if (FIsThemed) {
    const int state = !enabled ? 4 : down ? 3 : 1;
    themed = DrawThemed(C, HandleAllocated() ? GetHandle() : nullptr, u"button", 1, state, Box);
  }
  if (!themed) {
    UINT state = DFCS_BUTTONPUSH;
    if (FControlLook->GetFlatButton()) state |= DFCS_FLAT;
    if (down) state |= DFCS_PUSHED;
    if (!enabled) state |= DFCS_INACTIVE;
    RECT r = Box;
    DrawFrameControl(C->GetHandle(), &r, DFC_BUTTON, state);
  }
  // A pressed button's face shrinks by 3 instead of 2, so the glyph and caption shift by one
  // pixel.
  const int shrink = down ? 3 : 2;
  TRect face(Box.left + shrink, Box.top + shrink, Box.right - shrink, Box.bottom - shrink);
  // A bit button's glyph sits at the left of the face, and the caption area starts 2 pixels past
  // the glyph.
  if (G->CellType == ctBitButton) {
    auto* Glyph = dynamic_cast<TBitmap*>(G->CellContent);
    if (Glyph && !Glyph->GetEmpty()) {
      DrawGlyph(C, face.left + 1, face.top + 1, Glyph);
      face.left += Glyph->GetWidth() + 2;
    }
  }
  // The caption goes straight to the context, which keeps the background
  // mode the canvas last put there: made transparent here for the text.
  HDC dc = C->GetHandle();
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  RECT tr = TRect(face.left + 1, face.top, face.right + 1, face.bottom);
  UINT flags = DT_CENTER | DT_VCENTER | DT_END_ELLIPSIS;
  // A carriage return makes the caption wrap over several lines; otherwise it draws on a single
  // line, the only case in which DT_VCENTER centres it vertically.
  flags |= G->CellText.find('\r') != AnsiString::npos ? DT_WORDBREAK : DT_SINGLELINE;
  DrawTextA(dc, G->CellText.c_str(), -1, &tr, flags);
  // The context's previous background mode is restored for the canvas's later drawing.
  SetBkMode(dc, oldMode);
}

void VIduZozezuVodu::DrawRotatedText(const TCellPaintInfo& Info, const TCellGraphic* G) {
  TCanvas* C = Info.Canvas;
  const TRect R = Info.Rect;
  const AnsiString S = GetCellEx(Info.RCol, Info.ARow);
  // The origin is measured in the upright font of the canvas painted on.
  TRect Pos = R;
  // On another canvas, the grid's own canvas font is swapped for the target's font during
  // CalcTextPos and restored afterwards.
  TCanvas* Own = GetCanvas();
  if (C == Own) {
    CalcTextPos(Pos, G->CellAngle, S, Info.HA, Info.VA);
  } else {
    TFont Saved;
    Saved.Assign(Own->GetFont());
    Own->GetFont()->Assign(C->GetFont());
    CalcTextPos(Pos, G->CellAngle, S, Info.HA, Info.VA);
    Own->GetFont()->Assign(&Saved);
  }
  TFont* F = C->GetFont();
  const int OldOrientation = F->GetOrientation();
  // Font orientation is in tenths of a degree, so a CellAngle of 90 sets 900; the old orientation
  // is put back after drawing.
  F->SetOrientation(G->CellAngle * 10);
  const TBrushStyle OldStyle = C->GetBrush()->GetStyle();
  C->GetBrush()->SetStyle(bsClear);
  // The text is clipped to the cell rectangle inset by 2 pixels.
  C->TextRect(TRect(R.left + 2, R.top + 2, R.right - 2, R.bottom - 2), Pos.left, Pos.top, S);
  C->GetBrush()->SetStyle(OldStyle);
  F->SetOrientation(OldOrientation);
  bool ShowMark = false;
  // The sort mark is drawn at fixed offsets from the rectangle's top-right, only when the header
  // asks for one.
  if (IsSortHeader(Info.RCol, Info.ARow, ShowMark) && ShowMark)
    DrawSortIndicator(C, Info.ACol, R.top + 8, R.right - 10);
}

void VIduZozezuVodu::DrawNodeGlyph(TCellPaintInfo& Info, TCellGraphic* G) {
  TCanvas* C = Info.Canvas;
  const TRect R = Info.Rect;
  const int row = Info.ARow;
  const int indent = NodeIndent(row);
  const int ni = FCellNode->GetNodeIndent();
  const bool contracted = G->CellBoolean;
  // The node area starts one node indent before the row's indent.
  int areaLeft = R.left + indent - ni;
  const bool fixedRow = row < GetFixedRows();
  // These looks are shifted right by one pixel when the grid has fixed columns and is not flat.
  if (GetFixedCols() > 0 && !FFlat &&
      (FLook == glSoft || FLook == glZyt || FLook == glXP || FLook == glListView))
    areaLeft += 1;
  // Tree lines are drawn only on rows below the fixed rows.
  if (FCellNode->GetShowTree() && !fixedRow) {
    C->GetPen()->SetColor(FCellNode->GetTreeColor());
    C->GetPen()->SetWidth(1);
    // The tree line's x is the middle of the node indent plus 2. Example: areaLeft 10 and ni 12
    // give 18.
    const int x = areaLeft + ni / 2 + 2;
    const int mid = (R.top + R.bottom) / 2;
    // A node shares its level with its own rows: any indented row below
    // continues the tree, unless a contracted node is followed by a row
    // further out.
    if (row + 1 < GetRowCount() && NodeIndent(row + 1) > 0 && !(contracted && NodeIndent(row + 1) < indent)) {
      C->MoveTo(x, mid);
      C->LineTo(x, R.bottom);
    }
    // A previous row at the same or a deeper indent gets a 6-pixel line joining it from the top.
    if (row - 1 >= 0 && NodeIndent(row - 1) >= indent) {
      C->MoveTo(x, R.top);
      C->LineTo(x, R.top + 6);
    }
  }
  const int glyphLeft = R.left + indent - ni / 2 - 4;
  // The colour for a glyph's left-out pixels is the canvas brush. When the brush is clNone it is
  // the fixed or grid colour, and in a shown selection it is the selection colour.
  TColor bg = C->GetBrush()->GetColor();
  if (bg == clNone) bg = GetFixedCols() > 0 ? GetFixedColor() : GetColor();
  if ((Info.State & gdSelected) && GetShowSelection()) bg = SelectionColor;
  const int cy = (R.top + R.bottom) / 2;
  // Leaf and XP nodes draw a resource glyph and return, each at its own offset. Custom glyphs
  // return only when both glyphs are present; otherwise drawing falls through to the box below.
  switch (FCellNode->GetNodeType()) {
    case cnLeaf:
      DrawResourceGlyph(C, glyphLeft, cy - 6, contracted ? "VZVLEAFCLOSE" : "VZVLEAFOPEN", bg);
      return;
    case cnXP:
      DrawResourceGlyph(C, glyphLeft + 4, cy - 5, contracted ? "XPNODEC" : "XPNODEO", bg);
      return;
    case cnGlyph: {
      TBitmap* E = FCellNode->GetExpandGlyph();
      TBitmap* K = FCellNode->GetContractGlyph();
      if (E && K && !E->GetEmpty() && !K->GetEmpty()) {
        // Both glyphs are centred by the contract glyph's height.
        DrawGlyph(C, glyphLeft, cy - K->GetHeight() / 2, contracted ? K : E, bg);
        return;
      }
      break;
    }
    default:
      break;
  }
  // The drawn box is 8 pixels square, 4 pixels into the node area and centred on the row.
  const int left = areaLeft + 4, top = cy - 4;
  // The flat node is a 10-pixel framed square with a minus sign that becomes a plus when
  // contracted.
  if (FCellNode->GetNodeType() == cnFlat) {
    C->GetPen()->SetColor(FCellNode->NodeColor);
    C->GetBrush()->SetColor(FCellNode->Color);
    C->Rectangle(left - 1, top - 1, left + 9, top + 9);
    C->MoveTo(left + 1, top + 3);
    C->LineTo(left + 6, top + 3);
    if (contracted) {
      C->MoveTo(left + 3, top + 1);
      C->LineTo(left + 3, top + 6);
    }
    return;
  }
  if (FCellNode->GetNodeType() == cn3D) {
    // The 3D node first fills from the box's left to the cell's right edge and bevels that strip.
    TRect a(left, R.top, R.right, R.bottom);
    C->GetBrush()->SetColor(FCellNode->Color);
    C->FillRect(a);
    C->GetPen()->SetColor(clWhite);
    C->MoveTo(a.left, a.bottom - 1);
    C->LineTo(a.left, a.top);
    C->LineTo(a.right - 1, a.top);
    C->GetPen()->SetColor(0x808080);
    C->LineTo(a.right - 1, a.bottom - 1);
    C->LineTo(a.left, a.bottom - 1);
  }
  RECT b = TRect(left, top, left + 8, top + 8);
  // Raised for a contracted node and sunken for an expanded one. This serves the 3D type and every
  // type that falls through to here, including custom glyphs that are missing.
  DrawEdge(C->GetHandle(), &b, contracted ? EDGE_RAISED : EDGE_SUNKEN, BF_RECT | BF_SOFT);
}
