// The data-aware glow button on the in-memory data set: enabling from the
// data set's state, the built-in glyphs, the confirmation question, and
// what happens to a failing operation's exception.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls/zytglowbutton_db.h"
#include "form_stream.h"
#include "platform/windows/winkernel_testing.h"

namespace {

using namespace ZytGlowButton;

// The fixture shows a borderless form holding an open three-row in-memory data set and a data
// source on it. Buttons made by Make are owned by the form and freed with it in TearDown.
class GlowDBTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The kernel reset and the switch to the test clock happen before any window exists, and
    // TearDown undoes both after the form is gone.
    TestResetKernel();
    UseTestClock();
    // No application exception handler is carried over from an earlier test.
    Application->OnException = nullptr;
    Application->InstallKernelHooks();
    Form = new TForm(nullptr);
    Form->SetFormBorderStyle(::bsNone);
    Form->SetBounds(100, 100, 300, 120);
    Data = new TMemDataSet(Form, {"Name"});
    for (const char* n : {"one", "two", "three"}) Data->AppendRow({n});
    Data->Open();
    Source = new TDataSource(Form);
    Source->SetDataSet(Data);
    Form->Show();
    // Lets the form's show and paint messages run out before a test starts.
    PumpUntilIdle();
  }
  void TearDown() override {
    delete Form;
    TestResetKernel();
    UseSystemClock();
  }
  // Gives the button the 100 x 41 size, parents it on the form, and only then sets the type and
  // attaches the source.
  TDBZytGlowButton* Make(TDBGlowButtonType Type) {
    auto* b = new TDBZytGlowButton(Form);
    b->SetBounds(10, 10, 100, 41);
    b->SetParent(Form);
    b->SetDBButtonType(Type);
    b->SetDataSource(Source);
    return b;
  }
  // Apart in time: two quick clicks at one spot make a double click.
  void ClickOn(TControl* C) {
    AdvanceTestClock(1000);
    // Aims 30, 20 into the button at its left and top on the form, which for a 100 x 41 button at
    // 10, 10 is form client point 40, 30.
    TestClick(ClientPointToScreen(Form->Handle(), C->GetLeft() + 30, C->GetTop() + 20));
    PumpUntilIdle();
  }
  TForm* Form = nullptr;
  TMemDataSet* Data = nullptr;
  TDataSource* Source = nullptr;
};

// Setting a type replaces DisableControl with that type's own set of reasons. dbCustom alone
// leaves the set as it was.
TEST_F(GlowDBTest, DisableReasonsByType) {
  struct Row {
    TDBGlowButtonType Type;
    TDBBDisableControls Want;
  };
  const Row rows[] = {
      {dbFirst, {drBOF, drEditing, drEmpty}},     {dbPrior, {drBOF, drEditing, drEmpty}},
      {dbNext, {drEOF, drEditing, drEmpty}},      {dbLast, {drEOF, drEditing, drEmpty}},
      {dbInsert, {drReadonly, drEditing}},        {dbAppend, {drReadonly, drEditing}},
      {dbDelete, {drReadonly, drEditing, drEmpty}}, {dbEdit, {drReadonly, drEditing, drEmpty}},
      {dbPost, {drNotEditing}},                   {dbCancel, {drNotEditing}},
      {dbRefresh, {drEditing}},
  };
  for (const Row& r : rows) {
    // No owner or data source is needed, because the reasons come from the type setter alone.
    TDBZytGlowButton b(nullptr);
    b.SetDBButtonType(r.Type);
    // The sets are compared whole, so an extra reason fails the check as much as a missing one.
    EXPECT_TRUE(b.GetDisableControl() == r.Want) << r.Type;
  }
  // Custom keeps what was there.
  TDBZytGlowButton b(nullptr);
  b.SetDBButtonType(dbPost);
  b.SetDBButtonType(dbCustom);
  EXPECT_TRUE(b.GetDisableControl() == TDBBDisableControls{drNotEditing});
}

