// One paint of a window control, recorded: the drawing calls it makes on a
// memory context of its size (at least 1 x 1).
#pragma once

#include <algorithm>
#include <vector>

#include "platform/forms/controls.h"
#include "platform/graphics/gdi.h"

inline std::vector<TGdiCall> RecordPaint(TWinControl* Control) {
  HDC Screen = GetDC(nullptr);
  HDC DC = CreateCompatibleDC(Screen);
  HBITMAP Bmp = CreateCompatibleBitmap(Screen, std::max(1, Control->GetWidth()), std::max(1, Control->GetHeight()));
  ReleaseDC(nullptr, Screen);
  HGDIOBJ Old = SelectObject(DC, Bmp);
  GdiStartRecording(DC);
  Control->PaintTo(DC, 0, 0);
  std::vector<TGdiCall> Calls = GdiRecordedCalls(DC);
  GdiStopRecording(DC);
  SelectObject(DC, Old);
  DeleteObject(Bmp);
  DeleteDC(DC);
  return Calls;
}
