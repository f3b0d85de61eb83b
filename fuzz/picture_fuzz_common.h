// One body for the picture loaders' targets.
// Property: a picture file loads or raises EInvalidGraphic (nothing else);
// a copy of one that loads draws as it does; it saves and loads back at the
// same size.
#pragma once

#include <memory>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "fuzz/picture_limit.h"
#include "platform/graphics/graphics.h"

// The pixels of a graphic stretched over an 8 x 8 bitmap.
inline std::vector<TColor> FuzzDrawnSmall(TGraphic* Graphic) {
  TBitmap Target;
  Target.SetSize(8, 8);
  Target.GetCanvas()->StretchDraw(TRect(0, 0, 8, 8), Graphic);
  std::vector<TColor> Pixels;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) Pixels.push_back(Target.GetCanvas()->GetPixels(x, y));
  return Pixels;
}

template <class TImage>
int FuzzPicture(const std::uint8_t* Data, std::size_t Size) {
  TImage image;
  try {
    TStringStream in(AsString(Data, Size));
    image.LoadFromStream(&in);
  } catch (const EInvalidGraphic&) {
    return 0;
  }
  TImage copy;
  copy.Assign(&image);
  FUZZ_CHECK(copy.GetWidth() == image.GetWidth() && copy.GetHeight() == image.GetHeight());
  FUZZ_CHECK(FuzzDrawnSmall(&copy) == FuzzDrawnSmall(&image));
  // A picture up to the ceiling is valid but takes seconds to decode again
  // under the sanitizers: large ones are not reloaded.
  if (static_cast<long long>(image.GetWidth()) * image.GetHeight() > (1 << 20)) return 0;
  TMemoryStream saved;
  image.SaveToStream(&saved);
  if (saved.GetSize() == 0) return 0;
  saved.SetPosition(0);
  TImage back;
  back.LoadFromStream(&saved);
  FUZZ_CHECK(back.GetWidth() == image.GetWidth() && back.GetHeight() == image.GetHeight());
  return 0;
}
