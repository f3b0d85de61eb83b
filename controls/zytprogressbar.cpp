/*
 * Draws a progress gauge into an off-screen bitmap and copies it to the control in one step. Paint
 * copies every property into a TGaugeSettings value and hands it to PaintGauge. PaintGauge paints
 * the frame, the level zones, the fill (stacked segments, or one colour pair as blocks or a smooth
 * bar), the infinite-mode window and the text, in that order, so later layers cover earlier ones.
 * SetPosition and the infinite timer call PaintNow, which runs Paint on a locked canvas outside a
 * paint message; the other setters only invalidate. DefineProperties streams through the setters,
 * so loading also repaints.
 */
#include "controls/zytprogressbar.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "controls/zytfiler.h"
#include "controls/zytstyleif.h"
#include "platform/rtl/rounding.h"
#include "platform/rtl/sysutils.h"

namespace {

// Colour of the rounded bar's corners, made transparent when drawn.
constexpr TColor KeyColor = 0xFF00FF;

// What one paint of the bar needs, taken from the properties.
struct TGaugeSettings {
  TColor Level0Color, Level0ColorTo, Level1Color, Level1ColorTo;
  TColor Level2Color, Level2ColorTo, Level3Color, Level3ColorTo;
  // Thresholds in percent; PaintGauge sets both to 101 in infinite mode, so any fill is then
  // painted in the level-0 colours.
  int Level1Perc, Level2Perc;
  TColor BorderColor, Level0BkColor, Level1BkColor, Level2BkColor;
  bool ShowBorder, Stacked, ShowPercentage, ShowPosition;
  TFont* Font;
  bool CompletionSmooth, ShowGradient;
  int Steps;
  // Completed share of Min..Max, or 0 when Min equals Max; a Position above a lowered Max gives
  // more than 100.
  int Percent;
  int Position, Max;
  TColor BackgroundColor;
  TGaugeOrientation Orientation;
  bool Rounded;
  AnsiString Format;
  bool Infinite;
  // Runs from 0 to 100, stepped by TimerProc, and places the infinite window along the bar.
  int InfinitePos;
};

// Lengths and percentages are rounded as exact quotients: a floating-point
// product such as 0.7 * 45 misses the half that 70 * 45 / 100 is.
int RoundInt(Int64 Num, Int64 Den) { return static_cast<int>(RoundDiv(Num, Den)); }

// Paints X1 <= x < X2, Y1 <= y < Y2 in one colour.
void Fill(TCanvas* C, int X1, int Y1, int X2, int Y2, TColor Color) {
  C->GetBrush()->SetColor(Color);
  C->GetBrush()->SetStyle(bsSolid);
  C->GetPen()->SetColor(Color);
  // An empty or inverted rectangle paints nothing, but the brush and pen keep the colour either
  // way.
  if (X2 > X1 && Y2 > Y1) C->FillRect(TRect(X1, Y1, X2, Y2));
}

// Bands from From to To along X (AcrossX) or along Y; the last band stops one
// step short of To.
void DrawStepGradient(TCanvas* C, TColor From, TColor To, bool AcrossX, const TRect& R, int Steps) {
  // Steps of zero or less become one band, which keeps the divisions by n below away from zero.
  const int n = Steps > 0 ? Steps : 1;
  const COLORREF f = ColorToRGB(From), t = ColorToRGB(To);
  const int dr = GetRValue(t) - GetRValue(f), dg = GetGValue(t) - GetGValue(f), db = GetBValue(t) - GetBValue(f);
  const int extent = AcrossX ? R.right - R.left : R.bottom - R.top;
  // Each band is one pixel longer than the average spacing, so it reaches into the next band's
  // start and rounding leaves no gap; the next band then paints over the overlap. Example: an
  // extent of 8 with 8 steps gives offsets 0 to 7, each band 2 pixels long.
  const int len = extent / n + 1;
  for (int i = 0; i < n; ++i) {
    // Band i lies i/n of the way from From to To in each channel; with 8 steps the last band sits
    // at 7/8.
    const TColor band = static_cast<TColor>(RGB(GetRValue(f) + RoundInt(Int64(i) * dr, n),
                                                GetGValue(f) + RoundInt(Int64(i) * dg, n),
                                                GetBValue(f) + RoundInt(Int64(i) * db, n)));
    const int o = RoundInt(Int64(i) * extent, n) % 65536;
    if (AcrossX)
      Fill(C, R.left + o, R.top, std::min<int>(R.right, R.left + o + len), R.bottom, band);
    else
      Fill(C, R.left, R.top + o, R.right, std::min<int>(R.bottom, R.top + o + len), band);
  }
}

// One block or segment: ColorTo at both edges of the thickness, Color in the middle.
void PaintPart(TCanvas* C, const TGaugeSettings& S, int X1, int Y1, int X2, int Y2, TColor Color, TColor ColorTo) {
  if (!S.ShowGradient) {
    Fill(C, X1, Y1, X2, Y2, Color);
    return;
  }
  // A horizontal bar runs along X, so the gradient goes along Y. The top half fades from ColorTo
  // to Color and the bottom half fades back, and each half gets its own Steps bands. A vertical
  // bar does the same across X.
  if (S.Orientation == goHorizontal) {
    const int ym = Y1 + (Y2 - Y1) / 2;
    DrawStepGradient(C, ColorTo, Color, false, TRect(X1, Y1, X2, ym), S.Steps);
    DrawStepGradient(C, Color, ColorTo, false, TRect(X1, ym, X2, Y2), S.Steps);
  } else {
    const int xm = X1 + (X2 - X1) / 2;
    DrawStepGradient(C, ColorTo, Color, true, TRect(X1, Y1, xm, Y2), S.Steps);
    DrawStepGradient(C, Color, ColorTo, true, TRect(xm, Y1, X2, Y2), S.Steps);
  }
}

// Tints the three level ranges of the whole bar length before the fill is drawn, so the fill
// covers them and they show only in the empty part; with all three tints clNone it returns at
// once. a, b and c are the range lengths, and c takes the rounding remainder. Example: Len 126
// with thresholds 70 and 90 gives a = 88, b = 25 and c = 13, so the horizontal zones span x 2..88,
// 88..113 and 113..126.
void PaintLevelZones(TCanvas* C, int W, int H, int Len, const TGaugeSettings& S) {
  if (S.Level0BkColor == clNone && S.Level1BkColor == clNone && S.Level2BkColor == clNone) return;
  const int a = RoundInt(Int64(S.Level1Perc) * Len, 100);
  const int b = RoundInt(Int64(Len) * (S.Level2Perc - S.Level1Perc), 100);
  const int c = Len - a - b;
  const TColor colors[3] = {S.Level0BkColor, S.Level1BkColor, S.Level2BkColor};
  TRect zones[3];
  if (S.Orientation == goHorizontal) {
    zones[0] = TRect(2, 1, a, H - 1);
    zones[1] = TRect(a, 1, a + b, H - 1);
    zones[2] = TRect(a + b, 1, a + b + c, H - 1);
  } else {
    zones[0] = TRect(1, H - a + 1, W - 1, H - 2);
    zones[1] = TRect(1, H - a + 1 - b, W - 1, H - a + 1);
    zones[2] = TRect(1, H - a - b - c, W - 1, H - a - b);
  }
  for (int i = 0; i < 3; ++i)
    if (colors[i] != clNone) Fill(C, zones[i].left, zones[i].top, zones[i].right, zones[i].bottom, colors[i]);
}

// Levels as consecutive segments; the level-3 colours are not used here.
void PaintStacked(TCanvas* C, int W, int H, int Len, int P, const TGaugeSettings& S) {
  const bool horz = S.Orientation == goHorizontal;
  // Example with Len 100, thresholds 70 and 90 and P = 80: level 0 takes m0 = 70, level 1 takes m1
  // = 10, and painting stops before level 2 because P is below 90.
  const int m0 = RoundInt(Int64(P < S.Level1Perc ? P : S.Level1Perc) * Len, 100);
  // top0 is the upper edge of the level-0 segment in a vertical bar, which grows upward from the
  // bottom border; each later segment is stacked on the one before it.
  const int top0 = H - m0 + 1;
  if (horz)
    PaintPart(C, S, 2, 1, m0, H - 1, S.Level0Color, S.Level0ColorTo);
  else
    PaintPart(C, S, 1, top0, W - 1, H - 2, S.Level0Color, S.Level0ColorTo);
  if (P < S.Level1Perc) return;
  const int m1 = RoundInt(Int64(Len) * ((P < S.Level2Perc ? P : S.Level2Perc) - S.Level1Perc), 100);
  const int top1 = top0 - m1;
  if (horz)
    PaintPart(C, S, m0, 1, m0 + m1, H - 1, S.Level1Color, S.Level1ColorTo);
  else
    PaintPart(C, S, 1, top1, W - 1, top0, S.Level1Color, S.Level1ColorTo);
  if (P < S.Level2Perc) return;
  // At full completion the last segment takes whatever length is left, so the three segments end
  // exactly at Len despite rounding; with Len 126 and thresholds 70 and 90 that is 126 - 88 - 25 =
  // 13.
  const int m2 = P == 100 ? Len - m0 - m1 : RoundInt(Int64(Len) * (P - S.Level2Perc), 100);
  if (horz)
    PaintPart(C, S, m0 + m1, 1, m0 + m1 + m2, H - 1, S.Level2Color, S.Level2ColorTo);
  else
    PaintPart(C, S, 1, top1 - 1 - m2, W - 1, top1 - 1, S.Level2Color, S.Level2ColorTo);
}

// One colour pair for the whole fill, as blocks of 7 pixels or one smooth bar.
void PaintSingle(TCanvas* C, int W, int H, int Len, int P, const TGaugeSettings& S) {
  // The colour pair follows the level that P has reached; a P of 100 or more uses the level-3
  // pair.
  TColor color = S.Level3Color, colorTo = S.Level3ColorTo;
  if (P < S.Level1Perc) {
    color = S.Level0Color;
    colorTo = S.Level0ColorTo;
  } else if (P < S.Level2Perc) {
    color = S.Level1Color;
    colorTo = S.Level1ColorTo;
  } else if (P < 100) {
    color = S.Level2Color;
    colorTo = S.Level2ColorTo;
  }
  const bool horz = S.Orientation == goHorizontal;
  auto part = [&](int X1, int Y1, int X2, int Y2) { PaintPart(C, S, X1, Y1, X2, Y2, color, colorTo); };
  // Smooth mode paints one part from the left or bottom border to P percent of Len.
  if (S.CompletionSmooth) {
    const int m = RoundInt(Int64(P) * Len, 100);
    if (horz)
      part(2, 2, m, H - 2);
    else
      part(2, H - m, W - 2, H - 2);
    return;
  }
  // g is the filled length in pixels; blocks repeat every 9 pixels, 7 painted and 2 left as a gap.
  const int g = RoundInt(static_cast<std::int32_t>(static_cast<std::int64_t>(P) * Len), 100);
  // A length of one pixel or less shows nothing; up to 9 pixels gives one short block ending at g
  // + 1.
  if (g <= 1) return;
  if (g <= 9) {
    if (horz)
      part(2, 2, g + 1, H - 2);
    else
      part(2, H - g - 1, W - 2, H - 2);
  } else {
    int lo = horz ? 2 : H - 9;  // X1 of a horizontal block, Y1 of a vertical one
    int hi = horz ? 9 : H - 2;  // X2, Y2
    auto block = [&]() {
      if (horz)
        part(lo, 2, hi, H - 2);
      else
        part(2, lo, W - 2, hi);
    };
    // Example with g = 50 in a horizontal bar: the first block is 2..9, and the loop adds 50 / 9 -
    // 1 = 4 blocks at 11..18, 20..27, 29..36 and 38..45. The remainder 50 % 9 = 5 then adds
    // 47..51, which ends at g + 1.
    block();
    for (int k = g / 9 - 1; k > 0; --k) {
      if (horz) {
        lo = hi + 2;
        hi = lo + 7;
      } else {
        // Vertical blocks move upward, so each new block's lower edge sits two pixels above the
        // previous block's upper edge.
        hi = lo - 2;
        lo = hi - 7;
      }
      block();
    }
    const int r = g % 9;
    // A remainder of 2 or less is left as gap; a larger one gets a block r - 1 pixels long.
    if (r > 2) {
      if (horz) {
        lo = hi + 2;
        hi = lo + r - 1;
      } else {
        hi = lo - 2;
        // Clamped at 2 so that the last vertical block stays below the top border.
        lo = std::max(2, hi - r + 1);
      }
      block();
    }
  }
  C->GetBrush()->SetStyle(bsClear);
}

// Covers the full fill except a window from l - 10 to l + 12.
void PaintInfiniteWindow(TCanvas* C, int W, int H, const TGaugeSettings& S) {
  if (S.Orientation == goHorizontal) {
    // l is InfinitePos percent of the inner length, and the fill painted before this stays visible
    // only from l - 10 to l + 12. A width of 4 or less gives l = 0 instead of multiplying by a
    // negative length. Example: W 128 and InfinitePos 50 give l = 62, so the background covers x
    // 2..52 and 74..126.
    const int l = W <= 4 ? 0 : RoundInt(Int64(S.InfinitePos) * (W - 4), 100);
    Fill(C, 2, 1, std::max(2, l - 10), H - 1, S.BackgroundColor);
    Fill(C, std::min(W - 2, l + 12), 2, W - 2, H - 2, S.BackgroundColor);
  } else {
    const int l = H <= 4 ? 0 : RoundInt(Int64(S.InfinitePos) * (H - 4), 100);
    Fill(C, 2, 2, W - 2, std::max(2, l - 10), S.BackgroundColor);
    Fill(C, 2, std::min(H - 2, l + 12), W - 2, H - 2, S.BackgroundColor);
  }
}

AnsiString GaugeText(const TGaugeSettings& S) {
  // Without a format the text is the rounded percentage followed by a percent sign, or else the
  // raw Position.
  const AnsiString plain = S.ShowPercentage ? IntToStr(S.Percent) + "%" : IntToStr(S.Position);
  if (S.Format.empty()) return plain;
  // A format that does not fit two integers must not break painting.
  try {
    // Example: the format "%d of %d" with Position 30 and Max 200 gives "30 of 200".
    return ::Format(S.Format, {S.Position, S.Max});
  } catch (const EConvertError&) {
    return plain;
  }
}

void PaintText(TCanvas* C, int W, int H, const TGaugeSettings& S) {
  // A clear brush leaves the bar visible behind the letters.
  C->GetBrush()->SetStyle(bsClear);
  C->SetFont(S.Font);
  const AnsiString text = GaugeText(S);
  if (S.Orientation == goHorizontal) {
    C->TextOut(W / 2 - C->TextWidth(text) / 2, H / 2 - C->TextHeight(text) / 2, text);
    return;
  }
  // Vertical text uses a copy of the font turned by 900 tenths of a degree, so it reads upward
  // while the settings' font stays unturned.
  TFont rotated;
  rotated.Assign(S.Font);
  rotated.SetOrientation(900);
  C->SetFont(&rotated);
  const TSize size = C->TextExtent(text);
  // TextExtent is measured along the turned text, so cx is the vertical run and cy the horizontal
  // one; starting at H / 2 + cx / 2 and running upward centres the text.
  C->TextOut(W / 2 - size.cy / 2, H / 2 + size.cx / 2, text);
}

void PaintGauge(TCanvas* C, int W, int H, TGaugeSettings S) {
  // Filling with the key colour first leaves that colour in the corners the rounded rectangle does
  // not cover, and Paint then makes it transparent.
  if (S.Rounded) Fill(C, 0, 0, W, H, KeyColor);
  // S is a copy, so forcing a full bar in level-0 colours here does not touch the control's
  // Position or thresholds.
  if (S.Infinite) {
    S.Percent = 100;
    S.Level1Perc = S.Level2Perc = 101;
  }
  C->GetBrush()->SetColor(S.BackgroundColor);
  C->GetBrush()->SetStyle(bsSolid);
  // Without a border the outline is drawn in the background colour, so it disappears.
  C->GetPen()->SetColor(S.ShowBorder ? S.BorderColor : S.BackgroundColor);
  if (S.Rounded)
    C->RoundRect(0, 0, W, H, 6, 6);
  else
    C->Rectangle(0, 0, W, H);
  // The fill length is the size along the bar less 2 pixels for the border.
  const int len = S.Orientation == goHorizontal ? W - 2 : H - 2;
  PaintLevelZones(C, W, H, len, S);
  // A Percent of 0 or less skips the fill; the level zones and the text still appear.
  if (S.Percent > 0) {
    if (S.Stacked)
      PaintStacked(C, W, H, len, S.Percent, S);
    else
      PaintSingle(C, W, H, len, S.Percent, S);
  }
  // The window is cut after the fill and before the text, so the text stays on top.
  if (S.Infinite) PaintInfiniteWindow(C, W, H, S);
  if (S.ShowPosition) PaintText(C, W, H, S);
}

}  // namespace

