// Frame pieces with real windows in the test process: the edit box's content-changed event, its
// hit test and its background colour, the notifications the frame sends back to its controls, the
// maximized start position, the timer control's period rules and the end of a modal run.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/frame.h"
#include "app/message_loop.h"
#include "tests/desktop.h"
#include "tests/thread_window.h"

namespace {

int changes = 0;
void CountChange() { ++changes; }

int clicks = 0;
void CountClick() { ++clicks; }

int ticks = 0;
ULONGLONG lastTick = 0;
void CountTick() {
  ++ticks;
  lastTick = GetTickCount64();
}

constexpr ControlLayout kControls[] = {
    {.name = "box", .kind = ControlKind::EditBox, .left = 0, .top = 0, .width = 100, .height = 24,
     .tabStop = true, .borderStyle = ControlBorder::Sunken, .backColour = 0xFFFFFF, .maxLength = 1,
     .onEvent = CountChange},
    {.name = "clock", .kind = ControlKind::Timer, .left = 0, .top = 30, .width = 10, .height = 10,
     .onEvent = CountTick},
    {.name = "button", .kind = ControlKind::Button, .left = 110, .top = 0, .width = 60, .height = 24,
     .text = L"OK", .onEvent = CountClick},
};

constexpr WindowLayout kWindow{
    .title = L"frame test", .width = 200, .height = 120, .controls = kControls,
};

// What the creation handler saw of its window.
struct CreationView {
  bool ran = false, windowVisible = true, controlsExist = false;
} creation;

extern const WindowLayout kCreatedWindow;
void RecordCreation() {
  creation.ran = true;
  creation.windowVisible = IsWindowVisible(GetControlHandle(kCreatedWindow)) != FALSE;
  creation.controlsExist = IsWindow(GetControlHandle(kCreatedWindow, "box")) != FALSE;
}

const WindowLayout kCreatedWindow{
    .title = L"creation test", .width = 200, .height = 120, .controls = kControls, .onCreate = RecordCreation,
};

// Dispatches this thread's messages as the frame's loops do until the condition holds or the
// time is up.
bool PumpUntil(const auto& condition, DWORD milliseconds) {
  const ULONGLONG end = GetTickCount64() + milliseconds;
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchOne(message);
    if (condition()) return true;
    if (GetTickCount64() >= end) return condition();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
}

class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(LoadWindow(kWindow, nullptr, false));
    window_ = GetControlHandle(kWindow);
    changes = clicks = ticks = 0;
  }
  void TearDown() override {
    if (IsWindow(window_)) DestroyWindow(window_);
  }
  HWND Box() { return GetControlHandle(kWindow, "box"); }
  HWND window_ = nullptr;
};

TEST(FrameLoading, CreationHandlerRunsWithTheControlsInPlaceBeforeTheWindowShows) {
  ASSERT_TRUE(LoadWindow(kCreatedWindow, nullptr, false));
  HWND window = GetControlHandle(kCreatedWindow);
  EXPECT_TRUE(creation.ran);
  EXPECT_FALSE(creation.windowVisible);
  EXPECT_TRUE(creation.controlsExist);
  EXPECT_TRUE(IsWindowVisible(window));
  // Loading an open layout again keeps the one window.
  EXPECT_TRUE(LoadWindow(kCreatedWindow, nullptr, false));
  EXPECT_EQ(GetControlHandle(kCreatedWindow), window);
  DestroyWindow(window);
}

TEST_F(Frame, EachContentWriteRaisesTheEventOnceAfterTheTextIsInPlace) {
  WriteText(kWindow, "box", "hello");
  EXPECT_EQ(changes, 1);
  WriteText(kWindow, "box", "hello");  // unchanged text: still one event
  EXPECT_EQ(changes, 2);
  WriteText(kWindow, "box", "");
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(ReadText(kWindow, "box"), "");
}

// The notification codes the box got from itself, through a subclass over the frame's.
std::vector<WORD> boxNotifications;
WNDPROC frameBoxProc;
LRESULT CALLBACK RecordingBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && reinterpret_cast<HWND>(lParam) == hwnd) boxNotifications.push_back(HIWORD(wParam));
  return CallWindowProcA(frameBoxProc, hwnd, message, wParam, lParam);
}

// Typing and clicking still raise their events through the notifications sent back; a write
// brings the box no EN_UPDATE, which no control kind handles.
TEST_F(Frame, ControlsGetBackTheNotificationsTheirKindHandlesOnly) {
  boxNotifications.clear();
  frameBoxProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrA(Box(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingBoxProc)));
  WriteText(kWindow, "box", "");
  EXPECT_EQ(changes, 1);
  SendMessageA(Box(), WM_CHAR, 'x', 1);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(ReadText(kWindow, "box"), "x");
  SetWindowLongPtrA(Box(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(frameBoxProc));
  EXPECT_FALSE(boxNotifications.empty());
  for (WORD code : boxNotifications) EXPECT_EQ(code, EN_CHANGE);

  SendMessageA(GetControlHandle(kWindow, "button"), BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);
}

