// The message box of our own: a small modal form in the window's classic
// look with the icon and the buttons of the box type, centred on its owner.
// Its modal loop is the program's, so the windows behind it keep painting
// and their timers keep running.
#include <algorithm>

#include "platform/dialogs/dialogs.h"
#include "platform/graphics/gdi.h"
#include "platform/stdctrls/stdctrls_buttons.h"
#include "platform/windows/winhostframe.h"
#include "platform/windows/winmetrics.h"

namespace {

struct TButtonSpec {
  int Id;
  const char* Caption;
};

std::vector<TButtonSpec> ButtonsOf(UINT Type) {
  switch (Type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "ОК"}, {IDCANCEL, "Отмена"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "Прервать"}, {IDRETRY, "Повтор"}, {IDIGNORE, "Пропустить"}};
    case MB_YESNOCANCEL: return {{IDYES, "Да"}, {IDNO, "Нет"}, {IDCANCEL, "Отмена"}};
    case MB_YESNO: return {{IDYES, "Да"}, {IDNO, "Нет"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "Повтор"}, {IDCANCEL, "Отмена"}};
    default: return {{IDOK, "ОК"}};
  }
}

bool HasButton(const std::vector<TButtonSpec>& Buttons, int Id) {
  return std::any_of(Buttons.begin(), Buttons.end(), [&](const TButtonSpec& s) { return s.Id == Id; });
}

// What Escape and the close box answer: Cancel, or OK when it stands alone;
// 0 when the box must be answered with one of its buttons.
int EscapeAnswer(const std::vector<TButtonSpec>& Buttons) {
  if (HasButton(Buttons, IDCANCEL)) return IDCANCEL;
  return Buttons.size() == 1 && Buttons.front().Id == IDOK ? IDOK : 0;
}

enum class TBoxIcon { None, Stop, Question, Warning, Information };

TBoxIcon IconOf(UINT Type) {
  switch (Type & 0xF0) {
    case MB_ICONHAND: return TBoxIcon::Stop;
    case MB_ICONQUESTION: return TBoxIcon::Question;
    case MB_ICONEXCLAMATION: return TBoxIcon::Warning;
    case MB_ICONASTERISK: return TBoxIcon::Information;
    default: return TBoxIcon::None;
  }
}

constexpr int IconSize = 32;

