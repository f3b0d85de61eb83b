// The fixed-metrics test face (gdi_testfont.h).
#include "platform/graphics/gdi_internal.h"
#include "platform/graphics/gdi_testfont.h"

// Null for any family other than the test face; otherwise a new font whose weight picks the
// advance, 600 or more taking the bold one.
TRealFont* gdi::RealiseTestFont(const AnsiString& family, const LOGFONTA& lf) {
  if (family != kTestFixedFontName) return nullptr;
  auto* rf = new TRealFont;
  rf->FixedAdvance = lf.lfWeight >= 600 ? kTestFixedBoldAdvance : kTestFixedAdvance;
  rf->Em = kTestFixedAscent;
  rf->Ascent = kTestFixedAscent;
  rf->Descent = kTestFixedDescent;
  // Em equals the ascent, so the internal leading (Height less Em) comes out as the descent.
  rf->Height = kTestFixedAscent + kTestFixedDescent;
  rf->ExternalLeading = 0;
  rf->AveCharWidth = rf->FixedAdvance;
  rf->MaxCharWidth = rf->FixedAdvance;
  rf->LineWidth = 1;
  rf->UnderlineOffset = 1;
  rf->StrikeOffset = 4;
  rf->Underline = lf.lfUnderline != 0;
  rf->StrikeOut = lf.lfStrikeOut != 0;
  rf->Escapement = lf.lfEscapement;
  return rf;
}

// One solid block per glyph: the advance less a pixel each side, ten rows ending on the baseline.
TRealFont::Mask gdi::TestFontMask(const TRealFont& f) {
  TRealFont::Mask m;
  m.Left = 1;
  m.Top = -10;
  m.W = f.FixedAdvance - 2;
  m.H = 10;
  m.Bits.assign(static_cast<std::size_t>(m.W) * m.H, 255);  // fully covered
  return m;
}
