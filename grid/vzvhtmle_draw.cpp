// The markup engine's walk: preparation, the two passes per line, text runs
// and the tags of the language.
#include <algorithm>
#include <cstring>

#include "grid/vzvhtmle_engine.h"
#include "grid/zytxpvs.h"
#include "platform/rtl/sysutils.h"

namespace vzvhtml {

// ---- Fonts --------------------------------------------------------------------
HFONT CachedFont(const TFontSpec& F) {
  // Fills a logical font from the spec; the whole filled structure is the key the cache compares
  // byte for byte, so two specs share a handle only when every field written here matches.
  LOGFONTA lf;
  lf.lfHeight = F.Height;
  // Escapement and orientation both take the spec's value, in tenths of a degree, which is the
  // unit the R tag produces by multiplying degrees by 10.
  lf.lfEscapement = lf.lfOrientation = F.Orientation;
  lf.lfWeight = F.Bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = F.Italic;
  lf.lfUnderline = F.Underline;
  lf.lfStrikeOut = F.StrikeOut;
  lf.lfCharSet = F.Charset;
  lf.lfPitchAndFamily = F.Pitch;
  // At most LF_FACESIZE - 1 characters are copied, so a longer face name is cut to that length.
  std::strncpy(lf.lfFaceName, F.Name.c_str(), LF_FACESIZE - 1);
  struct TEntry {
    LOGFONTA Lf;
    HFONT Font;
  };
  // Each thread has its own cache and its own handles, so engines on different threads never look
  // up each other's entries.
  thread_local std::vector<TEntry> cache;
  // A linear search over at most 64 entries; a match returns the handle already created, so
  // switching back and forth between two specs creates no new font.
  for (TEntry& e : cache)
    if (std::memcmp(&e.Lf, &lf, sizeof lf) == 0) return e.Font;
  // A context that still holds a font keeps it alive after DeleteObject.
  if (cache.size() >= 64) {
    // Once the cache is full, all of it is dropped at once rather than one entry at a time; every
    // handle is deleted and the cache starts again empty.
    for (TEntry& e : cache) DeleteObject(e.Font);
    cache.clear();
  }
  // The new handle is appended and returned from the back of the vector.
  cache.push_back({lf, CreateFontIndirect(&lf)});
  return cache.back().Font;
}

namespace {
// Measuring (with DT_CALCRECT added) and drawing use the same flags, so a run's measured width
// matches what is drawn.
constexpr UINT kFlags = DT_SINGLELINE | DT_BOTTOM | DT_EXPANDTABS | DT_EXTERNALLEADING;  // 0x268

// Copies the canvas font into a spec; any pitch that is neither fixed nor variable maps to
// DEFAULT_PITCH.
TFontSpec SpecOf(TFont* f) {
  TFontSpec s;
  s.Name = f->GetName();
  s.Height = f->GetHeight();
  TFontStyles st = f->GetStyle();
  s.Bold = st.Contains(fsBold);
  s.Italic = st.Contains(fsItalic);
  s.Underline = st.Contains(fsUnderline);
  s.StrikeOut = st.Contains(fsStrikeOut);
  s.Color = f->GetColor();
  s.Orientation = f->GetOrientation();
  s.Charset = f->GetCharset();
  s.Pitch = f->GetPitch() == fpFixed ? FIXED_PITCH : f->GetPitch() == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
  return s;
}

}  // namespace

// ---- The call -------------------------------------------------------------------
TEngine::TEngine(const THTMLDrawOptions& Opt, THTMLDrawResults& Res) : O(Opt), R(Res) {}

// SelectObject runs only when the handle differs from the one recorded in Selected; code that lets
// other objects into the context sets Selected to nullptr so that the next call selects again.
void TEngine::Select(const TFormatState& St) {
  HFONT f = CachedFont(St.Font);
  if (f != Selected) {
    SelectObject(DC, f);
    Selected = f;
  }
}

// With no brush colour the text background stays transparent; any brush colour (highlight, hover,
// band, BGCOLOR) makes it opaque in that colour behind the text.
void TEngine::SelectColors(const TFormatState& St) {
  SetTextColor(DC, ColorToRGB(St.Font.Color));
  if (St.Brush == clNone) {
    SetBkMode(DC, TRANSPARENT);
  } else {
    SetBkMode(DC, OPAQUE);
    SetBkColor(DC, ColorToRGB(St.Brush));
  }
}

// A brush is created and deleted for each fill, so nothing stays selected in the context.
void TEngine::FillColor(const RECT& Area, TColor Color) {
  HBRUSH b = CreateSolidBrush(ColorToRGB(Color));
  FillRect(DC, &Area, b);
  DeleteObject(b);
}

// The height of "gh" in the state's font gives a line's starting height and the single-line height
// reported for empty text.
int TEngine::GhHeight(const TFormatState& St) {
  Select(St);
  SIZE s{};
  GetTextExtentPoint32A(DC, "gh", 2, &s);
  return s.cy;
}

// DT_CALCRECT from an empty rectangle returns the run's size without drawing anything.
SIZE TEngine::MeasureRun(const AnsiString& Run) {
  RECT r{0, 0, 0, 0};
  DrawTextA(DC, Run.c_str(), static_cast<int>(Run.size()), &r, kFlags | DT_CALCRECT);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// Resets the results, reads the canvas, rewrites the text, then takes the text one line at a time:
// a measuring pass finds where the line ends and how tall it is, and unless only the height is
// asked for, a second pass places and paints the same span. Returns Hit, which only the second
// pass sets.
bool TEngine::Run() {
  R.StrippedText.clear();
  R.FocusAnchor.clear();
  R.AnchorHint.clear();
  R.ControlValue.clear();
  R.ControlType.clear();
  R.XSize = R.YSize = R.HyperLinks = 0;
  R.MouseLink = -1;
  R.ControlRect = TRect(0, 0, 0, 0);
  // When hot-spot checking, the control ID passed in is kept as InputID so that a control can be
  // reported by its ID; otherwise the ID result is cleared.
  if (O.CheckHotSpot) InputID = R.ControlID;
  else R.ControlID.clear();
  if (!O.Canvas) return false;

  DC = O.Canvas->GetHandle();
  if (!DC) return false;
  O.Canvas->RequireState(true, true, true);
  // Paired with the RestoreDC at the end, so the fonts, colours and background mode changed during
  // the walk are undone; the two early returns come before this point and change nothing.
  const int saved = SaveDC(DC);
  BaseFont = SpecOf(O.Canvas->GetFont());
  StartBrush = O.Canvas->GetBrush()->GetColor();
  ResX = GetDeviceCaps(DC, LOGPIXELSX);
  ResY = GetDeviceCaps(DC, LOGPIXELSY);
  // A device that reports no resolution gets 96, the base that image sizes are scaled from.
  if (ResX <= 0) ResX = 96;
  if (ResY <= 0) ResY = 96;
  Themed = zytxpvs::ThemesActive();
  // Without word wrap, a run that is cut at the right edge is drawn with an ellipsis.
  DrawFlags = kFlags | (O.WordWrap ? 0 : DT_END_ELLIPSIS);
  SetBkMode(DC, TRANSPARENT);

  // Preparation: entities, "<#...>" brackets, line breaks.
  {
    // Entities are decoded only when the text holds an "&".
    AnsiString s = O.Text.find('&') == npos ? O.Text : DecodePrepassEntities(O.Text);
    Text.clear();
    Text.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
      // The text between "<#" and the first ">" after it is kept without the brackets, so "<#5>x"
      // becomes "5x"; an "<#" with no ">" after it is kept as written.
      if (s[i] == '<' && i + 1 < s.size() && s[i + 1] == '#') {
        std::size_t gt = s.find('>', i);
        if (gt != npos) {
          Text.append(s, i + 1, gt - i - 1);
          i = gt;
          continue;
        }
      }
      // A CR becomes a <BR> tag and every LF is dropped, so both CR LF and a lone CR break the
      // line once, and a lone LF breaks nothing.
      if (s[i] == '\r') Text += "<BR>";
      else if (s[i] != '\n') Text += s[i];
    }
  }

  // npos - 1 marks "not yet looked up" in each pass's next-tag slot; npos itself means no "<"
  // remains.
  NextTag[0] = NextTag[1] = npos - 1;
  TRect work = O.Rect;
  // The working rectangle starts one pixel inside the given one.
  work.left += 1;
  WorkLeft = work.left;
  LineWidth = work.right - work.left;
  // The first state carries formatting from one measuring pass to the next, and the second state
  // from one painting pass to the next; each pass changes its state as it walks the same tags, so
  // each one needs its own.
  TFormatState first, second;
  first.Font = second.Font = BaseFont;
  int top = O.Rect.top;
  std::size_t pos = 0;
  bool anyLine = false;
  while (pos < Text.size()) {
    TFormatState st = first;
    TLineGeom g;
    g.Left = work.left;
    g.Top = top;
    // A line starts as tall as "gh" in the font in effect at its start; runs and objects can only
    // make it taller.
    g.Gh = g.Height = GhHeight(st);
    // The measuring pass sets DropRest when an unterminated tag or an ellipsis ends the text.
    DropRest = false;
    const std::size_t end = WalkLine(TPass::Measure, st, g, pos, Text.size());
    const bool dropRest = DropRest;
    first = st;
    // The width of the blank that ends the line is left out of the line's width; for example, "ab
    // " measured at 30 with a 4-pixel blank counts as 26.
    const int width = X - TrailingBlank;
    R.XSize = std::max(R.XSize, width);
    if (!O.CheckHeight) {
      // Place the line and walk it again.
      TLineGeom placed = g;
      placed.Left = work.left;
      // Align is read from the state after measuring, so a P tag on this line places this same
      // line. Right alignment puts the line's end at the right edge only when that moves it right.
      if (first.Align == 1 && work.right - width > placed.Left) placed.Left = work.right - width;
      if (first.Align == 2 && (work.right - work.left - width) / 2 > 0) placed.Left += (work.right - work.left - width) / 2;
      placed.Left += first.Indent;
      TFormatState st2 = second;
      // The second pass walks exactly the span the measuring pass consumed.
      WalkLine(TPass::Second, st2, placed, pos, end);
      second = st2;
    }
    anyLine = true;
    const int h = g.Height + g.SupExtra + g.SubExtra;
    top += h;
    R.YSize += h;
    // The position always moves at least one character, so the loop ends even if a line consumed
    // nothing.
    pos = dropRest ? Text.size() : std::max(end, pos + 1);
    // Drawing stops once the next line's starting height would pass the bottom; a height check
    // walks the whole text so that YSize covers all of it.
    if (!O.CheckHeight && top + g.Gh > O.Rect.bottom) break;
  }
  // Empty text still reports the height of one line.
  if (!anyLine) R.YSize = GhHeight(first);
  // The measuring state has seen every tag in the text, so its anchor count is the total.
  R.HyperLinks = first.AnchorCount;

  RestoreDC(DC, saved);
  O.Canvas->Refresh();
  return Hit;
}

// ---- One line -------------------------------------------------------------------
std::size_t TEngine::WalkLine(TPass Pass, TFormatState& St, TLineGeom& G, std::size_t From, std::size_t To) {
  // Resets the line state; the width, blank, run and item flags then describe only this line.
  const bool measure = Pass == TPass::Measure;
  X = 0;
  TrailingBlank = 0;
  PlacedRuns = 0;
  PlacedEndsWithBlank = false;
  ItemStarted = false;
  Sub = Sup = false;
  // An anchor still open from the previous line starts its rectangle at this line's left edge and
  // top, so the hover and focus rectangles cover only its part on the last line.
  if (St.InAnchor) {
    St.AnchorStartX = 0;
    St.AnchorStartTop = G.Top;
  }
  // While a P band is open, each line's band is filled before its text is drawn.
  if (Painting(Pass) && St.Band && St.BandColor != clNone) {
    FillColor(RECT{O.Rect.left, G.Top, O.Rect.right, G.Bottom()}, St.BandColor);
  }
  std::size_t i = From;
  while (i < To) {
    if (Text[i] == '<') {
      std::size_t gt = Text.find('>', i);
      if (gt == npos || gt >= To) {  // an unterminated tag ends the text
        // Only the measuring pass sets DropRest, and Run ends the text when it sees it.
        if (measure) DropRest = true;
        i = To;
        break;
      }
      std::string_view tag(Text.data() + i, gt - i + 1);
      bool endLine = false;
      if (!HandleTag(Pass, St, G, tag, endLine)) break;  // stays for the next line
      i = gt + 1;
      // In the measuring pass a line-ending tag is consumed and the line stops after it; the
      // second pass just walks on to the end it was given.
      if (endLine && measure) break;
      continue;
    }
    // A text run: up to the next tag, or after the first blank with word wrap.
    // The next "<", found once for each stretch of text: both passes move
    // forward only.
    std::size_t& lt = NextTag[measure ? 0 : 1];
    // The slot is looked up again only when unset or behind i; npos stays npos, since no "<" is
    // left. Each pass has its own slot because the two passes move through the text separately.
    if (lt == npos - 1 || (lt != npos && lt < i)) lt = Text.find('<', i);
    std::size_t runEnd = std::min(lt, To);
    // With word wrap a run ends just after its first blank, so words are measured one at a time
    // with their blank: "ab cd<B>" gives the runs "ab " and "cd".
    if (O.WordWrap) {
      auto sp = std::find(Text.begin() + static_cast<std::ptrdiff_t>(i), Text.begin() + static_cast<std::ptrdiff_t>(runEnd), ' ');
      if (sp != Text.begin() + static_cast<std::ptrdiff_t>(runEnd)) runEnd = static_cast<std::size_t>(sp - Text.begin()) + 1;
    }
    AnsiString run = DecodeRun(std::string_view(Text.data() + i, runEnd - i));
    Select(St);
    SIZE sz = MeasureRun(run);
    // Each active one grows: a run both raised and lowered needs both.
    if (Sup) G.SupExtra = std::max(G.SupExtra, static_cast<int>(sz.cy / 4));
    if (Sub) G.SubExtra = std::max(G.SubExtra, static_cast<int>(sz.cy / 4));
    G.Height = std::max(G.Height, static_cast<int>(sz.cy));
    // Hidden text still makes the line taller, since the height was taken above; it adds to the
    // plain text in the measuring pass but takes no width and is not drawn.
    if (St.Hidden) {
      if (measure) R.StrippedText += run;
      i = runEnd;
      continue;
    }
    const int w = sz.cx;
    bool ellipsis = false;
    if (measure) {
      // A run fits if it ends strictly before the line width, or if it is at least as wide as the
      // whole line. With a width of 100 and X at 80, a run 30 wide does not fit, while a run 120
      // wide does.
      bool fits = X + w < LineWidth || w >= LineWidth;
      if (O.WordWrap) {
        // A word split by a tag stays whole; so does the first word after a
        // list item's or IND's indent, which nothing placed ends with a blank.
        if (!fits && !PlacedEndsWithBlank) fits = true;
        // i still points at the run, so the next line starts with this word.
        if (!fits) break;
      } else if (!fits && PlacedRuns > 0) {
        ellipsis = true;
      }
      // Runs go into the plain text only in the measuring pass, so each run appears there once.
      R.StrippedText += run;
    }
    const int lineLeft = G.Left;
    // Hit testing runs in the measuring pass, and in the second pass only when checking hot spots.
    // Any pass marks the anchor, but Hit needs the second pass and a point inside the "gh" band
    // above the line's raised bottom.
    if (HitTesting(Pass) && St.InAnchor && !St.Href.empty()) {
      const int px = O.XPos - lineLeft;
      if (px >= X && px <= X + w && O.YPos > G.Top) {
        R.Anchor = St.Href;
        St.AnchorMarked = true;
        if (Pass == TPass::Second && O.YPos > G.Bottom() - G.Raise - G.Gh && O.YPos < G.Bottom() - G.Raise)
          Hit = true;
      }
    }
    if (Painting(Pass)) {
      // Text sits on the baseline less the image raise; superscript moves it up by SupExtra and
      // subscript down by SubExtra.
      int bottom = G.Base() - G.Raise;
      if (Sup) bottom -= G.SupExtra;
      if (Sub) bottom += G.SubExtra;
      DrawRun(St, G, run, lineLeft + X, bottom, sz.cy);
      if (St.Error) DrawZigZag(lineLeft + X, lineLeft + X + w, G.Base());
    }
    // Anchor numbers count from 1 and FocusLink from 0, hence the minus one.
    if (Painting(Pass) && St.InAnchor && St.AnchorNo - 1 == O.FocusLink && O.FocusLink >= 0)
      R.FocusAnchor = St.Href;
    if (ellipsis) {
      // Drawn clipped, but the line is as wide as the run measured.
      X += w;
      TrailingBlank = 0;
      DropRest = true;
      i = runEnd;
      break;
    }
    X += w;
    ++PlacedRuns;
    // A blank at the end lets word wrap break after this run; TrailingBlank holds the width of one
    // blank in the current font, which Run takes off the line's width.
    PlacedEndsWithBlank = !run.empty() && run.back() == ' ';
    TrailingBlank = 0;
    if (PlacedEndsWithBlank) {
      SIZE b{};
      GetTextExtentPoint32A(DC, " ", 1, &b);
      TrailingBlank = b.cx;
    }
    i = runEnd;
  }
  // A focused anchor still open at the line's end gets a focus rectangle from its start to X, one
  // pixel wider on each side.
  if (Painting(Pass) && St.InAnchor && St.AnchorNo - 1 == O.FocusLink && O.FocusLink >= 0) {
    RECT f{G.Left + St.AnchorStartX - 1, G.Bottom() - G.Gh, G.Left + X + 1, G.Bottom()};
    DrawFocusRect(DC, &f);
  }
  return i;
}

// The rectangle's top is the higher of the line's top and Bottom - Height, so it is always tall
// enough for DT_BOTTOM to set the text's bottom at Bottom; the right edge is always the drawing
// rectangle's.
void TEngine::DrawRun(const TFormatState& St, const TLineGeom& G, const AnsiString& Run, int Left, int Bottom,
                      int Height) {
  Select(St);
  const int top = std::min(static_cast<int>(G.Top), Bottom - Height);
  // The shadow is drawn first, transparent and offset by ShadowOffset both ways, so the run is
  // then painted over it.
  if (St.Shadow) {
    SetBkMode(DC, TRANSPARENT);
    SetTextColor(DC, ColorToRGB(O.ShadowColor));
    RECT s{Left + O.ShadowOffset, top + O.ShadowOffset, O.Rect.right + O.ShadowOffset, Bottom + O.ShadowOffset};
    DrawTextA(DC, Run.c_str(), static_cast<int>(Run.size()), &s, DrawFlags);
  }
  // The colours are set after the shadow because the shadow changed the text colour and background
  // mode.
  SelectColors(St);
  RECT r{Left, top, O.Rect.right, Bottom};
  DrawTextA(DC, Run.c_str(), static_cast<int>(Run.size()), &r, DrawFlags);
}

void TEngine::DrawZigZag(int Left, int Right, int Base) {
  // Left is rounded down to an even x, correctly for negative values as well: 7 gives 6, and -3
  // gives -4.
  const int x0 = Left - (((Left % 2) + 2) % 2);
  // The phase comes from x0 modulo 4, so zigzags of neighbouring runs share one grid: x = 8 is low
  // whether x0 is 8 or 6.
  const bool downFirst = ((x0 % 4) + 4) % 4 == 0;
  std::vector<POINT> pts;
  for (int x = x0, k = 0; x <= Right; x += 2, ++k) {
    const bool low = (k % 2 == 0) == downFirst;
    pts.push_back(POINT{x, low ? Base + 1 : Base - 1});
  }
  // Fewer than two points draws nothing.
  if (pts.size() < 2) return;
  HPEN pen = CreatePen(PS_SOLID, 1, 0x0000FF);
  HGDIOBJ old = SelectObject(DC, pen);
  Polyline(DC, pts.data(), static_cast<int>(pts.size()));
  SelectObject(DC, old);
  DeleteObject(pen);
}

// ---- Tags -----------------------------------------------------------------------
bool TEngine::HandleTag(TPass Pass, TFormatState& St, TLineGeom& G, std::string_view Tag, bool& EndLine) {
  // Picks the action by the letter after "<" or "</", checking one or two further characters where
  // several tags share a letter; an EndLine it sets ends the line after the tag.
  const bool measure = Pass == TPass::Measure;
  const bool paint = Painting(Pass);
  if (Tag.size() < 3) return true;  // "<>" says nothing
  // attr cuts values from the tag as written, keeping their case, while upAttr gives upper-case
  // values.
  const AnsiString up = UpperAscii(Tag);
  auto attr = [&](std::string_view name, AnsiString& v) { return TagAttribute(Tag, up, name, v); };
  auto upAttr = [&](std::string_view name, AnsiString& v) { return TagAttribute(up, up, name, v); };

  // Only the first letter after "</" chooses the action, so "</BLINK>" and "</BODY>" take the same
  // branch.
  if (up[1] == '/') {
    if (up.size() < 4) return true;  // needs two characters after "</"
    const char c = up[2];
    switch (c) {
      case 'A':
        // A marked anchor was under the point, so closing it reports its number and the rectangle
        // from its start to the current X, down to the line's bottom.
        if (St.AnchorMarked) {
          R.MouseLink = St.AnchorNo;
          R.HoverRect = TRect(G.Left + St.AnchorStartX, St.AnchorStartTop, G.Left + X, G.Bottom());
          St.AnchorMarked = false;
        }
        if (paint && St.InAnchor && St.AnchorNo - 1 == O.FocusLink && O.FocusLink >= 0) {
          RECT f{G.Left + St.AnchorStartX - 1, G.Bottom() - G.Gh, G.Left + X + 1, G.Bottom()};
          DrawFocusRect(DC, &f);
        }
        // Takes back the hover look by turning underline off and restoring the brush saved when
        // the anchor opened.
        if (paint && St.AnchorHovered) {
          St.Font.Underline = false;
          St.Brush = St.AnchorPrevBrush;
          if (O.HoverFontColor != clNone) St.Font.Color = O.HoverFontColor;
        }
        if (!O.Selected) St.Font.Color = BaseFont.Color;
        St.AnchorHovered = false;
        St.InAnchor = false;
        St.Href.clear();
        break;
      case 'B':
        // Only "</B>" ends bold; every other "</B..." tag resets the text colour.
        if (up.compare(2, 2, "B>") == 0) St.Font.Bold = false;
        else St.Font.Color = BaseFont.Color;  // </BLINK>, </BODY>
        break;
      case 'E': St.Error = false; break;
      case 'F':
        // Name and height go straight back to the base font rather than to the previous F tag's
        // values, so the first close ends all nested F tags.
        St.Font.Name = BaseFont.Name;
        St.Font.Height = BaseFont.Height;
        if (paint && !O.Selected) {
          St.Font.Color = BaseFont.Color;
          St.Brush = St.FontPrevBrush;
        }
        break;
      case 'H':
        if (paint) {
          // The text colour comes back only if HI saved one; the brush always does.
          St.Font.Color = St.HiPrevText == clNone ? St.Font.Color : St.HiPrevText;
          St.Brush = St.HiPrevBrush;
        }
        break;
      case 'I': St.Font.Italic = false; break;
      case 'L': EndLine = true; break;
      case 'P':
        EndLine = true;
        if (paint) St.Brush = St.BandPrevBrush;
        St.Band = false;
        break;
      case 'R':
        // Each </R> takes back its own R; one without R does nothing.
        if (!St.RotatedFrom.empty()) {
          St.Font.Orientation = St.RotatedFrom.back();
          St.RotatedFrom.pop_back();
        }
        break;
      case 'S':
        // "</SUB>" and "</SUP>" both clear sub and sup together.
        if (up.compare(2, 2, "SU") == 0) Sub = Sup = false;
        else if (up.compare(2, 2, "SH") == 0) St.Shadow = false;
        else St.Font.StrikeOut = false;
        break;
      case 'U':
        // "</U>" clears underline, and so does "</UL>" at list level 0; otherwise "</UL>" lowers
        // the list level.
        if (up.compare(2, 2, "U>") == 0 || St.ListLevel == 0) St.Font.Underline = false;
        else --St.ListLevel;
        break;
      case 'Z': St.Hidden = false; break;
      default: break;
    }
    return true;
  }

  const char c = up[1];
  switch (c) {
    case 'A': {
      // Anchors are numbered from 1 in text order; the count lives in the state, so each pass
      // counts for itself and the numbering carries across lines.
      ++St.AnchorCount;
      St.AnchorNo = St.AnchorCount;
      St.InAnchor = true;
      St.AnchorMarked = false;
      St.AnchorStartX = X;
      St.AnchorStartTop = G.Top;
      AnsiString v;
      // An anchor without HREF gets an empty Href, and text with an empty Href is never
      // hit-tested.
      St.Href = attr("HREF", v) ? v : AnsiString();
      if (attr("TITLE", v)) R.AnchorHint = v;
      if (paint) {
        const bool hovered = St.AnchorNo == O.HoverLink;
        // With HoverStyle off, every anchor gets the hover look; with it on, only the anchor whose
        // number equals HoverLink does.
        if (!O.HoverStyle || hovered) {
          St.Font.Underline = true;
          St.AnchorPrevBrush = St.Brush;
          if (O.HoverColor != clNone) St.Brush = O.HoverColor;
          if (O.HoverFontColor != clNone) St.Font.Color = O.HoverFontColor;
          St.AnchorHovered = true;
        }
        if (!O.Selected && !(O.HoverStyle && hovered && O.HoverFontColor != clNone)) St.Font.Color = O.URLColor;
      }
      break;
    }
    case 'B':
      // "<B>" sets bold, "<BR" ends the line and puts a CR in the plain text, "<BL" sets the text
      // colour to the starting brush colour unless Blink is set, and "<BO" is handled only when
      // painting.
      if (up[2] == '>') {
        St.Font.Bold = true;
      } else if (up[2] == 'R') {
        EndLine = true;
        if (measure) R.StrippedText += '\r';
      } else if (up[2] == 'L') {
        if (!O.Blink) St.Font.Color = StartBrush;
      } else if (up[2] == 'O') {
        if (paint) HandleBody(St, Tag, up);
      }
      break;
    case 'C':
      return HandleControl(Pass, St, G, Tag);
    case 'E': St.Error = true; break;
    case 'F': {
      AnsiString v;
      if (attr("FACE", v)) St.Font.Name = UpperAscii(v);
      // The leading blank keeps this from matching the "COLOR" inside "BGCOLOR".
      if (upAttr(" COLOR", v) && !O.Selected) St.Font.Color = HTMLColorValue(v);
      if (upAttr("BGCOLOR", v) && !O.Selected && paint) {
        St.FontPrevBrush = St.Brush;
        St.Brush = HTMLColorValue(v);
      }
      // SIZE is read from the first two double quotes after the first "=" that follows it.
      std::size_t s = up.find("SIZE");
      if (s != npos) {
        std::size_t eq = up.find('=', s);
        std::size_t q1 = eq == npos ? npos : up.find('"', eq);
        std::size_t q2 = q1 == npos ? npos : up.find('"', q1 + 1);
        int n = 0;
        if (q2 != npos && TagInt(up.substr(q1 + 1, q2 - q1 - 1), n)) {
          static const int kSizes[] = {8, 10, 12, 14, 16};
          // Any other number is points; TagInt keeps it small enough that
          // the pixel height fits a font's height.
          const int points = n >= 1 && n <= 5 ? kSizes[n - 1] : n;
          // SIZE 1 to 5 picks 8, 10, 12, 14 or 16 points, and any other number counts as points; a
          // negative height asks for that character height. At 96 ppi, SIZE="3" is 12 points,
          // giving -16.
          St.Font.Height = -MulDiv(points, O.Canvas->GetFont()->GetPixelsPerInch(), 72);
        }
      }
      break;
    }
    case 'H':
      // HI saves the text colour and brush and switches to the system highlight colours; "</HI>"
      // puts them back. Colours change only when painting.
      if (up[2] == 'I') {
        if (paint) {
          St.HiPrevText = St.Font.Color;
          St.HiPrevBrush = St.Brush;
          St.Brush = clHighlight;
          St.Font.Color = clHighlightText;
        }
      } else if (up[2] == 'R') {
        // HR ends the line; when painting, a one-pixel line is drawn one pixel below the baseline,
        // from the line's left to the rectangle's right edge.
        EndLine = true;
        if (paint) {
          HPEN pen = CreatePen(PS_SOLID, 1, 0);
          HGDIOBJ old = SelectObject(DC, pen);
          MoveToEx(DC, G.Left, G.Base() + 1, nullptr);
          LineTo(DC, O.Rect.right, G.Base() + 1);
          SelectObject(DC, old);
          DeleteObject(pen);
        }
      }
      break;
    case 'I':
      if (up[2] == '>') {
        St.Font.Italic = true;
      } else if (up[2] == 'N') {
        AnsiString v;
        int n = 0;
        // IND X moves to n pixels from the rectangle's left edge, turned into a position on the
        // line, and only forward: with Rect.left 10, line left 11 and X="50", X becomes 49 if it
        // was below that.
        if (upAttr("X", v) && TagInt(v, n) &&
            O.Rect.left + n - G.Left > X)
          X = O.Rect.left + n - G.Left;
      } else if (up[2] == 'M') {
        return HandleImage(Pass, St, G, Tag, up);
      }
      break;
    case 'L':
      // ItemStarted is reset at each line's start, so the first LI on a line is always accepted.
      if (measure && ItemStarted) return false;  // the line ends before this item
      ItemStarted = true;
      // Each list level indents by 12 pixels, and the bullet is drawn in the 12 pixels just before
      // the new X.
      X += St.ListLevel * 12;
      if (paint) {
        // The bullet is drawn in the Symbol face; recording its handle in Selected makes the next
        // Select switch back to the text font.
        TFontSpec sym = St.Font;
        sym.Name = "Symbol";
        HFONT f = CachedFont(sym);
        SelectObject(DC, f);
        Selected = f;
        SelectColors(St);
        RECT r{G.Left + X - 12, G.Top, G.Left + X, G.Base() - G.Raise};
        // Odd list levels use the first string, and even levels use "o".
        const char* bullet = St.ListLevel % 2 ? "\xE2\x80\xA2" : "o";
        DrawTextA(DC, bullet, -1, &r, DT_SINGLELINE | DT_BOTTOM | DT_NOPREFIX);
      }
      break;
    case 'P': {
      AnsiString v;
      // Each word is tested in turn, so when several are present, CENTER wins over LEFT, and LEFT
      // wins over RIGHT.
      if (upAttr("ALIGN", v)) {
        if (v.find("RIGHT") != npos) St.Align = 1;
        if (v.find("LEFT") != npos) St.Align = 0;
        if (v.find("CENTER") != npos) St.Align = 2;
      }
      int n = 0;
      if (upAttr("INDENT", v) && TagInt(v, n)) St.Indent = n;
      // Bands exist only when painting. An empty value clears the band; otherwise the current line
      // is filled at once, and WalkLine fills each later line while the band stays open.
      if (upAttr("BGCOLOR", v) && paint) {
        St.BandPrevBrush = St.Brush;
        St.BandColor = v.empty() ? clNone : HTMLColorValue(v);
        St.Band = St.BandColor != clNone;
        if (St.Band) {
          St.Brush = St.BandColor;
          FillColor(RECT{O.Rect.left, G.Top, O.Rect.right, G.Bottom()}, St.BandColor);
        }
      }
      break;
    }
    case 'R': {
      AnsiString v;
      int deg = 0;
      // "<R" itself holds no "A": the value of the first "A" in the tag.
      if (!upAttr("A", v) || !TagInt(v, deg)) deg = 0;
      // The previous orientation is pushed so that each "</R>" restores its own.
      St.RotatedFrom.push_back(St.Font.Orientation);
      // Degrees are clamped to plus or minus 3600 and turned into tenths: A="90" gives 900.
      St.Font.Orientation = std::clamp(deg, -3600, 3600) * 10;
      break;
    }
    case 'S':
      // SUB and SUP are tested by full prefix because "<SH" and "<S>" share the letter.
      if (StartsNoCase(up, 0, "<SUB>")) Sub = true;
      else if (StartsNoCase(up, 0, "<SUP>")) Sup = true;
      else if (up[2] == 'H') St.Shadow = true;
      else if (up[2] == '>') St.Font.StrikeOut = true;
      break;
    case 'U':
      // "<U>" sets underline; any other "<U..." tag, such as UL, raises the list level and ends
      // the line.
      if (up[2] == '>') {
        St.Font.Underline = true;
      } else {
        ++St.ListLevel;
        EndLine = true;
      }
      break;
    case 'Z': St.Hidden = true; break;
    default: break;
  }
  return true;
}

}  // namespace vzvhtml
