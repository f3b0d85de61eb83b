// The GDI+ wrapper: colours, status keeping, encoder parameters, surround
// colours, image formats, allocation and the ANSI DrawString.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "controls/zytgdip.h"
#include "gdip_images.h"

namespace {

// COLORREF keeps red in its low byte, while ARGB puts red in bits 16..23 under an alpha of 255.
// For example, 0x563412 has red 0x12, green 0x34 and blue 0x56, which gives 0xFF123456. clBtnFace
// is first resolved through GetSysColor.
TEST(ZytGdipColours, ColorToARGBResolvesAndReordersTheBytes) {
  EXPECT_EQ(0xFFFF0000u, ColorToARGB(0x0000FF));
  EXPECT_EQ(0xFF123456u, ColorToARGB(0x563412));
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(MakeColor(255, GetRValue(face), GetGValue(face), GetBValue(face)), ColorToARGB(clBtnFace));
}

// With four arguments MakeColor takes alpha, red, green and blue; with three it takes red, green
// and blue with alpha 255, so MakeColor(1,2,3) is 0xFF010203.
TEST(ZytGdipColours, MakeColorAndTheGetters) {
  EXPECT_EQ(0xFF000080u, MakeColor(255, 0, 0, 128));
  EXPECT_EQ(0xFF010203u, MakeColor(1, 2, 3));
  const ARGB c = MakeColor(10, 20, 30, 40);
  EXPECT_EQ(10, GetAlpha(c));
  EXPECT_EQ(20, GetRed(c));
  EXPECT_EQ(30, GetGreen(c));
  EXPECT_EQ(40, GetBlue(c));
  TGPRectF r = MakeRect(1.5f, 2, 3, 4);
  EXPECT_EQ(1.5f, r.X);
  EXPECT_EQ(4.0f, r.Height);
  EXPECT_EQ(7, MakePoint(7, 8).X);
  EXPECT_EQ(8.5f, MakePoint(7.0f, 8.5f).Y);
}

// The quality is clamped to 0..100: 150 gives 100, -5 gives 0 and 42 stays. Every field is read
// through a copy, so the Value pointer must still lead to the clamped number once the record has
// been copied.
TEST(ZytGdipEncoder, QualityIsClampedAndItsValueStaysWithTheRecord) {
  struct Case {
    int in;
    ULONG out;
  };
  for (Case c : {Case{150, 100}, Case{-5, 0}, Case{42, 42}}) {
    TEncoderQualityParameters p = GetEncoderQualityParameters(c.in);
    TEncoderQualityParameters copy = p;
    const EncoderParameter& e = copy.Params().Parameter[0];
    EXPECT_EQ(1u, copy.Params().Count);
    EXPECT_TRUE(e.Guid == EncoderQuality);
    EXPECT_EQ(EncoderParameterValueTypeLong, e.Type);
    EXPECT_EQ(1u, e.NumberOfValues);
    EXPECT_EQ(c.out, *static_cast<const ULONG*>(e.Value));
  }
}

// A 120 x 40, 32-bit bitmap in a memory DC, cleared to white. Pixels reads it row by row so that
// whole drawings can be compared.
class ZytGdipCanvas : public ::testing::Test {
protected:
  void SetUp() override {
    dc = CreateCompatibleDC(nullptr);
    bmp = CreateBitmap(120, 40, 1, 32, nullptr);
    // The previous object is kept so that TearDown can select it back before deleting the bitmap;
    // GDI does not delete a bitmap that is still selected into a DC.
    old = SelectObject(dc, bmp);
    Clear();
  }
  void TearDown() override {
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
  }
  void Clear() { PatBlt(dc, 0, 0, 120, 40, WHITENESS); }
  std::vector<COLORREF> Pixels() {
    std::vector<COLORREF> v;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 120; ++x) v.push_back(GetPixel(dc, x, y));
    return v;
  }
  HDC dc = nullptr;
  HBITMAP bmp = nullptr;
  HGDIOBJ old = nullptr;
};

// The invalid mode's failure is not overwritten by the later success. GetLastStatus returns it
// once and then reports Ok again.
TEST_F(ZytGdipCanvas, AFailureIsKeptOverALaterSuccessAndReadOnce) {
  TGPGraphics g(dc);
  EXPECT_EQ(Ok, g.GetLastStatus());
  EXPECT_EQ(InvalidParameter, g.SetSmoothingMode(-1));
  EXPECT_EQ(Ok, g.SetSmoothingMode(SmoothingModeAntiAlias));
  EXPECT_EQ(SmoothingModeAntiAlias, g.GetSmoothingMode());
  EXPECT_EQ(InvalidParameter, g.GetLastStatus());
  EXPECT_EQ(Ok, g.GetLastStatus());
}

