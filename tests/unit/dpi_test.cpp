// Layout lengths and fonts at a DPI: unchanged at 96, scaled to the nearest pixel elsewhere, and
// rectangles that touch at 96 DPI touching at every DPI.
#include <gtest/gtest.h>

#include "app/dpi.h"

namespace {

TEST(AtDpi, ScalesToTheNearestPixelWithHalvesAwayFromZero) {
  const struct {
    int32_t value;
    int dpi;
    int32_t scaled;
  } cases[] = {
      {19, 96, 19},   {-19, 96, -19}, {0, 144, 0},     {19, 120, 24},  {-19, 120, -24},
      {-14, 120, -18}, {33, 120, 41},  {28, 120, 35},   {1, 144, 2},    {-1, 144, -2},
      {-12, 144, -18}, {404, 144, 606}, {404, 120, 505}, {240, 72, 180}, {3, 72, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(AtDpi(c.value, c.dpi), c.scaled) << c.value << " at " << c.dpi << " DPI";
}

TEST(AtDpi, KeepsRectanglesThatTouchTouching) {
  // The key-code caption and the box right of it, which touch at 96 DPI.
  for (int dpi : {96, 120, 144, 168, 192}) {
    const RECT caption = AtDpi(16, 343, 104, 24, dpi), box = AtDpi(120, 343, 48, 24, dpi);
    EXPECT_EQ(caption.right, box.left) << dpi << " DPI";
    EXPECT_EQ(caption.top, box.top) << dpi << " DPI";
  }
  const RECT same = AtDpi(17, 294, 16, 24, 96);
  EXPECT_EQ(same.left, 17);
  EXPECT_EQ(same.top, 294);
  EXPECT_EQ(same.right, 33);
  EXPECT_EQ(same.bottom, 318);
}

TEST(LayoutFont, ScalesTheSizeAndLeavesTheFaceToTheMapper) {
  const LOGFONTA record{-19, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 3, 2, 1, 0x31, ""};
  for (int dpi : {96, 144}) {
    const LOGFONTW font = LayoutFont(record, dpi);
    EXPECT_EQ(font.lfHeight, dpi == 96 ? -19 : -29);
    EXPECT_EQ(font.lfWidth, 0);
    EXPECT_EQ(font.lfWeight, FW_NORMAL);
    EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
    EXPECT_EQ(font.lfOutPrecision, OUT_DEFAULT_PRECIS);
    EXPECT_EQ(font.lfClipPrecision, CLIP_DEFAULT_PRECIS);
    EXPECT_EQ(font.lfQuality, PROOF_QUALITY);
    EXPECT_EQ(font.lfPitchAndFamily, DEFAULT_PITCH);
    EXPECT_STREQ(font.lfFaceName, L"");
  }
  const LOGFONTA named{-12, 0, 0, 0, FW_BOLD, 1, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"};
  const LOGFONTW font = LayoutFont(named, 96);
  EXPECT_STREQ(font.lfFaceName, L"Arial");
  EXPECT_EQ(font.lfWeight, FW_BOLD);
  EXPECT_EQ(font.lfItalic, 1);
}

}  // namespace
