// The GDI+ picture: kept bytes, form streaming, URLs, Assign, measuring and
// drawing.
#include <gtest/gtest.h>

#include "controls/gdipicture.h"
#include "gdip_images.h"
#include "platform/graphics/resources.h"
#include "platform/rtl/classes_filer.h"

namespace {

// Copies a whole stream into a byte vector. It rewinds first so that a stream just written is read
// from its start. An empty stream gives an empty vector without any call to ReadBuffer.
std::vector<Byte> Bytes(TStream& s) {
  std::vector<Byte> v(static_cast<std::size_t>(s.Size()));
  s.SetPosition(0);
  if (!v.empty()) s.ReadBuffer(v.data(), static_cast<int>(v.size()));
  return v;
}

// Returns the bytes the picture keeps, as SaveToStream writes them. The tests compare these to
// tell whether an image survived a load, an Assign or a failure.
std::vector<Byte> Kept(TGDIPPicture& p) {
  TMemoryStream ms;
  p.SaveToStream(&ms);
  return Bytes(ms);
}

// Hands raw bytes to LoadFromStream through a memory stream, the way a file or resource load would
// supply them.
void Load(TGDIPPicture& p, const std::vector<Byte>& bytes) {
  TMemoryStream ms;
  ms.WriteBuffer(bytes.data(), static_cast<int>(bytes.size()));
  p.LoadFromStream(&ms);
}

// A 7 x 3 PNG measures 7 x 3. Writing a width changes nothing, and a null stream leaves the loaded
// image in place.
TEST(GDIPPicture, StartsEmptyAndIgnoresSizeWrites) {
  TGDIPPicture p;
  EXPECT_TRUE(p.GetEmpty());
  EXPECT_FALSE(p.GetImageSizes());
  Load(p, PngBytes(7, 3, 0xFF0000FF));
  EXPECT_FALSE(p.GetEmpty());
  EXPECT_EQ(7, p.GetWidth());
  EXPECT_EQ(3, p.GetHeight());
  p.SetWidth(50);
  EXPECT_EQ(7, p.GetWidth());
  p.LoadFromStream(nullptr);
  EXPECT_EQ(7, p.GetWidth());
}

// WriteData gives back exactly the bytes that were loaded. The rest of the test checks that
// reading them as a form property keeps them but defers measuring until it is asked for.
TEST(GDIPPicture, FormDataComesBackByteForByteAndUnmeasured) {
  const auto png = PngBytes(6, 5, 0xFF00FF00);
  TGDIPPicture p;
  Load(p, png);
  TMemoryStream raw;
  p.WriteData(&raw);
  EXPECT_EQ(png, Bytes(raw));

  // Through the component stream as the binary property "Data".
  TMemoryStream form;
  TWriter w(&form);
  w.WriteProperties(&p);
  w.WriteListEnd();
  form.SetPosition(0);
  TGDIPPicture q;
  int changes = 0;
  q.OnChange = [&](TObject*) { ++changes; };
  TReader r(&form);
  r.ReadProperties(&q);
  EXPECT_EQ(png, Kept(q));
  EXPECT_FALSE(q.GetEmpty());
  EXPECT_EQ(0, q.GetWidth());  // nothing measured while loading the form
  EXPECT_EQ(0, changes);
  // GetImageSizes measures on demand: after it answers true the width reads 6 instead of 0.
  EXPECT_TRUE(q.GetImageSizes());
  EXPECT_EQ(6, q.GetWidth());

  // An empty picture writes no property.
  TGDIPPicture empty;
  TMemoryStream none;
  TWriter w2(&none);
  w2.WriteProperties(&empty);
  // With no image, WriteProperties writes nothing, not even an empty property.
  EXPECT_EQ(0, none.Size());
}

TEST(GDIPPicture, LoadFromURLTakesResourcesAndFilesInAnyCase) {
  RegisterDataResource("LOGO", PngBytes(4, 4, 0xFFFF0000));
  const auto file = TestImagePath("url.png");
  WriteAll(file, PngBytes(9, 2, 0xFF00FF00));
  struct Case {
    AnsiString url;
    int width;  // 0: nothing loaded
  };
  const Case cases[] = {{"res://LOGO", 4},  {"RES://logo", 4},
                        {"File://" + file.string(), 9}, {"FILE://" + file.string(), 9},
                        {"RES://", 0},      {"FILE://", 0},
                        {"http://LOGO", 0}, {"LOGO", 0},
                        {"res://NOSUCH", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    TGDIPPicture p;
    p.LoadFromURL(c.url);
    EXPECT_EQ(c.width, p.GetWidth());
    EXPECT_EQ(c.width == 0, p.GetEmpty());
  }
  std::filesystem::remove(file);
}

// A missing file empties the picture without raising OnClear. An unknown resource ID raises
// EResNotFound, while the ID registered under the name "#4712" loads a 1-pixel-wide GIF.
TEST(GDIPPicture, FileAndResourceFailures) {
  TGDIPPicture p;
  int clears = 0;
  p.OnClear = [&](TObject*) { ++clears; };
  Load(p, PngBytes(7, 3, 0xFF0000FF));
  p.LoadFromFile(TestImagePath("missing.png").string());
  EXPECT_TRUE(p.GetEmpty());
  EXPECT_EQ(0, clears);
  // The image loaded before is gone too: nothing to save or to copy.
  EXPECT_TRUE(Kept(p).empty());
  TGDIPPicture copy;
  copy.Assign(&p);
  EXPECT_TRUE(copy.GetEmpty());
  EXPECT_THROW(p.LoadFromResourceID(HInstance, 4711), EResNotFound);
  RegisterDataResource("#4712", GifBytes());
  p.LoadFromResourceID(HInstance, 4712);
  EXPECT_EQ(1, p.GetWidth());
}

// Assign(nullptr) raises OnChange before OnClear and drops the kept bytes. An empty source leaves
// the target empty, while a loaded one is copied byte for byte.
TEST(GDIPPicture, AssignRules) {
  std::vector<std::string> events;
  TGDIPPicture p;
  p.OnChange = [&](TObject*) { events.push_back("change"); };
  p.OnClear = [&](TObject*) { events.push_back("clear"); };
  Load(p, PngBytes(3, 3, 0xFF000000));
  events.clear();
  p.Assign(nullptr);
  EXPECT_EQ((std::vector<std::string>{"change", "clear"}), events);
  EXPECT_TRUE(p.GetEmpty());
  EXPECT_TRUE(Kept(p).empty());

  TGDIPPicture source;
  p.Assign(&source);  // an empty picture
  EXPECT_TRUE(p.GetEmpty());
  Load(source, PngBytes(5, 2, 0xFF000000));
  p.Assign(&source);
  EXPECT_EQ(Kept(source), Kept(p));
  EXPECT_EQ(5, p.GetWidth());

  // A TBitmap source is kept as BMP data, whose first byte is 'B', and it measures 6 wide.
  TBitmap bmp;
  bmp.SetSize(6, 4);
  p.Assign(&bmp);
  auto bytes = Kept(p);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ('B', bytes[0]);
  EXPECT_EQ(6, p.GetWidth());

  // A TPicture counts as empty until it holds a graphic; with the 6 x 4 bitmap it gives height 4.
  TPicture pic;
  p.Assign(&pic);  // no graphic: an empty source
  EXPECT_TRUE(p.GetEmpty());
  pic.SetGraphic(&bmp);
  p.Assign(&pic);
  EXPECT_FALSE(p.GetEmpty());
  EXPECT_EQ(4, p.GetHeight());

  TStringList other;
  events.clear();
  // An unrelated class clears the picture but raises neither event.
  p.Assign(&other);  // another class: nothing copied, no error
  EXPECT_TRUE(p.GetEmpty());
  EXPECT_TRUE(events.empty());
  // The bitmap kept before does not come back through a save or a copy.
  EXPECT_TRUE(Kept(p).empty());
  TGDIPPicture copy;
  copy.Assign(&p);
  EXPECT_TRUE(copy.GetEmpty());
}

// A 60 x 60 target filled white, so that every pixel a draw touches shows as a non-white colour.
class PictureCanvas : public ::testing::Test {
protected:
  void SetUp() override {
    Target.SetSize(60, 60);
    Target.GetCanvas()->GetBrush()->SetColor(clWhite);
    Target.GetCanvas()->FillRect(TRect(0, 0, 60, 60));
  }
  TColor At(int x, int y) { return Target.GetCanvas()->GetPixels(x, y); }
  TBitmap Target;
};

// The 4 x 4 BMP lands at the rect's top-left corner (10,10 to 13,13). (10,13) is its bottom-left
// pixel and stays white, and (30,30) lies outside the unscaled image.
TEST_F(PictureCanvas, BmpIsDrawnUnstretchedWithItsCornerColourShowingThrough) {
  TGDIPPicture p;
  Load(p, BmpBytes(4, 4, clBlue, clLime));
  Target.GetCanvas()->StretchDraw(TRect(10, 10, 50, 50), &p);
  EXPECT_EQ(clBlue, At(11, 10));
  EXPECT_EQ(clBlue, At(13, 13));
  EXPECT_EQ(clWhite, At(10, 13));  // the bottom-left pixel's colour is transparent
  EXPECT_EQ(clWhite, At(30, 30));  // not stretched
}

// The 4 x 4 PNG fills the destination rect 10..50, so (48,48) is red and (52,52) is not. DrawImage
// then draws a 3 x 3 image unscaled at the origin: (2,2) is blue and (3,3) is white.
TEST_F(PictureCanvas, PngIsStretchedAndDrawImageKeepsItsSize) {
  TGDIPPicture p;
  Load(p, PngBytes(4, 4, 0xFFFF0000));
  Target.GetCanvas()->StretchDraw(TRect(10, 10, 50, 50), &p);
  EXPECT_EQ(clRed, At(30, 30));
  EXPECT_EQ(clRed, At(48, 48));
  EXPECT_EQ(clWhite, At(52, 52));
  TGPGraphics g(Target.GetCanvas()->GetHandle());
  Load(p, PngBytes(3, 3, 0xFF0000FF));
  p.DrawImage(&g, 0, 0);
  EXPECT_EQ(clBlue, At(2, 2));
  EXPECT_EQ(clWhite, At(3, 3));
}

// Even when the bitmap reader cannot take the data, the picture is drawn through GDI+ and
// stretched over the rect, so its centre is blue.
TEST_F(PictureCanvas, ABmpTheBitmapReaderRefusesIsDrawnThroughGdiPlus) {
  std::vector<Byte> bytes = BmpBytes(4, 4, clBlue, clBlue);
  bytes[2] = bytes[3] = 0x7E;  // a file size past the data: the bitmap reader raised from Draw
  TGDIPPicture p;
  Load(p, bytes);
  Target.GetCanvas()->StretchDraw(TRect(10, 10, 50, 50), &p);
  EXPECT_EQ(clBlue, At(30, 30));
}

// Data that starts with a PNG signature but holds no valid image still counts as loaded yet
// measures 0. Drawing it leaves every sampled pixel white (a grid with a step of 7).
TEST_F(PictureCanvas, CorruptBytesMeasureZeroAndDrawNothing) {
  TGDIPPicture p;
  Load(p, std::vector<Byte>{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3, 4, 5});
  EXPECT_FALSE(p.GetEmpty());
  EXPECT_EQ(0, p.GetWidth());
  Target.GetCanvas()->StretchDraw(TRect(0, 0, 60, 60), &p);
  for (int y = 0; y < 60; y += 7)
    for (int x = 0; x < 60; x += 7) EXPECT_EQ(clWhite, At(x, y));
  // The same holds for a 5-byte stub that only starts like a BMP.
  Load(p, {'B', 'M', 0, 0, 0});
  Target.GetCanvas()->StretchDraw(TRect(0, 0, 60, 60), &p);
  EXPECT_EQ(clWhite, At(30, 30));
}

}  // namespace
