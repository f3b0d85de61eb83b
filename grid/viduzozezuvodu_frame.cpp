// Window life, loading, assignment and the environment checks of the grid.
#include <vector>

#include "controls/zytstyleif.h"
#include "grid/background.h"
#include "grid/viduzozezuvodu.h"
#include "grid/zytxpvs.h"
#include "platform/forms/forms.h"
#include "platform/settings/fileversion.h"
#include "platform/windows/winuser.h"

namespace {

// File version (major << 16 | minor) of a module, -1 without a version block.
int GetDllVersion(const char* FileName) {
  DWORD Handle = 0;
  DWORD Size = GetFileVersionInfoSizeA(FileName, &Handle);
  if (Size == 0) return -1;
  std::vector<unsigned char> Block(Size);
  if (!GetFileVersionInfoA(FileName, Handle, Size, Block.data())) return -1;
  void* Info = nullptr;
  UINT Len = 0;
  if (!VerQueryValueA(Block.data(), "\\", &Info, &Len) || Len < sizeof(VS_FIXEDFILEINFO)) return -1;
  return static_cast<int>(static_cast<const VS_FIXEDFILEINFO*>(Info)->dwFileVersionMS);
}

bool ThemedSystem() {
  OSVERSIONINFOA V{};
  V.dwOSVersionInfoSize = sizeof(V);
  if (!GetVersionExA(&V)) return false;
  return V.dwMajorVersion > 5 || (V.dwMajorVersion == 5 && V.dwMinorVersion > 0);
}

}  // namespace

std::function<bool()> VIduZozezuVodu::DatePickersQuery;

bool VIduZozezuVodu::DatePickersAvailable() {
  static const bool Available = GetDllVersion("comctl32.dll") > 0x00040045;
  return DatePickersQuery ? DatePickersQuery() : Available;
}

TCustomForm* VIduZozezuVodu::GetParentForm(TControl* Control) {
  for (; Control; Control = Control->GetParent())
    if (auto* F = dynamic_cast<TCustomForm*>(Control)) return F;
  return nullptr;
}

void VIduZozezuVodu::ComputeEnvironment() {
  FIsThemed = ThemedSystem();
  FIsVista = IsVista();
  int V = GetDllVersion("COMCTL32.DLL");
  FIsComCtl6 = V != -1 && ((V >> 16) & 0xFF) > 5;
}

void VIduZozezuVodu::OnMouseActionsChanged(TObject*) {}
void VIduZozezuVodu::OnNavigationChanged(TObject*) {}

void VIduZozezuVodu::CreateWnd() {
  if (FDestroying) return;
  TStringGrid::CreateWnd();
  if (!GetParent()) return;
  if (FColumnSize->Save) LoadColSizes();
  SetTimer(Handle(), GridTimerId, GridTimerInterval, nullptr);
  FDragDropSettings->WindowCreated();
  // A grid just placed on a designed form takes the grid's own face; one
  // streamed from the form keeps the font it was saved with.
  if ((GetComponentState() & csDesigning) && !FFontSet && !(GetComponentState() & csLoading))
    GetFont()->SetName("Tahoma");
  // Themed drawing needs the visual styles switched on, not just a system
  // that has them.
  FIsThemed = ThemedSystem() && zytxpvs::ThemesActive();
  // A new window starts with standard bars: the flat look is given again.
  if (FScrollType != ssNormal && !(GetComponentState() & csLoading)) {
    FlatInit();
    UpdateType();
    UpdateWidth();
    UpdateColor();
  }
}

// The window's timers go with the window.
void VIduZozezuVodu::DestroyWnd() { TStringGrid::DestroyWnd(); }

void VIduZozezuVodu::Invalidate() {
  if (FInvalidateSuppressed) {
    FInvalidateSuppressed = false;
    return;
  }
  TStringGrid::Invalidate();
  if (!(GetComponentState() & csLoading) && FFloatingFooter && FFloatingFooter->GetVisible()) UpdateFooter();
}

void VIduZozezuVodu::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  int DRH = GetDefaultRowHeight();
  if (FIntegralHeight && FUpdateCount == 0 && DRH > 0) {
    int S = GetVisibleColCount() + GetFixedCols() < GetColCount() ? GetSystemMetrics(SM_CYHSCROLL) : 0;
    int B = GetBorderStyle() == bsSingle ? 2 : 0;
    int H = AHeight - S - B;
    H -= H % DRH;
    AHeight = H + S + 2 * B;
  }
  TStringGrid::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (GetParent() && GetParent()->HandleAllocated()) NCPaintProc();
}

void VIduZozezuVodu::Resize() {
  TBaseGrid::Resize();  // brings the scroll bars up to date and raises OnResize
  const TBackGroundDisplay D = GetBackGround()->GetDisplay();
  if ((D == bdGradientHorz || D == bdGradientVert) && GetBackGround()->GetColorTo() != clNone) Invalidate();
  // A control hidden while its cell was out of view shows once it is in.
  CellControlsUpdate();
  if (GetComponentState() & csDesigning) Invalidate();
}