TEST_F(Frame, MaximumLengthLimitsTypingButNotAWrittenText) {
  WriteText(kWindow, "box", "a much longer text");
  EXPECT_EQ(ReadText(kWindow, "box"), "a much longer text");

  WriteText(kWindow, "box", "");
  SendMessageA(Box(), WM_CHAR, 'x', 1);
  SendMessageA(Box(), WM_CHAR, 'y', 1);
  EXPECT_EQ(ReadText(kWindow, "box"), "x");
}

TEST_F(Frame, TimerRunsWhileItsPeriodIsPositive) {
  WritePeriod(kWindow, "clock", 20);
  EXPECT_TRUE(PumpUntil([] { return ticks >= 3; }, 5000));
  for (int32_t stop : {0, -5}) {
    WritePeriod(kWindow, "clock", 20);
    ASSERT_TRUE(PumpUntil([] { return ticks > 0; }, 5000));
    WritePeriod(kWindow, "clock", stop);
    EXPECT_EQ(ReadPeriod(kWindow, "clock"), 0);
    ticks = 0;
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(ticks, 0) << "after writing " << stop;
  }
}

TEST_F(Frame, AnEqualPeriodKeepsThePhase) {
  constexpr int32_t kPeriod = 400;
  WritePeriod(kWindow, "clock", kPeriod);
  ASSERT_TRUE(PumpUntil([] { return ticks >= 1; }, 5000));
  const ULONGLONG first = lastTick;
  PumpUntil([&] { return GetTickCount64() >= first + kPeriod / 2; }, 5000);
  WritePeriod(kWindow, "clock", kPeriod);  // a restart would put the next tick at 1.5 periods
  ASSERT_TRUE(PumpUntil([] { return ticks >= 2; }, 5000));
  EXPECT_LT(lastTick - first, static_cast<ULONGLONG>(kPeriod * 5 / 4));
}

TEST_F(Frame, DestroyingTheWindowStopsTheTimer) {
  WritePeriod(kWindow, "clock", 20);
  ASSERT_TRUE(PumpUntil([] { return ticks > 0; }, 5000));
  HWND clock = GetControlHandle(kWindow, "clock");
  DestroyWindow(window_);
  EXPECT_FALSE(IsWindow(clock));
  ticks = 0;
  PumpUntil([] { return false; }, 200);
  EXPECT_EQ(ticks, 0);
}

// How a handler inside the modal run ends it, once.
enum class ModalEnd { kClose, kDestroy, kQuit };
ModalEnd modalEnd = ModalEnd::kClose;
int modalEndings = 0;

extern const WindowLayout kModalWindow;
void EndModalRun() {
  if (modalEndings++ > 0) return;
  HWND modal = GetControlHandle(kModalWindow);
  switch (modalEnd) {
    case ModalEnd::kClose: SendMessageA(modal, WM_CLOSE, 0, 0); break;
    case ModalEnd::kDestroy: DestroyWindow(modal); break;
    case ModalEnd::kQuit: PostQuitMessage(0); break;
  }
}

constexpr ControlLayout kModalControls[] = {
    {.name = "end", .kind = ControlKind::Timer, .left = 0, .top = 0, .width = 10, .height = 10, .period = 50,
     .onEvent = EndModalRun},
};

const WindowLayout kModalWindow{
    .title = L"modal test", .width = 160, .height = 80, .controls = kModalControls,
};

// However the modal run ends, the window it disabled is enabled again before the modal window
// is hidden, so that the platform activates it rather than another program's window below it,
// and it takes typed keys.
TEST_F(Frame, AModalRunGivesTheWindowsItDisabledBackHoweverItEnds) {
  const struct {
    const char* name;
    ModalEnd end;
  } cases[] = {{"closed", ModalEnd::kClose}, {"destroyed from a handler", ModalEnd::kDestroy},
               {"ended by WM_QUIT", ModalEnd::kQuit}};
  // Another program's window, right below this one: the one the platform would activate next.
  ThreadWindow other("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 200, 120});
  ASSERT_TRUE(other.hwnd());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(desktop::BringToFront(other.hwnd()));
    ASSERT_TRUE(desktop::BringToFront(window_));
    // Windows puts the window it brings to the foreground on top; Wine 8 and 10 leave it below
    // the window of the other thread.
    SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == Box(); }, 5000));
    WriteText(kWindow, "box", "");
    modalEnd = c.end;
    modalEndings = 0;

    ASSERT_TRUE(LoadWindow(kModalWindow, nullptr, true));
    if (c.end == ModalEnd::kQuit) {
      MSG quit;
      EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));  // handed on to the main loop
      EXPECT_TRUE(IsWindowEnabled(window_));
      DestroyWindow(GetControlHandle(kModalWindow));
    }
    EXPECT_TRUE(IsWindowEnabled(window_));
    EXPECT_TRUE(PumpUntil([&] { return GetForegroundWindow() == window_ && GetFocus() == Box(); }, 5000))
        << "the foreground window is " << GetForegroundWindow() << " (" << window_ << " is the one disabled, "
        << other.hwnd() << " the other)";
    desktop::SendKeys({{'X', false}, {'X', true}});
    EXPECT_TRUE(PumpUntil([&] { return ReadText(kWindow, "box") == "x"; }, 5000));
  }
}