// The timer has no owner, so the destructor frees it along with the font. It stays disabled until
// Infinite and Animated are both set. The default size is 128 by 18 pixels.
TZytProgressBar::TZytProgressBar(TComponent* AOwner) : TGraphicControl(AOwner), FBarFont(new TFont) {
  FBarFont->SetName("Verdana");
  FBarFont->SetSize(10);
  // A change to any of the bar font's own properties repaints the control.
  FBarFont->OnChange = [this](TObject* Sender) { FontChanged(Sender); };
  FInfiniteTimer = new TTimer(nullptr);
  FInfiniteTimer->SetEnabled(false);
  FInfiniteTimer->SetInterval(static_cast<Cardinal>(FInfiniteInterval));
  FInfiniteTimer->SetOnTimer([this](TObject* Sender) { TimerProc(Sender); });
  SetBounds(GetLeft(), GetTop(), 128, 18);
}

TZytProgressBar::~TZytProgressBar() {
  delete FInfiniteTimer;
  FInfiniteTimer = nullptr;
  delete FBarFont;
  FBarFont = nullptr;
}

void TZytProgressBar::Dispatch(TMessage& Message) {
  // The whole picture is drawn in one copy; erasing first would flicker.
  if (Message.Msg == WM_ERASEBKGND) {
    Message.Result = 0;
    return;
  }
  TGraphicControl::Dispatch(Message);
}