TEST_F(GlowDBTest, NextFollowsTheCursorWithItsGlyph) {
  auto* b = Make(dbNext);
  // Straight after Open the cursor is not at EOF, so Next is enabled with its normal glyph: one
  // image, at index 0.
  EXPECT_TRUE(b->GetEnabled());
  EXPECT_EQ("DBIMGNEXT", b->GetGlyphName());
  ASSERT_NE(nullptr, b->GetGlyphList());
  EXPECT_EQ(1, b->GetGlyphList()->GetCount());
  EXPECT_EQ(0, b->GetImageIndex());
  // The last record sets EOF, one of Next's reasons, and the glyph name gains its D ending.
  Data->Last();
  EXPECT_FALSE(b->GetEnabled());
  EXPECT_EQ("DBIMGNEXTD", b->GetGlyphName());
  Data->Prior();
  EXPECT_TRUE(b->GetEnabled());
  EXPECT_EQ("DBIMGNEXT", b->GetGlyphName());

  // The glyph is 16 x 16 with its magenta key transparent.
  TBitmap probe;
  probe.SetSize(16, 16);
  probe.GetCanvas()->GetBrush()->SetColor(clWhite);
  probe.GetCanvas()->FillRect(TRect(0, 0, 16, 16));
  // The glyph is drawn over white, so any pixel that is not white is ink, and any magenta pixel
  // would mean the key colour was drawn.
  b->GetGlyphList()->Draw(probe.GetCanvas(), 0, 0, 0, true);
  int keyed = 0, inked = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const COLORREF c = ColorToRGB(probe.GetCanvas()->GetPixels(x, y));
      keyed += c == 0xFF00FFu;
      inked += c != 0xFFFFFFu;
    }
  EXPECT_EQ(0, keyed);
  EXPECT_GT(inked, 0);

  // A click moves on.
  Data->First();
  ClickOn(b);
  EXPECT_EQ(2, Data->GetRecNo());
}

TEST_F(GlowDBTest, PostOnlyWhileEditing) {
  auto* post = Make(dbPost);
  // A browsing data set trips drNotEditing, so Post starts disabled with its D glyph.
  EXPECT_FALSE(post->GetEnabled());
  EXPECT_EQ("DBIMGPOSTD", post->GetGlyphName());
  int changes = 0;
  post->OnEnabledChanged = [&](TObject*) { ++changes; };
  Data->Edit();
  EXPECT_TRUE(post->GetEnabled());
  // OnEnabledChanged fires once per change of Enabled: once on entering edit, and once more when
  // the click posts and the state returns to browse.
  EXPECT_EQ(1, changes);
  Data->SetFieldValue("Name", "changed");
  // The click posts the edited field and leaves edit state, which disables the button again.
  ClickOn(post);
  EXPECT_EQ(dsBrowse, Data->GetState());
  EXPECT_EQ("changed", Data->GetFieldValue("Name"));
  EXPECT_FALSE(post->GetEnabled());
  EXPECT_EQ(2, changes);
}