// Building on a null image records no status. The smoothing query answers -1 and stores
// InvalidParameter. FromImage(nullptr) still returns an object, one with no native graphics.
TEST_F(ZytGdipCanvas, ANullGraphicsAnswersMinusOneForItsSmoothing) {
  TGPGraphics g(static_cast<TGPImage*>(nullptr));
  EXPECT_EQ(Ok, g.GetLastStatus());  // no call was made
  EXPECT_EQ(-1, g.GetSmoothingMode());
  EXPECT_EQ(InvalidParameter, g.GetLastStatus());
  std::unique_ptr<TGPGraphics> h(TGPGraphics::FromImage(nullptr));
  EXPECT_EQ(nullptr, h->GetNativeGraphics());
}

// The length counts characters: 11 draws the whole text, a length past the end draws the same, and
// 5 draws exactly what the first word alone draws.
TEST_F(ZytGdipCanvas, AnsiDrawStringCountsCharactersAndEndsMinusOneAtAZero) {
  TGPGraphics g(dc);
  TGPFontFamily family(u"Arial");
  TGPFont font(&family, 12, FontStyleRegular, UnitPixel);
  TGPSolidBrush brush(0xFF000000);
  const TGPRectF r = MakeRect(0, 0, 120, 40);
  const AnsiString text = "Проба связи";
  ASSERT_EQ(Ok, g.DrawString(text, -1, &font, r, nullptr, &brush));
  const auto whole = Pixels();
  Clear();
  g.DrawString(text, 11, &font, r, nullptr, &brush);
  EXPECT_EQ(whole, Pixels());
  Clear();
  g.DrawString(text, 500, &font, r, nullptr, &brush);  // more than there is
  EXPECT_EQ(whole, Pixels());
  Clear();
  g.DrawString(text, 5, &font, r, nullptr, &brush);  // "Проба": characters, not bytes
  const auto part = Pixels();
  Clear();
  g.DrawString(AnsiString("Проба"), -1, &font, r, nullptr, &brush);
  EXPECT_EQ(part, Pixels());
  EXPECT_NE(whole, part);
  // -1 ends the text at its first zero.
  Clear();
  const char withZero[] = "Проба\0связи";
  // Subtracting 1 drops the closing zero, so the embedded zero is the only one within the length,
  // and -1 stops there.
  g.DrawString(AnsiString(withZero, sizeof withZero - 1), -1, &font, r, nullptr, &brush);
  EXPECT_EQ(part, Pixels());
}

// The missing family's status is kept, and a font made from that family reports InvalidParameter.
// The collection's last SetStatus wins, so Ok follows an earlier failure, unlike the graphics
// object above.
TEST_F(ZytGdipCanvas, UnknownFontFamilyKeepsItsStatus) {
  TGPFontFamily family(u"No Such Family");
  EXPECT_EQ(FontFamilyNotFound, family.GetLastStatus());
  TGPFont font(&family, 10);
  EXPECT_EQ(InvalidParameter, font.GetLastStatus());
  TGPFontCollection fonts;
  EXPECT_EQ(Ok, fonts.SetStatus(Ok));
  fonts.SetStatus(InvalidParameter);
  fonts.SetStatus(Ok);
  EXPECT_EQ(Ok, fonts.GetLastStatus());  // the collection keeps every status
}

// A buffer shorter than the point count gives InsufficientBuffer and leaves the count at 3, and a
// null buffer is rejected. One colour set for all points comes back as the last entry, and more
// colours than points are refused.
TEST(ZytGdipBrush, SurroundColourRules) {
  TGPGraphicsPath path;
  path.AddEllipse(0, 0, 40, 20);
  TGPPathGradientBrush brush(&path);
  ASSERT_EQ(Ok, brush.GetLastStatus());
  const int points = brush.GetPointCount();
  ASSERT_GT(points, 3);
  std::vector<ARGB> colours(static_cast<std::size_t>(points));
  int count = 3;
  EXPECT_EQ(InsufficientBuffer, brush.GetSurroundColors(colours.data(), count));
  EXPECT_EQ(3, count);
  EXPECT_EQ(InvalidParameter, brush.GetSurroundColors(nullptr, count));
  // Reading the status clears the kept failure, so that the next call reports its own Ok.
  brush.GetLastStatus();
  const ARGB blue = 0xFF0000FF;
  int one = 1;
  EXPECT_EQ(Ok, brush.SetSurroundColors(&blue, one));
  EXPECT_EQ(1, one);
  count = points;
  EXPECT_EQ(Ok, brush.GetSurroundColors(colours.data(), count));
  EXPECT_EQ(points, count);
  EXPECT_EQ(blue, colours.back());
  int tooMany = points + 1;
  // This failure stays kept and is what GetCenterColor returns below, even though the centre
  // colour itself reads back correctly.
  EXPECT_EQ(InvalidParameter, brush.SetSurroundColors(colours.data(), tooMany));
  ARGB centre = 0;
  brush.SetCenterColor(0xFFFF0000);
  EXPECT_EQ(InvalidParameter, brush.GetCenterColor(centre));  // the kept failure
  EXPECT_EQ(0xFFFF0000u, centre);
  TGPPoint c{};
  // The centre of the ellipse at 0,0 sized 40 x 20 is (20,10).
  brush.GetCenterPoint(c);
  EXPECT_EQ(20, c.X);
  EXPECT_EQ(10, c.Y);
}

