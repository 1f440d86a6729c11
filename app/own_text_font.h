// The font the program's own words are drawn in: the one asked for where it has a glyph for every
// character of the text, otherwise one of the same size and weight that has them. Shared by the
// frame's labels and buttons and the skinning library's captions, so it uses nothing but the
// platform (the library is built without the C++ library).
#pragma once

#include <windows.h>

namespace own_text_font {

// Whether `font` has a glyph for every character of the text but the control characters: a line
// break has none in most fonts, and needs none. A font the platform cannot tell about counts as
// covering, so that it is kept.
inline bool Covers(HDC dc, HFONT font, const wchar_t* text, int length) {
  const HGDIOBJ previous = SelectObject(dc, font);
  bool covers = true;
  WORD glyphs[64];
  for (int start = 0; covers && start < length; start += 64) {
    const int count = length - start < 64 ? length - start : 64;
    if (GetGlyphIndicesW(dc, text + start, count, glyphs, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR) break;
    for (int i = 0; i < count; ++i)
      if (glyphs[i] == 0xFFFF && text[start + i] >= 0x20) covers = false;
  }
  SelectObject(dc, previous);
  return covers;
}

// A font like `asked` (the font `askedFont` was made from) that has a glyph for every character of
// the text, made when `askedFont` lacks one; nullptr when it lacks none, or when nothing below has
// them all, and the caller keeps its own.
//
// Where the system's code page is the program's own (936), the font asked for has them, and
// nothing changes. Elsewhere the font mapper gives a font for the system's language, which has no
// Chinese glyphs under code pages 1252 and 932, nor glyphs for many simplified characters under
// 950. So two fonts are tried, the first that has them all is taken:
// - one of the code page's character set, the face left to the mapper: the system's own font for
//   its language, which is what Wine 10's default theme lacks at 936 (its caption font is Tahoma,
//   linked to Chinese fonts of Windows only);
// - SimSun with the GB2312 character set, the program's words being Simplified Chinese. SimSun
//   covers all of GBK. Windows Vista and 7 install every language's fonts on every system, and
//   Microsoft's font lists for Windows 10 and 11 count SimSun among the fonts of every
//   installation, not among the Chinese supplemental fonts added on demand (SimHei, KaiTi,
//   FangSong, DengXian); it is also the face a Chinese Windows draws such text in. Under Wine,
//   which has no SimSun, the mapper takes the installed font with that character set.
inline HFONT CreateFallback(HDC dc, HFONT askedFont, const LOGFONTW& asked, const wchar_t* text, int length) {
  if (Covers(dc, askedFont, text, length)) return nullptr;
  struct Candidate {
    BYTE charset;
    const wchar_t* face;
  };
  Candidate candidates[2] = {{DEFAULT_CHARSET, L""}, {GB2312_CHARSET, L"SimSun"}};
  CHARSETINFO codePage{};
  const bool known = TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<UINT_PTR>(GetACP())), &codePage,
                                          TCI_SRCCODEPAGE) != 0;
  candidates[0].charset = static_cast<BYTE>(codePage.ciCharset);
  for (int i = known ? 0 : 1; i < 2; ++i) {
    LOGFONTW font = asked;
    font.lfCharSet = candidates[i].charset;
    lstrcpynW(font.lfFaceName, candidates[i].face, LF_FACESIZE);
    HFONT made = CreateFontIndirectW(&font);
    if (made && Covers(dc, made, text, length)) return made;
    if (made) DeleteObject(made);
  }
  return nullptr;
}

}  // namespace own_text_font
