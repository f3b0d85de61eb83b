// Platform font names mapped to installed faces, for callers that must tell
// a name the platform knows from one it does not.
#pragma once

#include "platform/graphics/gdi.h"

// The installed family a known platform font name is drawn with, as
// MapFontName gives it; empty for a name the platform does not know.
AnsiString MapKnownFontName(const AnsiString& name);
