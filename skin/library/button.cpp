// Push buttons inside the program's frames: drawn from the skin's button strips, with the hot,
// pressed, default, focused and disabled looks, over the platform's own drawing.
#include "skin/library/internal.h"

namespace skin {
namespace {

void PaintButton(HWND hwnd, HDC target) {
  const WindowState* state = StateOf(hwnd);
  RECT client;
  if (!state || !GetClientRect(hwnd, &client) || client.right <= 0 || client.bottom <= 0) return;
  const int w = client.right, h = client.bottom;
  const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
  const LRESULT buttonState = SendMessageA(hwnd, BM_GETSTATE, 0, 0);
  const bool pushed = (buttonState & BST_PUSHED) != 0;
  const bool enabled = IsWindowEnabled(hwnd) != 0;
  const bool focused = GetFocus() == hwnd;
  const bool isDefault = (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  const LRESULT ui = SendMessageA(hwnd, WM_QUERYUISTATE, 0, 0);

  HDC dc = CreateCompatibleDC(target);
  HBITMAP bitmap = CreateCompatibleBitmap(target, w, h);
  if (!dc || !bitmap) {
    if (dc) DeleteDC(dc);
    if (bitmap) DeleteObject(bitmap);
    return;
  }
  const HGDIOBJ previousBitmap = SelectObject(dc, bitmap);

  const SkinStrip strip = pushed ? kSkinStripButtonPressed
                          : (state->hot && enabled) ? kSkinStripButtonHot
                                                    : kSkinStripButtonNormal;
  for (int y = 0; y < h; ++y) {
    uint32_t colour = SkinButtonColour(g_skin, strip, y, h);
    if (!enabled) colour = SkinMix(colour, g_skin.palette[kSkinFace], 128);
    Line(dc, 0, y, w, y + 1, colour);
  }
  const uint32_t border = (isDefault || focused) && enabled ? g_skin.palette[kSkinAccent] : g_skin.palette[kSkinButtonBorder];
  const RECT outer{0, 0, w, h};
  EdgeRing(dc, outer, border, border);
  if (!pushed && w > 2 && h > 2) {
    Line(dc, 1, 1, w - 1, 2, g_skin.palette[kSkinHighlight]);
    Line(dc, 1, 1, 2, h - 1, g_skin.palette[kSkinHighlight]);
  }
  for (int corner = 0; corner < 4; ++corner) {
    const int x = corner & 1 ? w - 1 : 0, y = corner & 2 ? h - 1 : 0;
    SetPixelV(dc, x, y, SkinMix(border, g_skin.palette[kSkinFace], 160));
  }

  char text[512];
  const int length = GetWindowTextA(hwnd, text, sizeof text);
  RECT area{3, 3, w - 3, h - 3};
  if (pushed) OffsetRect(&area, 1, 1);
  if (length > 0) {
    auto font = reinterpret_cast<HFONT>(SendMessageA(hwnd, WM_GETFONT, 0, 0));
    const HGDIOBJ previousFont = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    UINT format = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    if (ui & UISF_HIDEACCEL) format |= DT_HIDEPREFIX;
    const DWORD horizontal = style & BS_CENTER;
    format |= horizontal == BS_LEFT ? DT_LEFT : horizontal == BS_RIGHT ? DT_RIGHT : DT_CENTER;
    // DT_VCENTER works for one line only, so the text's height is measured and placed by hand.
    RECT measured = area;
    DrawTextA(dc, text, length, &measured, format | DT_CALCRECT);
    const int textHeight = measured.bottom - measured.top;
    const DWORD vertical = style & BS_VCENTER;
    RECT placed = area;
    if (vertical == BS_TOP) placed.bottom = placed.top + textHeight;
    else if (vertical == BS_BOTTOM) placed.top = placed.bottom - textHeight;
    else placed.top += (area.bottom - area.top - textHeight) / 2, placed.bottom = placed.top + textHeight;
    DrawTextA(dc, text, length, &placed, format);
    SelectObject(dc, previousFont);
  }
  if (focused && !(ui & UISF_HIDEFOCUS) && w > 6 && h > 6) {
    RECT focus{3, 3, w - 3, h - 3};
    SetTextColor(dc, 0);
    SetBkColor(dc, 0xFFFFFF);
    DrawFocusRect(dc, &focus);
  }
  BitBlt(target, 0, 0, w, h, dc, 0, 0, SRCCOPY);
  SelectObject(dc, previousBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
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
    return CallWindowProcA(state->original, hwnd, message, wParam, lParam);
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
        const LRESULT result = CallWindowProcA(state->original, hwnd, message, wParam, lParam);
        RepaintButtonAfter(hwnd);
        return result;
      }
      break;
    case WM_MOUSELEAVE: {
      state->hot = 0;
      state->leaveArmed = false;
      const LRESULT result = CallWindowProcA(state->original, hwnd, message, wParam, lParam);
      RepaintButtonAfter(hwnd);
      return result;
    }
  }
  const LRESULT result = CallWindowProcA(state->original, hwnd, message, wParam, lParam);
  if (RepaintsButtonAfter(message)) RepaintButtonAfter(hwnd);
  return result;
}

}  // namespace skin
