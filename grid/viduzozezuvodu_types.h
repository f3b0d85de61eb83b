// The types the grid declares beside its class: the event signatures of
// its published events, the find options, the change notifier, the
// library's exception class and the enumerations of its looks, scrolling
// and drag scrolling; and the number reading of a cell text that the
// footer calculations and printing share.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>

#include "controls/zythintinfo.h"
#include "grid/basegrid.h"
#include "grid/cellgraphic.h"
#include "grid/gridframe.h"

using TRowChangedEvent = std::function<void(TObject* Sender, int OldRow, int NewRow)>;
using TRowDisjunctSelectEvent = std::function<void(TObject* Sender, int ARow, bool AState, bool& Allow)>;
using TRowDisjunctSelectedEvent = std::function<void(TObject* Sender, int ARow)>;

// Per-cell query events. The colour, border, alignment, fixed, can-edit,
// password and hint events take the row before the column, the others the
// column first; reference parameters carry the answer back.
using TGridColorEvent = std::function<void(TObject* Sender, int ARow, int ACol, TGridDrawState AState,
                                           TBrush* ABrush, TFont* AFont)>;
using TGridBorderEvent = std::function<void(TObject* Sender, int ARow, int ACol, TPen* APen, TCellBorders& Borders)>;
using TGridAlignEvent =
    std::function<void(TObject* Sender, int ARow, int ACol, TAlignment& HAlign, TVAlignment& VAlign)>;
using TGridFormatEvent = std::function<void(TObject* Sender, int ACol, TSortStyle& AStyle, AnsiString& APrefix,
                                            AnsiString& ASuffix)>;
using TGetEditorTypeEvent = std::function<void(TObject* Sender, int ACol, int ARow, TEditorType& AEditor)>;
using TRowColBoolEvent = std::function<void(TObject* Sender, int ARow, int ACol, bool& Value)>;
using TColRowBoolEvent = std::function<void(TObject* Sender, int ACol, int ARow, bool& Value)>;
using TGetCheckEvent = std::function<void(TObject* Sender, int ACol, int ARow, AnsiString& Value)>;
using TGetColumnFilterEvent = std::function<void(TObject* Sender, int Column, TStrings* Filter)>;
using TGridHintEvent = std::function<void(TObject* Sender, int ARow, int ACol, AnsiString& HintStr)>;
using TGridWideHintEvent = std::function<void(TObject* Sender, int ARow, int ACol, WideString& HintStr)>;
using TAnchorHintEvent = std::function<void(TObject* Sender, int ARow, int ACol, AnsiString& Anchor)>;
using TCellBalloonEvent = std::function<void(TObject* Sender, int ACol, int ARow, AnsiString& ATitle,
                                             AnsiString& AText, TBalloonIcon& AIcon)>;
using TOfficeHintEvent = std::function<void(TObject* Sender, int ACol, int ARow, DIzoRaruZire* OfficeHint)>;
using TCellComboControlEvent =
    std::function<void(TObject* Sender, int ARow, int ACol, const AnsiString& CtrlID, const AnsiString& CtrlType,
                       const AnsiString& CtrlVal, TStringList* Values, bool& Edit, int& DropCount)>;
using TCellControlEvent = std::function<void(TObject* Sender, int ARow, int ACol, const AnsiString& CtrlID,
                                             const AnsiString& CtrlType, const AnsiString& CtrlVal)>;
using TCellComboControlSelectEvent = std::function<void(TObject* Sender, int ARow, int ACol, int ItemIndex,
                                                        const AnsiString& CtrlID, const AnsiString& CtrlValue)>;
using TSearchFooterActionEvent = std::function<void(TObject* Sender, const AnsiString& Value, int ACol, int ARow,
                                                    TSearchAction SearchAction)>;
using TCellsChangedEvent = std::function<void(TObject* Sender, const TGridRect& R)>;
using TGridGradientEvent =
    std::function<void(TObject* Sender, int ARow, int ACol, TColor& Color, TColor& ColorTo, TColor& ColorMirror,
                       TColor& ColorMirrorTo, TCellGradientDirection& GD)>;
using TGridBorderPropEvent = std::function<void(TObject* Sender, int ARow, int ACol, TPen* LeftPen, TPen* TopPen,
                                                TPen* RightPen, TPen* BottomPen)>;
using TCustomCellDrawEvent = std::function<void(TObject* Sender, TCanvas* Canvas, int ACol, int ARow,
                                                TGridDrawState AState, const TRect& ARect, bool Printing)>;
using TCustomFilterEvent = std::function<void(TObject* Sender, int ARow, bool& AcceptRow)>;
using TFilterProgressEvent = std::function<void(TObject* Sender, short Progress)>;
using TFilterSelectEvent = std::function<void(TObject* Sender, int Column, int ItemIndex,
                                              const AnsiString& FriendlyName, AnsiString& FilterCondition)>;