void TZytProgressBar::SetFont(TFont* Value) {
  // Assign copies the given font's properties into the bar's own font, so the caller keeps
  // ownership of Value.
  FBarFont->Assign(Value);
  Invalidate();
}

void TZytProgressBar::FontChanged(TObject*) { Invalidate(); }

void TZytProgressBar::UpdatePercentStep() {
  // One percent of the range, worked out in 64 bits so that even the full int range does not
  // overflow. Example: 0..1000 gives 10. A range under 100 gives 0, and then every SetPosition
  // paints.
  FPercentStep = static_cast<int>((static_cast<std::int64_t>(FMax) - FMin) / 100);
}

// A new range leaves Position where it is: a bar whose maximum comes down
// below it shows past full (clipped to the bar) until a position is set.
void TZytProgressBar::SetMin(int Value) {
  FMin = Value;
  UpdatePercentStep();
  Invalidate();
}

void TZytProgressBar::SetMax(int Value) {
  FMax = Value;
  UpdatePercentStep();
  Invalidate();
}

void TZytProgressBar::SetPosition(int Value) {
  // Out-of-range values are stored clamped, and the method returns without painting.
  if (Value < FMin) {
    FPosition = FMin;
    return;
  }
  if (Value > FMax) {
    FPosition = FMax;
    return;
  }
  FPosition = Value;
  // Paints at once when there is no step, when Value lands on a multiple of the step, or when it
  // enters a new step. Example: with range 0..1000 (step 10) and the last step 2, setting 25
  // paints nothing, then 30 paints, and a jump to 41 (step 4) paints too.
  if (FPercentStep == 0 || Value % FPercentStep == 0 || Value / FPercentStep != FLastPercentStep) PaintNow();
  // Records the step just reached, so the next call can tell whether it crossed into a new one.
  if (FPercentStep != 0) FLastPercentStep = FPosition / FPercentStep;
}

