// Text functions of the markup engine: strip, highlight, escape, and the
// values of inline form controls.
#include <gtest/gtest.h>

#include "grid/vzvhtmle.h"

namespace {

// Each case feeds In to HTMLStrip and expects Out. The br and hr tags, in any case, become CRLF
// and other tags vanish. A '<' with no closing '>' stays as text, a '>' with no opening '<' is
// kept, and "<>" counts as an empty tag and is removed.
TEST(HTMLText, Strip) {
  struct Case {
    const char* In;
    const char* Out;
  } cases[] = {
      {"a<br>b", "a\r\nb"},     {"<b>x</b>y", "xy"},         {"a<b", "a<b"},
      {"a>b<i>c", "a>bc"},      {"x<HR>y<Br>", "x\r\ny\r\n"}, {"", ""},
      {"plain text", "plain text"}, {"<>", ""},             {"Привет <b>мир</b>", "Привет мир"},
  };
  // The input is streamed after a failure so that a failing case names itself.
  for (const Case& c : cases) EXPECT_EQ(HTMLStrip(c.In), c.Out) << c.In;
}

// HiLight(S, Text, "hi", DoCase) wraps each hit of Text in the visible text with <hi>...</hi> and
// writes a visible '>' as &gt;. It ignores case only when DoCase is false, and that holds for
// Cyrillic letters as well.
TEST(HTMLText, HiLight) {
  struct Case {
    const char* S;
    const char* Text;
    bool DoCase;
    const char* Out;
  } cases[] = {
      // A mark opens before the tags ahead of its hit, but never before the
      // previous hit's close.
      {"x<b>ab</b>ab", "ab", true, "x<hi><b>ab</hi><hi></b>ab</hi>"},
      {"<b>x</b>ab", "ab", true, "<b>x<hi></b>ab</hi>"},
      {"aab", "a", true, "<hi>a</hi><hi>a</hi>b"},
      {"aa", "a", true, "<hi>a</hi><hi>a</hi>"},
      {"abc", "", true, "abc"},  // an empty search text changes nothing
      {"a > b", "b", true, "a &gt; <hi>b</hi>"},
      {"<i>a > b</i>", "a >", true, "<hi>a &gt;</hi> b"},
      {"Ab ab", "AB", false, "<hi>Ab</hi> <hi>ab</hi>"},
      {"Ab ab", "AB", true, "Ab ab"},
      {"Мир мир", "МИР", false, "<hi>Мир</hi> <hi>мир</hi>"},
      {"<b>ab</b>", "b", true, "<b>a<hi>b</hi></b>"},
  };
  // Trace of the first case, "x<b>ab</b>ab": the first hit follows "<b>", so its mark opens before
  // "<b>". The second hit follows "</b>", and the first close lies just before that tag, so the
  // second mark opens before "</b>".
  for (const Case& c : cases) EXPECT_EQ(HiLight(c.S, c.Text, "hi", c.DoCase), c.Out) << c.S << " / " << c.Text;
  // UnHiLight removes the marks that HiLight added, so the round trip gives back the markup
  // unchanged.
  EXPECT_EQ(UnHiLight(HiLight("x<b>ab</b>ab", "ab", "hi", true), "hi"), "x<b>ab</b>ab");
  // The mark tag is matched in any case ("<HI>" against "hi"), and &lt; comes back as '<', so
  // UnHiLight also restores escaped characters.
  EXPECT_EQ(UnHiLight("<HI>a</hi>&lt;", "hi"), "a<");
}

// FixMarkup turns <, &, " and named characters such as é into entities, and RestoreMarkup reverses
// them.
TEST(HTMLText, FixAndRestoreMarkup) {
  EXPECT_EQ(FixMarkup("1 < 2 & \"é\""), "1 &lt; 2 &amp; &quot;&eacute;&quot;");
  // "amp;" after a '*' is not an entity, so it passes through unchanged.
  EXPECT_EQ(FixMarkup("*amp;"), "*amp;");
  EXPECT_EQ(FixMarkup("© ® € « »"), "&copy; &reg; &euro; &laquo; &raquo;");
  EXPECT_EQ(RestoreMarkup("&Eacute;&eacute;"), "Éé");
  // Entity names match case-sensitively, so "&LT;" stays as it is. "&amp;lt;" is decoded only
  // once, to "&lt;", and not on to '<'.
  EXPECT_EQ(RestoreMarkup("&LT;&lt;&amp;lt;"), "&LT;<&lt;");
  // Each space becomes &nbsp;, and so does each space of a run.
  EXPECT_EQ(FixNonBreaking("a b  c"), "a&nbsp;b&nbsp;&nbsp;c");
  const char* texts[] = {"Привет, мир", "&eacute;", "*amp;", "&Eacute;&eacute;", "a<b>\"c\"&amp;",
                         "ÉéÈèçÇøØåÅ", "", "&", "&&lt;"};
  // Every text must survive the round trip, including the empty text, a lone '&' and text that
  // already holds entities, whose '&' FixMarkup writes as &amp;.
  for (const char* t : texts) EXPECT_EQ(RestoreMarkup(FixMarkup(t)), t) << t;
  // These two lookups fix the order of HTMLEntities, with "&eacute;" at index 0 and "&raquo;" at
  // index 50, so reordering the table fails here.
  EXPECT_EQ(HTMLEntities[0].Name, std::string("&eacute;"));
  EXPECT_EQ(HTMLEntities[50].Name, std::string("&raquo;"));
}

// s holds one control of each type. Tag and attribute names are matched in upper or lower case,
// but the ID values compare exactly.
TEST(HTMLText, FormControls) {
  const AnsiString s =
      "Name <CONTROL TYPE=\"EDIT\" ID=\"e1\" VALUE=\"a&amp;b\" WIDTH=\"80\" MAXLEN=\"12\" PROP=\"p1\"> "
      "<control type=\"check\" id=\"c1\" value=\"TRUE\" width=\"16\">"
      "<CONTROL TYPE=\"RADIO\" ID=\"r1\" VALUE=\"TRUE\" WIDTH=\"16\">"
      "<CONTROL TYPE=\"BUTTON\" ID=\"b1\" VALUE=\"Go\" WIDTH=\"40\">"
      "<CONTROL TYPE=\"COMBO\" ID=\"e2\" VALUE=\"x\" WIDTH=\"60\"> tail";
  EXPECT_TRUE(HasHTMLControl(s));
  EXPECT_TRUE(HasHTMLControl("<control"));
  EXPECT_FALSE(HasHTMLControl("no control"));
  AnsiString v;
  EXPECT_TRUE(GetControlValue(s, "e1", v));
  // The stored "a&amp;b" is decoded to "a&b" on the way out.
  EXPECT_EQ(v, "a&b");
  EXPECT_TRUE(GetControlValue(s, "c1", v));
  EXPECT_EQ(v, "TRUE");
  EXPECT_FALSE(GetControlValue(s, "E1", v));  // IDs compare exactly
  EXPECT_EQ(GetControlProp(s, "e1"), "p1");
  // A control with no PROP attribute gives an empty string.
  EXPECT_EQ(GetControlProp(s, "c1"), "");
  EXPECT_EQ(GetControlMaxLen(s, "e1"), 12);
  // A control with no MAXLEN attribute gives 0.
  EXPECT_EQ(GetControlMaxLen(s, "c1"), 0);
  // An empty ID asks for the first control of an edit-like type. After "e1" comes "e2", the COMBO,
  // and the last ID or an unknown ID gives an empty string.
  EXPECT_EQ(GetNextControlID(s, ""), "e1");
  EXPECT_EQ(GetNextControlID(s, "e1"), "e2");  // check, radio and button skipped
  EXPECT_EQ(GetNextControlID(s, "e2"), "");
  EXPECT_EQ(GetNextControlID(s, "nope"), "");

  AnsiString t = s;
  // An unknown ID returns false and leaves the text as it was.
  EXPECT_FALSE(SetControlValue(t, "zz", "1"));
  EXPECT_EQ(t, s);
  AnsiString one = "a<CONTROL ID=\"e1\" TYPE=\"edit\" WIDTH=\"80\" VALUE=\"old\" MAXLEN=\"5\" X=\"1\">b";
  EXPECT_TRUE(SetControlValue(one, "e1", "<new & \"v\">"));
  // The tag is written again in the fixed order ID, VALUE, WIDTH, TYPE, MAXLEN. The value is
  // escaped, TYPE is upper-cased and an unknown attribute such as X is dropped.
  EXPECT_EQ(one,
            "a<CONTROL ID=\"e1\" VALUE=\"&lt;new &amp; &quot;v&quot;&gt;\" WIDTH=\"80\" TYPE=\"EDIT\" MAXLEN=\"5\">b");
  EXPECT_TRUE(GetControlValue(one, "e1", v));
  EXPECT_EQ(v, "<new & \"v\">");
  AnsiString noWidth = "<CONTROL ID=\"x\" TYPE=\"EDIT\">";
  EXPECT_TRUE(SetControlValue(noWidth, "x", "1"));
  // A tag with no WIDTH attribute gets an empty WIDTH rather than none.
  EXPECT_EQ(noWidth, "<CONTROL ID=\"x\" VALUE=\"1\" WIDTH=\"\" TYPE=\"EDIT\">");

  // ClearRadioControls sets VALUE to "FALSE" on each RADIO control and leaves check boxes as they
  // are.
  AnsiString cleared = ClearRadioControls(s + "<CONTROL TYPE=\"RADIO\" ID=\"r2\" VALUE=\"TRUE\" WIDTH=\"16\">");
  EXPECT_TRUE(GetControlValue(cleared, "r1", v));
  EXPECT_EQ(v, "FALSE");
  EXPECT_TRUE(GetControlValue(cleared, "r2", v));
  EXPECT_EQ(v, "FALSE");
  EXPECT_TRUE(GetControlValue(cleared, "c1", v));
  EXPECT_EQ(v, "TRUE");
}

// These calls check nothing, so only an exception from one of the truncated tags fails the test.
TEST(HTMLText, BrokenControlTagsNeverRaise) {
  const char* texts[] = {"<CONTROL ", "<CONTROL ID=\"a", "<CONTROL ID=\"a\" VALUE=", "x<CONTROL ID=\"a\"",
                         "<CONTROL <CONTROL ID=\"b\">"};
  for (const char* t : texts) {
    AnsiString s = t, v;
    GetControlValue(s, "a", v);
    GetNextControlID(s, "");
    GetControlMaxLen(s, "a");
    SetControlValue(s, "a", "z");
    ClearRadioControls(s);
  }
  AnsiString open = "x<CONTROL ID=\"a\"";
  // An unterminated tag still counts as found: its ID is read and a closed tag with empty WIDTH
  // and TYPE is written.
  EXPECT_TRUE(SetControlValue(open, "a", "v"));
  EXPECT_EQ(open, "x<CONTROL ID=\"a\" VALUE=\"v\" WIDTH=\"\" TYPE=\"\">");
}

TEST(HTMLText, ColourValues) {
  // The digits are read as RGB and returned with red in the lowest byte, so #FF0000 gives 0x0000FF
  // and #0000FF gives 0xFF0000.
  EXPECT_EQ(HTMLColorValue("#FF0000"), 0x0000FF);
  EXPECT_EQ(HTMLColorValue("#0000FF"), 0xFF0000);
  EXPECT_EQ(HTMLColorValue("#ff8000"), 0x0080FF);
  // Missing digits are filled with zeros on the right, so "#F" reads as F00000. Red is then 0xF0,
  // which gives 0x0000F0.
  EXPECT_EQ(HTMLColorValue("#F"), 0x0000F0);   // missing digits count as 0
  // In "#ZZ10" each Z counts as 0, so red is 0x00 and green is 0x10, which gives 0x001000.
  EXPECT_EQ(HTMLColorValue("#ZZ10"), 0x001000);  // bad digits too
  EXPECT_EQ(HTMLColorValue("#"), 0);
  // The upper-case name "CLRED" is accepted, while a plain word such as "red" gives 0.
  EXPECT_EQ(HTMLColorValue("CLRED"), 0x0000FF);
  EXPECT_EQ(HTMLColorValue("clInfoBk"), static_cast<TColor>(0x80000018));
  EXPECT_EQ(HTMLColorValue("red"), 0);
}

}  // namespace
