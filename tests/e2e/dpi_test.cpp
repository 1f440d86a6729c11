// The program on a display that is not at 96 DPI. Where the platform gives it the display's own
// DPI (Windows 7 at 125 %, Wine 8), its text is whole: inside its control and its window, on the
// lines it has and over no other control, and every control lies inside its window. Where the
// platform stretches it (Windows 8.1 and later, Wine 10), it works in its own coordinates as at
// 96 DPI: its windows whole at their layouts' sizes, sampling over DPI-aware windows and others
// at their edges, the X and Y boxes in the coordinates it is given, F1, F2, the key-code viewer
// and the contact window. tools/test runs them (label dpi) in sessions at 120 and 144 DPI; each
// skips, saying why, where the platform does the other thing or the display is at 96 DPI.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "app/dpi.h"
#include "tests/desktop.h"
#include "tests/dpi_view.h"
#include "tests/e2e/boxes.h"
#include "tests/e2e/fixture_program.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/layout_looks.h"
#include "tests/fixtures/fixture.h"

namespace {

using namespace e2e;
using namespace main_controls;

// Whether `inner` lies inside `outer`; an empty rectangle (a control cut back to nothing, a text
// that draws no pixel) lies anywhere.
::testing::AssertionResult Inside(const RECT& outer, const RECT& inner) {
  return IsRectEmpty(&inner) ? ::testing::AssertionSuccess() : Holds(outer, inner);
}

bool Meet(const RECT& a, const RECT& b) {
  RECT common{};
  return IntersectRect(&common, &a, &b) != FALSE;
}

// A font of the test's own, deleted with it; the stock one is only borrowed.
class Font {
 public:
  explicit Font(const LOGFONTA* record) {
    if (!record) return;
    const LOGFONTW font = LayoutFont(*record, ScreenDpi());
    owned_ = CreateFontIndirectW(&font);
  }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;
  ~Font() {
    if (owned_) DeleteObject(owned_);
  }
  HFONT get() const { return owned_ ? owned_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)); }

 private:
  HFONT owned_ = nullptr;
};