RECT ClientOnScreen(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Edit boxes of both kinds: a multi-line box with both scroll bars and more text than it shows,
// and a single-line box taller than its text line.
constexpr ControlLayout kBoxKindsControls[] = {
    {.name = "lines", .kind = ControlKind::EditBox, .left = 10, .top = 10, .width = 120, .height = 80,
     .text = L"one\r\ntwo\r\nthree\r\nfour\r\nfive\r\nsix\r\nseven\r\neight, a line wider than the box",
     .borderStyle = ControlBorder::Sunken, .backColour = 0xFFFFFF, .multiLine = true,
     .scrollBars = ScrollBars::Both},
    {.name = "line", .kind = ControlKind::EditBox, .left = 140, .top = 10, .width = 100, .height = 30,
     .borderStyle = ControlBorder::Sunken, .backColour = 0xFFFFFF},
};

const WindowLayout kBoxKindsWindow{
    .title = L"box kinds", .width = 270, .height = 140, .controls = kBoxKindsControls,
};

// The strips above and below a single-line box's text line belong to its border; a multi-line
// box keeps the platform's answers, so its scroll bars take clicks.
TEST(FrameEditBox, OnlyASingleLineBoxAnswersBorderOutsideItsText) {
  ASSERT_TRUE(LoadWindow(kBoxKindsWindow, nullptr, false));
  HWND window = GetControlHandle(kBoxKindsWindow);
  HWND lines = GetControlHandle(kBoxKindsWindow, "lines"), line = GetControlHandle(kBoxKindsWindow, "line");
  const RECT text = ClientOnScreen(lines), single = ClientOnScreen(line);
  const int verticalBar = text.right + GetSystemMetrics(SM_CXVSCROLL) / 2;
  const int horizontalBar = text.bottom + GetSystemMetrics(SM_CYHSCROLL) / 2;
  const POINT downArrow{verticalBar, text.bottom - GetSystemMetrics(SM_CYVSCROLL) / 2};
  const int singleMiddle = (single.left + single.right) / 2;
  const struct {
    const char* where;
    HWND box;
    POINT at;
    LRESULT hit;
  } cases[] = {
      {"multi-line: the vertical scroll bar", lines, {verticalBar, (text.top + text.bottom) / 2}, HTVSCROLL},
      {"multi-line: the horizontal scroll bar", lines, {(text.left + text.right) / 2, horizontalBar}, HTHSCROLL},
      {"multi-line: the text", lines, {text.left + 5, text.top + 5}, HTCLIENT},
      {"single-line: the strip above the text", line, {singleMiddle, single.top - 1}, HTBORDER},
      {"single-line: the strip below the text", line, {singleMiddle, single.bottom}, HTBORDER},
      {"single-line: the text", line, {singleMiddle, (single.top + single.bottom) / 2}, HTCLIENT},
  };
  for (const auto& c : cases) {
    const LRESULT hit = SendMessageA(c.box, WM_NCHITTEST, 0, MAKELPARAM(c.at.x, c.at.y));
    EXPECT_EQ(hit, c.hit) << c.where;
  }

  // A click on the down arrow scrolls the text by a line.
  ASSERT_TRUE(desktop::BringToFront(window));
  ASSERT_EQ(SendMessageA(lines, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  desktop::Click(downArrow.x, downArrow.y);
  EXPECT_TRUE(PumpUntil([&] { return SendMessageA(lines, EM_GETFIRSTVISIBLELINE, 0, 0) == 1; }, 5000));
  DestroyWindow(window);
}

// Start position 3 maximizes a sizable window; a fixed one shows at its stored place and size.
constexpr WindowLayout kMaximizedFixed{
    .title = L"maximized, fixed", .startPosition = StartPosition::Maximized,
    .left = 20, .top = 30, .width = 200, .height = 120,
};
constexpr WindowLayout kMaximizedSizable{
    .title = L"maximized, sizable", .borderStyle = WindowBorder::Sizable,
    .startPosition = StartPosition::Maximized, .left = 20, .top = 30, .width = 200, .height = 120,
};

TEST(FrameLoading, StartPositionMaximizedMaximizesSizableWindowsOnly) {
  const struct {
    const WindowLayout& layout;
    bool maximized;
  } cases[] = {{kMaximizedFixed, false}, {kMaximizedSizable, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout.title);
    ASSERT_TRUE(LoadWindow(c.layout, nullptr, false));
    HWND window = GetControlHandle(c.layout);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(IsZoomed(window) != FALSE, c.maximized);
    RECT r{};
    GetWindowRect(window, &r);
    if (c.maximized) {
      EXPECT_GT(r.right - r.left, c.layout.width);
      EXPECT_GT(r.bottom - r.top, c.layout.height);
    } else {
      EXPECT_EQ(r.left, c.layout.left);
      EXPECT_EQ(r.top, c.layout.top);
      EXPECT_EQ(r.right - r.left, c.layout.width);
      EXPECT_EQ(r.bottom - r.top, c.layout.height);
    }
    DestroyWindow(window);
  }
}

// A single-line box with the face colour marker for its background and blanks for its text,
// whose cells show the text background.
constexpr ControlLayout kFaceColourControls[] = {
    {.name = "face", .kind = ControlKind::EditBox, .left = 10, .top = 10, .width = 120, .height = 30,
     .text = L"        ", .borderStyle = ControlBorder::Sunken},
};

const WindowLayout kFaceColourWindow{
    .title = L"face colour", .width = 200, .height = 100, .controls = kFaceColourControls,
};

// The system's face colour, changed for as long as it lives. The setting is the desktop's, so it
// is put back whatever the test finds.
class ChangedFaceColour {
 public:
  explicit ChangedFaceColour(COLORREF colour) : before_(GetSysColor(COLOR_BTNFACE)) { Set(colour); }
  ChangedFaceColour(const ChangedFaceColour&) = delete;
  ChangedFaceColour& operator=(const ChangedFaceColour&) = delete;
  ~ChangedFaceColour() { Set(before_); }

 private:
  static void Set(COLORREF colour) {
    const INT element = COLOR_BTNFACE;
    SetSysColors(1, &element, &colour);
  }
  COLORREF before_;
};

// The face colour changes after the box was made, as when the skin is attached or the user picks
// another colour scheme: the box's whole background, its text background and the strips around
// its text line all take the colour of the moment.
TEST(FrameEditBox, TheFaceColourMarkerIsTheFaceColourOfTheMomentEverywhereInTheBox) {
  ASSERT_TRUE(LoadWindow(kFaceColourWindow, nullptr, false));
  HWND window = GetControlHandle(kFaceColourWindow), box = GetControlHandle(kFaceColourWindow, "face");
  ASSERT_TRUE(desktop::BringToFront(window));
  const COLORREF face = RGB(0x30, 0xA0, 0x60);
  ASSERT_NE(GetSysColor(COLOR_BTNFACE), face);
  ChangedFaceColour changed(face);
  ASSERT_EQ(GetSysColor(COLOR_BTNFACE), face);
  RedrawWindow(box, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);

  const RECT client = ClientOnScreen(box);
  const LRESULT first = SendMessageA(box, EM_POSFROMCHAR, 0, 0);
  const struct {
    const char* what;
    POINT at;
  } spots[] = {
      {"the text background", {client.left + LOWORD(first) + 2, client.top + HIWORD(first) + 2}},
      {"the background beside the text", {client.right - 3, (client.top + client.bottom) / 2}},
      {"the strip above the text line", {(client.left + client.right) / 2, client.top - 1}},
      {"the strip below the text line", {(client.left + client.right) / 2, client.bottom}},
  };
  RECT area{};
  GetWindowRect(box, &area);
  std::vector<COLORREF> seen(std::size(spots));
  // One copy of the screen can catch the box half painted.
  PumpUntil([&] {
    const desktop::ScreenCopy shot(area);
    for (size_t i = 0; i < std::size(spots); ++i) seen[i] = shot.Pixel(spots[i].at.x, spots[i].at.y);
    return std::all_of(seen.begin(), seen.end(), [&](COLORREF c) { return c == face; });
  }, 3000);
  for (size_t i = 0; i < std::size(spots); ++i)
    EXPECT_EQ(seen[i], face) << spots[i].what << std::hex << ": 0x" << seen[i] << " instead of 0x" << face;
  DestroyWindow(window);
}

}  // namespace