// The timer runs only while both Infinite and Animated are true.
void TZytProgressBar::UpdateTimer() { FInfiniteTimer->SetEnabled(FInfinite && FAnimated); }

void TZytProgressBar::SetInfinite(bool Value) {
  FInfinite = Value;
  UpdateTimer();
  // Turning infinite mode on starts the window again at the beginning of the bar.
  if (Value) FInfinitePos = 0;
  Invalidate();
}

void TZytProgressBar::SetAnimated(bool Value) {
  FAnimated = Value;
  UpdateTimer();
  Invalidate();
}

void TZytProgressBar::SetInfiniteInterval(int Value) {
  FInfiniteInterval = Value;
  // A negative value is kept in the field but reaches the timer as 0.
  FInfiniteTimer->SetInterval(static_cast<Cardinal>(std::max(0, Value)));
}

void TZytProgressBar::DefineProperties(TFiler* Filer) {
  using namespace ZytFiler;
  // The names are in enum order, so index 0 is goHorizontal and 1 is goVertical.
  static const std::vector<AnsiString> OrientationNames = {"goHorizontal", "goVertical"};
  TGraphicControl::DefineProperties(Filer);
  // Each helper reads through the setter and writes from the field, so a loaded value takes the
  // same path as a value set in code and invalidates the control. std::nullopt gives no declared
  // default.
  auto colour = [&](const char* Name, TColor TZytProgressBar::*Field, void (TZytProgressBar::*Set)(TColor),
                    std::optional<TColor> Default) {
    DefineColor(Filer, Name, [this, Field] { return this->*Field; }, [this, Set](TColor V) { (this->*Set)(V); },
                Default);
  };
  auto flag = [&](const char* Name, bool TZytProgressBar::*Field, void (TZytProgressBar::*Set)(bool),
                  std::optional<bool> Default) {
    DefineBool(Filer, Name, [this, Field] { return this->*Field; }, [this, Set](bool V) { (this->*Set)(V); },
               Default);
  };
  auto number = [&](const char* Name, int TZytProgressBar::*Field, void (TZytProgressBar::*Set)(int),
                    std::optional<int> Default) {
    DefineInteger(Filer, Name, [this, Field] { return this->*Field; }, [this, Set](int V) { (this->*Set)(V); },
                  Default);
  };
  using T = TZytProgressBar;
  colour("Level0Color", &T::FLevel0Color, &T::SetLevel0Color, clLime);
  colour("Level0ColorTo", &T::FLevel0ColorTo, &T::SetLevel0ColorTo, std::nullopt);
  colour("Level1Color", &T::FLevel1Color, &T::SetLevel1Color, clYellow);
  colour("Level1ColorTo", &T::FLevel1ColorTo, &T::SetLevel1ColorTo, std::nullopt);
  colour("Level2Color", &T::FLevel2Color, &T::SetLevel2Color, std::nullopt);
  colour("Level2ColorTo", &T::FLevel2ColorTo, &T::SetLevel2ColorTo, std::nullopt);
  colour("Level3Color", &T::FLevel3Color, &T::SetLevel3Color, clRed);
  colour("Level3ColorTo", &T::FLevel3ColorTo, &T::SetLevel3ColorTo, std::nullopt);
  number("Level1Perc", &T::FLevel1Perc, &T::SetLevel1Perc, std::nullopt);
  number("Level2Perc", &T::FLevel2Perc, &T::SetLevel2Perc, std::nullopt);
  colour("Level0BkColor", &T::FLevel0BkColor, &T::SetLevel0BkColor, clNone);
  colour("Level1BkColor", &T::FLevel1BkColor, &T::SetLevel1BkColor, clNone);
  colour("Level2BkColor", &T::FLevel2BkColor, &T::SetLevel2BkColor, clNone);
  colour("BackgroundColor", &T::FBackgroundColor, &T::SetBackgroundColor, clWhite);
  colour("BorderColor", &T::FBorderColor, &T::SetBorderColor, clGray);
  flag("ShowBorder", &T::FShowBorder, &T::SetShowBorder, std::nullopt);
  flag("Rounded", &T::FRounded, &T::SetRounded, true);
  flag("Stacked", &T::FStacked, &T::SetStacked, false);
  flag("CompletionSmooth", &T::FCompletionSmooth, &T::SetCompletionSmooth, false);
  flag("ShowGradient", &T::FShowGradient, &T::SetShowGradient, true);
  number("Steps", &T::FSteps, &T::SetSteps, 8);
  flag("ShowPosition", &T::FShowPosition, &T::SetShowPosition, true);
  flag("ShowPercentage", &T::FShowPercentage, &T::SetShowPercentage, true);
  DefineString(Filer, "Format", [this] { return FFormat; }, [this](const AnsiString& V) { SetFormat(V); });
  DefineEnum<TGaugeOrientation>(
      Filer, "Orientation", OrientationNames, [this] { return FOrientation; },
      [this](TGaugeOrientation V) { SetOrientation(V); }, goHorizontal);
  // Min and Max come before Position, which is clamped to them.
  number("Min", &T::FMin, &T::SetMin, 0);
  number("Max", &T::FMax, &T::SetMax, 100);
  number("Position", &T::FPosition, &T::SetPosition, std::nullopt);
  // Infinite and Animated each recompute the timer, so it starts only once both have been read as
  // true.
  flag("Infinite", &T::FInfinite, &T::SetInfinite, false);
  flag("Animated", &T::FAnimated, &T::SetAnimated, false);
  number("InfiniteInterval", &T::FInfiniteInterval, &T::SetInfiniteInterval, 50);
  DefineVersion(Filer, GetVersion());
}