TEST_F(GlowDBTest, DeleteAsksFirst) {
  auto* del = Make(dbDelete);
  // Setting the dbDelete type fills in this question when no text was set before.
  EXPECT_EQ("Delete record?", del->GetConfirmActionString());
  del->SetConfirmAction(true);
  // Each scripted answer is used by the next message box. Cancel keeps all three records.
  TestScriptMessageBoxes({IDCANCEL});
  ClickOn(del);
  ASSERT_EQ(1u, TestRecordedMessageBoxes().size());
  EXPECT_EQ("Delete record?", TestRecordedMessageBoxes()[0].Text);
  EXPECT_EQ(3, Data->GetRecordCount());
  TestScriptMessageBoxes({IDOK});
  ClickOn(del);
  // OK lets the delete go through, so three records become two.
  EXPECT_EQ(2, Data->GetRecordCount());

  // A question of one's own, and a type switch keeps a text already set.
  del->OnGetConfirm = [](TObject*, AnsiString& Q, TMsgDlgButtons& Buttons, int&) {
    Q = "Really?";
    Buttons = mbYes | mbNo;
  };
  // Once the handler has swapped in Yes and No buttons, a Yes reply counts as consent, and the
  // recorded text is the handler's question.
  TestScriptMessageBoxes({IDYES});
  ClickOn(del);
  EXPECT_EQ("Really?", TestRecordedMessageBoxes().back().Text);
  EXPECT_EQ(1, Data->GetRecordCount());
  // The text is set before the type, so the type switch finds it already set and keeps it.
  TDBZytGlowButton other(nullptr);
  other.SetConfirmActionString("Mine");
  other.SetDBButtonType(dbDelete);
  EXPECT_EQ("Mine", other.GetConfirmActionString());
}

TEST_F(GlowDBTest, NoOrInactiveSourceDisables) {
  auto* b = Make(dbFirst);
  // On the last record BOF is false, so First is enabled.
  Data->Last();
  EXPECT_TRUE(b->GetEnabled());
  // Closing the data set disables the button, and the glyph switches to its D name.
  Data->Close();
  EXPECT_FALSE(b->GetEnabled());
  EXPECT_EQ("DBIMGFIRSTD", b->GetGlyphName());
  Data->Open();
  Data->Last();
  EXPECT_TRUE(b->GetEnabled());
  // Detaching the source disables the button as well.
  b->SetDataSource(nullptr);
  EXPECT_FALSE(b->GetEnabled());
  // Without AutoDisable the button is left alone.
  b->SetAutoDisable(false);
  b->SetEnabled(true);
  b->SetDataSource(Source);
  Data->First();
  EXPECT_TRUE(b->GetEnabled());
  // A freed source is let go.
  delete Source;
  Source = nullptr;
  EXPECT_EQ(nullptr, b->GetDataSource());
}

TEST_F(GlowDBTest, OwnImagesReplaceTheBuiltInGlyph) {
  auto* images = new TImageList(Form);
  auto* b = new TDBZytGlowButton(Form);
  b->SetParent(Form);
  // The images are given before the type, and the type then sets no built-in glyph list or glyph
  // name.
  b->SetImages(images);
  b->SetDBButtonType(dbRefresh);
  b->SetDataSource(Source);
  EXPECT_EQ(nullptr, b->GetGlyphList());
  EXPECT_EQ("", b->GetGlyphName());
}

TEST_F(GlowDBTest, EnabledEventAndBeforeAction) {
  auto* b = Make(dbLast);
  // drEvent makes OnGetEnabled one of the reasons, alongside drEOF.
  b->SetDisableControl(TDBBDisableControls{drEOF, drEvent});
  int asked = 0;
  b->OnGetEnabled = [&](TObject*, bool& E) {
    ++asked;
    E = false;
  };
  // Moving the cursor makes the button re-evaluate, which calls the handler, and its false
  // disables the button even though the cursor is not at EOF.
  Data->Prior();
  EXPECT_GT(asked, 0);
  EXPECT_FALSE(b->GetEnabled());
  b->OnGetEnabled = nullptr;
  // Without the handler only drEOF counts, and the first record is not at EOF.
  Data->First();
  EXPECT_TRUE(b->GetEnabled());
  // Clearing Do stops the move, so the cursor stays on record 1. Click is called directly, not
  // through the mouse.
  b->OnBeforeAction = [](TObject*, bool& Do) { Do = false; };
  b->Click();
  EXPECT_EQ(1, Data->GetRecNo());
  b->OnBeforeAction = nullptr;
  // With the handler gone, Last runs and the cursor reaches record 3 of 3.
  b->Click();
  EXPECT_EQ(3, Data->GetRecNo());
}

