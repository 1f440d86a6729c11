// The non-client area of the program's frame windows in the skin's colours: the border, the
// caption, and the caption buttons, tracked and drawn here rather than by the platform.
#include "app/own_text_font.h"
#include "skin/library/internal.h"

namespace skin {
namespace {

// The undocumented messages themed Windows draws captions with, outside WM_NCPAINT.
constexpr UINT kUahDrawCaption = 0x00AE, kUahDrawFrame = 0x00AF;

struct NonClientGeometry {
  int width, height;  // the window
  RECT inside;        // the window less its outer border, window coordinates
  RECT client;        // window coordinates
  int captionHeight;  // from inside.top; 0 without a caption
};

bool MeasureNonClient(HWND hwnd, NonClientGeometry* g) {
  RECT window, client;
  if (!GetWindowRect(hwnd, &window) || !GetClientRect(hwnd, &client)) return false;
  MapWindowPoints(hwnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
  OffsetRect(&client, -window.left, -window.top);
  g->width = window.right - window.left;
  g->height = window.bottom - window.top;
  g->client = client;
  const LONG exStyle = GetWindowLongA(hwnd, GWL_EXSTYLE);
  const int edgeX = (exStyle & WS_EX_CLIENTEDGE) ? GetSystemMetrics(SM_CXEDGE) : 0;
  const int edgeY = (exStyle & WS_EX_CLIENTEDGE) ? GetSystemMetrics(SM_CYEDGE) : 0;
  // The border is as wide on every side: what the bottom shows is what the top has above the
  // caption.
  const int border = g->height - client.bottom - edgeY;
  g->inside = {client.left - edgeX, border, client.right + edgeX, client.bottom + edgeY};
  const bool caption = (GetWindowLongA(hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION;
  g->captionHeight = caption ? client.top - edgeY - border : 0;
  return g->width > 0 && g->height > 0 && border >= 0 && g->captionHeight >= 0;
}

enum CaptionButton { kClose, kMaximize, kMinimize, kCaptionButtons };

// The rectangles the platform gives its own caption buttons, relative to the caption.
bool CaptionButtonRect(HWND hwnd, int which, int captionWidth, int captionHeight, RECT* r) {
  const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
  const LONG exStyle = GetWindowLongA(hwnd, GWL_EXSTYLE);
  if (!(style & WS_SYSMENU)) return false;
  const int cx = GetSystemMetrics(SM_CXSIZE), cy = GetSystemMetrics(SM_CYSIZE);
  if (which == kClose) {
    if (exStyle & WS_EX_TOOLWINDOW) {
      const int side = 11;
      const int top = (captionHeight - 1 - side) / 2, left = captionWidth - (captionHeight + 1 + side) / 2;
      *r = {left, top, left + side, top + side};
    } else {
      *r = {captionWidth - cx, 2, captionWidth - 2, cy - 2};
    }
    return true;
  }
  if ((exStyle & WS_EX_TOOLWINDOW) || !(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) return false;
  if (which == kMaximize) *r = {captionWidth - 2 * cx, 2, captionWidth - cx - 2, cy - 2};
  else *r = {captionWidth - 3 * cx + 2, 2, captionWidth - 2 * cx, cy - 2};
  return true;
}

int HitCodeOf(int which) { return which == kClose ? HTCLOSE : which == kMaximize ? HTMAXBUTTON : HTMINBUTTON; }

bool CaptionButtonEnabled(HWND hwnd, int hit) {
  const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
  if (hit == HTMAXBUTTON) return (style & WS_MAXIMIZEBOX) != 0;
  if (hit == HTMINBUTTON) return (style & WS_MINIMIZEBOX) != 0;
  const UINT state = GetMenuState(GetSystemMenu(hwnd, FALSE), SC_CLOSE, MF_BYCOMMAND);
  return state != 0xFFFFFFFF && !(state & (MF_DISABLED | MF_GRAYED));
}

void DrawGlyph(Surface& s, int which, const RECT& r, uint32_t colour, bool zoomed) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  const int half = (w < h ? w : h) * 2 / 9 + 1;
  const int cx = r.left + w / 2, cy = r.top + h / 2;
  if (which == kClose) {
    for (int i = -half; i <= half; ++i)
      for (int t = 0; t < 2; ++t) {
        s.Set(cx + i + t, cy + i, colour);
        s.Set(cx - i + t, cy + i, colour);
      }
  } else if (which == kMinimize) {
    for (int x = cx - half; x <= cx + half; ++x)
      for (int y = cy + half - 1; y <= cy + half; ++y) s.Set(x, y, colour);
  } else {
    const int shift = zoomed ? 2 : 0;
    for (int x = cx - half + shift; x <= cx + half; ++x) {
      s.Set(x, cy - half - shift, colour);
      s.Set(x, cy - half - shift + 1, colour);
      s.Set(x, cy + half - shift, colour);
    }
    for (int y = cy - half - shift; y <= cy + half - shift; ++y) {
      s.Set(cx - half + shift, y, colour);
      s.Set(cx + half, y, colour);
    }
  }
}

void DrawCaptionButtons(HWND hwnd, Surface& s, const WindowState& state, int* textRight) {
  const bool zoomed = IsZoomed(hwnd) != 0;
  for (int which = 0; which < kCaptionButtons; ++which) {
    RECT r;
    if (!CaptionButtonRect(hwnd, which, s.width, s.height, &r)) continue;
    if (r.left - 2 < *textRight) *textRight = r.left - 2;
    const int hit = HitCodeOf(which);
    const bool enabled = CaptionButtonEnabled(hwnd, hit);
    const bool pressed = enabled && state.tracking == hit && state.pressed;
    const bool hot = enabled && !state.tracking && state.hot == hit;
    if (pressed || hot) {
      const uint32_t fill = which == kClose
                                ? (pressed ? SkinMix(g_skin.palette[kSkinCloseHot], 0, 48) : g_skin.palette[kSkinCloseHot])
                                : g_skin.palette[pressed ? kSkinCaptionButtonPressed : kSkinCaptionButtonHot];
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
          const bool corner = (x == r.left || x == r.right - 1) && (y == r.top || y == r.bottom - 1);
          s.Set(x, y, corner ? SkinMix(s.Get(x, y), fill, 128) : fill);
        }
    }
    uint32_t glyph = g_skin.palette[state.active ? kSkinGlyphActive : kSkinGlyphInactive];
    if (!enabled) glyph = SkinMix(glyph, s.Get((r.left + r.right) / 2, (r.top + r.bottom) / 2), 150);
    if (pressed) OffsetRect(&r, 1, 1);
    DrawGlyph(s, which, r, glyph, zoomed);
  }
}

HICON SmallIconOf(HWND hwnd) {
  auto icon = reinterpret_cast<HICON>(SendMessageA(hwnd, WM_GETICON, ICON_SMALL2, 0));
  if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrA(hwnd, GCLP_HICONSM));
  if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrA(hwnd, GCLP_HICON));
  return icon;
}

// The font of the caption: the platform's caption font, or where it has no glyph for a character
// of the title, one of the same size and weight that has them (own_text_font.h). On Windows the
// caption font covers the system's code page, or its font links do, but a title of the program's
// own words need not be of that code page; and Wine 10's default theme makes the caption font
// Tahoma, whose links name only fonts of Windows, so Chinese titles came out as empty boxes there
// at any code page.
HFONT CreateCaptionFont(HDC dc, bool toolWindow, const wchar_t* text, int length) {
  NONCLIENTMETRICSW metrics{};
  // The size without iPaddedBorderWidth, which Windows XP refuses.
  metrics.cbSize = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, metrics.cbSize, &metrics, 0)) return nullptr;
  const LOGFONTW& caption = toolWindow ? metrics.lfSmCaptionFont : metrics.lfCaptionFont;
  HFONT font = CreateFontIndirectW(&caption);
  if (!font) return nullptr;
  if (HFONT covering = own_text_font::CreateFallback(dc, font, caption, text, length)) {
    DeleteObject(font);
    return covering;
  }
  return font;
}

