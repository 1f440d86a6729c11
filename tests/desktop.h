// What the tests that use the desktop share, in the unit and the end-to-end ring alike: pixels
// read from a copy of the screen.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace desktop {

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
