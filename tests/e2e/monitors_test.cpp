// The program on a desktop with a monitor left of and above the primary one, where screen
// coordinates are negative: another program's windows sampled there, where the main window
// starts, and the main window moved there (its own boxes, its skinned caption's buttons, the
// contact window opened from there). Every case skips on a desktop without such a monitor;
// tools/test runs them in a two-monitor Wine session (their label: two-monitors).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/desktop.h"
#include "tests/e2e/boxes.h"
#include "tests/e2e/fixture_program.h"
#include "tests/e2e/harness.h"
#include "tests/fixtures/fixture.h"

namespace {

using namespace e2e;
using namespace main_controls;

// The monitor at the virtual screen's top-left corner, where that corner lies left of or above
// the primary monitor: all of the cases take place on it.
class OtherMonitor : public ::testing::Test {
 protected:
  void SetUp() override {
    const POINT corner{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN)};
    if (corner.x >= 0 && corner.y >= 0)
      GTEST_SKIP() << "no monitor of this desktop lies left of or above the primary one, where screen "
                      "coordinates are negative";
    HMONITOR monitor = MonitorFromPoint(corner, MONITOR_DEFAULTTONULL);
    if (!monitor)
      GTEST_SKIP() << "no monitor holds the virtual screen's top-left corner (" << corner.x << "," << corner.y
                   << "), where the cases take place";
    monitor_ = MonitorRect(monitor);
  }

  RECT monitor_{};
};

// A point of the fixture's main window, whose client area starts at the monitor's corner, and
// what the boxes show there.
struct Spot {
  const char* what;
  POINT at;  // client coordinates of the fixture's main window
  const char* window;
  std::string className, title;
  const char* reportedByPoint;  // what WindowFromPoint itself finds there, when it differs
};

std::vector<Spot> Spots() {
  using namespace fixture;
  return {
      {"the monitor's top-left pixel, the corner of the virtual screen", {0, 0}, "main", kMainClass, kMainTitle, nullptr},
      {"a control: the smaller sibling below the frame", {40, 45}, "inner", kBoxClass, "inner", "frame"},
      {"the frame where no sibling below it is", {180, 100}, "frame", "Button", "Frame", nullptr},
      {"of two equal siblings the upper", {50, 180}, "equal1", kBoxClass, "equal one", "cover"},
      {"the lower one where only it is", {90, 195}, "equal2", kBoxClass, "equal two", "cover"},
  };
}

// Handle, class, title and process, and x and y as negative decimals ("-760").
TEST_F(OtherMonitor, BoxesShowAnotherProgramsWindowsThere) {
  const POINT origin{monitor_.left, monitor_.top};
  Fixture host = StartFixture(Build::kI686, "--origin " + std::to_string(origin.x) + "," + std::to_string(origin.y));
  ASSERT_FALSE(host.windows.empty());
  ASSERT_EQ(WindowRect(host["main"]).left, origin.x);
  ASSERT_EQ(WindowRect(host["main"]).top, origin.y);
  Tool tool = StartTool();
  ASSERT_TRUE(tool.main);

  PressKey(VK_F1);
  for (const Spot& s : Spots()) {
    SCOPED_TRACE(s.what);
    const POINT at{origin.x + s.at.x, origin.y + s.at.y};
    HWND window = host[s.window];
    ASSERT_TRUE(window);
    EXPECT_EQ(WindowFromPoint(at), s.reportedByPoint ? host[s.reportedByPoint] : window);
    MoveCursor(at.x, at.y);
    EXPECT_TRUE(BoxesBecome(tool.main, Expected(window, s.className, s.title, at, host.exe)));
  }
}

// Centred on the screen, which is the primary monitor, wherever the virtual screen starts.
TEST_F(OtherMonitor, MainWindowStartsWhollyOnThePrimaryMonitor) {
  Tool tool = StartTool();
  ASSERT_TRUE(tool.main);
  const RECT window = WindowRect(tool.main);
  EXPECT_TRUE(Holds(MonitorRect(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY)), window));
  EXPECT_EQ(window.left, (GetSystemMetrics(SM_CXSCREEN) - AtThisDpi(240)) / 2);
  EXPECT_EQ(window.top, (GetSystemMetrics(SM_CYSCREEN) - AtThisDpi(404)) / 2);
}