// A memory device context with a white 32-bit bitmap of its own and a font selected.
class Canvas {
 public:
  Canvas(int width, int height, HFONT font) : width_(width), height_(height) {
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    oldBitmap_ = SelectObject(dc_, bitmap_);
    oldFont_ = SelectObject(dc_, font);
    PatBlt(dc_, 0, 0, width, height, WHITENESS);
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, RGB(0, 0, 0));
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;
  ~Canvas() {
    SelectObject(dc_, oldFont_);
    SelectObject(dc_, oldBitmap_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }

  // The smallest rectangle that holds every pixel drawn on; empty when there is none.
  RECT Drawn() const {
    GdiFlush();
    RECT drawn{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if ((bits_[y * width_ + x] & 0xFFFFFF) != 0xFFFFFF) {
          drawn.left = std::min<LONG>(drawn.left, x), drawn.right = std::max<LONG>(drawn.right, x + 1);
          drawn.top = std::min<LONG>(drawn.top, y), drawn.bottom = std::max<LONG>(drawn.bottom, y + 1);
        }
    return drawn.left < drawn.right ? drawn : RECT{};
  }

 private:
  int width_, height_;
  HDC dc_;
  HBITMAP bitmap_;
  uint32_t* bits_ = nullptr;
  HGDIOBJ oldBitmap_, oldFont_;
};

// The pixels that DrawTextW covers drawing `text` into `area` with `format`, unclipped, in the
// coordinates of `area`; and how many lines it takes there.
struct Ink {
  RECT drawn;
  int lines;
};

Ink InkOf(HFONT font, const std::wstring& text, const RECT& area, UINT format) {
  constexpr int kRoom = 80;  // around the area, for what reaches past it
  const int width = area.right - area.left, height = area.bottom - area.top;
  Canvas canvas(width + 2 * kRoom, height + 2 * kRoom, font);
  TEXTMETRICA metrics{};
  GetTextMetricsA(canvas.dc(), &metrics);
  RECT measured{kRoom, kRoom, kRoom + width, kRoom + height};
  DrawTextW(canvas.dc(), text.c_str(), -1, &measured, format | DT_CALCRECT);
  RECT at{kRoom, kRoom, kRoom + width, kRoom + height};
  DrawTextW(canvas.dc(), text.c_str(), -1, &at, format | DT_NOCLIP);
  RECT drawn = canvas.Drawn();
  if (!IsRectEmpty(&drawn)) OffsetRect(&drawn, area.left - kRoom, area.top - kRoom);
  return {drawn, metrics.tmHeight > 0 ? static_cast<int>((measured.bottom - measured.top) / metrics.tmHeight) : 0};
}

int LinesOf(const std::wstring& text) {
  int lines = 1;
  for (size_t at = text.find(L"\r\n"); at != std::wstring::npos; at = text.find(L"\r\n", at + 2)) ++lines;
  return lines;
}

using layout_looks::Look;
using layout_looks::kContactLooks;
using layout_looks::kMainLooks;

// Where a control's text shows, in screen coordinates, drawn as its kind draws it in the font
// the program makes for it at the DPI it sees, and how many lines it takes.
Ink TextOf(HWND control, const Look& row, const std::wstring& text) {
  const Font font(row.font);
  RECT client{};
  GetClientRect(control, &client);
  Ink ink{};
  switch (row.kind) {
    case ControlKind::Label: {
      static constexpr UINT kHorizontal[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
      static constexpr UINT kVertical[] = {DT_TOP, DT_VCENTER, DT_BOTTOM};
      UINT format = ByAlignment(kHorizontal, row.horizontalAlign);
      format |= row.wordWrap ? DT_WORDBREAK | DT_VCENTER : DT_SINGLELINE | ByAlignment(kVertical, row.verticalAlign);
      ink = InkOf(font.get(), text, client, format);
      break;
    }
    case ControlKind::Button: {
      // As the skin draws a centred multi-line push button: inside a margin of 3 pixels, the
      // lines' height placed in the middle.
      const RECT area{3, 3, client.right - 3, client.bottom - 3};
      const UINT format = DT_WORDBREAK | DT_CENTER;
      HDC dc = GetDC(nullptr);
      HGDIOBJ old = SelectObject(dc, font.get());
      RECT measured = area;
      DrawTextW(dc, text.c_str(), -1, &measured, format | DT_CALCRECT);
      SelectObject(dc, old);
      ReleaseDC(nullptr, dc);
      RECT placed = area;
      placed.top += (area.bottom - area.top - (measured.bottom - measured.top)) / 2;
      placed.bottom = placed.top + (measured.bottom - measured.top);
      ink = InkOf(font.get(), text, placed, format);
      break;
    }
    case ControlKind::EditBox: {
      // One line from the top of the client area, which the box makes one line high, inside the
      // margins.
      const LRESULT margins = SendMessageA(control, EM_GETMARGINS, 0, 0);
      const RECT line{LOWORD(margins), 0, client.right - HIWORD(margins), client.bottom};
      ink = InkOf(font.get(), text, line, DT_SINGLELINE | DT_LEFT | DT_TOP | DT_NOPREFIX);
      break;
    }
    case ControlKind::Timer:
      return {};
  }
  MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&ink.drawn), 2);
  return ink;
}

// Checks that every text of a window is whole: inside its control and the window's client area,
// on the lines it has, hidden by no control above it and over no other control's text. Wherever
// the program scales its layout, every control lies inside the client area too. `texts` are what
// the controls show, in list order.
void ExpectWholeText(HWND window, std::span<const Look> rows, const std::vector<std::wstring>& texts) {
  const std::vector<HWND> children = Children(window);
  ASSERT_EQ(children.size(), rows.size());
  const RECT client = ClientRectOnScreen(window);
  std::vector<Ink> inks(rows.size());
  for (size_t i = 0; i < rows.size(); ++i)
    if (IsWindowVisible(children[i])) inks[i] = TextOf(children[i], rows[i], texts[i]);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (!IsWindowVisible(children[i])) continue;
    SCOPED_TRACE(std::string(rows[i].name) + " \"" + WideToAnsi(texts[i]) + "\" drawn over " + Shown(inks[i].drawn));
    // A button's text belongs inside its edge, which the platform and the skin draw over its
    // client area; a label has none, and an edit box's lies outside its client area.
    RECT visible = ClientRectOnScreen(children[i]);
    if (rows[i].kind == ControlKind::Button)
      InflateRect(&visible, -GetSystemMetrics(SM_CXEDGE), -GetSystemMetrics(SM_CYEDGE));
    const RECT outer = WindowRect(children[i]);
    EXPECT_TRUE(Inside(client, outer)) << "the control " << Shown(outer) << " reaches out of its window " << Shown(client);
    if (texts[i].empty()) continue;
    EXPECT_TRUE(Inside(visible, inks[i].drawn)) << "cut by its control " << Shown(visible);
    EXPECT_TRUE(Inside(client, inks[i].drawn)) << "cut by its window " << Shown(client);
    EXPECT_EQ(inks[i].lines, LinesOf(texts[i])) << "lines";
    for (size_t j = 0; j < rows.size(); ++j) {
      if (j == i || !IsWindowVisible(children[j])) continue;
      const RECT other = WindowRect(children[j]);
      if (j < i) {
        EXPECT_FALSE(Meet(inks[i].drawn, other)) << "hidden by " << rows[j].name << " " << Shown(other);
      }
      EXPECT_FALSE(Meet(inks[i].drawn, inks[j].drawn)) << "over the text of " << rows[j].name;
    }
  }
}

