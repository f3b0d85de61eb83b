// Grid settings that an open text editor takes over at once: word wrap and
// the longest text.
#include "tests/grid/keyboard_fixture.h"

namespace {

using OpenEditorSettings = KeyboardGrid;

TEST_F(OpenEditorSettings, WordWrapReachesTheOpenEditor) {
  G->SetCol(2);
  G->SetRow(2);
  ASSERT_NE(Open(), nullptr);
  EXPECT_TRUE(E->GetWordWrap());
  EXPECT_FALSE(GetWindowLongA(E->Handle(), GWL_STYLE) & ES_AUTOHSCROLL);
  G->SetWordWrapEx(false);
  EXPECT_FALSE(E->GetWordWrap());
  // The editor's window is made again with the new style.
  EXPECT_TRUE(GetWindowLongA(E->Handle(), GWL_STYLE) & ES_AUTOHSCROLL);
  G->SetWordWrapEx(true);
  EXPECT_TRUE(E->GetWordWrap());
}

TEST_F(OpenEditorSettings, MaxEditLengthLimitsTheOpenEditor) {
  G->SetCol(2);
  G->SetRow(2);
  ASSERT_NE(Open(), nullptr);
  SetEditText("");
  G->SetMaxEditLength(3);
  EXPECT_EQ(E->GetLengthLimit(), 3);
  for (WORD Vk : {'A', 'B', 'C', 'D', 'E'}) Key(Vk);
  EXPECT_EQ(E->GetText(), "abc");
  G->SetMaxEditLength(0);
  Key('F');
  EXPECT_EQ(E->GetText(), "abcf");
}

}  // namespace