// Each file is written to disk, opened by path and its format code compared with the table. The
// text file also measures 0 wide. A bitmap made in memory reports code 1 and 96 dpi.
TEST(ZytGdipImage, FormatCodesOfSmallFiles) {
  struct Case {
    const char* name;
    std::vector<Byte> bytes;
    int format;
  };
  const Case cases[] = {{"f.png", PngBytes(2, 2, 0xFF00FF00), 6},
                        {"f.gif", GifBytes(), 7},
                        {"f.bmp", BmpBytes(2, 2, clRed, clRed), 2},
                        {"f.jpg", JpegBytes(), 5},
                        {"f.txt", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto path = TestImagePath(c.name);
    WriteAll(path, c.bytes);
    TGPImage image(Utf8ToWide(path.string()));
    EXPECT_EQ(c.format, image.GetFormat());
    if (c.format == 0)
      EXPECT_EQ(0u, image.GetWidth());
    else
      EXPECT_GT(image.GetWidth(), 0u);
    std::filesystem::remove(path);
  }
  TGPBitmap memory(3, 3);
  EXPECT_EQ(1, memory.GetFormat());
  EXPECT_EQ(3u, memory.GetHeight());
  EXPECT_EQ(96.0f, memory.GetHorizontalResolution());
}

TEST(ZytGdipImage, DecodesFromAStreamWithoutEmbeddedColourManagement) {
  const auto bytes = PngBytes(5, 4, 0xFFFF0000);
  HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(mem), bytes.data(), bytes.size());
  GlobalUnlock(mem);
  IStream* stream = nullptr;
  // TRUE hands the HGLOBAL to the stream, which frees it on its last release.
  ASSERT_EQ(S_OK, CreateStreamOnHGlobal(mem, TRUE, &stream));
  std::unique_ptr<TGPBitmap> bmp(TGPBitmap::FromStream(stream));
  // The pixels are read after this release, so the bitmap must not rely on the test's reference to
  // the stream.
  stream->Release();
  EXPECT_EQ(Ok, bmp->GetLastStatus());
  EXPECT_EQ(5u, bmp->GetWidth());
  ARGB px = 0;
  // The bottom-right pixel must equal the encoded red exactly; any colour correction would change
  // it.
  bmp->GetPixel(4, 3, px);
  EXPECT_EQ(0xFFFF0000u, px);
}

// Assign copies the settings: a later change to the source does not reach the copy. Null raises
// EAssertionFailed with the message "Assertion failure", and any other exception fails the test.
// Assigning a format to itself keeps its settings.
TEST(ZytGdipText, StringFormatAssignClonesAndRefusesNull) {
  TGPStringFormat a, b;
  a.SetAlignment(StringAlignmentCenter);
  a.SetHotkeyPrefix(HotkeyPrefixShow);
  b.Assign(&a);
  EXPECT_EQ(StringAlignmentCenter, b.GetAlignment());
  EXPECT_EQ(HotkeyPrefixShow, b.GetHotkeyPrefix());
  a.SetAlignment(StringAlignmentFar);
  EXPECT_EQ(StringAlignmentCenter, b.GetAlignment());
  try {
    b.Assign(nullptr);
    FAIL() << "no exception";
  } catch (const EAssertionFailed& e) {
    EXPECT_EQ("Assertion failure", e.Message);
  } catch (const Exception& e) {
    FAIL() << "not an assertion failure: " << e.Message;
  }
  b.Assign(&b);
  EXPECT_EQ(StringAlignmentCenter, b.GetAlignment());
}

// A single failed allocation is retried and succeeds, while two in a row raise EOutOfMemory.
// Resetting to 0 lets later tests allocate normally. The last checks read the module's start-up
// globals: a glow speed of 30, start-up version 1, and a non-zero token.
TEST(ZytGdipBase, AllocationIsRetriedOnceThenRunsOutOfMemory) {
  GdipFailNextAllocs(1);
  std::unique_ptr<TGPPen> pen(new TGPPen(0xFF000000));
  EXPECT_EQ(Ok, pen->GetLastStatus());
  GdipFailNextAllocs(2);
  EXPECT_THROW(new TGPPen(0xFF000000), EOutOfMemory);
  GdipFailNextAllocs(0);
  EXPECT_EQ(30, GlowSpeed);
  EXPECT_EQ(1u, StartupInput.GdiplusVersion);
  EXPECT_NE(0u, gdiplusToken);
}

}  // namespace