void DrawGlyph(HDC DC, const RECT& Box, const char* Glyph, COLORREF Color, int Height) {
  HFONT font = CreateFont(-Height, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Times New Roman");
  HGDIOBJ old = SelectObject(DC, font);
  SetBkMode(DC, TRANSPARENT);
  SetTextColor(DC, Color);
  RECT r = Box;
  DrawTextA(DC, Glyph, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(DC, old);
  DeleteObject(font);
}

void DrawDisc(HDC DC, const RECT& Box, COLORREF Fill, COLORREF Edge) {
  HBRUSH brush = CreateSolidBrush(Fill);
  HPEN pen = CreatePen(PS_SOLID, 1, Edge);
  HGDIOBJ oldBrush = SelectObject(DC, brush), oldPen = SelectObject(DC, pen);
  Ellipse(DC, Box.left, Box.top, Box.right, Box.bottom);
  SelectObject(DC, oldBrush);
  SelectObject(DC, oldPen);
  DeleteObject(brush);
  DeleteObject(pen);
}

// The classic icons: a red disc with a white cross, a white disc with a
// blue question mark or letter i, a yellow triangle with an exclamation mark.
void DrawBoxIcon(HDC DC, int X, int Y, TBoxIcon Icon) {
  const RECT box{X, Y, X + IconSize, Y + IconSize};
  switch (Icon) {
    case TBoxIcon::None: return;
    case TBoxIcon::Stop: {
      DrawDisc(DC, box, RGB(255, 0, 0), RGB(128, 0, 0));
      HPEN pen = CreatePen(PS_SOLID, 3, RGB(255, 255, 255));
      HGDIOBJ old = SelectObject(DC, pen);
      MoveToEx(DC, X + 10, Y + 10, nullptr);
      LineTo(DC, X + 22, Y + 22);
      MoveToEx(DC, X + 22, Y + 10, nullptr);
      LineTo(DC, X + 10, Y + 22);
      SelectObject(DC, old);
      DeleteObject(pen);
      return;
    }
    case TBoxIcon::Question:
      DrawDisc(DC, box, RGB(255, 255, 255), RGB(0, 0, 0));
      DrawGlyph(DC, box, "?", RGB(0, 0, 255), 24);
      return;
    case TBoxIcon::Information:
      DrawDisc(DC, box, RGB(255, 255, 255), RGB(0, 0, 0));
      DrawGlyph(DC, box, "i", RGB(0, 0, 255), 24);
      return;
    case TBoxIcon::Warning: {
      POINT tri[3] = {{X + IconSize / 2, Y + 1}, {X + IconSize - 1, Y + IconSize - 2}, {X, Y + IconSize - 2}};
      HBRUSH brush = CreateSolidBrush(RGB(255, 255, 0));
      HPEN pen = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
      HGDIOBJ oldBrush = SelectObject(DC, brush), oldPen = SelectObject(DC, pen);
      Polygon(DC, tri, 3);
      SelectObject(DC, oldBrush);
      SelectObject(DC, oldPen);
      DeleteObject(brush);
      DeleteObject(pen);
      DrawGlyph(DC, RECT{X, Y + 8, X + IconSize, Y + IconSize - 2}, "!", RGB(0, 0, 0), 20);
      return;
    }
  }
}

// The window the box is centred on: the owner's top-level window, else the
// active form, else the main form.
HWND CentreWindow(HWND Owner) {
  if (Owner && IsWindow(Owner)) return GetAncestor(Owner, GA_ROOT);
  TCustomForm* f = Screen ? Screen->GetActiveForm() : nullptr;
  if (!f && Application) f = Application->GetMainForm();
  return f && f->HandleAllocated() && IsWindowVisible(f->GetHandle()) ? f->GetHandle() : nullptr;
}

// The width the title bar needs for the whole caption: the text in a bold
// title face a little larger than a desktop's usual one, with room for the
// window manager's icon and close button.
int CaptionWidth(HDC DC, const AnsiString& Caption) {
  constexpr int kTitleHeight = 13, kFrameRoom = 128;
  HFONT font = CreateFont(-kTitleHeight, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Verdana");
  HGDIOBJ old = SelectObject(DC, font);
  SIZE size{};
  GetTextExtentPoint32A(DC, Caption.c_str(), static_cast<int>(Caption.size()), &size);
  SelectObject(DC, old);
  DeleteObject(font);
  return static_cast<int>(size.cx) + kFrameRoom;
}

class TMessageForm : public TForm {
public:
  TMessageForm(HWND Owner, const AnsiString& AText, const AnsiString& ACaption, UINT Type)
      : TForm(nullptr), FMessage(AText), FIcon(IconOf(Type)), FEscape(EscapeAnswer(ButtonsOf(Type))) {
    SetFormBorderStyle(bsDialog);
    SetColor(clBtnFace);
    SetCaption(ACaption);
    const HWND centre = CentreWindow(Owner);
    if (centre) SetParentWindow(centre);  // kept in front of it
    const std::vector<TButtonSpec> buttons = ButtonsOf(Type);
    // The text decides the width, the buttons at least as much.
    RECT r{0, 0, 400, 0};
    // Measured as the window's store will draw it.
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, GetFont()->GetHandle());
    DrawTextA(dc, FMessage.c_str(), -1, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    const int titleWidth = CaptionWidth(dc, ACaption);
    DeleteDC(dc);
    const int bw = 75, bh = 23, gap = 6, margin = 12;
    const int iconRoom = FIcon == TBoxIcon::None ? 0 : IconSize + margin;
    const int textHeight = std::max<int>(r.bottom, FIcon == TBoxIcon::None ? 0 : IconSize);
    const int buttonsWidth = static_cast<int>(buttons.size()) * (bw + gap) - gap;
    const int width = std::max({iconRoom + static_cast<int>(r.right) + 2 * margin, buttonsWidth + 2 * margin, titleWidth});
    // A short text stands level with the middle of the icon.
    const int textTop = margin + (textHeight - r.bottom) / 2;
    FTextRect = TRect(margin + iconRoom, textTop, width - margin, textTop + r.bottom);
    const int buttonsTop = margin + textHeight + margin;
    SetClientWidth(width);
    SetClientHeight(buttonsTop + bh + margin);
    const int defaultId = DefaultMessageBoxButton(Type);
    int x = (width - buttonsWidth) / 2;
    for (const auto& s : buttons) {
      auto* b = new TButton(this);
      b->SetCaption(s.Caption);
      b->SetBounds(x, buttonsTop, bw, bh);
      b->SetModalResult(s.Id);
      b->SetParent(this);
      if (s.Id == defaultId) {
        b->SetDefault(true);
        SetActiveControl(b);
      }
      if (s.Id == FEscape) b->SetCancel(true);
      x += bw + gap;
    }
    PlaceOver(centre);
  }

  // Closed by its frame: what Escape answers; a box that has no such
  // answer stays until a button is chosen.
  int Answer(int Result) const { return Result == mrCancel && FEscape ? FEscape : Result; }
  bool Closable() const { return FEscape != 0; }

protected:
  // Centred over its owner: the frame the window manager gives it keeps it so.
  void CreateWnd() override {
    TForm::CreateWnd();
    SetHostFrameKeepsCentre(GetHandle(), true);
  }
  void Paint() override {
    TCanvas* c = Canvas();
    c->GetBrush()->SetColor(clBtnFace);
    c->FillRect(GetClientRect());
    HDC dc = c->GetHandle();
    const int saved = SaveDC(dc);
    DrawBoxIcon(dc, 12, 12, FIcon);
    // The font the text was measured with.
    SelectObject(dc, GetFont()->GetHandle());
    SetTextColor(dc, ColorToRGB(GetFont()->GetColor()));
    SetBkMode(dc, TRANSPARENT);
    RECT r = FTextRect;
    DrawTextA(dc, FMessage.c_str(), -1, &r, DT_WORDBREAK | DT_NOPREFIX);
    RestoreDC(dc, saved);
  }

private:
  // Centred on the window, else on the screen, and kept on the screen.
  void PlaceOver(HWND Centre) {
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT over = area;
    if (Centre) GetWindowRect(Centre, &over);
    int left = over.left + (over.right - over.left - GetWidth()) / 2;
    int top = over.top + (over.bottom - over.top - GetHeight()) / 2;
    left = std::max<int>(area.left, std::min<int>(left, area.right - GetWidth()));
    top = std::max<int>(area.top, std::min<int>(top, area.bottom - GetHeight()));
    SetBounds(left, top, GetWidth(), GetHeight());
  }

  AnsiString FMessage;
  TBoxIcon FIcon;
  int FEscape;
  TRect FTextRect;
};

int FormMessageBox(HWND Owner, const AnsiString& Text, const AnsiString& Caption, UINT Type) {
  TMessageForm form(Owner, Text, Caption, Type);
  form.OnCloseQuery = [&form](TObject*, bool& CanClose) {
    CanClose = form.GetModalResult() != mrCancel || form.Closable();
  };
  const int answer = form.Answer(form.ShowModal());
  const std::vector<TButtonSpec> buttons = ButtonsOf(Type);
  if (HasButton(buttons, answer)) return answer;
  // The program is ending: the safe answer.
  for (int id : {IDCANCEL, IDNO, IDOK})
    if (HasButton(buttons, id)) return id;
  return buttons.front().Id;
}

}  // namespace

void UseFormMessageBoxes() { SetMessageBoxHook(FormMessageBox); }