int TZytProgressBar::GetVersionNr() const { return (1 << 24) | (2 << 16) | (0 << 8) | 0; }

AnsiString TZytProgressBar::GetVersion() const { return ZytVersionString(GetVersionNr()); }

void TZytProgressBar::TimerProc(TObject*) {
  // Moves the window 4 percent per tick and turns at each end, clamping to 0 and 100. One sweep is
  // 25 ticks, which at the default 50 ms interval is 1.25 seconds.
  if (FInfiniteUp) {
    FInfinitePos += 4;
    if (FInfinitePos >= 100) {
      FInfinitePos = 100;
      FInfiniteUp = false;
    }
  } else {
    FInfinitePos -= 4;
    if (FInfinitePos <= 0) {
      FInfinitePos = 0;
      FInfiniteUp = true;
    }
  }
  // Paints at once rather than invalidating, as SetPosition does.
  PaintNow();
}

void TZytProgressBar::PaintNow() {
  TWinControl* parent = GetParent();
  // No window yet: the first paint message shows the current state.
  if (!parent || !parent->HandleAllocated()) return;
  auto* canvas = static_cast<TControlCanvas*>(Canvas());
  // TRelease gives back the canvas device context and unlocks the canvas when this method leaves,
  // even when Paint throws, so the handle taken outside a paint message is not kept.
  struct TRelease {
    TControlCanvas* C;
    ~TRelease() {
      C->FreeHandle();
      C->Unlock();
    }
  };
  // Locking first keeps other threads off the canvas while it paints.
  canvas->Lock();
  TRelease release{canvas};
  Paint();
}