// What the main window's controls show, in list order: their captions, and in the boxes the
// widest texts they take on one line (a handle, the screen's coordinates with a minus sign, a
// double-byte character for the key-code viewer) or a line of both kinds of characters.
std::vector<std::wstring> MainWindowTexts() {
  const std::wstring x = std::to_wstring(1 - GetSystemMetrics(SM_CXSCREEN));
  const std::wstring y = std::to_wstring(1 - GetSystemMetrics(SM_CYSCREEN));
  std::vector<std::wstring> texts;
  for (const Look& row : kMainLooks) {
    const std::string name = row.name;
    if (name == kHandleBox) texts.push_back(L"-2147483648");
    else if (name == kCursorXBox) texts.push_back(x);
    else if (name == kCursorYBox) texts.push_back(y);
    else if (name == kKeyCodeBox) texts.push_back(L"中");
    else if (row.kind == ControlKind::EditBox) texts.push_back(L"Wg中");
    else texts.push_back(row.text);
  }
  return texts;
}

// Why the check does not apply here; empty when it does.
std::string NotScaled() {
  const std::string missing = desktop::Missing(desktop::kCodePage936);
  if (!missing.empty() || ScreenDpi() != kLayoutDpi) return missing;
  return "the program sees 96 DPI, where it uses its layouts as written (the layout and pixel tests check them, "
         "and there the X label covers the first pixel of the X box's text)";
}

TEST(TextAtThisDpi, MainWindowShowsEveryTextWhole) {
  if (const std::string why = NotScaled(); !why.empty()) GTEST_SKIP() << why;
  Tool tool = StartTool();
  ASSERT_TRUE(tool.main);
  ExpectWholeText(tool.main, kMainLooks, MainWindowTexts());
}

TEST(TextAtThisDpi, ContactWindowShowsEveryTextWhole) {
  if (const std::string why = NotScaled(); !why.empty()) GTEST_SKIP() << why;
  Tool tool = StartTool();
  ASSERT_TRUE(tool.main);
  ASSERT_TRUE(BringToFront(tool.main));
  ClickWindow(MainControl(tool.main, kContactButton));
  HWND contact = WaitForProcessWindow(tool.process.id(), L"", kFrameClass);
  ASSERT_TRUE(contact);
  ExpectWholeText(contact, kContactLooks, {contact_window_rows::kText});
}

// How the platform shows a program that is not DPI-aware here: the DPI that a DPI-aware program
// sees and the one the tool (and this test, which declares no awareness either) is given.
struct Scaling {
  int display = 0, program = 0;

  // A length in the program's coordinates, in physical pixels.
  LONG Physical(LONG value) const { return MulDiv(value, display, program); }
  RECT Physical(const RECT& r) const { return {Physical(r.left), Physical(r.top), Physical(r.right), Physical(r.bottom)}; }
};

