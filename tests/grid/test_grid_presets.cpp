// Looks, style presets, theme schemes and the search footer they colour.
#include <gtest/gtest.h>

#include <functional>

#include "grid/htmlhint.h"
#include "grid/viduzozezuvodu.h"
#include "platform/uxtheme/uxtheme.h"
#include "tests/grid/counting_grid.h"

namespace {

// Rgb runs a colour through ColorToRGB, so system colours such as clBtnFace can be compared with
// what the grid stores after it converts them.
TColor Rgb(TColor C) { return static_cast<TColor>(ColorToRGB(C)); }

TEST(GridLooks, NewGridHasTheXPLook) {
  // A new grid is named glXP and has the XP selection colour. Its fixed gradient ends in the
  // converted button face, while the search footer keeps clBtnFace unconverted as its end.
  VIduZozezuVodu g(nullptr);
  EXPECT_EQ(g.GetLook(), glXP);
  EXPECT_EQ(g.SelectionColor, RGB(182, 202, 234));
  EXPECT_EQ(g.GetActiveCellColor(), 0x808080);  // the one colour the new grid keeps grey
  EXPECT_EQ(g.GetFixedGradient().From, 0xFFFFFF);
  EXPECT_EQ(g.GetFixedGradient().To, Rgb(clBtnFace));
  EXPECT_EQ(g.GetSearchFooter()->GetColor(), 0xFFFFFF);
  EXPECT_EQ(g.GetSearchFooter()->GetColorTo(), clBtnFace);
  // The look is named, not applied: the control look and the hover and
  // pressed gradients keep no colours.
  EXPECT_EQ(g.GetControlLook()->GetFixedGradientDownMirrorTo(), clNone);
  EXPECT_EQ(g.GetDownGradient().MirrorTo, clNone);
  EXPECT_EQ(g.GetHoverGradient().From, clNone);
}

// Each of the five plain looks sets the gradient, selection, active-cell, footer-end and
// control-look-end colours given in its row. Grid lines, fixed lines and ssDefault selection style
// are the same for all five.
TEST(GridLooks, TablePerLook) {
  struct Case {
    TGridLook Look;
    TColor FixedFrom, FixedTo, Selection, Active, FooterTo, CLTo;
  } cases[] = {
      {glStandard, Rgb(clBtnFace), clNone, clHighlight, RGB(128, 128, 128), clBtnFace, clNone},
      {glSoft, Rgb(clBtnFace), clNone, clHighlight, RGB(128, 128, 128), clBtnFace, clNone},
      {glClassic, Rgb(clBtnFace), clNone, clHighlight, RGB(128, 128, 128), clBtnFace, clNone},
      {glListView, 0xFFFFFF, Rgb(clBtnFace), clHighlight, RGB(128, 128, 128), clBtnFace, clBtnFace},
      {glZyt, 0xFFFFFF, RGB(192, 192, 192), RGB(182, 202, 234), RGB(182, 202, 234), Rgb(clBtnFace), RGB(192, 192, 192)},
  };
  for (const auto& c : cases) {
    VIduZozezuVodu g(nullptr);
    g.SetLook(c.Look);
    EXPECT_EQ(g.GetFixedGradient().From, c.FixedFrom) << c.Look;
    EXPECT_EQ(g.GetFixedGradient().To, c.FixedTo) << c.Look;
    EXPECT_EQ(g.GetFixedGradient().MirrorFrom, clNone) << c.Look;
    EXPECT_EQ(g.SelectionColor, c.Selection) << c.Look;
    EXPECT_EQ(g.GetActiveCellColor(), c.Active) << c.Look;
    EXPECT_EQ(g.GetSearchFooter()->GetColorTo(), c.FooterTo) << c.Look;
    EXPECT_EQ(g.GetControlLook()->GetFixedGradientTo(), c.CLTo) << c.Look;
    EXPECT_EQ(g.GetGridLineColor(), RGB(192, 192, 192)) << c.Look;
    EXPECT_EQ(g.GetGridFixedLineColor(), RGB(128, 128, 128)) << c.Look;
    EXPECT_EQ(g.GetSelectionStyle(), ssDefault) << c.Look;
    // Only glStandard's fixed colour is checked here. Soft's is checked in
    // PlainLooksNamesAndLoading.
    if (c.Look == glStandard) {
      EXPECT_EQ(g.GetFixedColor(), clBtnFace);
    }
  }
  // One grid takes Vista, Win7 and Office2007 in turn. Each look replaces the selection style the
  // previous one set, and Office2007 also brings its preset's gradient start.
  VIduZozezuVodu v(nullptr);
  v.SetLook(glVista);
  EXPECT_EQ(v.GetSelectionStyle(), ssVista);
  v.SetLook(glWin7);
  EXPECT_EQ(v.GetSelectionStyle(), ssWin7);
  v.SetLook(glOffice2007);
  EXPECT_EQ(v.GetSelectionStyle(), ssOffice2007);
  EXPECT_EQ(v.GetFixedGradient().From, 0xFBF9F6);
}

TEST(GridLooks, CustomKeepsColoursAndNames) {
  // glCustom leaves the user's selection and grid-line colours in place and keeps the new grid's
  // gradient start.
  VIduZozezuVodu g(nullptr);
  g.SelectionColor = clRed;
  g.SetGridLineColor(clGreen);
  g.SetLook(glCustom);
  EXPECT_EQ(g.SelectionColor, clRed);
  EXPECT_EQ(g.GetGridLineColor(), clGreen);
  EXPECT_EQ(g.GetFixedGradient().From, 0xFFFFFF);
  EXPECT_EQ(VIduZozezuVodu::GetLookAsString(glCustom), "");
  EXPECT_EQ(VIduZozezuVodu::GetLookAsFriendlyString(glCustom), "");
  // GetLookAsString gives the enum's identifier. GetLookAsFriendlyString gives a display name.
  EXPECT_EQ(VIduZozezuVodu::GetLookAsString(glOffice2007), "glOffice2007");
  EXPECT_EQ(VIduZozezuVodu::GetLookAsFriendlyString(glXP), "Windows XP");
  EXPECT_EQ(VIduZozezuVodu::GetLookAsFriendlyString(glWin7), "Windows 7");
}

// Writers that repaint only when what they change is shown.
TEST(GridLooks, RepaintsOnlyWhenTheChangeShows) {
  struct {
    const char* Name;
    std::function<void(TCountingGrid&)> Write;
    bool Repaints;
  } Cases[] = {
      {"same look again", [](TCountingGrid& g) { g.SetLook(glXP); }, false},
      {"another look", [](TCountingGrid& g) { g.SetLook(glSoft); }, true},
      {"URL colour, links not shown", [](TCountingGrid& g) { g.SetURLColor(clRed); }, false},
      {"URL variant, links not shown", [](TCountingGrid& g) { g.SetURLFull(true); }, false},
      {"links shown", [](TCountingGrid& g) { g.SetURLShow(true); }, true},
      {"URL colour, links shown",
       [](TCountingGrid& g) {
         // Links are shown first and the counter is then cleared, so only the colour write is
         // measured.
         g.SetURLShow(true);
         g.Invalidates = 0;
         g.SetURLColor(clRed);
       },
       true},
  };
  for (auto& c : Cases) {
    // Each case gets a fresh grid, and the counter is cleared after construction so that only the
    // write itself counts.
    TCountingGrid g(nullptr);
    g.Invalidates = 0;
    c.Write(g);
    // Any invalidate at all counts as a repaint.
    EXPECT_EQ(g.Invalidates > 0, c.Repaints) << c.Name;
  }
}

// SetUseHTMLHints swaps the global HintWindowClass between the THTMLHintWindow and THintWindow
// factories. It therefore changes the hint class for the whole application, not only this grid.
TEST(GridLooks, HtmlHintsSwitchTheApplicationsHintClass) {
  VIduZozezuVodu g(nullptr);
  g.SetUseHTMLHints(true);
  EXPECT_EQ(HintWindowClass, &NewHintWindow<THTMLHintWindow>);
  g.SetUseHTMLHints(false);
  EXPECT_EQ(HintWindowClass, &NewHintWindow<THintWindow>);
}


// The XP and Zyt looks also set the hover and pressed gradients.
TEST(GridLooks, XPAndZytAfterAnotherLook) {
  // Each run starts from glStandard with red selection and active-cell end colours, so the checks
  // show that XP and Zyt overwrite them. The two looks share every hover and pressed colour and
  // differ only in the fixed gradient end: clBtnFace for XP, RGB(192,192,192) for Zyt.
  for (TGridLook L : {glXP, glZyt}) {
    VIduZozezuVodu g(nullptr);
    g.SetLook(glStandard);
    g.SetSelectionColorTo(clRed);
    g.SetActiveCellColorTo(clRed);
    g.SetLook(L);
    EXPECT_EQ(g.SelectionColor, RGB(182, 202, 234)) << L;
    EXPECT_EQ(g.SelectionColorTo, clNone) << L;
    EXPECT_EQ(g.SelectionTextColor, 0) << L;
    // After another look these two write 15387318 as the active cell colour, not the 0x808080 a
    // new grid reports.
    EXPECT_EQ(g.GetActiveCellColor(), 15387318) << L;
    EXPECT_EQ(g.ActiveCellColorTo, clNone) << L;
    EXPECT_EQ(g.GetSearchFooter()->GetColor(), 0xFFFFFF) << L;
    EXPECT_EQ(g.GetSearchFooter()->GetColorTo(), Rgb(clBtnFace)) << L;
    TControlLook* C = g.GetControlLook();
    EXPECT_EQ(C->GetFixedGradientFrom(), RGB(255, 255, 255)) << L;
    EXPECT_EQ(C->GetFixedGradientTo(), L == glXP ? clBtnFace : RGB(192, 192, 192)) << L;
    EXPECT_EQ(C->GetFixedGradientMirrorFrom(), clNone);
    EXPECT_EQ(C->GetFixedGradientMirrorTo(), clNone);
    EXPECT_EQ(C->GetFixedGradientHoverFrom(), RGB(209, 208, 207));
    EXPECT_EQ(C->GetFixedGradientHoverTo(), RGB(200, 198, 190));
    EXPECT_EQ(C->GetFixedGradientHoverMirrorFrom(), RGB(200, 198, 190));
    EXPECT_EQ(C->GetFixedGradientHoverMirrorTo(), RGB(191, 188, 171));
    EXPECT_EQ(C->GetFixedGradientDownFrom(), RGB(136, 135, 134));
    EXPECT_EQ(C->GetFixedGradientDownTo(), RGB(126, 124, 115));
    EXPECT_EQ(C->GetFixedGradientDownMirrorFrom(), RGB(126, 124, 115));
    EXPECT_EQ(C->GetFixedGradientDownMirrorTo(), RGB(118, 115, 98));
    EXPECT_EQ(g.GetFixedGradient().From, 0xFFFFFF);
    EXPECT_EQ(g.GetFixedGradient().To, L == glXP ? Rgb(clBtnFace) : RGB(192, 192, 192));
  }
}

TEST(GridLooks, PlainLooksNamesAndLoading) {
  VIduZozezuVodu g(nullptr);
  // glSoft replaces a user fixed colour with clBtnFace. It also sets the footer's ends and the
  // control look's start to clBtnFace unconverted.
  g.SetFixedColor(clRed);
  g.SetLook(glSoft);
  EXPECT_EQ(g.GetFixedColor(), clBtnFace);
  EXPECT_EQ(g.SelectionTextColor, clHighlightText);
  EXPECT_EQ(g.GetSearchFooter()->GetColor(), clBtnFace);
  EXPECT_EQ(g.GetSearchFooter()->GetColorTo(), clBtnFace);
  EXPECT_EQ(g.GetControlLook()->GetFixedGradientFrom(), clBtnFace);
  VIduZozezuVodu l(nullptr);
  // While the grid is loading, SetLook leaves the fixed colour alone, so clRed survives glClassic.
  l.SetLoading(true);
  l.SetFixedColor(clRed);
  l.SetLook(glClassic);
  l.SetLoading(false);
  EXPECT_EQ(l.GetFixedColor(), clRed);
  // The custom look keeps the gradient; clNone is not passed on.
  VIduZozezuVodu v(nullptr);
  // A colour written through the control look reaches the grid's gradient converted. glCustom and
  // a later clNone both leave that converted colour in place.
  v.GetControlLook()->SetFixedGradientMirrorFrom(clRed);
  EXPECT_EQ(v.GetFixedGradient().MirrorFrom, Rgb(clRed));
  v.SetLook(glCustom);
  EXPECT_EQ(v.GetFixedGradient().MirrorFrom, Rgb(clRed));
  v.GetControlLook()->SetFixedGradientMirrorFrom(clNone);
  EXPECT_EQ(v.GetFixedGradient().MirrorFrom, Rgb(clRed));
  // SetZytGradTo writes the grid's fixed gradient end directly, converted to RGB.
  v.SetZytGradTo(clBtnFace);
  EXPECT_EQ(v.GetFixedGradient().To, Rgb(clBtnFace));
  EXPECT_EQ(VIduZozezuVodu::GetLookAsString(glZyt), "glZyt");
  EXPECT_EQ(VIduZozezuVodu::GetLookAsFriendlyString(glListView), "ListView");
  EXPECT_EQ(VIduZozezuVodu::GetLookAsFriendlyString(glOffice2007), "Office2007");
  EXPECT_EQ(VIduZozezuVodu::GetLookAsFriendlyString(glVista), "Windows Vista");
  EXPECT_EQ(VIduZozezuVodu::GetLookAsFriendlyString(glStandard), "Standard");
  EXPECT_EQ(VIduZozezuVodu::GetLookAsString(glSoft), "glSoft");
  EXPECT_EQ(VIduZozezuVodu::GetLookAsString(glClassic), "glClassic");
  EXPECT_EQ(VIduZozezuVodu::GetLookAsString(glListView), "glListView");
  EXPECT_EQ(VIduZozezuVodu::GetLookAsString(glVista), "glVista");
  EXPECT_EQ(VIduZozezuVodu::GetLookAsString(glWin7), "glWin7");
  EXPECT_EQ(VIduZozezuVodu::GetLookAsString(glStandard), "glStandard");
  EXPECT_EQ(VIduZozezuVodu::GetLookAsString(glXP), "glXP");
  EXPECT_EQ(VIduZozezuVodu::GetLookAsFriendlyString(glZyt), "Zyt");
  EXPECT_EQ(VIduZozezuVodu::GetLookAsFriendlyString(glSoft), "Soft");
  EXPECT_EQ(VIduZozezuVodu::GetLookAsFriendlyString(glClassic), "Classic");
  // The soft look leaves the URL and hint settings at their defaults: blue, hidden, not full and
  // plain hints.
  EXPECT_EQ(g.GetURLColor(), clBlue);
  EXPECT_FALSE(g.GetURLShow());
  EXPECT_FALSE(g.GetURLFull());
  EXPECT_FALSE(g.GetUseHTMLHints());
}

TEST(GridLooks, URLVariantAndGradientWritersRepaint) {
  // Once links are shown, switching the URL variant repaints. SetZytGradFrom repaints without
  // needing links shown.
  TCountingGrid g(nullptr);
  g.SetURLShow(true);
  g.Invalidates = 0;
  g.SetURLFull(true);
  EXPECT_GT(g.Invalidates, 0);
  g.Invalidates = 0;
  g.SetZytGradFrom(clRed);
  EXPECT_GT(g.Invalidates, 0);
}

// One expected row per preset: the four fixed-gradient colours, the active-cell pair, both line
// colours, the selection pair, the control look's start, the footer end and the selection style.
// The footer start is checked against From.
struct TStyleRow {
  TDidAvovStyle Style;
  TColor From, To, MirrorFrom, MirrorTo, Active, ActiveTo, Lines, FixedLines, Selection, SelText;
  TColor CLFrom, FooterTo;
  TGridSelectionStyle SelStyle;
};

TEST(GridPresets, TablePerStyle) {
  // Short names keep each table row on one line. Office 2003 and 2007 presets other than Classic
  // give the control look the gradient start, and the rest leave it clNone. Only Vista and Win7
  // set mirror colours and a non-default selection style.
  const TColor H = clHighlight, HT = clHighlightText, N = clNone, BF = clBtnFace;
  const TStyleRow rows[] = {
      {gsOffice2003Blue, 0xFCE1CB, 0xE0A57D, N, N, 0x94E6FB, 0x1595EE, 0xC0C0C0, 0x808080, H, HT, 0xFCE1CB, N, ssDefault},
      {gsOffice2003Silver, 0xECE2E1, 0xB39698, N, N, 0x94E6FB, 0x1595EE, 0xC0C0C0, 0x808080, H, HT, 0xECE2E1, N, ssDefault},
      {gsOffice2003Olive, 0xCFF0EA, 0x8CC0B1, N, N, 0x94E6FB, 0x1595EE, 0xC0C0C0, 0x808080, H, HT, 0xCFF0EA, N, ssDefault},
      {gsOffice2003Classic, 0xFFFFFF, 0xCCD4D8, N, N, 0xD8D5D4, 0xD8D5D4, 0xC0C0C0, 0x808080, H, HT, N, N, ssDefault},
      {gsOffice2007Luna, 0xFBF9F6, 0xE8DBD2, N, N, 0x9DD8F9, 0x5EC1F1, 0xF1EDEB, 0xD1BBA4, 0x5EC1F1, 0, 0xFBF9F6, N, ssDefault},
      {gsOffice2007Obsidian, 0xF7F7F7, 0xDEDEDE, N, N, 0x9DD8F9, 0x5EC1F1, 0xE5D7D0, 0x808080, 0x5EC1F1, 0, 0xF7F7F7, N, ssDefault},
      {gsWindowsXP, BF, BF, N, N, BF, BF, 0xC0C0C0, 0x808080, H, HT, N, N, ssDefault},
      {gsWhidbey, 0xFFFFFF, BF, N, N, 0x94E6FB, 0x1595EE, 0xC0C0C0, 0x808080, H, HT, N, N, ssDefault},
      {gsWindowsVista, 0xFFFFFF, 0xFFFFFF, 0xFAF8F7, 0xF4F2F1, 0xFDF8F1, 0xFCEFD5, 0xECECF0, 0xD4D2D1, 0xEACAB6, 0, N, 0xF4F2F1, ssVista},
      {gsWindows7, 0xFDFCFA, 0xFAF0E6, 0xF4E6DC, 0xF7E9DD, 0xFCEBDC, 0xFCDBC1, 0xECECF0, 0xD4D2D1, 0xEACAB6, 0, N, 0xF7E9DD, ssWin7},
  };
  for (const auto& r : rows) {
    VIduZozezuVodu g(nullptr);
    g.SetStyle(r.Style);
    EXPECT_EQ(g.GetFixedGradient().From, r.From) << r.Style;
    EXPECT_EQ(g.GetFixedGradient().To, r.To) << r.Style;
    EXPECT_EQ(g.GetFixedGradient().MirrorFrom, r.MirrorFrom) << r.Style;
    EXPECT_EQ(g.GetFixedGradient().MirrorTo, r.MirrorTo) << r.Style;
    EXPECT_EQ(g.GetActiveCellColor(), r.Active) << r.Style;
    EXPECT_EQ(g.ActiveCellColorTo, r.ActiveTo) << r.Style;
    EXPECT_EQ(g.GetGridLineColor(), r.Lines) << r.Style;
    EXPECT_EQ(g.GetGridFixedLineColor(), r.FixedLines) << r.Style;
    EXPECT_EQ(g.SelectionColor, r.Selection) << r.Style;
    EXPECT_EQ(g.SelectionTextColor, r.SelText) << r.Style;
    EXPECT_EQ(g.GetControlLook()->GetFixedGradientFrom(), r.CLFrom) << r.Style;
    // For every preset the footer's start colour equals the fixed gradient's start.
    EXPECT_EQ(g.GetSearchFooter()->GetColor(), r.From) << r.Style;
    EXPECT_EQ(g.GetSearchFooter()->GetColorTo(), r.FooterTo) << r.Style;
    EXPECT_EQ(g.GetSelectionStyle(), r.SelStyle) << r.Style;
  }
}

TEST(GridPresets, VistaAndWin7Extras) {
  // One grid takes Vista, Win7 and Luna in turn, each preset overwriting the previous one's
  // colours. Vista also fills the sort header's mirror end. Luna puts the selection style back to
  // ssDefault and the footer end to clNone even after Win7.
  VIduZozezuVodu g(nullptr);
  g.SetStyle(gsWindowsVista);
  TControlLook* cl = g.GetControlLook();
  EXPECT_EQ(cl->GetFixedGradientMirrorFrom(), 0xFAF8F7);
  EXPECT_EQ(cl->GetFixedGradientHoverMirrorTo(), 0xFBE7B7);
  EXPECT_EQ(g.GetHoverGradient().Border, 0xE3C993);
  EXPECT_EQ(cl->GetFixedGradientDownBorder(), 0xAE904F);
  EXPECT_EQ(g.GetDownGradient().MirrorFrom, 0xF7D68D);
  EXPECT_EQ(g.GetSortSettings()->GetHeaderMirrorColorTo(), 0xF6ECD8);
  g.SetStyle(gsWindows7);
  EXPECT_EQ(g.GetHoverGradient().Border, 0xEEE8E3);
  EXPECT_EQ(cl->GetFixedGradientHoverFrom(), 0xFEFBF8);
  EXPECT_EQ(cl->GetFixedGradientDownTo(), 0xF1E4D8);
  g.SetStyle(gsOffice2007Luna);
  EXPECT_EQ(cl->GetFixedGradientHoverBorder(), 0xB79F87);
  EXPECT_EQ(g.GetDownGradient().From, 0xE4C19D);
  EXPECT_EQ(g.GetSelectionStyle(), ssDefault);  // ssOffice2007 only under that look
  EXPECT_EQ(g.GetSearchFooter()->GetColorTo(), clNone);
}

TEST(GridPresets, Office2007SilverLeavesMirrorAndFooterEnd) {
  VIduZozezuVodu g(nullptr);
  // Marker values go into the mirror colours and the footer end first. Office2007Silver sets the
  // gradient start, selection and control look end but leaves those markers untouched.
  g.GetFixedGradient().MirrorFrom = 0x010203;
  g.GetFixedGradient().MirrorTo = 0x040506;
  g.GetSearchFooter()->SetColorTo(0x070809);
  g.SetStyle(gsOffice2007Silver);
  EXPECT_EQ(g.GetFixedGradient().From, 0xF3F3F1);
  EXPECT_EQ(g.GetFixedGradient().MirrorFrom, 0x010203);
  EXPECT_EQ(g.GetFixedGradient().MirrorTo, 0x040506);
  EXPECT_EQ(g.GetSearchFooter()->GetColorTo(), 0x070809);
  EXPECT_EQ(g.SelectionColor, 0x95C7F5);
  EXPECT_EQ(g.GetControlLook()->GetFixedGradientTo(), 0xCAC9C8);
}

TEST(GridPresets, CustomAndTheThirteenthComponentStyle) {
  // tsCustom and tsTerminal only reset the selection to the highlight pair with ssDefault. The
  // fixed gradient keeps the look's start.
  for (TZytStyle s : {tsCustom, tsTerminal}) {
    VIduZozezuVodu g(nullptr);
    g.SetSelectionStyle(ssVista);
    g.SelectionColor = clRed;
    g.SetComponentStyle(s);
    EXPECT_EQ(g.SelectionColor, clHighlight);
    EXPECT_EQ(g.SelectionTextColor, clHighlightText);
    EXPECT_EQ(g.GetSelectionStyle(), ssDefault);
    EXPECT_EQ(g.GetFixedGradient().From, 0xFFFFFF);  // the look's gradient stays
  }
  VIduZozezuVodu g(nullptr);
  // ZytStyleOf gives a style interface for the grid. Setting a component style through it reaches
  // the grid's gradient the same way SetComponentStyle does.
  auto style = ZytStyleOf(&g);
  ASSERT_TRUE(style);
  style->SetComponentStyle(tsOffice2003Olive);
  EXPECT_EQ(g.GetFixedGradient().From, 0xCFF0EA);
}

TEST(GridPresets, ThemeSchemesAndAdapt) {
  // Each scheme sets the gradient, active cell, footer and control-look start from its row.
  // vistaAero shares xpGray's footer colours but has its own gradient and mirror end. xpNone
  // leaves the control look start at clNone.
  struct Case {
    TXPColorScheme Scheme;
    TColor From, To, MirrorTo, Active, FooterFrom, FooterTo, CLFrom;
  } cases[] = {
      {xpBlue, 0xFCE1CB, 0xE0A57D, clNone, 0x94E6FB, 0xFCE1CB, 0xE0A57D, 0xFCE1CB},
      {xpGreen, 0xCFF0EA, 0x8CC0B1, clNone, 0x94E6FB, 0xCFF0EA, 0x8CC0B1, 0xCFF0EA},
      {xpGray, 0xECE2E1, 0xB39698, clNone, 0x94E6FB, 0xECE2E1, 0xB39698, 0xECE2E1},
      {vistaAero, 0xFFFFFF, 0xFFFFFF, 0xF4F2F1, 0x94E6FB, 0xECE2E1, 0xB39698, 0xFFFFFF},
      {xpNone, 0xFFFFFF, clBtnFace, clNone, 0xFFFFFF, 0xFFFFFF, 0xFFD9B3, clNone},
  };
  for (const auto& c : cases) {
    VIduZozezuVodu g(nullptr);
    g.SetTheme(c.Scheme);
    EXPECT_EQ(g.GetFixedGradient().From, c.From) << c.Scheme;
    EXPECT_EQ(g.GetFixedGradient().To, c.To) << c.Scheme;
    EXPECT_EQ(g.GetFixedGradient().MirrorTo, c.MirrorTo) << c.Scheme;
    EXPECT_EQ(g.GetActiveCellColor(), c.Active) << c.Scheme;
    EXPECT_EQ(g.GetSearchFooter()->GetColor(), c.FooterFrom) << c.Scheme;
    EXPECT_EQ(g.GetSearchFooter()->GetColorTo(), c.FooterTo) << c.Scheme;
    EXPECT_EQ(g.GetControlLook()->GetFixedGradientFrom(), c.CLFrom) << c.Scheme;
  }

  VIduZozezuVodu g(nullptr);
  g.ThemeAdapt();  // this system counts as Vista
  EXPECT_EQ(g.GetFixedGradient().MirrorFrom, 0xFAF8F7);
  // The Vista query is swapped for one answering false, so ThemeAdapt goes by the active theme's
  // name. It is put back at the end so later tests see the original query.
  auto saved = VIduZozezuVodu::IsVistaQuery;
  VIduZozezuVodu::IsVistaQuery = [] { return false; };
  // A theme named "Metallic" gives the xpGray colours and "HomeStead" the xpGreen ones. No active
  // theme gives the xpNone colours.
  SetTestThemeActive(true, u"Metallic");
  g.ThemeAdapt();
  EXPECT_EQ(g.GetFixedGradient().From, 0xECE2E1);
  EXPECT_EQ(g.GetFixedGradient().To, 0xB39698);
  SetTestThemeActive(true, u"HomeStead");
  g.ThemeAdapt();
  EXPECT_EQ(g.GetFixedGradient().From, 0xCFF0EA);
  SetTestThemeActive(false);
  g.ThemeAdapt();
  EXPECT_EQ(g.GetActiveCellColor(), 0xFFFFFF);  // xpNone
  VIduZozezuVodu::IsVistaQuery = saved;
}

// The hover and pressed sets of the three presets that have them, in the
// control look and in the grid's working sets; the sort header colours.
TEST(GridPresets, HoverPressedAndSortHeaderSets) {
  struct Row {
    TDidAvovStyle Style;
    TFixedGradientSet Hover, Down;
  } rows[] = {
      {gsOffice2007Luna,
       {0xE4E2DF, 0xDBD3CD, 0xDBD3CD, 0xD2C5BC, 0xB79F87},
       {0xE4C19D, 0xE4C19D, 0xE4C19D, 0xE4C19D, 0xE4C19D}},
      {gsWindowsVista,
       {0xFFF7E3, 0xFFF7E3, 0xFFEDBD, 0xFBE7B7, 0xE3C993},
       {0xF9E4BC, 0xF9E4BC, 0xF7D68D, 0xF5D18A, 0xAE904F}},
      {gsWindows7,
       {0xFEFBF8, 0xFAF2ED, 0xF4E4D7, 0xE8D2C1, 0xEEE8E3},
       {0xF1E8DD, 0xF1E4D8, 0xECDBCF, 0xEDDCCF, 0xD5BCAA}},
  };
  // Same compares the five colours of two sets field by field.
  auto Same = [](const TFixedGradientSet& A, const TFixedGradientSet& B) {
    return A.From == B.From && A.To == B.To && A.MirrorFrom == B.MirrorFrom && A.MirrorTo == B.MirrorTo &&
           A.Border == B.Border;
  };
  for (const Row& r : rows) {
    // The trace adds the style to any failure inside the loop.
    SCOPED_TRACE(r.Style);
    VIduZozezuVodu g(nullptr);
    g.SetStyle(r.Style);
    EXPECT_TRUE(Same(g.GetHoverGradient(), r.Hover));
    EXPECT_TRUE(Same(g.GetDownGradient(), r.Down));
    TControlLook* cl = g.GetControlLook();
    EXPECT_EQ(cl->GetFixedGradientHoverFrom(), r.Hover.From);
    EXPECT_EQ(cl->GetFixedGradientHoverMirrorFrom(), r.Hover.MirrorFrom);
    EXPECT_EQ(cl->GetFixedGradientDownTo(), r.Down.To);
    EXPECT_EQ(cl->GetFixedGradientDownBorder(), r.Down.Border);
    // Luna is skipped here. Vista and Win7 both write the same four sort-header colours.
    if (r.Style != gsOffice2007Luna) {
      TSortSettings* ss = g.GetSortSettings();
      EXPECT_EQ(ss->GetHeaderColor(), 0xFCF9F2);
      EXPECT_EQ(ss->GetHeaderColorTo(), 0xFCF9F2);
      EXPECT_EQ(ss->GetHeaderMirrorColor(), 0xF9F1E1);
      EXPECT_EQ(ss->GetHeaderMirrorColorTo(), 0xF6ECD8);
    }
  }
}

// The control look's fixed gradient ends with the preset's colours for the
// Office styles and as none for the others; an ordinal past the last style
// only resets the selection. A preset repaints.
TEST(GridPresets, ControlLookGradientAndOrdinalsPastTheLast) {
  const struct {
    TDidAvovStyle Style;
    TColor To;
  } rows[] = {{gsOffice2003Blue, 0xE0A57D},   {gsOffice2007Obsidian, 0xDEDEDE}, {gsOffice2003Classic, clNone},
              {gsWindowsXP, clNone},          {gsWhidbey, clNone},              {gsWindowsVista, clNone},
              {gsWindows7, clNone}};
  for (const auto& r : rows) {
    TCountingGrid g(nullptr);
    // The control look end is set to a marker first, so a clNone row shows the preset cleared it
    // rather than leaving it untouched.
    g.GetControlLook()->SetFixedGradientTo(0x123456);
    g.Invalidates = 0;
    g.SetStyle(r.Style);
    EXPECT_EQ(g.GetControlLook()->GetFixedGradientTo(), r.To) << r.Style;
    // Every preset in the table invalidates the grid.
    EXPECT_GT(g.Invalidates, 0) << r.Style;
  }
  VIduZozezuVodu g(nullptr);
  g.GetFixedGradient().From = 0x010203;
  g.SelectionColor = clRed;
  // An ordinal past the last style resets the selection colour to clHighlight and leaves the
  // marked gradient start unchanged.
  g.SetStyle(static_cast<TDidAvovStyle>(12));
  EXPECT_EQ(g.SelectionColor, clHighlight);
  EXPECT_EQ(g.GetFixedGradient().From, 0x010203);
}

// The looks that stand on a preset take it, and the Office 2007 look its
// own selection style.
TEST(GridPresets, LooksApplyTheirPresets) {
  VIduZozezuVodu g(nullptr);
  // One grid takes the three looks in turn, so each check also shows the new preset replacing the
  // previous one.
  g.SetLook(glOffice2007);
  EXPECT_EQ(g.GetFixedGradient().From, 0xFBF9F6);
  EXPECT_EQ(g.GetSelectionStyle(), ssOffice2007);
  g.SetLook(glVista);
  EXPECT_EQ(g.GetFixedGradient().MirrorFrom, 0xFAF8F7);
  EXPECT_EQ(g.GetSelectionStyle(), ssVista);
  g.SetLook(glWin7);
  EXPECT_EQ(g.GetFixedGradient().From, 0xFDFCFA);
  EXPECT_EQ(g.GetSelectionStyle(), ssWin7);
}

// The theme schemes' second colours: active cell end, mirror start and the
// control look's gradient end.
TEST(GridPresets, ThemeSchemesSecondColours) {
  const struct {
    TXPColorScheme Scheme;
    TColor ActiveTo, MirrorFrom, CLTo;
  } cases[] = {{xpBlue, 0x1595EE, clNone, 0xE0A57D},
               {xpGreen, 0x1595EE, clNone, 0x8CC0B1},
               {xpGray, 0x1595EE, clNone, 0xB39698},
               {vistaAero, 0x1595EE, 0xFAF8F7, 0xFFFFFF},
               {xpNone, 0xFFD9B3, clNone, clNone}};
  for (const auto& c : cases) {
    VIduZozezuVodu g(nullptr);
    // Markers are written first. vistaAero writes its own mirror start and the other schemes clear
    // it to clNone. xpNone also clears the control look end.
    g.GetFixedGradient().MirrorFrom = 0x010203;
    g.GetControlLook()->SetFixedGradientTo(0x123456);
    g.SetTheme(c.Scheme);
    EXPECT_EQ(g.ActiveCellColorTo, c.ActiveTo) << c.Scheme;
    EXPECT_EQ(g.GetFixedGradient().MirrorFrom, c.MirrorFrom) << c.Scheme;
    EXPECT_EQ(g.GetControlLook()->GetFixedGradientTo(), c.CLTo) << c.Scheme;
  }
}

TEST(SearchFooter, DefaultsChangesAndCopy) {
  // A new footer has English captions and hints, its default start colour and a search column of
  // -1.
  TSearchFooter f;
  EXPECT_EQ(f.GetFindNextCaption(), "Find &next");
  EXPECT_EQ(f.GetFindPrevCaption(), "Find &previous");
  EXPECT_EQ(f.GetHintFindNext(), "Find next occurence");
  EXPECT_EQ(f.GetHintHighlight(), "Highlight occurences");
  EXPECT_EQ(f.GetMatchCaseCaption(), "Match case");
  EXPECT_EQ(f.GetColor(), 0xFFFFFF);
  EXPECT_EQ(f.SearchColumn, -1);
  int changes = 0;
  f.OnChange = [&](TObject* s) {
    EXPECT_EQ(s, &f);
    ++changes;
  };
  // Neither this write nor SetShowMatchCase(true) fires OnChange.
  f.SetVisible(false);  // unchanged: no event
  f.SetShowMatchCase(true);
  EXPECT_EQ(changes, 0);
  f.SetColor(0xFFFFFF);  // unchanged still fires
  EXPECT_EQ(changes, 1);
  // A real change fires once, with the footer itself as the sender, as the handler checks.
  f.SetVisible(true);
  EXPECT_EQ(changes, 2);

  // Assign copies Visible and the close hint into g without firing g's OnChange. AutoSearch and
  // SearchFixedCells are not copied, so g keeps its own false values.
  TSearchFooter g;
  g.AutoSearch = false;
  f.SetHintClose("Закрыть");
  f.SearchFixedCells = true;
  int copies = 0;
  g.OnChange = [&](TObject*) { ++copies; };
  g.Assign(&f);
  EXPECT_EQ(copies, 0);
  EXPECT_TRUE(g.GetVisible());
  EXPECT_EQ(g.GetHintClose(), "Закрыть");
  EXPECT_FALSE(g.AutoSearch);
  EXPECT_FALSE(g.SearchFixedCells);
}

}  // namespace
