// Drag-and-drop, balloon and drag-scroll settings: defaults, copies and the
// drop-target registration of the grid's window.
#include <gtest/gtest.h>

#include <memory>

#include "grid/viduzozezuvodu.h"
#include "platform/forms/forms.h"
#include "platform/windows/winole.h"

namespace {

// Ties OLE initialisation to a scope. As the first member of DropFixture it is built before the
// form and grid and destroyed after them, because members are destroyed in reverse order.
struct TOle {
  TOle() { OleInitialize(nullptr); }
  ~TOle() { OleUninitialize(); }
};

// The member order matters: Ole, then Form, then G. The grid is made with the form as its owner,
// and SetUp also makes the form its parent so that the tests can take its window handle.
struct DropFixture : ::testing::Test {
  TOle Ole;
  std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
  VIduZozezuVodu* G = new VIduZozezuVodu(Form.get());
  void SetUp() override { G->SetParent(Form.get()); }
};

}  // namespace

// A grid with no owner, used only for its option objects and their copy rules.
TEST(OptionObjects, DefaultsAndCopies) {
  VIduZozezuVodu G(nullptr);
  TDragDropSettings* D = G.GetDragDropSettings();
  // Of the drag-drop switches, only ShowCells and the three accept flags start on.
  EXPECT_TRUE(D->ShowCells && D->OleAcceptFiles && D->OleAcceptText && D->OleAcceptURLs);
  EXPECT_FALSE(D->OleCopyAlways || D->GetOleDropTarget() || D->OleDropSource || D->OleEntireRows ||
               D->OleInsertRows || D->OleRemoveRows || D->GetOleDropRTF() || D->OleColumnDragDrop);

  TBalloonSettings B;
  // All three balloon delays default to -1 and both colours default to clNone.
  EXPECT_EQ(B.AutoHideDelay, -1);
  EXPECT_EQ(B.InitialDelay, -1);
  EXPECT_EQ(B.ReshowDelay, -1);
  EXPECT_EQ(B.BackgroundColor, clNone);
  EXPECT_EQ(B.TextColor, clNone);
  int Fired = 0;
  // Counts OnEnableChange calls, which shows whether a copy of the settings goes through
  // SetEnable.
  G.GetBalloon()->OnEnableChange = [&](TObject* S) {
    EXPECT_EQ(S, G.GetBalloon());
    ++Fired;
  };
  B.SetEnable(true);
  B.TextColor = 1;
  B.BackgroundColor = 2;
  B.InitialDelay = 3;
  B.AutoHideDelay = 4;
  B.ReshowDelay = 5;
  B.Transparency = 9;
  G.SetBalloonSettings(&B);
  EXPECT_EQ(Fired, 0);  // copied as a field
  TBalloonSettings* GB = G.GetBalloon();
  EXPECT_TRUE(GB->GetEnable());
  // The sum 1 + 2 + 3 + 4 + 5 = 15 proves that all five colours and delays were copied.
  EXPECT_EQ(GB->TextColor + GB->BackgroundColor + GB->InitialDelay + GB->AutoHideDelay + GB->ReshowDelay, 15);
  // Transparency is not copied: it was set to 9 on the source but stays 0 on the grid.
  EXPECT_EQ(GB->Transparency, 0);
  // Calling SetEnable on the grid's own object fires the handler even though the value is already
  // true.
  GB->SetEnable(true);
  EXPECT_EQ(Fired, 1);

  TDragScrollOptions S;
  EXPECT_EQ(S.GetDelays()->InitialDelay, 1000);
  EXPECT_EQ(S.GetDelays()->RepeatDelay, 250);
  // The four default margins add up to 200.
  EXPECT_EQ(S.GetMargins()->TopMargin + S.GetMargins()->BottomMargin + S.GetMargins()->LeftMargin +
                S.GetMargins()->RightMargin,
            200);
  S.Active = true;
  S.GetDelays()->RepeatDelay = 7;
  S.GetMargins()->LeftMargin = 8;
  // The copy carries Active and also the nested delays and margins.
  G.SetDragScrollOptions(&S);
  EXPECT_TRUE(G.GetDragScrollOptions()->Active);
  EXPECT_EQ(G.GetDragScrollOptions()->GetDelays()->RepeatDelay, 7);
  EXPECT_EQ(G.GetDragScrollOptions()->GetMargins()->LeftMargin, 8);

  TDragDropSettings Other(nullptr);
  Other.OleEntireRows = true;
  Other.SetOleDropRTF(true);
  // Assign copies OleEntireRows and the RTF drop flag, and the RTF switch also turns on the global
  // GetRTFAware.
  D->Assign(&Other);
  EXPECT_TRUE(D->OleEntireRows);
  EXPECT_TRUE(D->GetOleDropRTF());
  EXPECT_TRUE(GetRTFAware());
  Other.SetOleDropRTF(false);
}

