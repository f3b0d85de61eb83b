// Qt's keys as the kernel's key input (see qthost_keys.h).
#include "platform/forms/qthost_keys.h"

#include <QKeyEvent>
#include <map>

#include "platform/windows/winuser.h"

namespace {

// Qt's key to the platform's virtual key (the keypad told apart).
WORD VkOfQtKey(int key, bool keypad) {
  // Qt's letter keys lie in one run from Key_A to Key_Z, so the offset maps straight onto
  // 'A'..'Z'; Qt::Key_C gives 'C'.
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<WORD>('A' + (key - Qt::Key_A));
  // On the keypad a digit becomes VK_NUMPAD0 plus its offset (keypad 7 gives VK_NUMPAD7); on the
  // main row it becomes the digit character itself.
  if (key >= Qt::Key_0 && key <= Qt::Key_9)
    return static_cast<WORD>(keypad ? VK_NUMPAD0 + (key - Qt::Key_0) : '0' + (key - Qt::Key_0));
  // F1 to F24 lie in one run on both sides, so Key_F5 gives VK_F1 + 4.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<WORD>(VK_F1 + (key - Qt::Key_F1));
  switch (key) {
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_Print: return VK_SNAPSHOT;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return VK_MENU;
    case Qt::Key_Meta: return VK_LWIN;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_Space: return VK_SPACE;
    // Off the keypad, an asterisk is typed with Shift on the 8 key, so the key is reported as '8'.
    case Qt::Key_Asterisk: return keypad ? VK_MULTIPLY : static_cast<WORD>('8');
    case Qt::Key_Plus: return keypad ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Minus: return keypad ? VK_SUBTRACT : VK_OEM_MINUS;
    case Qt::Key_Slash: return keypad ? VK_DIVIDE : VK_OEM_2;
    case Qt::Key_Period: return keypad ? VK_DECIMAL : VK_OEM_PERIOD;
    // A keypad comma, the decimal key under some layouts, is reported as the keypad's decimal key.
    case Qt::Key_Comma: return keypad ? VK_DECIMAL : VK_OEM_COMMA;
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_Less: return VK_OEM_COMMA;
    case Qt::Key_Greater: return VK_OEM_PERIOD;
    case Qt::Key_Question: return VK_OEM_2;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde: return VK_OEM_3;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft: return VK_OEM_4;
    case Qt::Key_Backslash:
    case Qt::Key_Bar: return VK_OEM_5;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight: return VK_OEM_6;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl: return VK_OEM_7;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon: return VK_OEM_1;
  }
  // Any key not listed has no virtual key here and gives 0.
  return 0;
}

// The key's place on a PC keyboard (Linux input codes equal the scan codes
// of the main block): letters and punctuation by place, so a Cyrillic
// layout still gives the platform's virtual keys.
WORD VkOfScanCode(unsigned scan) {
  // Scan codes 2 to 11 are the top row's 1 to 0, in that order; scan 11 gives row1[9], '0'.
  static const char* row1 = "1234567890";
  if (scan >= 2 && scan <= 11) return static_cast<WORD>(row1[scan - 2]);
  // Only the main block's letters and punctuation are listed; any other code (Backspace at 14,
  // Enter at 28, keypad codes) gives 0, and the caller then goes by Qt's key.
  static const std::map<unsigned, WORD> places = {
      {12, VK_OEM_MINUS}, {13, VK_OEM_PLUS}, {16, 'Q'}, {17, 'W'}, {18, 'E'}, {19, 'R'}, {20, 'T'},
      {21, 'Y'},          {22, 'U'},         {23, 'I'}, {24, 'O'}, {25, 'P'}, {26, VK_OEM_4}, {27, VK_OEM_6},
      {30, 'A'},          {31, 'S'},         {32, 'D'}, {33, 'F'}, {34, 'G'}, {35, 'H'}, {36, 'J'},
      {37, 'K'},          {38, 'L'},         {39, VK_OEM_1}, {40, VK_OEM_7}, {41, VK_OEM_3}, {43, VK_OEM_5},
      {44, 'Z'},          {45, 'X'},         {46, 'C'}, {47, 'V'}, {48, 'B'}, {49, 'N'}, {50, 'M'},
      {51, VK_OEM_COMMA}, {52, VK_OEM_PERIOD}, {53, VK_OEM_2}};
  auto it = places.find(scan);
  return it == places.end() ? 0 : it->second;
}

}  // namespace

TKeyInput KeyInputOf(QKeyEvent* e, bool down) {
  TKeyInput k;
  k.Down = down;
  bool keypad = e->modifiers() & Qt::KeypadModifier;
  unsigned native = e->nativeScanCode();
  // X servers report Linux input codes plus 8.
  unsigned scan = native >= 8 ? native - 8 : 0;
  WORD byPlace = scan ? VkOfScanCode(scan) : 0;
  // The key's place wins except on the keypad, where Qt's key is used so that digits and operators
  // come out as their VK_NUMPAD and keypad values.
  k.Vk = byPlace && !keypad ? byPlace : VkOfQtKey(e->key(), keypad);
  bool ext = false;
  WORD usual = ScanCodeOfVk(k.Vk, &ext);
  // Main-block codes below 0x59 are used as the scan code as they stand, never extended; higher
  // codes, such as the Up arrow's Linux 103, take the virtual key's usual scan code and extended
  // flag.
  if (scan && scan < 0x59) {
    k.Scan = static_cast<WORD>(scan);
    k.Extended = false;
  } else {
    k.Scan = usual;
    k.Extended = ext;
  }
  // Keypad Enter shares VK_RETURN with the main Return key, so this flag is what tells the two
  // apart; keypad slash is marked extended in the same way.
  if (keypad && (e->key() == Qt::Key_Enter || e->key() == Qt::Key_Slash)) k.Extended = true;
  if (down) {
    QString t = e->text();
    // Text is sent only on a press whose first character is printable (not below 0x20, not DEL)
    // and only while Ctrl is up; with Ctrl held there is no text even if Qt reports a printable
    // character.
    if (!t.isEmpty() && t.at(0).unicode() >= 0x20 && t.at(0).unicode() != 0x7F && !(e->modifiers() & Qt::ControlModifier))
      k.Text.assign(reinterpret_cast<const char16_t*>(t.utf16()), static_cast<std::size_t>(t.size()));
  }
  return k;
}