void PaintCaption(HWND hwnd, HDC dc, const NonClientGeometry& g, const WindowState& state) {
  const int width = g.inside.right - g.inside.left, height = g.captionHeight;
  if (width <= 0 || height <= 0) return;
  Surface s;
  if (!s.Create(dc, width, height)) return;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) s.Set(x, y, SkinCaptionColour(g_skin, x, y, height, state.active, g_glass));
  int textRight = width;
  DrawCaptionButtons(hwnd, s, state, &textRight);

  // Direct pixel writes are done; GDI draws the rest.
  int textLeft = 4;
  const LONG style = GetWindowLongA(hwnd, GWL_STYLE), exStyle = GetWindowLongA(hwnd, GWL_EXSTYLE);
  if ((style & WS_SYSMENU) && !(exStyle & (WS_EX_TOOLWINDOW | WS_EX_DLGMODALFRAME))) {
    if (HICON icon = SmallIconOf(hwnd)) {
      const int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
      DrawIconEx(s.dc, 2, (height - 1 - cy) / 2, icon, cx, cy, 0, nullptr, DI_NORMAL);
      textLeft = 2 + cx + 4;
    }
  }

  wchar_t text[256];
  const int length = GetWindowTextW(hwnd, text, 256);
  if (length > 0 && textRight > textLeft) {
    HFONT font = CreateCaptionFont(s.dc, (exStyle & WS_EX_TOOLWINDOW) != 0, text, length);
    const HGDIOBJ previousFont = font ? SelectObject(s.dc, font) : nullptr;
    SetBkMode(s.dc, TRANSPARENT);
    RECT r{textLeft, 0, textRight, height - 1};
    const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT | DT_END_ELLIPSIS;
    if (g_skin.flags & kSkinFlagCaptionTextShadow) {
      RECT shadow = r;
      OffsetRect(&shadow, 1, 1);
      SetTextColor(s.dc, SkinMix(g_skin.strips[state.active ? kSkinStripCaptionActive : kSkinStripCaptionInactive]
                                              [kSkinStripRows - 1], 0, 96));
      DrawTextW(s.dc, text, length, &shadow, format);
    }
    SetTextColor(s.dc, g_skin.palette[state.active ? kSkinCaptionTextActive : kSkinCaptionTextInactive]);
    DrawTextW(s.dc, text, length, &r, format);
    if (font) {
      SelectObject(s.dc, previousFont);
      DeleteObject(font);
    }
  }
  BitBlt(dc, g.inside.left, g.inside.top, width, height, s.dc, 0, 0, SRCCOPY);
}