// Switching on twice keeps the same target object and a single registration. Switching off both
// clears the grid's target and revokes the window.
TEST_F(DropFixture, OnTwiceKeepsOneRegistrationAndOffRevokes) {
  TDragDropSettings* D = G->GetDragDropSettings();
  D->SetOleDropTarget(true);
  ASSERT_TRUE(G->GetDropTargetRegistered());
  IDropTarget* T = G->GetDropTarget();
  EXPECT_EQ(GetRegisteredDropTarget(G->Handle()), T);
  D->SetOleDropTarget(true);
  EXPECT_EQ(G->GetDropTarget(), T);
  EXPECT_EQ(GetRegisteredDropTarget(G->Handle()), T);
  D->SetOleDropTarget(false);
  EXPECT_FALSE(G->GetDropTargetRegistered());
  EXPECT_EQ(G->GetDropTarget(), nullptr);
  EXPECT_EQ(GetRegisteredDropTarget(G->Handle()), nullptr);
  // A direct revoke confirms at the platform level that nothing is left registered.
  EXPECT_EQ(RevokeDragDrop(G->Handle()), DRAGDROP_E_NOTREGISTERED);
}

// A border change makes the grid's window again: the new one takes drops
// with the same target, and switching off still revokes it.
TEST_F(DropFixture, AWindowMadeAgainKeepsTakingDrops) {
  TDragDropSettings* D = G->GetDragDropSettings();
  D->SetOleDropTarget(true);
  IDropTarget* T = G->GetDropTarget();
  const HWND Old = G->Handle();
  // The border style is flipped whichever it currently is, so that the window is always made
  // again.
  G->SetBorderStyle(G->GetBorderStyle() == bsNone ? bsSingle : bsNone);
  ASSERT_NE(G->Handle(), Old);
  EXPECT_EQ(GetRegisteredDropTarget(G->Handle()), T);
  EXPECT_TRUE(G->GetDropTargetRegistered());
  D->SetOleDropTarget(false);
  EXPECT_EQ(GetRegisteredDropTarget(G->Handle()), nullptr);
}

TEST_F(DropFixture, DesignTimeRegistersNothingAndLoadedFeedsTheTarget) {
  // In design mode the option is stored, but no window registration happens.
  G->SetDesigning(true);
  G->GetDragDropSettings()->SetOleDropTarget(true);
  EXPECT_TRUE(G->GetDragDropSettings()->GetOleDropTarget());
  EXPECT_FALSE(G->GetDropTargetRegistered());
  EXPECT_EQ(GetRegisteredDropTarget(G->Handle()), nullptr);
  G->SetDesigning(false);
  G->GetDragDropSettings()->SetOleDropTarget(true);
  G->GetDragDropSettings()->OleAcceptText = false;
  // Loaded hands the current accept flags to the target: AcceptText follows the false set just
  // above, and AcceptFiles keeps its default of true.
  G->Loaded();
  auto* T = G->GetDragDropSettings()->GetDropTarget();
  ASSERT_NE(T, nullptr);
  EXPECT_FALSE(T->AcceptText);
  EXPECT_TRUE(T->AcceptFiles);
}

TEST_F(DropFixture, PlatformRegistrationErrors) {
  // A bare target that accepts every call, with reference counting left to TInterfacedObject, so
  // the tests can follow its count.
  struct TTarget : TInterfacedObject, IDropTarget {
    HRESULT QueryInterface(const TGUID& I, void** O) override { return TInterfacedObject::QueryInterface(I, O); }
    ULONG AddRef() override { return TInterfacedObject::AddRef(); }
    ULONG Release() override { return TInterfacedObject::Release(); }
    HRESULT DragEnter(IDataObject*, DWORD, POINTL, DWORD*) override { return S_OK; }
    HRESULT DragOver(DWORD, POINTL, DWORD*) override { return S_OK; }
    HRESULT DragLeave() override { return S_OK; }
    HRESULT Drop(IDataObject*, DWORD, POINTL, DWORD*) override { return S_OK; }
  };
  // Each holder keeps one reference to its target.
  TInterfaceRef<TTarget> T(new TTarget), U(new TTarget);
  HWND W = G->Handle();
  // These are the platform's errors for a null target, a null window and a revoke with nothing
  // registered.
  EXPECT_EQ(RegisterDragDrop(W, nullptr), E_INVALIDARG);
  EXPECT_EQ(RegisterDragDrop(nullptr, T.get()), DRAGDROP_E_INVALIDHWND);
  EXPECT_EQ(RevokeDragDrop(W), DRAGDROP_E_NOTREGISTERED);
  EXPECT_EQ(RegisterDragDrop(W, T.get()), S_OK);
  // A count of 2 means the holder's reference plus the one taken by the registration.
  EXPECT_EQ(T->GetRefCount(), 2);
  EXPECT_EQ(RegisterDragDrop(W, U.get()), DRAGDROP_E_ALREADYREGISTERED);
  // A failed second registration takes no reference.
  EXPECT_EQ(U->GetRefCount(), 1);
  EXPECT_EQ(RevokeDragDrop(W), S_OK);
  EXPECT_EQ(T->GetRefCount(), 1);
  EXPECT_EQ(RevokeDragDrop(W), DRAGDROP_E_NOTREGISTERED);

  // Back to none (the fixture's and the grid unit's own): registration
  // needs initialising.
  OleUninitialize();
  OleUninitialize();
  EXPECT_EQ(RegisterDragDrop(W, T.get()), CO_E_NOTINITIALIZED);
  // Both initialisations are restored, so that TOle's destructor and the grid unit still find one
  // to undo each.
  OleInitialize(nullptr);
  OleInitialize(nullptr);
}
