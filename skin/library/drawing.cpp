// The library's drawing helpers: an off-screen 32-bit surface written pixel by pixel, and the
// filled lines and edges the frames, buttons and edit borders are made of.
#include "skin/library/internal.h"

namespace skin {

bool Surface::Create(HDC target, int w, int h) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  bitmap = CreateDIBSection(target, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!bitmap) return false;
  dc = CreateCompatibleDC(target);
  if (!dc) return false;
  previous = SelectObject(dc, bitmap);
  pixels = static_cast<uint32_t*>(bits);
  width = w;
  height = h;
  return true;
}

Surface::~Surface() {
  if (dc) {
    SelectObject(dc, previous);
    DeleteDC(dc);
  }
  if (bitmap) DeleteObject(bitmap);
}

void Surface::Set(int x, int y, uint32_t colour) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  pixels[y * width + x] = (colour & 0xFF) << 16 | (colour & 0xFF00) | (colour >> 16 & 0xFF);
}

uint32_t Surface::Get(int x, int y) const {
  const uint32_t p = pixels[y * width + x];
  return (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF);
}

void Fill(HDC dc, const RECT& rect, COLORREF colour) {
  SetDCBrushColor(dc, colour);
  FillRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void Line(HDC dc, int left, int top, int right, int bottom, COLORREF colour) {
  const RECT r{left, top, right, bottom};
  Fill(dc, r, colour);
}

// One ring of an edge: top and left in one colour, bottom and right in the other.
void EdgeRing(HDC dc, const RECT& r, COLORREF topLeft, COLORREF bottomRight) {
  Line(dc, r.left, r.top, r.right - 1, r.top + 1, topLeft);
  Line(dc, r.left, r.top, r.left + 1, r.bottom - 1, topLeft);
  Line(dc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
  Line(dc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
}

void SunkenEdge(HDC dc, RECT r) {
  EdgeRing(dc, r, g_skin.palette[kSkinShadow], g_skin.palette[kSkinHighlight]);
  InflateRect(&r, -1, -1);
  EdgeRing(dc, r, g_skin.palette[kSkinDarkShadow], g_skin.palette[kSkinLight]);
}

}  // namespace skin
