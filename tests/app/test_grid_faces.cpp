// The energy grids filled from the simulated meter draw each kind of cell in
// one face: the month tables every text in the window's client font, the
// profile tables their headings in the fixed font and their values in the
// grid's font, whatever the script of the text (Cyrillic, digits, signs).
#include <array>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics/gdi_textfaces.h"
#include "tests/app/test_ops_fixture.h"

namespace {

struct TFace {
  AnsiString Family;
  int PixelSize = 0;
  bool Bold = false;
  bool operator==(const TFace&) const = default;
};

std::ostream& operator<<(std::ostream& os, const TFace& f) {
  return os << f.Family << ' ' << f.PixelSize << (f.Bold ? " bold" : "");
}

class GridFaces : public MeterOperationTest {
protected:
  // The face a font's texts come out in.
  static TFace FaceOf(TFont* Font) {
    TBitmap B;
    B.SetSize(8, 8);
    B.GetCanvas()->GetFont()->Assign(Font);
    HDC dc = B.GetCanvas()->GetHandle();
    GdiStartRecording(dc);
    B.GetCanvas()->TextOut(0, 0, "Ж1");
    const std::vector<TGdiTextFace> f = GdiRecordedTextFaces(dc);
    GdiStopRecording(dc);
    return f.empty() ? TFace{} : TFace{f.back().Family, f.back().PixelSize, f.back().Bold};
  }

  // Every text the grid paints, with the face it was drawn in.
  static std::vector<TGdiTextFace> Painted(TCustomGrid* Grid, const char* ShotName) {
    PumpUntilIdle();
    TBitmap B;
    B.SetSize(Grid->GetClientWidth(), Grid->GetClientHeight());
    HDC dc = B.GetCanvas()->GetHandle();
    GdiStartRecording(dc);
    Grid->PaintTo(dc, 0, 0);
    std::vector<TGdiTextFace> out = GdiRecordedTextFaces(dc);
    GdiStopRecording(dc);
    if (const char* dir = std::getenv("YUNT_SNAPSHOT_DIR")) B.SaveToFile(AnsiString(dir) + "/" + ShotName + ".bmp");
    return out;
  }

  // Checks each painted cell text against the face of its kind of cell; a
  // text found in both kinds of cell is left out. Returns how many cell
  // texts of each kind were seen, so a case cannot pass on an empty grid.
  static std::array<int, 2> Expect(TStringGrid* Grid, const std::vector<TGdiTextFace>& Texts, const TFace& Fixed,
                                   const TFace& Normal) {
    std::map<AnsiString, std::set<bool>> kinds;  // text -> fixed?
    for (int r = 0; r < Grid->GetRowCount(); ++r)
      for (int c = 0; c < Grid->GetColCount(); ++c)
        if (!Grid->GetCells(c, r).empty())
          kinds[Grid->GetCells(c, r)].insert(r < Grid->GetFixedRows() || c < Grid->GetFixedCols());
    std::array<int, 2> seen{};
    for (const TGdiTextFace& t : Texts) {
      auto k = kinds.find(t.Text);
      if (k == kinds.end() || k->second.size() != 1) continue;
      const bool fixed = *k->second.begin();
      ++seen[fixed];
      EXPECT_EQ((TFace{t.Family, t.PixelSize, t.Bold}), fixed ? Fixed : Normal)
          << '"' << t.Text << "\" asked as " << t.Asked;
    }
    return seen;
  }
};

TEST_F(GridFaces, MonthTablesDrawEveryTextInTheClientFont) {
  // The client font reaches the tables unchanged.
  const TFace client = FaceOf(Form->GetFont());
  EXPECT_EQ(Form->GetFont()->GetName(), "Times New Roman");
  EXPECT_EQ(Form->GetFont()->GetHeight(), -13);
  EXPECT_EQ(client.PixelSize, 13);
  EXPECT_FALSE(client.Bold);

  Meter->Update([](TMeterState& s) {
    for (int kind = 0; kind < 2; ++kind) {
      s.Totals[kind] = {123456, 250, 7, 0};
      for (int m = 1; m <= 12; ++m)
        s.MonthRegs[kind][m - 1] = {12345 * m + 7, 250 * m, 3 * m, m == 6 ? 0 : 99 * m};
    }
  });
  Form->CheckBox_12_month->SetChecked(true);
  ASSERT_TRUE(Form->DoOperation(5));
  ASSERT_TRUE(Form->DoOperation(6));

  Form->Show();
  Form->PageControl1->SetActivePage(Form->TabSheet22);
  struct Case {
    TTabSheet* Kind;
    TPageControl* Pages;
    TTabSheet* Sheet;
    TStringGrid* Grid;
  } cases[] = {{Form->TabSheet23, Form->PageControl2, Form->TabSheet1, Form->tabl_12_month},
               {Form->TabSheet23, Form->PageControl2, Form->TabSheet2, Form->tabl_delta_12_month},
               {Form->TabSheet24, Form->PageControl3, Form->TabSheet7, Form->tabl_12_month_R},
               {Form->TabSheet24, Form->PageControl3, Form->TabSheet8, Form->tabl_delta_12_month_R}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Grid->GetName());
    Form->PageControl9->SetActivePage(c.Kind);
    c.Pages->SetActivePage(c.Sheet);
    EXPECT_FALSE(c.Grid->GetCells(1, 12).empty()) << "filled from the meter";
    const std::array<int, 2> seen = Expect(c.Grid, Painted(c.Grid, ("font_" + c.Grid->GetName()).c_str()), client, client);
    EXPECT_GE(seen[0], 24) << "values drawn";
    EXPECT_GE(seen[1], 10) << "headings drawn";
  }
}