// Why the scaled cases cannot run here; empty when they can.
std::string Unscaled(Scaling& scaling) {
  if (std::string missing = dpi_view::Missing(); !missing.empty()) return missing;
  scaling.program = ScreenDpi();
  dpi_view::Aware aware;
  if (!aware.ok()) return "this thread cannot be made DPI-aware";
  scaling.display = ScreenDpi();
  if (scaling.display == scaling.program)
    return "this platform gives a program that is not DPI-aware the display's own " + std::to_string(scaling.display) +
           " DPI and does not stretch its windows" +
           (scaling.display == kLayoutDpi ? "" : " (TextAtThisDpi checks the program there)");
  return "";
}

// Whether two rectangles are the same within a pixel at each edge: a stretched window's edges
// are its own scaled and rounded.
::testing::AssertionResult Near(const RECT& seen, const RECT& expected) {
  if (std::abs(seen.left - expected.left) <= 1 && std::abs(seen.top - expected.top) <= 1 &&
      std::abs(seen.right - expected.right) <= 1 && std::abs(seen.bottom - expected.bottom) <= 1)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Shown(seen) << " is not " << Shown(expected);
}

// The window in the program's coordinates and in physical pixels: the size of its layout, and
// stretched as a whole onto the screen.
void ExpectStretchedWhole(HWND window, const Scaling& scaling, int width, int height) {
  const RECT own = WindowRect(window);
  EXPECT_EQ(own.right - own.left, width);
  EXPECT_EQ(own.bottom - own.top, height);
  EXPECT_EQ(own.left, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
  EXPECT_EQ(own.top, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
  dpi_view::Aware aware;
  const RECT physical = WindowRect(window);
  EXPECT_TRUE(Near(physical, scaling.Physical(own)));
  EXPECT_TRUE(Inside(MonitorRect(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)), physical)) << Shown(physical) << " is not on the screen";
}

// The cursor moved to a physical pixel, and where the tool's GetCursorPos finds it then.
POINT MoveCursorTo(POINT physical) {
  {
    dpi_view::Aware aware;
    MoveCursor(physical.x, physical.y);
  }
  dpi_view::Unaware unaware;
  POINT own{};
  GetCursorPos(&own);
  return own;
}

// Where the platform stretches the tool: a started copy, seen both ways.
class ScaledDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const std::string why = Unscaled(scaling_); !why.empty()) GTEST_SKIP() << why;
    tool_ = StartTool();
    ASSERT_TRUE(tool_.main);
    ASSERT_TRUE(BringToFront(tool_.main));
  }

  // The physical centre of a control of the main window.
  POINT CentreOf(MainControlName name) const {
    dpi_view::Aware aware;
    const RECT r = WindowRect(MainControl(tool_.main, name));
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }

  Scaling scaling_;
  Tool tool_;
};

// Each coloured caption shows in its colour inside the physical rectangle of its label: the
// window is drawn whole, each part where its scaled layout puts it.
TEST_F(ScaledDisplay, WindowsShowWholeAtTheirLayoutsSizes) {
  SCOPED_TRACE("the display at " + std::to_string(scaling_.display) + " DPI, the program at " +
               std::to_string(scaling_.program));
  ExpectStretchedWhole(tool_.main, scaling_, 240, 404);
  dpi_view::Aware aware;
  const RECT window = WindowRect(tool_.main);
  const std::vector<HWND> children = Children(tool_.main);
  ASSERT_EQ(children.size(), kMainLooks.size());
  for (size_t i = 0; i < children.size(); ++i) {
    const Look& look = kMainLooks[i];
    if (look.kind != ControlKind::Label || !look.font) continue;
    SCOPED_TRACE(look.name);
    const COLORREF colour = look.textColour;
    const RECT r = WindowRect(children[i]);
    EXPECT_TRUE(WaitUntil([&] {
      const desktop::ScreenCopy shot(window);
      for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
          const COLORREF c = shot.Pixel(x, y);
          if (std::abs(GetRValue(c) - GetRValue(colour)) + std::abs(GetGValue(c) - GetGValue(colour)) +
                  std::abs(GetBValue(c) - GetBValue(colour)) < 96)
            return true;
        }
      return false;
    }, 3000)) << "no pixel of its colour in " << Shown(r);
  }
}

