// The screen's DPI as the program sees it, and a layout's fonts at it.
#include "app/dpi.h"

#include <cstring>

int ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
  if (screen) ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : kLayoutDpi;
}

LOGFONTW LayoutFont(const LOGFONTA& record, int dpi) {
  LOGFONTW font{};
  font.lfHeight = AtDpi(record.lfHeight, dpi);
  font.lfWidth = AtDpi(record.lfWidth, dpi);
  font.lfEscapement = record.lfEscapement;
  font.lfOrientation = record.lfOrientation;
  font.lfWeight = record.lfWeight;
  font.lfItalic = record.lfItalic;
  font.lfUnderline = record.lfUnderline;
  font.lfStrikeOut = record.lfStrikeOut;
  // A face name fills its 32 bytes without a terminating zero at most.
  const int face = static_cast<int>(strnlen(record.lfFaceName, LF_FACESIZE));
  const int converted = MultiByteToWideChar(CP_ACP, 0, record.lfFaceName, face, font.lfFaceName, LF_FACESIZE - 1);
  font.lfFaceName[converted > 0 ? converted : 0] = L'\0';
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfOutPrecision = OUT_DEFAULT_PRECIS;
  font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font.lfQuality = PROOF_QUALITY;
  font.lfPitchAndFamily = DEFAULT_PITCH;
  return font;
}