TEST_F(GridFaces, ProfileTablesDrawHeadingsInTheFixedFontAndValuesInTheGridFont) {
  const TDateTime day = EncodeDate(2026, 3, 14);
  std::array<Word, 48> halfHours{};
  for (int p = 0; p < 48; ++p) halfHours[p] = static_cast<Word>((p % 3 == 0 ? 0x8000 : 0) | (p * 37 % 2000));
  Meter->Update([&](TMeterState& s) {
    s.HalfHours[{0, 2026, 3, 14}] = halfHours;
    s.HalfHours[{1, 2026, 3, 14}] = halfHours;
    s.PeriodCode = 0x05;
    for (int kind = 0; kind < 2; ++kind)
      for (int m = 0; m < 60; m += 5) s.Periodic[{kind, 2026, 3, 14, 10, m}] = static_cast<Word>(m * 29);
  });
  Form->Date_sr0->SetDate(day);
  Form->Date_sr1->SetDate(day);
  Form->Date_sr0R->SetDate(day);
  Form->Date_sr1R->SetDate(day);
  Form->ZytDateTimePicker1->SetDateTimeEx(day + EncodeTime(10, 0, 0, 0));
  Form->ZytDateTimePicker2->SetDateTimeEx(day + EncodeTime(10, 55, 0, 0));
  Form->ZytDateTimePicker3->SetDateTimeEx(day + EncodeTime(10, 0, 0, 0));
  Form->ZytDateTimePicker4->SetDateTimeEx(day + EncodeTime(10, 55, 0, 0));
  for (int code : {7, 8, 26, 27}) ASSERT_TRUE(Form->DoOperation(code)) << code;

  Form->Show();
  Form->PageControl1->SetActivePage(Form->TabSheet18);
  struct Case {
    TTabSheet* Page;
    TPageControl* Views;
    TTabSheet* Table;
    VIduZozezuVodu* Grid;
  } cases[] = {{Form->TabSheet19, Form->PageControl4, Form->TabSheet9, Form->cutStringGrid},
               {Form->TabSheet20, Form->PageControl5, Form->TabSheet11, Form->cutStringGridR},
               {Form->TabSheet21, Form->PageControl8, Form->TabSheet5, Form->cutStringGridPA},
               {Form->TabSheet3, Form->PageControl10, Form->TabSheet4, Form->cutStringGridPR}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Grid->GetName());
    // The grid's font is the window's; the headings keep the grid's own.
    EXPECT_EQ(c.Grid->GetFont()->GetName(), "Times New Roman");
    EXPECT_EQ(c.Grid->GetFont()->GetHeight(), -13);
    EXPECT_EQ(c.Grid->GetFixedFont()->GetName(), "Tahoma");
    EXPECT_TRUE(c.Grid->GetFixedFont()->GetStyle().Contains(fsBold));
    Form->PageControl90->SetActivePage(c.Page);
    c.Views->SetActivePage(c.Table);
    EXPECT_FALSE(c.Grid->GetCells(3, 5).empty()) << "filled from the meter";
    const std::array<int, 2> seen = Expect(c.Grid, Painted(c.Grid, ("font_" + c.Grid->GetName()).c_str()),
                                           FaceOf(c.Grid->GetFixedFont()), FaceOf(c.Grid->GetFont()));
    EXPECT_GE(seen[0], 10) << "values drawn";
    EXPECT_GE(seen[1], 4) << "headings drawn";
  }
}

}  // namespace