// After a call into the platform that may have drawn its own caption.
void RepaintNonClientAfter(HWND hwnd) {
  if (IsWindow(hwnd) && StateOf(hwnd)) PaintNonClient(hwnd);
}

int HitAt(HWND hwnd, POINT screen) {
  return static_cast<int>(SendMessageA(hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)));
}

bool IsCaptionButtonHit(WPARAM hit) { return hit == HTCLOSE || hit == HTMINBUTTON || hit == HTMAXBUTTON; }

// The caption buttons are tracked here rather than by the platform, which would draw its own
// buttons while the mouse button is held: pressed on a button that is enabled, followed while
// the pointer leaves and comes back, and carried out when released over it.
void StartTracking(HWND hwnd, WindowState* state, int hit) {
  if (!CaptionButtonEnabled(hwnd, hit)) return;
  state->tracking = hit;
  state->pressed = true;
  SetCapture(hwnd);
  PaintNonClient(hwnd);
}

void FollowTracking(HWND hwnd, WindowState* state, POINT screen) {
  const bool over = HitAt(hwnd, screen) == state->tracking;
  if (over == state->pressed) return;
  state->pressed = over;
  PaintNonClient(hwnd);
}

// The state is cleared before the capture is released, so that the WM_CAPTURECHANGED this sends
// finds nothing left to undo.
void FinishTracking(HWND hwnd, WindowState* state, POINT screen) {
  const int hit = state->tracking;
  const bool over = HitAt(hwnd, screen) == hit;
  state->tracking = 0;
  state->pressed = false;
  ReleaseCapture();
  PaintNonClient(hwnd);
  if (!over) return;
  WPARAM command = SC_CLOSE;
  if (hit == HTMINBUTTON) command = SC_MINIMIZE;
  if (hit == HTMAXBUTTON) command = IsZoomed(hwnd) ? SC_RESTORE : SC_MAXIMIZE;
  SendMessageA(hwnd, WM_SYSCOMMAND, command, MAKELPARAM(screen.x, screen.y));
}

// The caption button under the pointer, drawn hot; 0 for none.
void ShowHot(HWND hwnd, WindowState* state, int hit) {
  if (hit == state->hot) return;
  state->hot = hit;
  PaintNonClient(hwnd);
}

POINT ClientToScreenPoint(HWND hwnd, LPARAM lParam) {
  POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
  ClientToScreen(hwnd, &p);
  return p;
}

// The platform's own handling of an activation change, which records the new state, without
// its drawing. -1 keeps it from drawing the caption only without visual styles; with them it
// draws anyway, before the skin can paint over it, unless the window is not WS_VISIBLE for the
// call.
LRESULT ActivateUnseen(HWND hwnd, const WindowState& state, WPARAM wParam) {
  const LONG style = GetWindowLongA(hwnd, GWL_STYLE);
  if (style & WS_VISIBLE) SetWindowLongA(hwnd, GWL_STYLE, style & ~WS_VISIBLE);
  const LRESULT result = CallOriginal(hwnd, &state, WM_NCACTIVATE, wParam, -1);
  if ((style & WS_VISIBLE) && IsWindow(hwnd))
    SetWindowLongA(hwnd, GWL_STYLE, GetWindowLongA(hwnd, GWL_STYLE) | WS_VISIBLE);
  return result;
}

