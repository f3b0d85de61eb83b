// The picture of mini-HTML text: GIF frame scanning and re-cutting, then the
// platform's loader on the re-cut bytes of every frame, then drawing into a
// small bitmap at the natural size and stretched far past it.
// Property: frames lie wholly inside the data, a re-cut frame is as long as
// the bytes kept, only the picture's own Exception escapes a load, and a
// copy draws as its source.
// Drawing costs what shows, so a huge picture or rectangle does not hang.
#include "fuzz/picture_fuzz_common.h"
#include "grid/htmlpicture.h"
#include "platform/rtl/sysutils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  const std::vector<std::size_t> Frames = ScanGIFFrames(Data, Size);
  for (std::size_t k : Frames) FUZZ_CHECK(k + 12 < Size);
  for (std::size_t i = 0; i < Frames.size() && i < 8; ++i) {
    const std::vector<std::uint8_t> Cut = CutGIFFrame(Data, Size, Frames, static_cast<int>(i + 1));
    FUZZ_CHECK(Cut.size() == Frames.front() + (Size - Frames[i]));
  }
  THTMLPicture P;
  TMemoryStream M;
  if (Size) M.WriteBuffer(Data, static_cast<int>(Size));
  try {
    P.LoadFromStream(&M);
  } catch (const Exception&) {
  }
  const int n = P.GetFrameCount();
  FUZZ_CHECK(n == -1 || n == static_cast<int>(Frames.size()));
  for (int i = 0; i < 12; ++i) {
    try {
      P.Step();
    } catch (const Exception&) {
    }
  }
  (void)P.GetMaxWidth();
  THTMLPicture Copy;
  Copy.Assign(&P);
  FUZZ_CHECK(FuzzDrawnSmall(&Copy) == FuzzDrawnSmall(&P));
  TBitmap Target;
  Target.SetSize(32, 32);
  P.Draw(Target.GetCanvas(), TRect(-3, -3, 29, 29));
  P.SetStretch(true);
  P.Draw(Target.GetCanvas(), TRect(-(1 << 24), -7, 1 << 24, 1 << 24));
  return 0;
}
