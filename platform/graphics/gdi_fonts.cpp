// Fonts: platform face names mapped to installed families, LOGFONTs
// realised at a pixel size, glyph advances and glyph masks.
//
// Text measures with the face's fully hinted whole-pixel advances, as the
// platform measures it, and is drawn as a desktop draws it: antialiased
// glyphs hinted only vertically, spread evenly over the measured width
// (gdi_text.cpp), so measuring and drawing agree and nothing that fits
// changes. Small bold that the face's hinting leaves as thin as regular is
// drawn a pixel heavier and a pixel wider.
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "platform/graphics/gdi_fontmap.h"
#include "platform/graphics/gdi_internal.h"
#include "platform/graphics/gdi_testfont.h"
#include "platform/graphics/gdi_vector.h"

using namespace gdi;

// ---- Font mapping ---------------------------------------------------------
// Each family the programs name is drawn with the installed face whose
// advance widths come closest to the original's at screen sizes, so that
// texts fit the cells and controls laid out for them: metric-compatible faces
// where they exist, otherwise the face nearest in width.
namespace {

// The first Liberation release (fonts-liberation) carries hand-tuned hinting
// that keeps capital and small stems one pixel wide at 11 to 16 pixels; the
// later release draws many capitals two pixels wide there. Both install the
// same family names, so the first is registered with the font database
// under names of its own, at first use.
constexpr const char* kOwnLiberation = "Yunt Liber";  // as long as "Liberation"
constexpr const char* kOwnPostScriptLiberation = "Yunt-Liber";
const char* const kFaceFiles[] = {
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Italic.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-BoldItalic.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSerif-Italic.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSerif-BoldItalic.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationMono-Bold.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationMono-Italic.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationMono-BoldItalic.ttf",
};

std::uint32_t BigEndian(const QByteArray& d, qsizetype at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<std::uint8_t>(d[at + i]);
  return v;
}

// Replaces "Liberation" by a name of the same length in the font's name
// table, both in its one-byte and in its UTF-16 strings. False when the data
// has no name table inside it.
bool RenameLiberation(QByteArray& d) {
  if (d.size() < 12) return false;
  const std::uint32_t tables = BigEndian(d, 4, 2);
  for (std::uint32_t i = 0; i < tables; ++i) {
    const qsizetype entry = 12 + static_cast<qsizetype>(i) * 16;
    if (entry + 16 > d.size()) return false;
    if (d.mid(entry, 4) != "name") continue;
    const qsizetype off = BigEndian(d, entry + 8, 4), len = BigEndian(d, entry + 12, 4);
    if (off < 0 || len < 0 || off > d.size() || len > d.size() - off) return false;
    auto wide = [](const QByteArray& a) {
      QByteArray w;
      for (char c : a) w.append('\0').append(c);
      return w;
    };
    QByteArray table = d.mid(off, len);
    // The PostScript names ("LiberationSans-Bold") take no blank: a PDF names
    // an embedded font by it, and one with a blank goes nameless.
    for (const char* face : {"Sans", "Serif", "Mono"}) {
      const QByteArray from = QByteArray("Liberation") + face, to = QByteArray(kOwnPostScriptLiberation) + face;
      table.replace(wide(from), wide(to));
      table.replace(from, to);
    }
    table.replace(wide("Liberation"), wide(kOwnLiberation));
    table.replace("Liberation", kOwnLiberation);
    d.replace(off, len, table);
    return true;
  }
  return false;
}

void RegisterFaceFiles() {
  for (const char* path : kFaceFiles) {
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly)) continue;
    QByteArray data = file.readAll();
    if (RenameLiberation(data)) QFontDatabase::addApplicationFontFromData(data);
  }
}

bool HasFamily(const QString& family) {
  static const QStringList families = QFontDatabase::families();
  return families.contains(family, Qt::CaseInsensitive);
}

}  // namespace

void gdi::EnsureFaces() {
  static std::once_flag once;
  std::call_once(once, [] {
    EnsureGuiApp();
    RegisterFaceFiles();
  });
}

