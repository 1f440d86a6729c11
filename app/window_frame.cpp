// The frame window class: styles from the layout's settings, placement, icons and painting.
#include "app/window_frame.h"

#include <map>
#include <string>

#include "app/frame_class.h"
#include "app/handles.h"
#include "app/keyboard.h"
#include "app/loaded_window.h"
#include "app/message_loop.h"

namespace {

struct FrameIcons {
  OwnedIcon large, small;
};

// Icons are loaded once per resource and live until shutdown.
std::map<std::string, FrameIcons>& Icons() {
  static std::map<std::string, FrameIcons> icons;
  return icons;
}

const FrameIcons& IconsFor(const char* resource) {
  auto [it, fresh] = Icons().try_emplace(resource ? resource : "DEFAULT_ICON");
  if (fresh) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    auto load = [&](int cx, int cy) {
      return static_cast<HICON>(LoadImageA(instance, it->first.c_str(), IMAGE_ICON,
                                           GetSystemMetrics(cx), GetSystemMetrics(cy), 0));
    };
    it->second.large.reset(load(SM_CXICON, SM_CYICON));
    it->second.small.reset(load(SM_CXSMICON, SM_CYSMICON));
  }
  return it->second;
}

void FillBackground(LoadedWindow& window, HDC dc) {
  RECT client;
  GetClientRect(window.hwnd, &client);
  SetDCBrushColor(dc, ResolveColour(window.layout.backColour));
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// Notifications of a control go back to the control that sent them, those its kind handles
// only: an edit box alone sends several on every write.
bool RouteToControl(LoadedWindow& window, UINT message, WPARAM wParam, LPARAM lParam,
                    LRESULT& result) {
  HWND sender = reinterpret_cast<HWND>(lParam);
  if (!sender || sender == window.hwnd) return false;
  const Control* control = window.FindByHandle(sender);
  if (!control || (message == WM_COMMAND && !control->HandlesNotification(HIWORD(wParam)))) return false;
  result = SendMessageW(sender, message, wParam, lParam);
  return true;
}

LRESULT CALLBACK FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* window = static_cast<LoadedWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    window->hwnd = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
  }
  auto* window = reinterpret_cast<LoadedWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!window) return DefWindowProcW(hwnd, message, wParam, lParam);

  LRESULT result = 0;
  switch (message) {
    case WM_ERASEBKGND:
      FillBackground(*window, reinterpret_cast<HDC>(wParam));
      return 1;
    case WM_PAINT: {
      PaintDC paint(hwnd);
      return 0;
    }
    case WM_COMMAND:
    case WM_CTLCOLOREDIT:
      if (RouteToControl(*window, message, wParam, lParam, result)) return result;
      break;
    case WM_CLOSE:
      // No close-request handler is bound anywhere, so closing always goes on. A modal window
      // gives back the windows it disabled as its destruction begins (RunModal).
      DestroyWindow(hwnd);
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) SaveFocus(*window);
      else if (RedirectActivationToModal(*window)) return 0;
      break;
    case WM_SETCURSOR: {
      // A press on a window that a modal run has disabled reaches it only as this hit-test
      // error; it stands for an activation, so it goes to the modal window as well.
      const UINT mouse = HIWORD(lParam);
      const bool press = mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN ||
                         mouse == WM_MBUTTONDOWN || mouse == WM_XBUTTONDOWN;
      if (static_cast<short>(LOWORD(lParam)) == HTERROR && press && RedirectActivationToModal(*window))
        return TRUE;
      break;
    }
    case WM_SETFOCUS:
      RestoreFocus(*window);
      return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      ForgetWindow(*window);
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void RegisterFrameClass() {
  static bool registered = false;
  if (registered) return;
  // A Unicode window class: the windows' titles are the program's own words, whatever the code
  // page.
  WNDCLASSW cls{};
  cls.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  cls.lpfnWndProc = FrameProc;
  cls.hInstance = GetModuleHandleW(nullptr);
  cls.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  cls.lpszClassName = kFrameClassW;
  registered = RegisterClassW(&cls) != 0;
}

bool IsSizable(WindowBorder border) {
  return border == WindowBorder::Sizable || border == WindowBorder::SizableToolWindow ||
         border == WindowBorder::SizableClientEdge;
}

struct FrameStyle {
  DWORD style, exStyle;
};

FrameStyle ComputeFrameStyle(const WindowLayout& layout, bool hasParent) {
  FrameStyle s{WS_CLIPCHILDREN, 0};
  const WindowBorder border = layout.borderStyle;
  if (border != WindowBorder::None) {
    if (layout.title[0] != L'\0' || layout.controlBox) {
      s.style |= WS_CAPTION;
      if (layout.controlBox) s.style |= WS_SYSMENU;
    }
    s.style |= WS_DLGFRAME;
    if (IsSizable(border)) s.style |= WS_THICKFRAME;
    if (border == WindowBorder::SizableToolWindow || border == WindowBorder::FixedToolWindow)
      s.exStyle |= WS_EX_TOOLWINDOW;
    if (border == WindowBorder::SizableClientEdge || border == WindowBorder::FixedClientEdge)
      s.exStyle |= WS_EX_CLIENTEDGE;
  }
  if (layout.maximizeButton) s.style |= WS_MAXIMIZEBOX;
  if (layout.minimizeButton) s.style |= WS_MINIMIZEBOX;
  if (hasParent) s.style |= WS_POPUP;
  if (layout.startPosition == StartPosition::Minimized) s.style |= WS_MINIMIZE;
  if (layout.startPosition == StartPosition::Maximized && IsSizable(border)) s.style |= WS_MAXIMIZE;
  return s;
}

}  // namespace

HWND CreateFrameWindow(LoadedWindow& window, HWND owner) {
  RegisterFrameClass();
  const WindowLayout& layout = window.layout;
  const FrameStyle s = ComputeFrameStyle(layout, window.parent != nullptr);
  const RECT place = AtDpi(layout.left, layout.top, layout.width, layout.height, window.dpi);
  const int width = place.right - place.left, height = place.bottom - place.top;
  int left = place.left, top = place.top;
  if (layout.startPosition == StartPosition::Centred) {
    left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
  }
  HWND hwnd = CreateWindowExW(s.exStyle, kFrameClassW, layout.title, s.style, left, top, width, height,
                              owner, nullptr, GetModuleHandleW(nullptr), &window);
  if (!hwnd) return nullptr;

  RECT outer;
  GetWindowRect(hwnd, &outer);
  if (outer.right - outer.left != width || outer.bottom - outer.top != height)
    SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  const FrameIcons& icons = IconsFor(layout.icon);
  SendMessageA(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons.large.get()));
  SendMessageA(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons.small.get()));
  SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  if (layout.alwaysOnTop)
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (!layout.movable) DeleteMenu(GetSystemMenu(hwnd, FALSE), SC_MOVE, MF_BYCOMMAND);
  return hwnd;
}

int FrameShowCommand(const WindowLayout& layout) {
  switch (layout.startPosition) {
    case StartPosition::Minimized: return SW_SHOWMINIMIZED;
    // A fixed window cannot be maximized: it shows as a normal window, as it was created.
    case StartPosition::Maximized: return IsSizable(layout.borderStyle) ? SW_SHOWMAXIMIZED : SW_SHOW;
    default: return SW_SHOW;
  }
}

void DestroyFrameIcons() { Icons().clear(); }