// A started copy whose main window was moved to the middle of the other monitor, as the user
// drags it there, and brought to the front.
class MainWindowThere : public OtherMonitor {
 protected:
  void SetUp() override {
    OtherMonitor::SetUp();
    if (IsSkipped()) return;
    tool_ = StartTool();
    ASSERT_TRUE(tool_.main);
    place_ = WindowRect(tool_.main);
    OffsetRect(&place_, (monitor_.left + monitor_.right - place_.left - place_.right) / 2,
               (monitor_.top + monitor_.bottom - place_.top - place_.bottom) / 2);
    ASSERT_TRUE(Holds(monitor_, place_));
    ASSERT_TRUE(SetWindowPos(tool_.main, nullptr, place_.left, place_.top, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
    ASSERT_TRUE(WaitUntil([&] { return IsInPlace(); }));
    ASSERT_TRUE(BringToFront(tool_.main));
  }

  bool IsInPlace() const {
    const RECT now = WindowRect(tool_.main);
    return EqualRect(&now, &place_) != FALSE;
  }

  Tool tool_;
  RECT place_{};
};

TEST_F(MainWindowThere, BoxesSampleItsOwnWindowThere) {
  HWND handleBox = MainControl(tool_.main, kHandleBox);
  const RECT box = WindowRect(handleBox);
  const struct {
    const char* what;
    POINT at;
    HWND window;
    std::string className, title;
  } kSpots[] = {
      // The tick writes the handle box first, and the title it then asks of it is that handle.
      {"the handle box", {(box.left + box.right) / 2, (box.top + box.bottom) / 2}, handleBox, "Edit",
       Decimal(handleBox)},
      {"the caption", {(place_.left + place_.right) / 2, place_.top + GetSystemMetrics(SM_CYFIXEDFRAME) + 4},
       tool_.main, kFrameClass, WindowText(tool_.main)},
  };
  PressKey(VK_F1);
  for (const auto& s : kSpots) {
    SCOPED_TRACE(s.what);
    MoveCursor(s.at.x, s.at.y);
    EXPECT_TRUE(BoxesBecome(tool_.main, Expected(s.window, s.className, s.title, s.at, "vantrel.exe")));
  }
}

LRESULT HitAt(HWND window, POINT at) {
  DWORD_PTR hit = HTNOWHERE;
  SendMessageTimeoutA(window, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y), SMTO_ABORTIFHUNG, 2000, &hit);
  return static_cast<LRESULT>(hit);
}

// The skinned caption's buttons are found at negative points and pressed there: the skin takes
// the pointer's position from the messages (signed 16-bit values) to see whether the mouse
// button is let go over the caption button it was pressed on. The boxes, which read the
// position of a hit test themselves, answer it there too.
TEST_F(MainWindowThere, CaptionButtonsAreFoundAndActThere) {
  POINT minimize{}, close{};
  ASSERT_TRUE(FindCaptionHit(tool_.main, HTMINBUTTON, minimize));
  ASSERT_TRUE(FindCaptionHit(tool_.main, HTCLOSE, close));
  EXPECT_TRUE(PtInRect(&monitor_, minimize));
  EXPECT_TRUE(PtInRect(&monitor_, close));
  EXPECT_LT(minimize.x, close.x);
  EXPECT_EQ(HitAt(tool_.main, {(place_.left + place_.right) / 2, minimize.y}), HTCAPTION);
  // A box's text line is its client area, the strips above and below it its border.
  const RECT text = ClientRectOnScreen(MainControl(tool_.main, kHandleBox));
  const POINT middle{(text.left + text.right) / 2, (text.top + text.bottom) / 2};
  EXPECT_EQ(HitAt(MainControl(tool_.main, kHandleBox), middle), HTCLIENT);
  EXPECT_EQ(HitAt(MainControl(tool_.main, kHandleBox), {middle.x, text.top - 1}), HTBORDER);

  // Clicks as the user gives them: the press reaches the caption as WM_NCLBUTTONDOWN, and, the
  // skin having captured the mouse, the release as WM_LBUTTONUP in client coordinates. Under
  // Wine without a window manager they reach a caption only because the session has Wine draw
  // the frames itself (tools/wine-session); left to a manager, the caption is no part of the
  // window for Wine's server, and the click goes to the desktop.
  Click(minimize.x, minimize.y);
  EXPECT_TRUE(WaitUntil([&] { return IsIconic(tool_.main) != FALSE; }));
  PostMessageA(tool_.main, WM_SYSCOMMAND, SC_RESTORE, 0);
  ASSERT_TRUE(WaitUntil([&] { return !IsIconic(tool_.main) && IsInPlace(); }));
  ASSERT_TRUE(BringToFront(tool_.main));
  Click(close.x, close.y);
  EXPECT_EQ(tool_.process.WaitForExit(), 0u);
}

TEST_F(MainWindowThere, ContactWindowOpensCentredOnTheScreenAndGivesTheMainWindowBack) {
  ClickWindow(MainControl(tool_.main, kContactButton));
  HWND contact = WaitForProcessWindow(tool_.process.id(), L"", kFrameClass);
  ASSERT_TRUE(contact);
  const RECT r = WindowRect(contact);
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - AtThisDpi(230)) / 2);
  EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - AtThisDpi(81)) / 2);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(tool_.main); }));
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == contact; }));

  POINT close{};
  ASSERT_TRUE(FindCaptionHit(contact, HTCLOSE, close));
  Click(close.x, close.y);
  EXPECT_TRUE(WaitUntil([&] { return !IsWindow(contact); }));
  EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(tool_.main) != FALSE; }));
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == tool_.main; }));
  EXPECT_TRUE(IsInPlace());
  EXPECT_TRUE(FocusReaches(tool_.main, kContactButton));
}

}  // namespace