AnsiString MapKnownFontName(const AnsiString& name) {
  AnsiString low;
  for (char c : name) low += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  while (!low.empty() && low.back() == ' ') low.pop_back();
  if (low == kTestFixedFontLower) return kTestFixedFontName;
  struct Entry {
    const char* from;
    const char* to;
    const char* fallback;  // when `to` is not installed
  };
  // Liberation Sans, Serif and Mono are metric-compatible with Arial, Times
  // New Roman and Courier New, and DejaVu Sans has Verdana's widths. Tahoma
  // at 8 points and the dialog faces of the same look (the 8-point
  // "MS Sans Serif", the shell dialog font that maps to it, "Segoe UI" at 9)
  // have Liberation Sans's widths within a pixel in the grids' texts; in bold
  // Tahoma is wider, and its metric-compatible clone does not fit the
  // 35-pixel hour column ("00-01" needs 33 pixels of the 30 the cell leaves),
  // where Liberation Sans Bold takes 28.
  static const Entry table[] = {
      {"tahoma", "Yunt Liber Sans", "Liberation Sans"},
      {"ms sans serif", "Yunt Liber Sans", "Liberation Sans"},
      {"microsoft sans serif", "Yunt Liber Sans", "Liberation Sans"},
      {"ms shell dlg", "Yunt Liber Sans", "Liberation Sans"},
      {"ms shell dlg 2", "Yunt Liber Sans", "Liberation Sans"},
      {"segoe ui", "Yunt Liber Sans", "Liberation Sans"},
      {"verdana", "DejaVu Sans", "DejaVu Sans"},
      {"arial", "Yunt Liber Sans", "Liberation Sans"},
      {"helvetica", "Yunt Liber Sans", "Liberation Sans"},
      {"times new roman", "Yunt Liber Serif", "Liberation Serif"},
      {"times", "Yunt Liber Serif", "Liberation Serif"},
      {"courier new", "Yunt Liber Mono", "Liberation Mono"},
      {"courier", "Yunt Liber Mono", "Liberation Mono"},
      {"lucida console", "DejaVu Sans Mono", "DejaVu Sans Mono"},
      {"consolas", "DejaVu Sans Mono", "DejaVu Sans Mono"},
      {"fixedsys", "DejaVu Sans Mono", "DejaVu Sans Mono"},
      {"terminal", "DejaVu Sans Mono", "DejaVu Sans Mono"},
      {"liberation sans", "Liberation Sans", "Liberation Sans"},
      {"liberation serif", "Liberation Serif", "Liberation Serif"},
      {"liberation mono", "Liberation Mono", "Liberation Mono"},
      {"dejavu sans mono", "DejaVu Sans Mono", "DejaVu Sans Mono"},
      {"dejavu serif", "DejaVu Serif", "DejaVu Serif"},
  };
  for (const Entry& e : table)
    if (low == e.from) {
      EnsureFaces();
      return HasFamily(QString::fromUtf8(e.to)) ? e.to : e.fallback;
    }
  return {};
}

AnsiString MapFontName(const AnsiString& name) {
  AnsiString known = MapKnownFontName(name);
  return known.empty() ? AnsiString("DejaVu Sans") : known;
}

// ---- Realised fonts -------------------------------------------------------
TRealFont::~TRealFont() {
  delete Raw;
  delete Drawn;
}

const TRealFont::Glyph& TRealFont::Get(char16_t c) {
  Glyph* g = c < Low.size() ? &Low[c] : &High[c];
  if (g->Advance < 0 && !Raw) {
    g->Advance = c < 0x20 ? 0 : FixedAdvance;
    g->Index = c > 0x20 ? 1 : 0;
  }
  if (g->Advance < 0) {
    QChar ch(c);
    quint32 index = 0;
    int n = 1;
    if (ch.isSurrogate() || !Raw->glyphIndexesForChars(&ch, 1, &index, &n)) index = 0;
    QPointF adv, design;
    if (index && Raw->advancesForGlyphIndexes(&index, &adv, 1)) {
      // An emboldened glyph is a pixel wider, and so is its cell.
      g->Advance = static_cast<int>(std::lround(adv.x())) + (Emboldened ? 1 : 0);
      // Advances are in 64ths of a pixel: a float holds them exactly.
      g->Own = static_cast<float>(adv.x());
    } else
      g->Advance = ch.isSurrogate() || c < 0x20 ? 0 : Em / 2;
    g->Design = static_cast<float>(g->Advance);
    if (index && Drawn && Drawn->advancesForGlyphIndexes(&index, &design, 1))
      g->Design = static_cast<float>(design.x()) + (Emboldened ? 1 : 0);
    g->Index = index;
  }
  return *g;
}

