// What every control kind shares: its native window, subclassing, borders and fonts.
#include "app/loaded_window.h"

#include <algorithm>

LRESULT Control::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  return CallWindowProcA(baseProc_, hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Control::ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    if (auto* created = static_cast<Control*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams)) {
      created->hwnd_ = hwnd;
      SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
  }
  auto* control = reinterpret_cast<Control*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
  if (!control) return DefWindowProcA(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    // The object itself lives on until its window forgets it, right after this.
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
    return CallWindowProcA(control->baseProc_, hwnd, message, wParam, lParam);
  }
  return control->Handle(message, wParam, lParam);
}

namespace {

DWORD CommonStyle(const ControlLayout& layout) {
  DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
  if (layout.disabled) style |= WS_DISABLED;
  if (layout.tabStop) style |= WS_TABSTOP;
  return style;
}

HMENU ControlId(const LoadedWindow& window) {
  return reinterpret_cast<HMENU>(static_cast<UINT_PTR>(window.controls.size()));
}

}  // namespace

bool Control::CreateOwnClass(const char* className, DWORD style, UINT classStyle) {
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA cls{};
  if (!GetClassInfoA(instance, className, &cls)) {
    cls.style = classStyle;
    cls.lpfnWndProc = ControlProc;
    cls.hInstance = instance;
    cls.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    cls.lpszClassName = className;
    if (!RegisterClassA(&cls)) return false;
  }
  const RECT place = Place();
  return CreateWindowExA(0, className, layout_.text, style | CommonStyle(layout_), place.left,
                         place.top, place.right - place.left, place.bottom - place.top, window_.hwnd,
                         ControlId(window_), instance, this) != nullptr;
}

bool Control::CreateSubclassed(const char* className, DWORD style, DWORD exStyle) {
  const RECT place = Place();
  hwnd_ = CreateWindowExA(exStyle, className, layout_.text, style | CommonStyle(layout_),
                          place.left, place.top, place.right - place.left, place.bottom - place.top,
                          window_.hwnd, ControlId(window_), GetModuleHandleA(nullptr), nullptr);
  if (!hwnd_) return false;
  SetWindowLongPtrA(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  baseProc_ = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ControlProc)));
  return true;
}

void Control::ApplyBorderStyle(ControlBorder border) {
  LONG exStyle = GetWindowLongA(hwnd_, GWL_EXSTYLE) &
                 ~(WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME | WS_EX_STATICEDGE);
  LONG style = GetWindowLongA(hwnd_, GWL_STYLE) & ~WS_BORDER;
  switch (border) {
    case ControlBorder::Sunken: exStyle |= WS_EX_CLIENTEDGE; break;
    case ControlBorder::Raised: exStyle |= WS_EX_DLGMODALFRAME; break;
    case ControlBorder::ThinSunken: exStyle |= WS_EX_STATICEDGE; break;
    case ControlBorder::Framed: exStyle |= WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME; break;
    case ControlBorder::SingleLine: style |= WS_BORDER; break;
    default: break;
  }
  SetWindowLongA(hwnd_, GWL_EXSTYLE, exStyle);
  SetWindowLongA(hwnd_, GWL_STYLE, style);
  SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

HFONT Control::CreateLayoutFont() const {
  if (!layout_.font) return nullptr;
  const LOGFONTA font = LayoutFont(*layout_.font, window_.dpi);
  return CreateFontIndirectA(&font);
}

// At 96 DPI the layout is used exactly as written. There the main window's key-code display
// reaches 10 pixels past the client area's right edge, where it draws nothing, and the "X" label
// lies over the left edge of the box beside it and the first pixel of the box's text; the edges
// of the frame and of the box do not grow as the layout does, so scaled, those overlaps would
// cut more. At another DPI the scaled rectangle is therefore cut back to the client area, and
// short of any edit box that starts inside it and lies below it in the list.
RECT Control::Place() const {
  const int dpi = window_.dpi;
  RECT place = AtDpi(layout_.left, layout_.top, layout_.width, layout_.height, dpi);
  RECT client;
  if (dpi == kLayoutDpi || !GetClientRect(window_.hwnd, &client)) return place;
  const std::span<const ControlLayout> rows = window_.layout.controls;
  for (size_t i = static_cast<size_t>(&layout_ - rows.data()) + 1; i < rows.size(); ++i) {
    if (rows[i].kind != ControlKind::EditBox || !rows[i].visible) continue;
    const RECT box = AtDpi(rows[i].left, rows[i].top, rows[i].width, rows[i].height, dpi);
    if (place.left < box.left && box.left < place.right && place.top < box.bottom && box.top < place.bottom)
      place.right = box.left;
  }
  place.right = std::max(place.left, std::min(place.right, client.right));
  place.bottom = std::max(place.top, std::min(place.bottom, client.bottom));
  return place;
}
