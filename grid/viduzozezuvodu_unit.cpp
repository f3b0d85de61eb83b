/*
 * Keeps the grid unit's once-per-process state. The first call to Unit() builds a function-local
 * static TGridUnit. That object registers a clipboard format and a window message, starts OLE on
 * the calling thread and calls DatePickersAvailable. Both identifier getters go through Unit(), so
 * registration happens before any identifier is read. The link cursor is held separately in an
 * atomic, so any thread can read or set it.
 */
#include "grid/viduzozezuvodu_unit.h"

#include <atomic>

#include "grid/viduzozezuvodu.h"
#include "platform/forms/clipbrd.h"
#include "platform/rtl/messages.h"
#include "platform/windows/winole.h"
#include "platform/windows/winuser.h"

namespace {

struct TOleUnit {
  TOleUnit() { OleInitialize(nullptr); }
  ~TOleUnit() { OleUninitialize(); }
  TOleUnit(const TOleUnit&) = delete;
  TOleUnit& operator=(const TOleUnit&) = delete;
};

struct TGridUnit {
  Word CellsFormat;
  Word EditDone;
  TGridUnit()
      : CellsFormat(static_cast<Word>(RegisterClipboardFormatA("VIduZozezuVodu Cells"))),
        EditDone(static_cast<Word>(RegisterWindowMessageA("GridEditDone"))) {
    // OLE's state belongs to the thread that starts the unit; its end goes
    // with that thread, before the thread's OLE state itself.
    static thread_local TOleUnit Ole;
    VIduZozezuVodu::DatePickersAvailable();
  }
};

const TGridUnit& Unit() {
  // C++ builds this static once, even when several threads reach it at the same time.
  static const TGridUnit unit;
  return unit;
}

std::atomic<TCursor> LinkCursor{crDefault};

}  // namespace

void GridUnitStart() { Unit(); }
Word GridCellsClipboardFormat() { return Unit().CellsFormat; }
Word GridEditDoneMessage() { return Unit().EditDone; }
TCursor GetGridLinkCursor() { return LinkCursor.load(); }
void SetGridLinkCursor(TCursor Value) { LinkCursor.store(Value); }

void SetTransparentExStyle(HWND Wnd) {
  SetWindowLongA(Wnd, GWL_EXSTYLE, GetWindowLongA(Wnd, GWL_EXSTYLE) | static_cast<LONG>(WS_EX_TRANSPARENT));
}