void VIduZozezuVodu::Loaded() {
  TStringGrid::Loaded();
  // The editors the grid made for itself are ours, not the form's: they
  // finish loading with us.
  for (int i = 0; i < GetComponentCount(); ++i)
    if (TComponent* C = GetComponent(i); C->HasState(csLoading)) C->Loaded();
  FLoadedCursor = GetCursor();
  ShowColumnHeaders();
  ShowRowHeaders();
  FDragDropSettings->LoadedIntoTarget();
  if (FColumnSize->Save) LoadColSizes();
  // The loaded fixed counts are the ones asked for: FixedRowAlways and
  // FixedColAlways bring them back after the grid shrank.
  FRequestedFixedRows = GetFixedRows();
  FRequestedFixedCols = GetFixedCols();
  FMinAutoRowHeight = GetDefaultRowHeight();
  FMinAutoColWidth = 10;
  FMaxRowCount = GetRowCount();
  FFontSet = true;
  // The always-shown editor is the navigation's setting in this grid.
  if (GetOptions() & goAlwaysShowEditor) {
    FNavigation->AlwaysEdit = true;
    SetOptions(GetOptions() & ~static_cast<TGridOptions>(goAlwaysShowEditor));
  }
  // Without themes the theme look draws as the classic one.
  if (!FIsThemed && FControlLook->GetControlStyle() == csTheme && !(GetComponentState() & csDesigning))
    FControlLook->SetControlStyle(csClassic);
  if (FBalloon->GetEnable()) BalloonInit();
  // The search footer's change hook lays the search panel out.
  FSearchFooter->SetAutoThemeAdapt(FAutoThemeAdapt);
  UpdateVScroller();
  UpdateHScroller();
  UpdateScrollBars();
  if (FAutoThemeAdapt) ThemeAdapt();
  // The loaded widths are the ones resizing with the grid starts from.
  InitOrigColSizes();
}

void VIduZozezuVodu::Assign(TPersistent* Source) {
  auto* G = dynamic_cast<VIduZozezuVodu*>(Source);
  if (!G) return;
  // The listed set, in order; the look, the control look, the background,
  // the floating footer, balloons, modified marks, row headers, the fixed
  // font and the selection colours stay.
  GetFont()->Assign(G->GetFont());
  SetActiveCellColor(G->GetActiveCellColor());
  SetActiveCellColorTo(G->ActiveCellColorTo);
  FActiveCellFont->Assign(G->FActiveCellFont);
  SetActiveCellShow(G->GetActiveCellShow());
  SetActiveRowShow(G->GetActiveRowShow());
  SetAlign(G->GetAlign());
  SetFilterDropDown(G->GetFilterDropDown());
  SetAnchorHint(G->GetAnchorHint());
  SetAutoNumAlign(G->GetAutoNumAlign());
  SetAutoSize(G->GetAutoSize());
  SetAutoThemeAdapt(G->GetAutoThemeAdapt());
  SetAutoFilterUpdate(G->GetAutoFilterUpdate());
  FMouseActions->Assign(G->FMouseActions);
  FNavigation->Assign(G->FNavigation);
  FGrouping->Assign(G->FGrouping);
  FSearchFooter->Assign(G->FSearchFooter);
  FPrintSettings->Assign(G->FPrintSettings);
  FFilter->Assign(G->FFilter);
  FHTMLSettings->Assign(G->FHTMLSettings);
  FBands.Assign(&G->FBands);
  FCellNode->Assign(G->FCellNode);
  FSortSettings->Assign(G->FSortSettings);
  FDragScrollOptions->Assign(G->FDragScrollOptions.get());
  FDragDropSettings->Assign(G->FDragDropSettings.get());
  FProgressAppearance->Assign(G->FProgressAppearance);
  FColumnSize->Assign(G->FColumnSize);
  FOfficeHint->Assign(G->FOfficeHint.get());
  FFixedRowAlways = G->FFixedRowAlways;
  SetColCountEx(G->GetColCount());
  SetRowCountEx(G->GetRowCount());
  SetFixedRowsEx(G->GetFixedRows());
  SetFixedColsEx(G->GetFixedCols());
  SetDefaultColWidth(G->GetDefaultColWidth());
  SetDefRowHeightEx(G->GetDefaultRowHeight());
  SetFixedRowHeight(G->GetFixedRowHeight());
  SetFixedColWidth(G->GetFixedColWidth());
  SetInvalidEntryTitle(G->GetInvalidEntryTitle());
  SetInvalidEntryIcon(G->GetInvalidEntryIcon());
  SetInvalidEntryText(G->GetInvalidEntryText());
  SetOptions(G->GetOptions());
  for (int c = 0; c < GetColCount(); ++c) SetColWidths(c, G->GetColWidths(c));
  SetColumnHeaders(G->GetColumnHeaders());
  for (int r = 0; r < GetRowCount(); ++r) SetRowHeights(r, G->GetRowHeights(r));
  SetScrollProportional(G->GetScrollProportional());
  SetScrollSynch(G->GetScrollSynch());
  SetScrollWidth(G->GetScrollWidth());
  SetScrollHints(G->GetScrollHints());
  SetScrollBarAlways(G->GetScrollBarAlways());
  SetScrollBarsEx(G->GetScrollBars());
  SetScrollColor(G->GetScrollColor());
  SetScrollType(G->GetScrollType());
  SetScrollWidth(G->GetScrollWidth());
  AssignCells(G);
}
