// What the tests that use the desktop share, in the unit and the end-to-end ring alike: the
// machine settings their expectations are written for, a barrier for injected keys, cursor
// moves that hold and clicks, the foreground lock and bringing a window to the front, and pixels
// read from a copy of the screen.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace desktop {

// What a test's expectations assume of the machine: its texts are GBK bytes, which mean those
// characters only under code page 936, and its pixel positions, sizes and colours are those of
// a screen at 96 DPI.
enum Needs : unsigned { kCodePage936 = 1, kScreenAt96Dpi = 2 };

// Why this machine lacks something of `needs`; empty when it has all of it.
inline std::string Missing(unsigned needs) {
  std::string why;
  if ((needs & kCodePage936) && GetACP() != 936)
    why = "the texts compared are GBK bytes, but the ANSI code page here is " + std::to_string(GetACP());
  if (needs & kScreenAt96Dpi) {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    if (dpi != 96)
      why += (why.empty() ? "" : "; ") + std::string("the pixels compared are those of a 96-DPI screen, but this one is at ") +
             std::to_string(dpi) + " DPI";
  }
  return why;
}

// Sends keys through SendInput, in order: each a virtual key and whether it is released.
inline void SendKeys(std::initializer_list<std::pair<WORD, bool>> keys) {
  std::vector<INPUT> inputs;
  for (const auto& [key, released] : keys) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = released ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Returns once every key pressed before the call has gone through the platform's input handling,
// so that a hotkey one of them hit has been posted to its window: SendInput only queues input on
// Windows. It presses F24, which no test presses otherwise, as a hotkey of a message-only window
// of the calling thread, and waits for it; input is handled in order. False after 10 s without.
inline bool KeysHandled() {
  constexpr int kId = 1;
  HWND window = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (!window) return false;
  bool arrived = false;
  if (RegisterHotKey(window, kId, 0, VK_F24)) {
    SendKeys({{VK_F24, false}, {VK_F24, true}});
    for (const ULONGLONG end = GetTickCount64() + 10000; !arrived && GetTickCount64() < end; Sleep(10)) {
      MSG message;
      arrived = PeekMessageA(&message, window, WM_HOTKEY, WM_HOTKEY, PM_REMOVE) && message.wParam == kId;
    }
    UnregisterHotKey(window, kId);
  }
  DestroyWindow(window);
  return arrived;
}

// Moves the cursor to (x, y) and returns once it has stayed there for 200 ms, or after 5 s.
// Under Wine the X server may report a warp late, so that a program asking just after the move
// still finds the cursor where it was, or it is pulled back there, and on a busy machine a warp
// from a window onto the bare desktop often does not reach Wine's server at all; so the move is
// made again until it holds.
inline void MoveCursor(int x, int y) {
  SetCursorPos(x, y);
  ULONGLONG since = GetTickCount64();
  for (const ULONGLONG end = GetTickCount64() + 5000; GetTickCount64() < end; Sleep(10)) {
    POINT now{};
    GetCursorPos(&now);
    if (now.x != x || now.y != y) {
      SetCursorPos(x, y);
      since = GetTickCount64();
    }
    if (GetTickCount64() - since >= 200) return;
  }
}

// A left click at (x, y), the cursor moved there first and held.
inline void Click(int x, int y) {
  MoveCursor(x, y);
  INPUT inputs[2]{};
  inputs[0].type = inputs[1].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, inputs, sizeof(INPUT));
}

// Releases the foreground lock, so that this process may bring a window to the front: Windows
// refuses SetForegroundWindow to a process that did not get the last input, until the user
// presses Alt (see LockSetForegroundWindow). The Alt press wraps one of the unassigned key 0xE8,
// so that the focused window never sees a bare Alt tap, which would put it into menu mode
// (SC_KEYMENU) and swallow the next key; the key itself means nothing to any window. Returns
// once the press has gone through the platform.
inline bool ReleaseForegroundLock() {
  constexpr WORD kUnassigned = 0xE8;
  SendKeys({{VK_MENU, false}, {kUnassigned, false}, {kUnassigned, true}, {VK_MENU, true}});
  return KeysHandled();
}

// Brings a window to the front, releasing the foreground lock first, and returns once it is the
// foreground window; false after 10 s without.
inline bool BringToFront(HWND window) {
  if (GetForegroundWindow() == window) return true;
  if (!ReleaseForegroundLock()) return false;
  SetForegroundWindow(window);
  for (const ULONGLONG end = GetTickCount64() + 10000; GetTickCount64() < end; Sleep(10))
    if (GetForegroundWindow() == window) return true;
  return GetForegroundWindow() == window;
}

// A rectangle of the screen (screen coordinates) copied once with BitBlt, read in memory:
// GetPixel on the screen costs about 20 ms a pixel on Windows with desktop composition.
class ScreenCopy {
 public:
  explicit ScreenCopy(const RECT& area) : area_(area) {
    const int width = area.right - area.left, height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap && memory) {
      HGDIOBJ old = SelectObject(memory, bitmap);
      if (BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY)) {
        GdiFlush();
        const auto* first = static_cast<const uint32_t*>(bits);
        pixels_.assign(first, first + static_cast<size_t>(width) * height);
      }
      SelectObject(memory, old);
    }
    if (bitmap) DeleteObject(bitmap);
    if (memory) DeleteDC(memory);
    ReleaseDC(nullptr, screen);
  }

  // The colour at screen point (x, y); CLR_INVALID outside the copied rectangle or when the
  // copy failed.
  COLORREF Pixel(int x, int y) const {
    if (pixels_.empty() || x < area_.left || x >= area_.right || y < area_.top || y >= area_.bottom)
      return CLR_INVALID;
    const uint32_t bgr = pixels_[static_cast<size_t>(y - area_.top) * (area_.right - area_.left) + (x - area_.left)];
    return RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
  }

 private:
  RECT area_;
  std::vector<uint32_t> pixels_;
};

// One pixel of the screen, copied on its own.
inline COLORREF ScreenPixel(int x, int y) { return ScreenCopy(RECT{x, y, x + 1, y + 1}).Pixel(x, y); }

}  // namespace desktop

// Skips the test, with the reason, on a machine that lacks what `needs` names (desktop::Needs).
#define SKIP_UNLESS_MACHINE_HAS(needs)                                                   \
  do {                                                                                   \
    if (const std::string missing_ = ::desktop::Missing(needs); !missing_.empty())       \
      GTEST_SKIP() << missing_;                                                          \
  } while (0)
