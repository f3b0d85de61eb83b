// Qt's keys as the kernel's key input (inside the host only).
#pragma once

#include "platform/windows/winkernel.h"

class QKeyEvent;

// The key event as the platform's virtual key, scan code and text: keys by
// their place on a PC keyboard where the X server tells it, so a Cyrillic
// layout still gives the platform's virtual keys.
TKeyInput KeyInputOf(QKeyEvent* E, bool Down);