void TZytProgressBar::Paint() {
  const bool designing = (GetComponentState() & csDesigning) != 0;
  // At design time a hidden bar still paints; without a parent there is no window to draw on.
  if (!(GetVisible() || designing) || !GetParent()) return;
  const TRect r = GetClientRect();
  const int w = r.Width(), h = r.Height();
  if (w <= 0 || h <= 0) return;

  // The settings point at this local copy of the bar font, which lives until the picture is drawn.
  TFont font;
  font.Assign(FBarFont);
  TGaugeSettings s{};
  s.Level0Color = FLevel0Color;
  s.Level0ColorTo = FLevel0ColorTo;
  s.Level1Color = FLevel1Color;
  s.Level1ColorTo = FLevel1ColorTo;
  s.Level2Color = FLevel2Color;
  s.Level2ColorTo = FLevel2ColorTo;
  s.Level3Color = FLevel3Color;
  s.Level3ColorTo = FLevel3ColorTo;
  s.Level1Perc = FLevel1Perc;
  s.Level2Perc = FLevel2Perc;
  s.BorderColor = FBorderColor;
  s.Level0BkColor = FLevel0BkColor;
  s.Level1BkColor = FLevel1BkColor;
  s.Level2BkColor = FLevel2BkColor;
  s.ShowBorder = FShowBorder;
  s.Stacked = FStacked;
  s.ShowPercentage = FShowPercentage;
  s.ShowPosition = FShowPosition;
  s.Font = &font;
  s.CompletionSmooth = FCompletionSmooth;
  s.ShowGradient = FShowGradient;
  s.Steps = FSteps;
  // Equal Min and Max give 0 instead of dividing by zero. Example: Min 0, Max 200 and Position 50
  // give 25.
  s.Percent = FMin == FMax ? 0 : RoundInt((Int64(FPosition) - FMin) * 100, Int64(FMax) - FMin);
  s.Position = FPosition;
  s.Max = FMax;
  s.BackgroundColor = FBackgroundColor;
  s.Orientation = FOrientation;
  s.Rounded = FRounded;
  s.Format = FFormat;
  s.Infinite = FInfinite;
  s.InfinitePos = FInfinitePos;

  // The whole gauge is drawn on this bitmap and copied with one Draw, which is why Dispatch can
  // skip erasing.
  TBitmap picture;
  picture.SetSize(w, h);
  PaintGauge(picture.Canvas(), w, h, s);
  // Only a rounded bar needs its key-coloured corners made see-through; tmFixed takes the
  // transparent colour from KeyColor rather than from a pixel of the picture.
  if (FRounded) {
    picture.SetTransparentMode(tmFixed);
    picture.SetTransparentColor(KeyColor);
    picture.SetTransparent(true);
  }
  Canvas()->Draw(0, 0, &picture);
}
