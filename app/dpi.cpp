// The screen's DPI as the program sees it, and a layout's fonts at it.
#include "app/dpi.h"

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kLayoutDpi;
}

LOGFONTA LayoutFont(const LOGFONTA& record, int dpi) {
  LOGFONTA font = record;
  font.lfHeight = AtDpi(record.lfHeight, dpi);
  font.lfWidth = AtDpi(record.lfWidth, dpi);
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfOutPrecision = OUT_DEFAULT_PRECIS;
  font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font.lfQuality = PROOF_QUALITY;
  font.lfPitchAndFamily = DEFAULT_PITCH;
  return font;
}