TEST_F(GlowDBTest, FailingOperationRaisesUnlessCleared) {
  auto* edit = Make(dbEdit);
  // A read-only data set makes Edit fail with EDatabaseError.
  Data->SetReadOnly(true);
  int after = 0;
  bool seenShow = false;
  edit->OnAfterAction = [&](TObject*, bool& Show) {
    ++after;
    seenShow = Show;
  };
  // OnAfterAction runs once, with ShowException true, before the exception leaves Click.
  EXPECT_THROW(edit->Click(), EDatabaseError);
  EXPECT_EQ(1, after);
  EXPECT_TRUE(seenShow);
  // Clearing Show in the handler swallows the exception: Click returns normally and the count
  // still rises.
  edit->OnAfterAction = [&](TObject*, bool& Show) {
    ++after;
    Show = false;
  };
  EXPECT_NO_THROW(edit->Click());
  EXPECT_EQ(2, after);
  // A success is told with ShowException false.
  Data->SetReadOnly(false);
  edit->OnAfterAction = [&](TObject*, bool& Show) {
    ++after;
    seenShow = Show;
  };
  // Edit now succeeds, and the data set stays in edit state.
  edit->Click();
  EXPECT_EQ(dsEdit, Data->GetState());
  EXPECT_EQ(3, after);
  EXPECT_FALSE(seenShow);

  // With no data set to act on nothing fails: the report still comes.
  auto* next = Make(dbNext);
  // next takes a copy of edit's handler, so its reports reach the same counter and flag.
  next->OnAfterAction = edit->OnAfterAction;
  // Cancel leaves edit state before Close. The flag is set true first, so a false after the click
  // can only come from the report.
  Data->Cancel();
  Data->Close();
  seenShow = true;
  next->Click();
  EXPECT_EQ(4, after);
  EXPECT_FALSE(seenShow);
  // With no data source at all the click still reports, again with Show false.
  next->SetDataSource(nullptr);
  seenShow = true;
  next->Click();
  EXPECT_EQ(5, after);
  EXPECT_FALSE(seenShow);
  // A custom button does no action and so reports none.
  next->SetDBButtonType(dbCustom);
  next->Click();
  EXPECT_EQ(5, after);
}

// The added properties have no declared default, so the switches and the
// type are always written; reading the type before the reasons keeps the
// reasons that were stored.
TEST_F(GlowDBTest, FormStream) {
  // An untouched button streams the switches and the type even at their default values.
  auto* plain = new TDBZytGlowButton(Form);
  const std::string none = Streamed(plain);
  for (const char* name : {"AutoDisable", "ConfirmAction", "DBButtonType"}) EXPECT_TRUE(Writes(none, name)) << name;
  for (const char* name : {"ConfirmActionString", "DisableControl", "Enabled", "Layout"})
    EXPECT_FALSE(Writes(none, name)) << name;

  auto* b = new TDBZytGlowButton(Form);
  b->SetDBButtonType(dbDelete);
  b->SetDisableControl({drReadonly, drEvent});
  b->SetAutoDisable(false);
  b->SetConfirmAction(true);
  b->GetAppearance()->SetColorHot(clYellow);
  auto* c = new TDBZytGlowButton(Form);
  // LoadInto reads b's stream into the fresh button c. The checks cover each changed property,
  // including ColorHot on the nested appearance.
  LoadInto(c, Streamed(b));
  EXPECT_EQ(dbDelete, c->GetDBButtonType());
  EXPECT_EQ((TDBBDisableControls{drReadonly, drEvent}), c->GetDisableControl());
  // c's question is the dbDelete type's own text, which c receives when the type is read.
  EXPECT_EQ("Delete record?", c->GetConfirmActionString());
  EXPECT_FALSE(c->GetAutoDisable());
  EXPECT_TRUE(c->GetConfirmAction());
  EXPECT_EQ(clYellow, c->GetAppearance()->GetColorHot());
}

}  // namespace