using TSearchEditChangeEvent = std::function<void(TObject* Sender, const AnsiString& Value, bool& DefaultSearch)>;

// Options of the find operations, one bit each (bit n = n-th value).
enum TFindParameters {
  // Each value is a bit position in TFindParams, from fnMatchCase at 0 to fnIncludeHiddenRows at
  // 15. These sixteen values exactly fill the 16-bit Bits word, and the cast in the operators
  // drops any bit above it.
  fnMatchCase, fnMatchFull, fnMatchRegular, fnDirectionLeftRight, fnMatchStart, fnFindInCurrentRow,
  fnFindInCurrentCol, fnIncludeFixed, fnAutoGoto, fnIgnoreHTMLTags, fnBackward, fnIncludeHiddenColumns,
  fnFindInPresetCol, fnFindInPresetRow, fnSelectedCells, fnIncludeHiddenRows
};
// A set of find options kept as a bitmask. Adding an option twice has no further effect, and a
// default-made set holds none.
struct TFindParams {
  // Zero means no options are set; bit n stands for the enum value n.
  std::uint16_t Bits = 0;
  TFindParams() = default;
  // Each listed option is ORed in through operator<<. For example, {fnMatchCase, fnBackward} sets
  // bits 0 and 10, so Bits becomes 1 + 1024 = 1025.
  TFindParams(std::initializer_list<TFindParameters> L) {
    for (TFindParameters P : L) *this << P;
  }
  // Masks out the one bit for P; any nonzero result converts to true.
  bool Contains(TFindParameters P) const { return Bits & (1u << P); }
  // ORs in the bit for P and returns *this, so additions chain, as in P << fnMatchCase <<
  // fnMatchFull.
  TFindParams& operator<<(TFindParameters P) {
    Bits = static_cast<std::uint16_t>(Bits | (1u << P));
    return *this;
  }
  // Clears the bit for P; removing an option that is not present leaves Bits unchanged. It returns
  // *this so removals chain.
  TFindParams& operator>>(TFindParameters P) {
    Bits = static_cast<std::uint16_t>(Bits & ~(1u << P));
    return *this;
  }
};

using TSelectionChangedEvent =
    std::function<void(TObject* Sender, int ALeft, int ATop, int ARight, int ABottom)>;
using TAutoRowEvent = std::function<void(TObject* Sender, int ARow)>;
using TCellValueEvent = std::function<void(TObject* Sender, int ACol, int ARow, AnsiString& Value)>;
using TCanAddRowEvent = std::function<void(TObject* Sender, bool& CanAdd)>;
using TCanInsertRowEvent = std::function<void(TObject* Sender, int ARow, bool& CanInsert)>;
using TFooterPaintEvent = std::function<void(TObject* Sender, int AColumn, TCanvas* ACanvas, const TRect& ARect)>;
using TClickCellEvent = std::function<void(TObject* Sender, int ARow, int ACol)>;
using TCanClickCellEvent = std::function<void(TObject* Sender, int ARow, int ACol, bool& Allow)>;
using TAnchorClickEvent =
    std::function<void(TObject* Sender, int ARow, int ACol, const AnsiString& Anchor, bool& AutoHandle)>;
using TControlClickEvent = std::function<void(TObject* Sender, int ARow, int ACol, const AnsiString& CtrlID,
                                              const AnsiString& CtrlType, const AnsiString& CtrlVal)>;
using TNodeAllowEvent = std::function<void(TObject* Sender, int ARow, int ARowReal, bool& Allow)>;
using TNodeEvent = std::function<void(TObject* Sender, int ARow, int ARowReal)>;
using TCanSortEvent = std::function<void(TObject* Sender, int ACol, bool& DoSort)>;
using TClickSortEvent = std::function<void(TObject* Sender, int ACol)>;
using TSelectionResizeEvent =
    std::function<void(TObject* Sender, TGridRect& OrigSelection, TGridRect& NewSelection)>;
using TEndColumnSizeEvent = std::function<void(TObject* Sender, int ACol)>;
using TUpdateColumnSizeEvent = std::function<void(TObject* Sender, int ACol, int& AWidth)>;

// A component told of every change of a block of cells in the grids it
// registered with; descendants override CellsChanged.
class TGridChangeNotifier : public TComponent {
public:
  using TComponent::TComponent;
  // R is the block of cells that changed. An override receives each change as one rectangle, not
  // cell by cell.
  virtual void CellsChanged(const TGridRect& R);
};

// Errors of the grid library, raised with literal messages.
class EDidAvovError : public Exception {
public:
  using Exception::Exception;
};

