// Beside the recorder of gdi.h: the face each recorded text call was drawn
// in, so tests can tell which face a painter's texts came out in.
#pragma once

#include <vector>

#include "platform/graphics/gdi.h"

struct TGdiTextFace {
  AnsiString Text;    // UTF-8 text of the call, as in its TGdiCall
  AnsiString Asked;   // the face name of the font selected
  AnsiString Family;  // the installed family the glyphs came from
  int PixelSize = 0;  // em size in device pixels
  bool Bold = false;
};
// One entry per recorded text call with a text, in the order of the calls;
// cleared with the recording.
std::vector<TGdiTextFace> GdiRecordedTextFaces(HDC dc);