namespace {
// What a glyph covers, relative to its baseline origin moved right by
// Shift pixels: coverage 0 to 255 when antialiased, else 1 where it inks.
TRealFont::Mask RenderMask(const QRawFont& raw, std::uint32_t index, bool antialiased = false, double shift = 0) {
  TRealFont::Mask m;
  // Render the glyph into a scratch image with room around it, then keep
  // the pixels it covered.
  QRectF br = raw.boundingRect(index);
  int ox = 4 - static_cast<int>(std::floor(br.left())), oy = 4 - static_cast<int>(std::floor(br.top()));
  QImage img(static_cast<int>(std::ceil(br.width())) + 9, static_cast<int>(std::ceil(br.height())) + 8,
             QImage::Format_ARGB32_Premultiplied);
  if (img.isNull()) return m;
  img.fill(0);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, antialiased);
    p.setRenderHint(QPainter::TextAntialiasing, antialiased);
    QGlyphRun run;
    run.setRawFont(raw);
    run.setGlyphIndexes({index});
    run.setPositions({QPointF(0, 0)});
    p.setPen(QColor(0, 0, 0));
    p.drawGlyphRun(QPointF(ox + shift, oy), run);
  }
  const unsigned least = antialiased ? 1 : 0x80;
  int l = img.width(), t = img.height(), r = -1, b = -1;
  for (int y = 0; y < img.height(); ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x)
      if ((row[x] >> 24) >= least) {
        l = std::min(l, x);
        r = std::max(r, x);
        t = std::min(t, y);
        b = std::max(b, y);
      }
  }
  if (r >= 0) {
    m.Left = l - ox;
    m.Top = t - oy;
    m.W = r - l + 1;
    m.H = b - t + 1;
    m.Bits.resize(static_cast<std::size_t>(m.W) * m.H);
    for (int y = 0; y < m.H; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(img.constScanLine(t + y));
      for (int x = 0; x < m.W; ++x) {
        const unsigned a = row[l + x] >> 24;
        m.Bits[static_cast<std::size_t>(y) * m.W + x] = static_cast<std::uint8_t>(antialiased ? a : a >= least);
      }
    }
  }
  return m;
}

// Widens every stroke by one pixel to the right.
void Embolden(TRealFont::Mask& m) {
  if (m.W == 0) return;
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(m.W + 1) * m.H, 0);
  for (int y = 0; y < m.H; ++y)
    for (int x = 0; x < m.W; ++x) {
      const std::uint8_t c = m.Bits[static_cast<std::size_t>(y) * m.W + x];
      std::uint8_t* out = &bits[static_cast<std::size_t>(y) * (m.W + 1) + x];
      out[0] = std::max(out[0], c);
      out[1] = std::max(out[1], c);
    }
  m.Bits = std::move(bits);
  ++m.W;
}
}  // namespace

const TRealFont::Mask& TRealFont::GetMask(std::uint32_t index, int phase) {
  const std::uint32_t key = index * kPhases + static_cast<std::uint32_t>(phase);
  auto it = Masks.find(key);
  if (it != Masks.end()) return it->second;
  if (!Raw) return Masks.emplace(key, TestFontMask(*this)).first->second;
  Mask m = RenderMask(Drawn ? *Drawn : *Raw, index, true, static_cast<double>(phase) / kPhases);
  if (Emboldened) Embolden(m);
  return Masks.emplace(key, std::move(m)).first->second;
}

const TRealFont::Box& TRealFont::GetBox(std::uint32_t index) {
  // Most text uses the low glyphs of a face; the rest are looked up each time.
  constexpr std::uint32_t kKept = 4096;
  thread_local Box Passing;
  Box* b = &Passing;
  if (index < kKept) {
    if (Boxes.size() <= index) Boxes.resize(index + 1);
    b = &Boxes[index];
    if (b->Left <= b->Right) return *b;
  }
  const QRectF r = Raw ? Raw->boundingRect(index) : QRectF();
  *b = Box{static_cast<float>(r.left()), static_cast<float>(r.top()), static_cast<float>(r.right()),
           static_cast<float>(r.bottom())};
  return *b;
}

HFONT__::~HFONT__() = default;

namespace {
// The face as text measures it (whole-pixel hinted advances), or as it is
// drawn: antialiased and hinted only vertically, as Debian's desktops draw
// text by default (slight hinting, grey-scale).
QRawFont LoadRaw(const AnsiString& family, int em, const LOGFONTA& lf, bool drawn = false) {
  QFont f(QString::fromStdString(family));
  f.setPixelSize(std::max(1, em));
  f.setWeight(lf.lfWeight >= 600 ? QFont::Bold : QFont::Normal);
  f.setItalic(lf.lfItalic != 0);
  f.setStyleStrategy(drawn ? QFont::NoFontMerging
                           : static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::NoFontMerging));
  f.setHintingPreference(drawn ? QFont::PreferVerticalHinting : QFont::PreferFullHinting);
  f.setKerning(false);
  return QRawFont::fromFont(f);
}