// A plain enum, so the values count from 0 in declaration order: glStandard is 0 and glCustom is
// 9.
enum TGridLook { glStandard, glSoft, glClassic, glZyt, glXP, glListView, glVista, glWin7, glOffice2007, glCustom };
// Declaration order fixes the values: gsCustom is 8, not last, and the three styles after it are
// 9, 10 and 11.
enum TDidAvovStyle {
  gsOffice2003Blue, gsOffice2003Silver, gsOffice2003Olive, gsOffice2003Classic, gsOffice2007Luna,
  gsOffice2007Obsidian, gsWindowsXP, gsWhidbey, gsCustom, gsOffice2007Silver, gsWindowsVista, gsWindows7
};
// Values count from 0, so xpNone is 0 and vistaAero is 4.
enum TXPColorScheme { xpNone, xpBlue, xpGreen, xpGray, vistaAero };
// hfAll comes after hfFixedRows and hfFixedColumns as a value of its own, 3, not as a bitwise
// combination of them.
enum THoverFixedCells { hfNone, hfFixedRows, hfFixedColumns, hfAll };

// Reads a cell text as the typed float views do (empty or "-" is 0);
// false, and 0, for any other text that does not convert.
bool TryCellFloat(const AnsiString& Text, double& Value);

using TGroupCalcEvent = std::function<void(TObject* Sender, int ACol, int FromRow, int ToRow, double& Res)>;
using TCustomCompareEvent =
    std::function<void(TObject* Sender, const AnsiString& Str1, const AnsiString& Str2, int& Res)>;
using TRawCompareEvent = std::function<void(TObject* Sender, int ACol, int Row1, int Row2, int& Res)>;
using TColumnSizeEvent = std::function<void(TObject* Sender, int ACol, bool& Allow)>;
using TRowSizeEvent = std::function<void(TObject* Sender, int ARow, bool& Allow)>;
// saBoth is the value 3 of its own, not an OR of saVert and saHorz.
enum TScrollBarAlways { saNone, saVert, saHorz, saBoth };
enum TScrollType { ssNormal, ssFlat, ssEncarta };
// Like TScrollBarAlways, shBoth is its own value rather than a combination of shVertical and
// shHorizontal.
enum TScrollHintType { shNone, shVertical, shHorizontal, shBoth };
// Here ipNone is last, with value 3, so a zero value means ipVertical, not "none".
enum TIntelliPan { ipVertical, ipHorizontal, ipBoth, ipNone };
enum TDragScrollDirection { dsdUp, dsdDown, dsdLeft, dsdRight };
// A set of drag scroll directions, one bit per TDragScrollDirection. For example, dsdUp with
// dsdRight gives Bits = 1 | 8 = 9.
struct TDragScrollDirections {
  unsigned Bits = 0;
  bool Contains(TDragScrollDirection D) const { return Bits & (1u << D); }
  // True when no direction is set, which is also the state of a default-made set.
  bool Empty() const { return Bits == 0; }
  // Adds a direction and returns *this so additions chain; adding one already present changes
  // nothing.
  TDragScrollDirections& operator<<(TDragScrollDirection D) {
    Bits |= 1u << D;
    return *this;
  }
  // Removes a direction; removing one that is absent leaves Bits as it was.
  TDragScrollDirections& operator>>(TDragScrollDirection D) {
    Bits &= ~(1u << D);
    return *this;
  }
  // The defaulted comparison compares the Bits words, so two sets are equal exactly when the same
  // bits are set.
  bool operator==(const TDragScrollDirections&) const = default;
};
using TScrollHintEvent = std::function<void(TObject* Sender, int ARow, AnsiString& HintStr)>;
using TScrollCellEvent = std::function<void(TObject* Sender, int ACol, int ARow, int ScrollPosition, int ScrollMin,
                                            int ScrollMax)>;
using TDragScrollEvent = std::function<void(TObject* Sender, int TopRow, int LeftCol,
                                            TDragScrollDirections& DragScrollDir, bool& CanScroll)>;

// ---- pointer movement, sizing and moving: event types ----
class TPopupMenu;
using TColumnSizingEvent = std::function<void(TObject* Sender, int ACol, int ColumnSize)>;
using TRowSizingEvent = std::function<void(TObject* Sender, int ARow, int RowSize)>;
using TEndColumnSizeEvent = std::function<void(TObject* Sender, int ACol)>;
using TUpdateColumnSizeEvent = std::function<void(TObject* Sender, int ACol, int& AWidth)>;
using TAnchorEvent = std::function<void(TObject* Sender, int ARow, int ACol, const AnsiString& Anchor)>;
using TFixedDropDownEvent =
    std::function<void(TObject* Sender, int ACol, int ARow, TPopupMenu*& AMenu, bool& KeepFixedCellHighlighted)>;
// ---- end pointer movement event types ----