// A new activation state of a window that is not minimized: kept as the window answers it, and
// drawn by the skin alone.
LRESULT ChangeActivation(HWND hwnd, const WindowState& state, WPARAM wParam) {
  const LRESULT result = ActivateUnseen(hwnd, state, wParam);
  // A window that answers FALSE to losing activation keeps it, and its active caption. The
  // state is looked up again: the window may have been destroyed during the call.
  if (WindowState* after = StateOf(hwnd); after && (wParam || result)) after->active = wParam != 0;
  RepaintNonClientAfter(hwnd);
  return result;
}

bool RepaintsCaptionAfter(UINT message) {
  switch (message) {
    case WM_SETTEXT:
    case WM_SETICON:
    case WM_SYSCOMMAND:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_EXITMENULOOP:
    case WM_ENABLE:
      return true;
  }
  return false;
}

}  // namespace

void PaintNonClient(HWND hwnd) {
  const WindowState* state = StateOf(hwnd);
  NonClientGeometry g;
  if (!state || !g_attached || !IsWindowVisible(hwnd) || IsIconic(hwnd) || !MeasureNonClient(hwnd, &g)) return;
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  ExcludeClipRect(dc, g.client.left, g.client.top, g.client.right, g.client.bottom);
  const SkinStrip strip = state->active ? kSkinStripCaptionActive : kSkinStripCaptionInactive;
  const RECT whole{0, 0, g.width, g.height};
  Fill(dc, whole, g_skin.strips[strip][kSkinStripRows - 1]);
  if (g.inside.left > 0) {
    const COLORREF outline = g_skin.palette[state->active ? kSkinFrameActive : kSkinFrameInactive];
    EdgeRing(dc, whole, outline, outline);
  }
  if (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) {
    RECT edge = g.inside;
    edge.top += g.captionHeight;
    SunkenEdge(dc, edge);
  }
  if (g.captionHeight > 0) PaintCaption(hwnd, dc, g, *state);
  ReleaseDC(hwnd, dc);
}

LRESULT FrameMessage(HWND hwnd, WindowState* state, UINT message, WPARAM wParam, LPARAM lParam) {
  // A copy: the window may be destroyed, and its state freed, during a call it makes.
  const WindowState before = *state;
  switch (message) {
    case WM_NCPAINT:
      if (IsIconic(hwnd)) break;
      PaintNonClient(hwnd);
      return 0;
    case WM_NCACTIVATE:
      if (!IsIconic(hwnd)) return ChangeActivation(hwnd, before, wParam);
      state->active = wParam != 0;
      break;  // a minimized window keeps the platform's drawing
    case kUahDrawCaption:
    case kUahDrawFrame:
      return 0;
    case WM_CREATE: {
      const LRESULT result = CallOriginal(hwnd, &before, message, wParam, lParam);
      if (result != -1) KeepNonClientOurs(hwnd);
      return result;
    }
    case WM_NCLBUTTONDOWN:
      if (!IsCaptionButtonHit(wParam) || IsIconic(hwnd)) break;
      StartTracking(hwnd, state, static_cast<int>(wParam));
      return 0;
    case WM_MOUSEMOVE:
      if (state->tracking) {
        FollowTracking(hwnd, state, ClientToScreenPoint(hwnd, lParam));
        return 0;
      }
      ShowHot(hwnd, state, 0);
      break;
    case WM_LBUTTONUP:
      if (!state->tracking) break;
      FinishTracking(hwnd, state, ClientToScreenPoint(hwnd, lParam));
      return 0;
    case WM_NCLBUTTONUP:
      if (!state->tracking) break;
      FinishTracking(hwnd, state, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
      return 0;
    case WM_CAPTURECHANGED:
      if (state->tracking) {
        state->tracking = 0;
        state->pressed = false;
        PaintNonClient(hwnd);
      }
      break;
    case WM_NCMOUSEMOVE: {
      const int hot = IsCaptionButtonHit(wParam) ? static_cast<int>(wParam) : 0;
      if (hot) ArmLeave(hwnd, state, TME_NONCLIENT);
      ShowHot(hwnd, state, hot);
      break;
    }
    case WM_NCMOUSELEAVE:
      state->leaveArmed = false;
      ShowHot(hwnd, state, 0);
      break;
  }
  const LRESULT result = CallOriginal(hwnd, &before, message, wParam, lParam);
  if (RepaintsCaptionAfter(message)) RepaintNonClientAfter(hwnd);
  return result;
}

}  // namespace skin
