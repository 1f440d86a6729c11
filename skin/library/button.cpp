// Push buttons inside the program's frames: drawn from the skin's button strips, with the hot,
// pressed, default, focused and disabled looks, over the platform's own drawing.
#include "skin/library/internal.h"

namespace skin {
namespace {

// What a push button shows, read from the button before it is drawn.
struct ButtonLook {
  LONG style;
  bool pushed, hot, enabled, focused, isDefault;
  LRESULT ui;  // the keyboard cues hidden, from WM_QUERYUISTATE
};

ButtonLook LookOf(HWND hwnd, const WindowState& state) {
  const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
  const bool enabled = IsWindowEnabled(hwnd) != 0;
  return {.style = style,
          .pushed = (SendMessageA(hwnd, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0,
          .hot = state.hot && enabled,
          .enabled = enabled,
          .focused = GetFocus() == hwnd,
          .isDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON,
          .ui = SendMessageA(hwnd, WM_QUERYUISTATE, 0, 0)};
}

// The skin's strip from top to bottom, the border, the highlight of a button not pushed and the
// softened corners.
void PaintButtonFace(HDC dc, int w, int h, const ButtonLook& look) {
  const SkinStrip strip = look.pushed ? kSkinStripButtonPressed
                          : look.hot  ? kSkinStripButtonHot
                                      : kSkinStripButtonNormal;
  for (int y = 0; y < h; ++y) {
    uint32_t colour = SkinButtonColour(g_skin, strip, y, h);
    if (!look.enabled) colour = SkinMix(colour, g_skin.palette[kSkinFace], 128);
    Line(dc, 0, y, w, y + 1, colour);
  }
  const uint32_t border = (look.isDefault || look.focused) && look.enabled ? g_skin.palette[kSkinAccent]
                                                                           : g_skin.palette[kSkinButtonBorder];
  const RECT outer{0, 0, w, h};
  EdgeRing(dc, outer, border, border);
  if (!look.pushed && w > 2 && h > 2) {
    Line(dc, 1, 1, w - 1, 2, g_skin.palette[kSkinHighlight]);
    Line(dc, 1, 1, 2, h - 1, g_skin.palette[kSkinHighlight]);
  }
  for (int corner = 0; corner < 4; ++corner) {
    const int x = corner & 1 ? w - 1 : 0, y = corner & 2 ? h - 1 : 0;
    SetPixelV(dc, x, y, SkinMix(border, g_skin.palette[kSkinFace], 160));
  }
}

// The caption in the button's font, placed as its alignment styles say, one pixel down and right
// while pushed.
void PaintButtonText(HWND hwnd, HDC dc, int w, int h, const ButtonLook& look) {
  wchar_t text[512];
  const int length = GetWindowTextW(hwnd, text, 512);
  if (length <= 0) return;
  RECT area{3, 3, w - 3, h - 3};
  if (look.pushed) OffsetRect(&area, 1, 1);
  auto font = reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
  const HGDIOBJ previousFont = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(look.enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  UINT format = (look.style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
  if (look.ui & UISF_HIDEACCEL) format |= DT_HIDEPREFIX;
  const DWORD horizontal = look.style & BS_CENTER;
  format |= horizontal == BS_LEFT ? DT_LEFT : horizontal == BS_RIGHT ? DT_RIGHT : DT_CENTER;
  // DT_VCENTER works for one line only, so the text's height is measured and placed by hand.
  RECT measured = area;
  DrawTextW(dc, text, length, &measured, format | DT_CALCRECT);
  const int textHeight = measured.bottom - measured.top;
  const DWORD vertical = look.style & BS_VCENTER;
  RECT placed = area;
  if (vertical == BS_TOP) placed.bottom = placed.top + textHeight;
  else if (vertical == BS_BOTTOM) placed.top = placed.bottom - textHeight;
  else placed.top += (area.bottom - area.top - textHeight) / 2, placed.bottom = placed.top + textHeight;
  DrawTextW(dc, text, length, &placed, format);
  SelectObject(dc, previousFont);
}

// Drawn off screen and copied in one piece, so that the button never shows half drawn.
void PaintButton(HWND hwnd, HDC target) {
  const WindowState* state = StateOf(hwnd);
  RECT client;
  if (!state || !GetClientRect(hwnd, &client) || client.right <= 0 || client.bottom <= 0) return;
  const int w = client.right, h = client.bottom;
  const ButtonLook look = LookOf(hwnd, *state);
  Surface surface;
  if (!surface.Create(target, w, h)) return;
  PaintButtonFace(surface.dc, w, h, look);
  PaintButtonText(hwnd, surface.dc, w, h, look);
  if (look.focused && !(look.ui & UISF_HIDEFOCUS) && w > 6 && h > 6) {
    RECT focus{3, 3, w - 3, h - 3};
    SetTextColor(surface.dc, 0);
    SetBkColor(surface.dc, 0xFFFFFF);
    DrawFocusRect(surface.dc, &focus);
  }
  BitBlt(target, 0, 0, w, h, surface.dc, 0, 0, SRCCOPY);
}

// The platform's button draws itself straight away on many state changes; those are drawn over.
void RepaintButtonAfter(HWND hwnd) {
  if (!IsWindow(hwnd) || !StateOf(hwnd) || !IsWindowVisible(hwnd)) return;
  if (HDC dc = GetDC(hwnd)) {
    PaintButton(hwnd, dc);
    ReleaseDC(hwnd, dc);
  }
}

bool RepaintsButtonAfter(UINT message) {
  switch (message) {
    case BM_SETSTATE:
    case BM_SETSTYLE:
    case BM_CLICK:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_SETFONT:
    case WM_UPDATEUISTATE:
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
    case WM_KEYUP:
      return true;
  }
  return false;
}

}  // namespace

bool IsPushButtonStyle(DWORD style) {
  const DWORD type = style & BS_TYPEMASK;
  return (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) && !(style & (BS_BITMAP | BS_ICON));
}

LRESULT ButtonMessage(HWND hwnd, WindowState* state, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsPushButtonStyle(GetWindowLongA(hwnd, GWL_STYLE)))
    return CallOriginal(hwnd, state, message, wParam, lParam);
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT:
      if (wParam) {
        PaintButton(hwnd, reinterpret_cast<HDC>(wParam));
      } else {
        PAINTSTRUCT paint;
        if (HDC dc = BeginPaint(hwnd, &paint)) {
          PaintButton(hwnd, dc);
          EndPaint(hwnd, &paint);
        }
      }
      return 0;
    case WM_PRINTCLIENT:
      PaintButton(hwnd, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_MOUSEMOVE:
      if (!state->hot) {
        state->hot = 1;
        ArmLeave(hwnd, state, 0);
        const LRESULT result = CallOriginal(hwnd, state, message, wParam, lParam);
        RepaintButtonAfter(hwnd);
        return result;
      }
      break;
    case WM_MOUSELEAVE: {
      state->hot = 0;
      state->leaveArmed = false;
      const LRESULT result = CallOriginal(hwnd, state, message, wParam, lParam);
      RepaintButtonAfter(hwnd);
      return result;
    }
  }
  const LRESULT result = CallOriginal(hwnd, state, message, wParam, lParam);
  if (RepaintsButtonAfter(message)) RepaintButtonAfter(hwnd);
  return result;
}

}  // namespace skin
