// The grid's own editor controls at work: each kind opens its control by
// F2, the control's keys act, and closing stores what it holds; the
// controls see the grid's editing state and raise the grid's events.
#include <functional>
#include <string>
#include <vector>

#include "editing_fixture.h"
#include "platform/rtl/codepages.h"

namespace {

class EditorControls : public EditingGrid {
protected:
  void SetUp() override {
    EditingGrid::SetUp();
    // Every cell asks for the kind held in Kind, so Open chooses the control just by setting Kind
    // before pressing F2.
    G->OnGetEditorType = [this](TObject*, int, int, TEditorType& E) { E = Kind; };
    // Wraps the text in brackets, which is how the edEditBtn case turns "ab" into "[ab]" on F4.
    G->OnEllipsClick = [](TObject*, int, int, AnsiString& S) { S = "[" + S + "]"; };
  }
  // Kind must be set before F2, because the editor-type handler reads it when the edit opens; the
  // cell is written and focused first so the control opens on that text.
  void Open(TEditorType AKind, const char* Text) {
    Kind = AKind;
    G->SetCellEx(1, 1, Text);
    G->FocusCell(1, 1);
    TestKeyPress(VK_F2);
    Pump();
  }
  // Pumps after every key so each one is handled before the next is sent; the spin steps depend on
  // this order.
  void Keys(std::initializer_list<WORD> Vks) {
    for (WORD K : Vks) {
      TestKeyPress(K);
      Pump();
    }
  }
  // Stays edNormal until Open sets it, and keeps the last kind opened between cases.
  TEditorType Kind = edNormal;
};

TEST_F(EditorControls, EachKindWorksItsOwnControlAndStoresItsValue) {
  struct Case {
    const char* Name;
    TEditorType Kind;
    const char* Before;
    std::function<void()> Act;
    const char* After;
  };
  // Each case opens on Before, acts, closes and compares After; for the first, 12 goes up, up,
  // down, up: 13, 14, 13, 14.
  const std::vector<Case> cases = {
      {"spin steps by the arrows", edSpinEdit, "12", [&] { Keys({VK_UP, VK_UP, VK_DOWN, VK_UP}); }, "14"},
      {"spin Home takes the maximum", edSpinEdit, "12", [&] { Keys({VK_HOME}); }, "100"},
      {"edit button runs the ellipsis on F4", edEditBtn, "ab", [&] { Keys({VK_F4}); }, "[ab]"},
      {"numeric edit button refuses letters", edNumericEditBtn, "", [&] { TestTypeText("1a2"); }, "12"},
      // The number is "10 " with its blank; what is typed replaces it.
      {"unit edit keeps the unit", edUnitEditBtn, "10 m2", [&] { TestTypeText("5 "); }, "5 m2"},
      {"combo list steps by the arrows", edComboList, "a", [&] { Keys({VK_DOWN}); }, "b"},
      {"wide edit takes wide text", edUniEdit, "x", [&] { TestTypeText("Юж"); }, "Юж"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The list is reset to "a" and "b" before every case, so the combo list starting on "a" steps
    // down to "b".
    G->ClearComboString();
    G->AddComboString("a");
    G->AddComboString("b");
    Open(c.Kind, c.Before);
    // Stops this case if no control opened, since the checks below would dereference it.
    ASSERT_NE(G->ActiveEditControl, nullptr);
    EXPECT_TRUE(G->ActiveEditControl->Focused());
    c.Act();
    Pump();
    EXPECT_TRUE(G->EditActive) << "the keys above keep the edit open";
    // Closing is what stores the control's text in the cell; the check before it shows the acts
    // alone did not end the edit.
    G->HideInplaceEdit();
    Pump();
    EXPECT_FALSE(G->EditActive);
    // Compared as UTF-8 from the wide cell so the wide-text case is checked whole and the narrow
    // ones the same way.
    EXPECT_EQ(WideToUtf8(G->GetWideCells(1, 1)), c.After);
  }
}

TEST_F(EditorControls, TheSpinsTypeFollowsTheKindAndItsClicksReachTheGrid) {
  struct Case {
    TEditorType Kind;
    TVzvSpinType Type;
  } cases[] = {{edSpinEdit, sptNormal}, {edFloatSpinEdit, sptFloat}, {edTimeSpinEdit, sptTime},
               {edDateSpinEdit, sptDate}};
  // Each spin kind is opened on an empty cell, its spin type checked, then closed before the next.
  for (const Case& c : cases) {
    Open(c.Kind, "");
    EXPECT_EQ(G->Editors().Spin->GetSpinType(), c.Type) << c.Kind;
    G->HideInplaceEdit();
    Pump();
  }
  std::vector<std::string> clicks;
  // Set only after the loop, so the openings above leave nothing in clicks.
  G->OnSpinClick = [&](TObject* S, int C, int R, int V, bool Up) {
    EXPECT_EQ(S, G);
    clicks.push_back(std::to_string(C) + "," + std::to_string(R) + " " + std::to_string(V) + (Up ? " up" : " down"));
  };
  Open(edSpinEdit, "7");
  // End takes the spin from 7 down to 0 and reports it as one downward click on cell 1,1 from
  // sender G.
  Keys({VK_END});
  EXPECT_EQ(clicks, std::vector<std::string>{"1,1 0 down"});
}

TEST_F(EditorControls, TheSpinOpensOnAFreshWindowEachTime) {
  Open(edSpinEdit, "12");
  TGridSpin* S = G->Editors().Spin;
  // The first window's handle is kept to prove the next edit gets another one.
  const HWND First = S->Handle();
  // Window state set behind the control's back during this edit.
  SendMessageA(First, EM_SETREADONLY, TRUE, 0);
  G->HideInplaceEdit();
  Pump();
  Open(edSpinEdit, "5");
  ASSERT_EQ(G->ActiveEditControl, S);
  // A new handle and a destroyed old window mean the read-only state set above cannot carry over.
  EXPECT_NE(S->Handle(), First);
  EXPECT_FALSE(IsWindow(First));
  EXPECT_TRUE(S->Focused());
  EXPECT_EQ(S->GetText(), "5");
  // The button pair came along with the new window.
  EXPECT_EQ(GetParent(S->GetButton()->Handle()), S->Handle());
  EXPECT_TRUE(IsWindowVisible(S->GetButton()->Handle()));
  // Selecting all, typing 7 and stepping up gives 8 only if the new window accepts typing.
  SendMessageA(S->Handle(), EM_SETSEL, 0, -1);
  TestTypeText("7");
  Keys({VK_UP});
  G->HideInplaceEdit();
  Pump();
  EXPECT_EQ(G->GetCellEx(1, 1), "8");
}

TEST_F(EditorControls, EnterAndEscEndTheEditThroughTheGrid) {
  std::vector<std::string> done;
  G->OnEditCellDone = [&](TObject*, int C, int R) { done.push_back(std::to_string(C) + "," + std::to_string(R)); };
  // With advancing off, Enter leaves the focus on cell 1,1, so the stored value can be read there.
  G->GetNavigation()->AdvanceOnEnter = false;
  Open(edSpinEdit, "3");
  // 3 steps up to 4 and Enter closes the edit, stores 4 and reports done once.
  Keys({VK_UP, VK_RETURN});
  EXPECT_FALSE(G->EditActive);
  EXPECT_FALSE(G->Editors().Spin->GetVisible());
  EXPECT_TRUE(G->Focused());
  EXPECT_EQ(G->GetCellEx(1, 1), "4");
  EXPECT_EQ(done, std::vector<std::string>{"1,1"}) << "one edit, one report";

  // A second edit, now with the wide editor; "zz" is typed over its text before Esc.
  Open(edUniEdit, "Юникод");
  TestTypeText("zz");
  Keys({VK_ESCAPE});
  EXPECT_FALSE(G->EditActive);
  EXPECT_EQ(WideToUtf8(G->GetWideCells(1, 1)), "Юникод") << "Esc puts the cell's text back";
}

TEST_F(EditorControls, LeavingTheControlClosesTheEditOnce) {
  // A second focus target on the form, below the grid at y=180, to pull the focus out of the
  // control.
  auto* other = new TEdit(Form);
  other->SetParent(Form);
  other->SetBounds(0, 180, 60, 20);
  std::vector<std::string> done;
  G->OnEditCellDone = [&](TObject*, int C, int R) { done.push_back(std::to_string(C) + "," + std::to_string(R)); };
  Open(edEditBtn, "");
  TestTypeText("hi");
  Pump();
  // Moving the focus away must close the edit, store "hi" and raise OnEditCellDone exactly once.
  other->SetFocus();
  Pump();
  EXPECT_FALSE(G->EditActive);
  EXPECT_FALSE(G->Editors().EditBtn->GetVisible());
  EXPECT_EQ(G->GetCellEx(1, 1), "hi");
  EXPECT_EQ(done.size(), 1u);
}

TEST_F(EditorControls, TheLinkIsTheGridsEditingState) {
  TGridEditorLink* link = TGridEditorLink::Of(G);
  // Equal addresses show the link's fields are the grid's own members, not copies kept in step.
  EXPECT_EQ(&link->EditActive, &G->EditActive);
  EXPECT_EQ(&link->EditCache, &G->EditCache);
  EXPECT_EQ(&link->ValidatedText, &G->ValidatedText);
  EXPECT_EQ(&link->OnEditChange, &G->OnEditChange);
  // After opening a combo edit, the link reports the same active control and editor kind as G.
  Open(edComboEdit, "a");
  EXPECT_EQ(link->ActiveEditControl, G->Editors().Combo);
  EXPECT_EQ(link->CurrentEditor, edComboEdit);
}

}  // namespace
