// The platform hint of a cell: comments, anchor titles, the cell's own text
// (all cells or only texts that do not fit) and the application's hint. HTML
// and wide texts go to the grid's HTML hint window.
#include "grid/htmlhint.h"
#include "grid/radoriz.h"
#include "grid/viduzozezuvodu.h"
#include "grid/vzvhtmle.h"
#include "platform/comctrls/comctrls_tooltip.h"
#include "platform/rtl/codepages.h"

// HintStr is built in stages and each later stage can overwrite the earlier ones: the comment or
// default hint, then an anchor title, then the cell text, then the too-wide text, then
// GetCellHint. When the pointer is over no cell, HintStr stays as given and only the colour is
// set.
void VIduZozezuVodu::ShowHintProc(AnsiString& HintStr, bool&, THintInfo& HintInfo) {
  int ACol = -1, ARow = -1;
  MouseToCell(HintInfo.CursorPos.x, HintInfo.CursorPos.y, ACol, ARow);
  HTMLHintWideFontName = GetFont()->GetName();
  if (ACol >= 0 && ARow >= 0) {
    HintCellCol = ACol;
    HintCellRow = ARow;
    const TRect CR = CellRect(ACol, ARow);
    // Cell contents are read with the remapped column C, while geometry (CellRect, GetColWidths)
    // keeps the displayed column ACol.
    const int C = RemapCol(ACol);
    TPoint Pos;
    // A comment hint appears at the cell's top-right corner; any other hint appears 6 pixels below
    // the cell.
    if (IsComment(C, ARow, HintStr)) Pos = TPoint(CR.right, CR.top);
    else Pos = TPoint(CR.left, CR.bottom + 6);

    const AnsiString Stored = GetCells(C, ARow);
    if (FAnchorHint && TextType(Stored, GetEnableHTML()) == ttHTML) {
      AnsiString Anchor, Strip, Focus, Title, CID, CV, CT;
      int XS = 0, YS = 0, Links = 0, MouseLink = -1;
      TRect Hover, CtrlR;
      // An anchor changes the hint only when this call succeeds and fills Anchor; Title, when set,
      // is shown instead of Anchor.
      if (HTMLDrawEx(Canvas(), Stored, CR, FGridImages, HintInfo.CursorPos.x, HintInfo.CursorPos.y, -1, -1, 1, true,
                     false, false, false, false, false, GetWordWraps(C, ARow), false, 1.0, FURLColor, clNone, clNone,
                     clGray, Anchor, Strip, Focus, Title, XS, YS, Links, MouseLink, Hover, CtrlR, CID, CV, CT,
                     GetPictureCache(), GetPictureContainer(), 0) &&
          !Anchor.empty()) {
        AnsiString A = Title.empty() ? Anchor : Title;
        if (OnAnchorHint) OnAnchorHint(this, ARow, C, A);
        HintStr = A;
        // The anchor hint follows the pointer: 8 pixels right and 16 up.
        Pos = TPoint(HintInfo.CursorPos.x + 8, HintInfo.CursorPos.y - 16);
      }
    }

    // By its marker: an encoded wide text starting with "=" is one too.
    const bool Wide = IsWideText(Stored);
    // Only normal cells are included here; fixed rows and columns, fixed right columns and footers
    // keep the earlier hint.
    if (FHintShowCells && ACol >= GetFixedCols() && ACol < GetColCount() - FFixedRightCols &&
        ARow >= GetFixedRows() && ARow < GetRowCount() - FFixedFooters) {
      Pos.y = CR.top;
      if (Wide) HintStr = WideToUtf8(GetWideCells(C, ARow));
      else if (FHTMLHint) HintStr = Stored;
      else HintStr = GetStrippedCell(C, ARow);
    }

    if (FHintShowLargeText) {
      const TSize Size = GetCellTextSize(C, ARow, false, false);
      // The text extent is compared with the displayed column's width; for example, text 150 wide
      // in a 100-wide column takes this branch.
      if (Size.cx > GetColWidths(ACol) || Size.cy > GetRowHeights(ARow)) {
        Pos.y = CR.top;
        HintStr = (Wide || FHTMLHint) ? Stored : GetStrippedCell(C, ARow);
      }
    }

    // On the floating footer's row, the GetCellHint handler is skipped.
    if (!(FFloatingFooter->GetVisible() && ARow == GetRowCount() - 1)) {
      WideString WideHint;
      GetCellHint(ACol, ARow, HintStr, WideHint);
    }
    if (IsWideText(HintStr) || TextType(HintStr, true) == ttHTML)
      HintInfo.HintWindowClass = &NewHintWindow<THTMLHintWindow>;
    // The position is in client coordinates and is converted to screen coordinates only when a
    // window handle exists.
    HintInfo.HintPos = HandleAllocated() ? ClientToScreen(Pos) : Pos;
  }
  HintInfo.HintColor = HintColor;
}

void VIduZozezuVodu::CMHintShow(TMessage& Msg) {
  auto* Info = reinterpret_cast<THintInfo*>(Msg.LParam);
  bool CanShow = true;
  // ShowHintProc never writes CanShow, so Result stays 0 and the hint is shown.
  if (Info) ShowHintProc(Info->HintStr, CanShow, *Info);
  Msg.Result = CanShow ? 0 : 1;
}

bool VIduZozezuVodu::DispatchHints(TMessage& Message) {
  if (Message.Msg == CM_HINTSHOW) {
    CMHintShow(Message);
    return true;
  }
  if (Message.Msg == WM_NOTIFY) {
    const NMHDR* H = reinterpret_cast<const NMHDR*>(Message.LParam);
    if (H && H->code == TTN_GETDISPINFO) {
      // Switched off, the request is dropped whole.
      if (!FBalloon->GetEnable()) return true;
      // Only notifications from the grid's own balloon window go to BalloonDispInfo; other
      // WM_NOTIFY messages return false to the caller.
      if (BalloonWindow && H->hwndFrom == BalloonWindow) {
        BalloonDispInfo(Message);
        return true;
      }
    }
  }
  return false;
}
