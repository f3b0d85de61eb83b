// The visual properties file, the print settings ini section and the
// scaling of the grid's own fonts.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "platform/settings/inifiles.h"
#include "tests/grid/exchange_fixture.h"

namespace {

// Each test and each case builds its grids with this, so a value set in one grid never reaches the
// next.
std::unique_ptr<VIduZozezuVodu> NewGrid() { return std::make_unique<VIduZozezuVodu>(nullptr); }

// Every key changed from its default, so that a key the reader skips shows.
void ChangeEverything(VIduZozezuVodu& G) {
  // glCustom is saved as an empty Look value; the round trip checks for that line and expects it
  // to leave a loading grid's look as it was.
  G.SetLook(glCustom);
  // Raw colour numbers come back as a "$" and eight hex digits, so 0x010203 is written as
  // $00010203.
  G.SetColor(0x010203);
  G.HintColor = 0x020304;
  G.SelectionColor = 0x030405;
  G.SelectionColorTo = 0x040506;
  G.SelectionMirrorColor = 0x050607;
  G.SelectionMirrorColorTo = 0x060708;
  // Named colour constants are written by their names, as Balloon.BackgroundColor=clAqua shows.
  G.SelectionTextColor = clYellow;
  G.SetURLColor(clMaroon);
  G.SetURLShow(true);
  G.ScrollColor = clSkyBlue;
  G.SetActiveRowColor(clCream);
  G.SetActiveRowShow(true);
  G.SetActiveCellShow(true);
  G.GetFont()->SetColor(clGreen);
  // Two styles are written as the comma list fsBold,fsUnderline, which the round trip looks for.
  G.GetFont()->SetStyle(TFontStyles{fsBold, fsUnderline});
  G.GetFont()->SetSize(13);
  // A face name outside ASCII has to come back unchanged, since the second save is compared with
  // the first.
  G.GetFont()->SetName("Шрифт");
  G.SetActiveCellColor(clOlive);
  G.ActiveCellColorTo = clTeal;
  G.GetActiveCellFont()->SetSize(15);
  G.GetActiveCellFont()->SetStyle(TFontStyles{fsItalic});
  G.GetFixedFont()->SetName("Courier New");
  G.GetFixedFont()->SetColor(0x00ABCDEF);
  G.GetBalloon()->BackgroundColor = clAqua;
  G.GetBalloon()->TextColor = clPurple;
  G.GetBalloon()->Transparency = 77;
  G.GetBands()->SetPrimaryColor(clLime);
  G.GetBands()->SetSecondaryColor(clSilver);
  G.GetBands()->SetActive(true);
  G.GetSortSettings()->IndexColor = clNavy;
  G.GetFloatingFooter()->SetColor(clMoneyGreen);
  G.GetControlLook()->SetCheckSize(21);
  G.GetControlLook()->SetColor(clFuchsia);
  G.GetControlLook()->SetCommentColor(clBlue);
  G.GetControlLook()->SetControlStyle(csGlyph);
  G.GetControlLook()->SetFixedGradientFrom(0x111111);
  G.GetControlLook()->SetFixedGradientTo(0x222222);
  G.GetControlLook()->SetRadioSize(13);
  G.GetControlLook()->SetFlatButton(true);
  G.GetControlLook()->ProgressBorderColor = 0x333333;
  G.GetControlLook()->SetProgressXP(true);
  G.GetSearchFooter()->SetColor(0x444444);
  G.GetSearchFooter()->SetColorTo(0x555555);
  TGrouping* GR = G.GetGrouping();
  GR->HeaderColor = 0x666666;
  GR->HeaderColorTo = 0x777777;
  GR->HeaderTextColor = 0x888888;
  GR->HeaderUnderline = true;
  GR->HeaderLineColor = 0x999999;
  GR->HeaderLineWidth = 5;
  GR->SummaryColor = 0xAAAAAA;
  GR->SummaryColorTo = 0xBBBBBB;
  GR->SummaryTextColor = 0xCCCCCC;
  GR->SummaryLine = true;
  GR->SummaryLineColor = 0xDDDDDD;
  GR->SummaryLineWidth = 6;
  G.SetGridLineColor(0xEEEEEE);
  G.SetGridFixedLineColor(0x121212);
  G.GetBackGround()->SetTop(7);
  G.GetBackGround()->SetLeft(8);
  G.GetBackGround()->SetDisplay(bdGradientVert);
  G.GetBackGround()->SetCells(bcAll);
  G.GetBackGround()->SetColor(0x131313);
  G.GetBackGround()->SetColorTo(0x141414);
}

// Comparing a second save of the loaded grid with the first checks every key at once. This
// includes keys no single EXPECT names.
TEST(VisualProps, RoundTripRestoresEveryKey) {
  const std::string Name = ScratchName(".txt");
  auto G = NewGrid();
  ChangeEverything(*G);
  G->SaveVisualProps(Name);
  const std::string Text = Slurp(Name);
  // rfind with position 0 tests for a prefix: the file must begin with Color and then HintColor,
  // each line ending in CRLF.
  EXPECT_EQ(Text.rfind("Color=$00010203\r\nHintColor=$00020304\r\n", 0), 0u);
  EXPECT_NE(Text.find("\r\nBalloon.BackgroundColor=clAqua\r\n"), std::string::npos);
  EXPECT_NE(Text.find("\r\nFont.Style=fsBold,fsUnderline\r\n"), std::string::npos);
  EXPECT_NE(Text.find("\r\nLook=\r\n"), std::string::npos);

  auto T = NewGrid();
  // The empty Look in the file leaves T's look alone. T has to be glCustom already for its save to
  // write the same empty value.
  T->SetLook(glCustom);
  T->LoadVisualProps(Name);
  // Written again, the loaded grid gives the same file.
  const std::string Again = ScratchName(".again.txt");
  T->SaveVisualProps(Again);
  EXPECT_EQ(Slurp(Again), Text);
  EXPECT_EQ(T->GetBalloon()->BackgroundColor, clAqua);
  // The empty "Look" of glCustom changes no look.
  auto U = NewGrid();
  const TGridLook Before = U->GetLook();
  // If a new grid already had glCustom, the check that its look is unchanged would prove nothing.
  ASSERT_NE(Before, glCustom);
  U->LoadVisualProps(Name);
  EXPECT_EQ(U->GetLook(), Before);
  std::remove(Name.c_str());
  std::remove(Again.c_str());
}

// The saved file is edited key by key and loaded into a new grid. Each edit shows how one kind of
// value is read.
TEST(VisualProps, ReadingRules) {
  const std::string Name = ScratchName(".txt");
  auto G = NewGrid();
  ChangeEverything(*G);
  G->SaveVisualProps(Name);
  std::string Text = Slurp(Name);
  // The search includes the CRLF before the key, so "Color=" cannot match inside "HintColor=". P+2
  // is the key's start and E is its line's end, so only that line's value is replaced. A failed
  // ASSERT returns only from this lambda.
  auto Set = [&](const std::string& Key, const std::string& Value) {
    auto P = Text.find("\r\n" + Key + "=");
    ASSERT_NE(P, std::string::npos) << Key;
    auto E = Text.find("\r\n", P + 2);
    Text.replace(P + 2, E - P - 2, Key + "=" + Value);
  };
  // Mixed case still reads as true here, unlike the ini booleans below, where only "Y" counts.
  Set("URLShow", "TrUe");
  Set("Font.Style", "");
  Set("ControlLook.ControlStyle", "CSFLAT");
  // The grid is set to bdFixed before loading, and the test expects a loaded bdNothing to leave
  // that display in place.
  Set("BackGround.Display", "bdNothing");
  Set("Look", "glOffice2007");
  // An empty colour value loads as clNone.
  Set("HintColor", "");
  WriteBytes(Name, Text);
  auto T = NewGrid();
  T->GetBackGround()->SetDisplay(bdFixed);
  T->LoadVisualProps(Name);
  EXPECT_TRUE(T->GetURLShow());
  EXPECT_TRUE(T->GetFont()->GetStyle().Empty());
  EXPECT_EQ(T->GetBackGround()->GetDisplay(), bdFixed);
  EXPECT_EQ(T->HintColor, clNone);
  // The look is applied after the control-look values and wins over them.
  EXPECT_EQ(T->GetLook(), glOffice2007);
  EXPECT_EQ(T->GetControlLook()->GetControlStyle(), csFlat);
  // The gradient saved as 0x111111 does not survive, because the look is applied after the
  // control-look keys and overrides them.
  EXPECT_NE(T->GetControlLook()->GetFixedGradientFrom(), 0x111111);

  // A missing integer key raises there: the keys before it are applied,
  // those after it are not.
  Set("Look", "");
  auto P = Text.find("\r\nControlLook.CheckSize=");
  // The erase runs from the CRLF before the key to the CRLF that ends its line. The key's line
  // goes, and the next line keeps its own break.
  Text.erase(P, Text.find("\r\n", P + 2) - P);
  WriteBytes(Name, Text);
  auto U = NewGrid();
  EXPECT_THROW(U->LoadVisualProps(Name), EConvertError);
  // The floating footer's colour is loaded before the missing key, so it is applied.
  // ControlLook.Color comes after it and stays at its default.
  EXPECT_EQ(U->GetFloatingFooter()->Color, clMoneyGreen);
  EXPECT_NE(U->GetControlLook()->GetColor(), clFuchsia);
  std::remove(Name.c_str());
}

TEST(VisualProps, FileErrors) {
  auto G = NewGrid();
  try {
    G->LoadVisualProps("/no/such/file.txt");
    ADD_FAILURE();
  } catch (const Exception& E) {
    // A missing file raises the general exception with the path appended to the message.
    EXPECT_EQ(std::string(E.Message), "Cannot open file /no/such/file.txt");
  }
  try {
    G->SaveVisualProps("/no/such/dir/file.txt");
    ADD_FAILURE();
  } catch (const Exception& E) {
    EXPECT_EQ(std::string(E.Message), "Cannot Create /no/such/dir/file.txt");
    // The platform's general exception, not the grid's own.
    EXPECT_EQ(dynamic_cast<const EDidAvovError*>(&E), nullptr);
  }
}

// The section's keys are checked by name and order, then every setting is loaded into a new grid
// and compared.
TEST(PrintSettingsIni, WrittenKeysAndRoundTrip) {
  const std::string Name = ScratchName(".ini");
  auto G = NewGrid();
  TPrintSettings* P = G->GetPrintSettings();
  P->ColumnSpacing = 5;
  P->Centered = false;
  P->UseDisplayFont = false;
  P->UseDefaultOrientation = true;
  P->Borders = pbAround;
  P->BorderStyle = psDot;
  P->Date = ppBottomRight;
  P->TitleText = "Отчёт";
  P->FitToPage = fpShrink;
  P->GetFont()->SetName("Times");
  P->GetFont()->SetStyle(TFontStyles{fsBold, fsStrikeOut});
  P->GetHeaderFont()->SetSize(14);
  P->Orientation = poLandscape;
  P->GetTitleLines()->Add("A");
  P->GetTitleLines()->Add("B");
  G->SavePrintSettings(Name, "Print");
  TIniFile Ini(Name);
  TStringList Keys;
  Ini.ReadSection("Print", &Keys);
  EXPECT_EQ(Keys.GetCommaText(),
            "ColumnSpacing,RowSpacing,TitleSpacing,FixedHeight,FixedWidth,Centered,NoAutoSize,UseFixedHeight,"
            "UseFixedWidth,RepeatFixedRows,RepeatFixedCols,UseDisplFont,UseDefOrientation,Borders,BorderColor,"
            "BorderStyle,Date,PageNr,Title,Time,DateFormat,TitleText,FooterSize,HeaderSize,LeftSize,RightSize,"
            "FitToPage,FontName,FontSize,FontStyle,FontColor,HeaderFontName,HeaderFontSize,HeaderFontStyle,"
            "HeaderFontColor,FooterFontName,FooterFontSize,FooterFontStyle,FooterFontColor,PageNumSep,PageSuffix,"
            "PagePrefix,Orientation,TitleLines");
  // Booleans are written as Y and N.
  EXPECT_EQ(Ini.ReadString("Print", "Centered", ""), "N");
  EXPECT_EQ(Ini.ReadString("Print", "UseDefOrientation", ""), "Y");
  // The style is written as a bit set: bold is 1 and strikeout is 8, so 9. The value 2 in the
  // reading cases below adds italic.
  EXPECT_EQ(Ini.ReadString("Print", "FontStyle", ""), "9");
  // Title lines are joined with a backslash and n, so the whole list fits in one ini value.
  EXPECT_EQ(Ini.ReadString("Print", "TitleLines", ""), "A\\nB");

  auto T = NewGrid();
  T->LoadPrintSettings(Name, "Print");
  TPrintSettings* Q = T->GetPrintSettings();
  EXPECT_EQ(Q->ColumnSpacing, 5);
  EXPECT_FALSE(Q->Centered);
  EXPECT_FALSE(Q->UseDisplayFont);
  EXPECT_TRUE(Q->UseDefaultOrientation);
  EXPECT_EQ(Q->Borders, pbAround);
  EXPECT_EQ(Q->BorderStyle, psDot);
  EXPECT_EQ(Q->Date, ppBottomRight);
  EXPECT_EQ(Q->TitleText, "Отчёт");
  EXPECT_EQ(Q->FitToPage, fpShrink);
  EXPECT_EQ(Q->GetFont()->GetName(), "Times");
  EXPECT_TRUE(Q->GetFont()->GetStyle() == (TFontStyles{fsBold, fsStrikeOut}));
  EXPECT_EQ(Q->GetHeaderFont()->GetSize(), 14);
  EXPECT_EQ(Q->Orientation, poLandscape);
  EXPECT_EQ(Q->GetTitleLines()->GetCommaText(), "A,B");
  std::remove(Name.c_str());
}

// Each case writes its section as raw text. Before seeds values so the test can see whether a bad
// key keeps or replaces them.
TEST(PrintSettingsIni, ReadingCases) {
  const std::string Name = ScratchName(".ini");
  struct {
    const char* Name;
    const char* Section;  // the ini text of section [P]
    std::function<void(TPrintSettings*)> Before;
    std::function<void(TPrintSettings*)> Check;
  } Cases[] = {
      {"empty section takes the defaults", "", nullptr,
       [](TPrintSettings* P) {
         EXPECT_TRUE(P->Centered);
         EXPECT_EQ(P->ColumnSpacing, 20);
         EXPECT_EQ(P->FooterSize, 100);
         EXPECT_EQ(P->Borders, pbNoborder);
         for (TFont* F : {P->GetFont(), P->GetHeaderFont(), P->GetFooterFont()}) {
           EXPECT_EQ(F->GetName(), "Arial");
           EXPECT_EQ(F->GetSize(), 10);
         }
         EXPECT_EQ(P->GetTitleLines()->GetCount(), 0);
       }},
      {"out of range values", "Orientation=7\nBorders=9\nBorderStyle=-1\nFitToPage=5\nDate=9\nTime=6\n",
       [](TPrintSettings* P) {
         P->Orientation = poLandscape;
         P->Borders = pbDouble;
         P->BorderStyle = psDash;
         P->FitToPage = fpGrow;
         P->Date = ppTopLeft;
       },
       [](TPrintSettings* P) {
         EXPECT_EQ(P->Orientation, poLandscape);
         EXPECT_EQ(P->Borders, pbDouble);
         EXPECT_EQ(P->BorderStyle, psDash);
         EXPECT_EQ(P->FitToPage, fpGrow);
         EXPECT_EQ(P->Date, ppNone);
         EXPECT_EQ(P->Time, ppBottomCenter);
       }},
      {"a style only adds, a boolean is exactly Y", "FontStyle=2\nHeaderFontStyle=0\nCentered=y\nNoAutoSize=Y\n",
       [](TPrintSettings* P) {
         P->GetFont()->SetStyle(TFontStyles{fsBold});
         P->GetHeaderFont()->SetStyle(TFontStyles{fsUnderline});
       },
       [](TPrintSettings* P) {
         EXPECT_TRUE(P->GetFont()->GetStyle() == (TFontStyles{fsBold, fsItalic}));
         EXPECT_TRUE(P->GetHeaderFont()->GetStyle() == (TFontStyles{fsUnderline}));
         EXPECT_FALSE(P->Centered);
         EXPECT_TRUE(P->NoAutoSize);
       }},
      {"a non-number takes the default", "RowSpacing=abc\n", nullptr,
       [](TPrintSettings* P) { EXPECT_EQ(P->RowSpacing, 20); }},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    // The section is written with bare LF line ends.
    WriteBytes(Name, std::string("[P]\n") + C.Section);
    auto G = NewGrid();
    if (C.Before) C.Before(G->GetPrintSettings());
    G->LoadPrintSettings(Name, "P");
    C.Check(G->GetPrintSettings());
  }
  std::remove(Name.c_str());
}

TEST(PrintSettingsIni, TitleLinesComeBackAsSavedEmptyLastLinesIncluded) {
  const std::string Name = ScratchName(".ini");
  const std::vector<std::vector<AnsiString>> Cases = {
      {}, {""}, {"A"}, {"A", "B"}, {"A", ""}, {"", "B"}, {"A", "", ""}, {"", ""}};
  for (const auto& Lines : Cases) {
    auto G = NewGrid();
    for (const AnsiString& L : Lines) G->GetPrintSettings()->GetTitleLines()->Add(L);
    const AnsiString Saved = G->GetPrintSettings()->GetTitleLines()->GetCommaText();
    SCOPED_TRACE(Saved);
    G->SavePrintSettings(Name, "P");
    auto T = NewGrid();
    T->LoadPrintSettings(Name, "P");
    EXPECT_EQ(T->GetPrintSettings()->GetTitleLines()->GetCount(), static_cast<int>(Lines.size()));
    EXPECT_EQ(T->GetPrintSettings()->GetTitleLines()->GetCommaText(), Saved);
  }
  std::remove(Name.c_str());
}

// Lines may end with a lone CR in a file written elsewhere: what is read
// from it saves again.
TEST(PrintSettingsIni, SettingsReadFromAFileWithLoneCrLineEndsSaveAgain) {
  const std::string Name = ScratchName(".ini");
  // CRLF and lone CR endings are mixed in one file, and the last line ends with a lone CR.
  WriteBytes(Name, "[P]\r\nTitleText=Отчёт\rDateFormat=dd.mm\r\nTitleLines=A\\nB\r");
  auto G = NewGrid();
  G->LoadPrintSettings(Name, "P");
  TPrintSettings* P = G->GetPrintSettings();
  EXPECT_EQ(P->TitleText, "Отчёт");
  EXPECT_EQ(P->DateFormat, "dd.mm");
  EXPECT_EQ(P->GetTitleLines()->GetCommaText(), "A,B");
  // Saving over the file it was read from must not throw, and a new grid must read the same values
  // back.
  EXPECT_NO_THROW(G->SavePrintSettings(Name, "P"));
  auto T = NewGrid();
  T->LoadPrintSettings(Name, "P");
  EXPECT_EQ(T->GetPrintSettings()->TitleText, "Отчёт");
  EXPECT_EQ(T->GetPrintSettings()->DateFormat, "dd.mm");
  std::remove(Name.c_str());
}

// A text the ini cannot hold (a line break) fails the save before any key
// is written: the section keeps the settings saved before, not half of each.
TEST(PrintSettingsIni, AValueTheIniCannotHoldLeavesTheSectionAsItWas) {
  const std::string Name = ScratchName(".ini");
  // A line break is given in each of its forms, CRLF, LF and a lone CR, in a different key each
  // time.
  const std::pair<const char*, std::function<void(TPrintSettings*)>> Cases[] = {
      {"TitleText", [](TPrintSettings* P) { P->TitleText = "two\r\nlines"; }},
      {"FooterFontName", [](TPrintSettings* P) { P->GetFooterFont()->SetName("Arial\n"); }},
      {"PagePrefix", [](TPrintSettings* P) { P->PagePrefix = "\rp"; }},
  };
  for (const auto& [Key, Break] : Cases) {
    SCOPED_TRACE(Key);
    auto G = NewGrid();
    // The defaults are saved first. ColumnSpacing and Orientation are then changed, so any key
    // written before the failure would alter the file.
    G->SavePrintSettings(Name, "P");
    const std::string Before = Slurp(Name);
    G->GetPrintSettings()->ColumnSpacing = 5;
    G->GetPrintSettings()->Orientation = poLandscape;
    Break(G->GetPrintSettings());
    EXPECT_THROW(G->SavePrintSettings(Name, "P"), EIniFileException);
    EXPECT_EQ(Slurp(Name), Before);
  }
  std::remove(Name.c_str());
}

TEST(GridScale, FixedAndActiveCellFontsFollowTheScale) {
  auto G = NewGrid();
  G->GetFixedFont()->SetSize(10);
  G->GetActiveCellFont()->SetSize(9);
  // Fonts scale as size times 3 over 2: 10 gives 15, and 9 gives 13.5.
  G->ChangeScale(3, 2);
  EXPECT_EQ(G->GetFixedFont()->GetSize(), 15);
  EXPECT_EQ(G->GetActiveCellFont()->GetSize(), 14);  // 13.5 rounded as MulDiv does
  // A scale of 5 over 5 keeps every size.
  G->ChangeScale(5, 5);
  EXPECT_EQ(G->GetFixedFont()->GetSize(), 15);
  // A scale without a denominator is no scale: nothing changes.
  const int RowHeight = G->GetDefaultRowHeight();
  // A denominator of zero must leave the fonts and the default row height as they were.
  G->ChangeScale(3, 0);
  EXPECT_EQ(G->GetFixedFont()->GetSize(), 15);
  EXPECT_EQ(G->GetActiveCellFont()->GetSize(), 14);
  EXPECT_EQ(G->GetDefaultRowHeight(), RowHeight);
}

}  // namespace