// The pixels of a glyph's mask, for a character the face has.
TRealFont::Mask CharMask(const QRawFont& raw, char16_t c) {
  QChar ch(c);
  quint32 index = 0;
  int n = 1;
  if (!raw.glyphIndexesForChars(&ch, 1, &index, &n) || !index) return {};
  return RenderMask(raw, index);
}

// Pixels inked across the middle row of straight-stemmed letters: each stem
// counts its width.
int StemPixels(const QRawFont& raw) {
  int w = 0;
  for (char16_t c : std::u16string_view(u"lInmu")) {
    TRealFont::Mask m = CharMask(raw, c);
    if (m.H == 0) continue;
    const std::uint8_t* row = m.Bits.data() + static_cast<std::size_t>(m.H / 2) * m.W;
    w += static_cast<int>(std::count(row, row + m.W, 1));
  }
  return w;
}

// Pixels inked by the letters and digits.
long InkPixels(const QRawFont& raw) {
  long n = 0;
  for (char16_t c : std::u16string_view(u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
    TRealFont::Mask m = CharMask(raw, c);
    n += std::count(m.Bits.begin(), m.Bits.end(), 1);
  }
  return n;
}

// Where regular strokes are a pixel wide, the hinting of some faces snaps
// most bold strokes to a pixel as well, and bold text then looks regular.
// Such a bold is drawn with its strokes a pixel wider.
bool NeedsEmboldening(const AnsiString& family, int em, const LOGFONTA& lf, const QRawFont& bold) {
  // At larger sizes strokes are several pixels wide and hinting keeps bold
  // ones wider.
  constexpr int kThinEm = 32;
  if (lf.lfWeight < 600 || em > kThinEm || !bold.isValid()) return false;
  static std::mutex lock;
  static std::map<std::tuple<AnsiString, int, bool>, bool> known;
  std::lock_guard<std::mutex> hold(lock);
  auto key = std::make_tuple(family, em, lf.lfItalic != 0);
  auto it = known.find(key);
  if (it != known.end()) return it->second;
  LOGFONTA regular = lf;
  regular.lfWeight = FW_NORMAL;
  QRawFont plain = LoadRaw(family, em, regular);
  // Five letters hold nine stems; thin text has them about a pixel wide.
  int stems = plain.isValid() ? StemPixels(plain) : 0;
  bool thin = stems > 0 && stems * 2 < 9 * 3;
  // A real bold inks about half as much again as regular.
  bool faint = thin && InkPixels(bold) * 10 < InkPixels(plain) * 13;
  return known.emplace(key, faint).first->second;
}

// Em size in device pixels for the font's height in logical units.
int EmFor(HDC dc, const LOGFONTA& lf, const AnsiString& family) {
  double sy = std::abs(ScaleY(dc));
  // Sizes are kept within what a screen or page can show, so that absurd
  // heights cannot ask for huge glyph images.
  constexpr double kMaxEm = 2000;
  if (lf.lfHeight < 0) return static_cast<int>(std::clamp(std::round(-static_cast<double>(lf.lfHeight) * sy), 1.0, kMaxEm));
  if (lf.lfHeight == 0) return 16;
  // A positive height is the cell height (ascent + descent).
  static std::unordered_map<std::string, double> ratio;
  auto it = ratio.find(family);
  if (it == ratio.end()) {
    QRawFont ref = LoadRaw(family, 100, lf);
    double cell = ref.isValid() ? ref.ascent() + ref.descent() : 116.0;
    it = ratio.emplace(family, cell / 100.0).first;
  }
  return static_cast<int>(std::clamp(std::round(lf.lfHeight * sy / it->second), 1.0, kMaxEm));
}

// Fonts realised lately, for whichever font object asks again: a printout
// makes its fonts anew for each page, and a font realised again renders
// its glyphs again. Only what the realising reads makes the key.
using TRealFontKey = std::tuple<AnsiString, int, bool, bool, bool, bool, LONG>;
struct TRecentFont {
  TRealFontKey Key;
  std::shared_ptr<TRealFont> Font;
};
constexpr std::size_t kRecentFonts = 16;

std::vector<TRecentFont>& RecentFonts() {
  static auto* recent = new std::vector<TRecentFont>;  // lives as long as the process
  return *recent;
}

std::shared_ptr<TRealFont> RecentFont(const TRealFontKey& key) {
  std::vector<TRecentFont>& recent = RecentFonts();
  for (std::size_t i = 0; i < recent.size(); ++i)
    if (recent[i].Key == key) {
      std::rotate(recent.begin(), recent.begin() + static_cast<std::ptrdiff_t>(i),
                  recent.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return recent.front().Font;
    }
  return nullptr;
}

void KeepRecent(const TRealFontKey& key, const std::shared_ptr<TRealFont>& font) {
  std::vector<TRecentFont>& recent = RecentFonts();
  recent.insert(recent.begin(), TRecentFont{key, font});
  if (recent.size() > kRecentFonts) recent.pop_back();
}

}  // namespace

TRealFont* gdi::Realise(HDC dc) {
  HFONT font = dc->S.Font;
  if (!font) font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  double scale = ScaleY(dc);
  if (dc->RealFont && dc->RealFontOf == font->Serial && dc->RealFontScale == scale) return dc->RealFont;
  const LOGFONTA& lf = font->Lf;
  if (font->Family.empty()) {
    font->Family = MapFontName(lf.lfFaceName);
    // A fixed pitch asked for with an unknown face gets the monospaced face.
    bool fixed = (lf.lfPitchAndFamily & 3) == FIXED_PITCH || (lf.lfPitchAndFamily & 0xF0) == FF_MODERN;
    if (fixed && font->Family == "DejaVu Sans") font->Family = "DejaVu Sans Mono";
  }
  const AnsiString& family = font->Family;
  if (family == kTestFixedFontName) {
    // One size whatever the height asked for.
    auto fixed = font->Real.find(0);
    if (fixed == font->Real.end())
      fixed = font->Real.emplace(0, std::shared_ptr<TRealFont>(RealiseTestFont(family, lf))).first;
    dc->RealFontOf = font->Serial;
    dc->RealFontScale = scale;
    dc->RealFont = fixed->second.get();
    return dc->RealFont;
  }
  int em = EmFor(dc, lf, family);
  // A printer's page realises its fonts apart (VectorScreenMetrics).
  const int slot = dc->Vector ? -em : em;
  auto it = font->Real.find(slot);
  const TRealFontKey key{family, slot, lf.lfWeight >= 600, lf.lfItalic != 0, lf.lfUnderline != 0, lf.lfStrikeOut != 0,
                         lf.lfEscapement};
  if (it == font->Real.end())
    if (std::shared_ptr<TRealFont> recent = RecentFont(key)) it = font->Real.emplace(slot, std::move(recent)).first;
  if (it != font->Real.end()) {
    dc->RealFontOf = font->Serial;
    dc->RealFontScale = scale;
    dc->RealFont = it->second.get();
    return dc->RealFont;
  }
  EnsureGuiApp();
  auto shared = std::make_shared<TRealFont>();
  TRealFont* rf = shared.get();
  AnsiString loaded = family;
  QRawFont raw = LoadRaw(loaded, em, lf);
  if (!raw.isValid()) raw = LoadRaw(loaded = "DejaVu Sans", em, lf);
  rf->Raw = new QRawFont(raw);
  QRawFont drawn = LoadRaw(loaded, em, lf, true);
  if (drawn.isValid()) rf->Drawn = new QRawFont(drawn);
  rf->Em = em;
  rf->Emboldened = NeedsEmboldening(loaded, em, lf, raw);
  rf->Ascent = static_cast<int>(std::ceil(rf->Raw->ascent() - 0.01));
  rf->Descent = static_cast<int>(std::ceil(rf->Raw->descent() - 0.01));
  rf->Height = rf->Ascent + rf->Descent;
  rf->ExternalLeading = std::max(0, static_cast<int>(std::lround(rf->Raw->leading())));
  rf->AveCharWidth = rf->Advance(u'x');
  rf->MaxCharWidth = std::max(rf->AveCharWidth, static_cast<int>(std::ceil(rf->Raw->maxCharWidth())) + (rf->Emboldened ? 1 : 0));
  rf->LineWidth = std::max(1, static_cast<int>(std::lround(rf->Raw->lineThickness())));
  rf->UnderlineOffset = std::max(1, static_cast<int>(std::lround(rf->Raw->underlinePosition())));
  rf->StrikeOffset = std::max(1, rf->Ascent / 3);
  rf->Underline = lf.lfUnderline != 0;
  rf->StrikeOut = lf.lfStrikeOut != 0;
  rf->Escapement = lf.lfEscapement;
  if (dc->Vector) VectorScreenMetrics(dc, font, *rf);
  font->Real.emplace(slot, shared);
  KeepRecent(key, shared);
  dc->RealFontOf = font->Serial;
  dc->RealFontScale = scale;
  dc->RealFont = rf;
  return rf;
}
