// Layouts at the DPI the platform gives the program: their pixels are those of a 96-DPI screen,
// and at another DPI every coordinate, size and font height is scaled to it, as dialog units are.
#pragma once

#include <windows.h>

#include <cstdint>

// The DPI the layouts are written for, at which they are used as they are.
inline constexpr int kLayoutDpi = 96;

// The DPI of the screen as the platform gives it to the calling thread, which sees it as its
// program does unless it has set a DPI awareness of its own. This program declares none: a
// platform that stretches such a program's windows (Windows 8.1 and later at any scaling,
// Windows Vista and 7 above 125 % with desktop composition, Wine 10) gives it 96; one that does
// not (Windows 7 at 125 %, Wine 8) gives it the display's own.
int ScreenDpi();

// A length of a layout at that DPI, to the nearest pixel (halves away from zero).
constexpr int32_t AtDpi(int32_t value, int dpi) {
  const int64_t scaled = int64_t{value} * dpi;
  return static_cast<int32_t>((scaled + (scaled < 0 ? -kLayoutDpi / 2 : kLayoutDpi / 2)) / kLayoutDpi);
}

// A rectangle of a layout, given by its left, top, width and height, at that DPI. Its edges are
// scaled rather than its size, so that rectangles that touch at 96 DPI touch at every DPI.
constexpr RECT AtDpi(int32_t left, int32_t top, int32_t width, int32_t height, int dpi) {
  return {AtDpi(left, dpi), AtDpi(top, dpi), AtDpi(left + width, dpi), AtDpi(top + height, dpi)};
}

// The font a control makes of a layout's font record at that DPI: the record's height and width
// scaled, with the default character set, precisions and pitch and proof quality, so that the
// platform's font mapper chooses the face.
LOGFONTW LayoutFont(const LOGFONTA& record, int dpi);
