// Edit boxes inside the program's frames: their own non-client handling stays, and only their
// border is drawn over in the skin's colours.
#include "skin/library/internal.h"

namespace skin {
namespace {

void PaintEditBorder(HWND hwnd) {
  if (!IsWindow(hwnd) || !StateOf(hwnd) || !IsWindowVisible(hwnd)) return;
  const LONG style = GetWindowLongA(hwnd, GWL_STYLE), exStyle = GetWindowLongA(hwnd, GWL_EXSTYLE);
  if (exStyle & WS_EX_DLGMODALFRAME) return;
  RECT window;
  GetWindowRect(hwnd, &window);
  const RECT r{0, 0, window.right - window.left, window.bottom - window.top};
  HDC dc = GetWindowDC(hwnd);
  if (!dc) return;
  if (exStyle & WS_EX_CLIENTEDGE) SunkenEdge(dc, r);
  else if (exStyle & WS_EX_STATICEDGE) EdgeRing(dc, r, g_skin.palette[kSkinShadow], g_skin.palette[kSkinHighlight]);
  else if (style & WS_BORDER) EdgeRing(dc, r, g_skin.palette[kSkinButtonBorder], g_skin.palette[kSkinButtonBorder]);
  ReleaseDC(hwnd, dc);
}

}  // namespace

LRESULT EditMessage(HWND hwnd, WindowState* state, UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CallOriginal(hwnd, state, message, wParam, lParam);
  switch (message) {
    case WM_NCPAINT:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
      PaintEditBorder(hwnd);
  }
  return result;
}

}  // namespace skin
