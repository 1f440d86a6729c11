// What every control kind shares: its native window, subclassing, borders and fonts.
#include "app/loaded_window.h"

#include <algorithm>

#include "app/handles.h"
#include "app/own_text_font.h"

LRESULT Control::Handle(UINT message, WPARAM wParam, LPARAM lParam) { return CallBase(message, wParam, lParam); }

WideText Control::UnicodeText() const {
  const int length = GetWindowTextLengthW(hwnd_);
  if (length <= 0) return WideText();
  WideText text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(hwnd_, text.data(), length + 1)));
  return text;
}

LRESULT Control::CallBase(UINT message, WPARAM wParam, LPARAM lParam) {
  return unicode_ ? CallWindowProcW(baseProc_, hwnd_, message, wParam, lParam)
                  : CallWindowProcA(baseProc_, hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Control::ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    if (auto* created = static_cast<Control*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams)) {
      created->hwnd_ = hwnd;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
  }
  auto* control = reinterpret_cast<Control*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!control) {
    return IsWindowUnicode(hwnd) ? DefWindowProcW(hwnd, message, wParam, lParam)
                                 : DefWindowProcA(hwnd, message, wParam, lParam);
  }
  if (message == WM_NCDESTROY) {
    // The object itself lives on until its window forgets it, right after this.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    return control->CallBase(message, wParam, lParam);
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

bool Control::CreateOwnClass(const wchar_t* className, DWORD style, UINT classStyle) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW cls{};
  if (!GetClassInfoW(instance, className, &cls)) {
    cls.style = classStyle;
    cls.lpfnWndProc = ControlProc;
    cls.hInstance = instance;
    cls.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    cls.lpszClassName = className;
    if (!RegisterClassW(&cls)) return false;
  }
  const RECT place = Place();
  return CreateWindowExW(0, className, layout_.text, style | CommonStyle(layout_), place.left,
                         place.top, place.right - place.left, place.bottom - place.top, window_.hwnd,
                         ControlId(window_), instance, this) != nullptr;
}

bool Control::CreateSubclassed(const char* className, DWORD style, DWORD exStyle, bool unicode) {
  const RECT place = Place();
  const int x = place.left, y = place.top, w = place.right - place.left, h = place.bottom - place.top;
  const DWORD styles = style | CommonStyle(layout_);
  HINSTANCE instance = GetModuleHandleW(nullptr);
  if (unicode) {
    const WideText wideClass(className, className + lstrlenA(className));  // an ASCII name
    hwnd_ = CreateWindowExW(exStyle, wideClass.c_str(), layout_.text, styles, x, y, w, h, window_.hwnd,
                            ControlId(window_), instance, nullptr);
  } else {
    hwnd_ = CreateWindowExA(exStyle, className, WideToAnsi(layout_.text).c_str(), styles, x, y, w, h, window_.hwnd,
                            ControlId(window_), instance, nullptr);
  }
  if (!hwnd_) return false;
  unicode_ = unicode;
  SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  // The character set the procedure is set in is the one its messages come in, and the window's
  // own from then on.
  const auto proc = reinterpret_cast<LONG_PTR>(ControlProc);
  baseProc_ = reinterpret_cast<WNDPROC>(unicode ? SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, proc)
                                                : SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, proc));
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
  const LOGFONTW font = LayoutFont(*layout_.font, window_.dpi);
  return CreateFontIndirectW(&font);
}

HFONT Control::CreateTextFont() const {
  HFONT font = CreateLayoutFont();
  HFONT drawn = font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  LOGFONTW asked{};
  GetObjectW(drawn, sizeof asked, &asked);
  WindowDC screen(nullptr, false);
  if (HFONT fallback = own_text_font::CreateFallback(screen.get(), drawn, asked, layout_.text, lstrlenW(layout_.text))) {
    if (font) DeleteObject(font);
    return fallback;
  }
  return font;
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