// The boxes over a DPI-aware window and over one that is not, at the corner pixels of each: the
// tool finds the window under the point it is given for the cursor, and the X and Y boxes show
// that point, the coordinates GetCursorPos gives a program that is not DPI-aware.
TEST_F(ScaledDisplay, SamplesDpiAwareAndUnawareWindowsAtTheirEdges) {
  Fixture host = StartFixture(Build::kI686, "--dpi-windows");
  ASSERT_FALSE(host.windows.empty());
  const struct {
    const char* name;
    const char* title;
  } windows[] = {{"aware", fixture::kAwareTitle}, {"unaware", fixture::kUnawareTitle}};
  PressKey(VK_F1);
  for (const auto& w : windows) {
    HWND window = host[w.name];
    ASSERT_TRUE(window);
    RECT physical{};
    {
      dpi_view::Aware aware;
      physical = WindowRect(window);
    }
    const POINT corners[] = {{physical.left, physical.top}, {physical.right - 1, physical.top},
                             {physical.left, physical.bottom - 1}, {physical.right - 1, physical.bottom - 1}};
    for (const POINT corner : corners) {
      const POINT own = MoveCursorTo(corner);
      SCOPED_TRACE(std::string(w.name) + " window, at (" + std::to_string(corner.x) + "," + std::to_string(corner.y) +
                   ") on the screen, (" + std::to_string(own.x) + "," + std::to_string(own.y) + ") for the tool");
      EXPECT_NEAR(own.x, MulDiv(corner.x, scaling_.program, scaling_.display), 1);
      EXPECT_NEAR(own.y, MulDiv(corner.y, scaling_.program, scaling_.display), 1);
      EXPECT_TRUE(BoxesBecome(tool_.main, Expected(window, fixture::kBoxClass, w.title, own, host.exe)));
      std::printf("%s window: the cursor at (%ld,%ld) on the screen is at (%ld,%ld) for the tool\n", w.name,
                  corner.x, corner.y, own.x, own.y);
    }
  }
}

// Returns once the tool has handled every key pressed and every message posted to it before the
// call: the keys have gone through the platform, and the modify flag posted to a box that no
// tick writes comes back set.
bool PostedMessagesHandled(HWND main) {
  return desktop::KeysHandled() && PostedMessagesHandledBy(MainControl(main, kKeyCodeBox));
}

// F1 starts sampling and F2 stops it, the key-code viewer shows a typed key's code, and the
// contact window opens from its button, whole at its layout's size, and closes with Esc.
TEST_F(ScaledDisplay, HotkeysKeyCodeViewerAndContactWindowWorkAsAt96Dpi) {
  HWND hint = MainControl(tool_.main, kHotkeyHint);
  const POINT overHint = MoveCursorTo(CentreOf(kHotkeyHint));
  PressKey(VK_F1);
  const Boxes atHint = Expected(hint, "VantrelLabel", WindowText(hint), overHint, "vantrel.exe");
  ASSERT_TRUE(BoxesBecome(tool_.main, atHint));
  PressKey(VK_F2);
  ASSERT_TRUE(PostedMessagesHandled(tool_.main));
  MoveCursorTo(CentreOf(kPositionCaption));
  const ULONGLONG end = GetTickCount64() + 500;
  for (; GetTickCount64() < end; Sleep(20)) ASSERT_EQ(ReadBoxes(tool_.main), atHint) << "the boxes changed after F2";

  ASSERT_TRUE(FocusReaches(tool_.main, kKeyCodeBox));
  TypeText("a");
  EXPECT_TRUE(WaitUntil([&] { return WindowText(MainControl(tool_.main, kKeyCodeLabel)) == "97"; }));

  const POINT button = CentreOf(kContactButton);
  {
    dpi_view::Aware aware;
    Click(button.x, button.y);
  }
  HWND contact = WaitForProcessWindow(tool_.process.id(), L"", kFrameClass);
  ASSERT_TRUE(contact);
  ExpectStretchedWhole(contact, scaling_, 230, 81);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(tool_.main); }));
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == contact; }));
  PressKey(VK_ESCAPE);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(contact); }));
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(tool_.main) != FALSE; }));
  EXPECT_TRUE(tool_.process.Running());
}

}  // namespace
