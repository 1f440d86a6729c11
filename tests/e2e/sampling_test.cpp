// Sampling end to end: F1 and F2 switch the real program's sampling, and its six boxes show the
// window under the cursor among the windows of the fixture program's 32-bit and 64-bit builds.
#include <gtest/gtest.h>

#include <string>

#include "tests/desktop.h"
#include "tests/e2e/boxes.h"
#include "tests/e2e/fixture_program.h"
#include "tests/e2e/harness.h"
#include "tests/fixtures/fixture.h"

namespace {

using namespace e2e;
using namespace main_controls;

// How long a check that nothing changes keeps looking.
constexpr Duration kObservation = 500;

// Returns once the program has handled every key pressed and every message posted to it before
// the call, and so the tick that was under way: the keys have gone through the platform (a
// hotkey of the test's own pressed after them has come), so a hotkey they hit is among the
// posted messages, and the modify flag posted to a box that no tick writes comes back set.
bool PostedMessagesHandled(HWND main) {
  return desktop::KeysHandled() && PostedMessagesHandledBy(MainControl(main, kKeyCodeBox));
}

// Watches the boxes for a while, moving the cursor to each point of `path` in turn (if given)
// meanwhile; true when they kept showing `expected` all along.
::testing::AssertionResult BoxesStay(HWND main, const Boxes& expected, const std::vector<POINT>& path = {}) {
  const ULONGLONG end = GetTickCount64() + kObservation;
  for (size_t step = 0; step < path.size() || GetTickCount64() < end; ++step) {
    if (step < path.size()) MoveCursor(path[step].x, path[step].y);
    const Boxes seen = ReadBoxes(main);
    if (!(seen == expected))
      return ::testing::AssertionFailure() << "the boxes changed to " << seen << "\n  from " << expected;
    Sleep(20);
  }
  return ::testing::AssertionSuccess();
}

const Boxes kEmptyBoxes{};

bool UnderWow64(HANDLE process) {
  BOOL wow64 = FALSE;
  return IsWow64Process(process, &wow64) && wow64;
}

// Why the build's windows cannot be shown here; empty when they can.
std::string Unavailable(Build build) {
  if (build == Build::kI686) return "";
  if (!UnderWow64(GetCurrentProcess()))
    return "this is a 32-bit system (the test does not run under WOW64), where no 64-bit program runs";
  if (GetFileAttributesA((BuildDirectory() + "\\" + ExeName(build)).c_str()) == INVALID_FILE_ATTRIBUTES)
    return ExeName(build) + " was not built: the build found no MinGW-w64 x86_64 compiler";
  return "";
}

std::string BuildName(const ::testing::TestParamInfo<Build>& info) { return NameOf(info.param); }

// Spots over the fixture's plain boxes that the switching tests move between.
constexpr POINT kInner{40, 45}, kBlank{60, 290}, kCover{180, 230};

// The boxes over one of the fixture's plain boxes (its title is its name; "blank" has none).
Boxes OverBox(const Fixture& host, const std::string& name, POINT at) {
  return Expected(host[name], fixture::kBoxClass, name == "blank" ? "" : name, at, host.exe);
}

// A second fixture copy of the same build under another file name, whose windows live in the
// host's windows.
Fixture StartGuest(const Fixture& host) {
  return StartFixture(host.build, "--guest " + Decimal(host["main"]), "-guest");
}

struct Case {
  const char* what;
  POINT at;           // screen coordinates
  const char* owner;  // "host" or "guest": the fixture copy that published the window
  const char* window;
  std::string className, title;
  const char* process;  // the copy whose file name the process box shows
  const char* reportedByPoint;  // what WindowFromPoint itself finds there, when it differs
};

std::vector<Case> Cases() {
  using namespace fixture;
  return {
      {"the smaller sibling below the frame", {40, 45}, "host", "inner", kBoxClass, "inner", "host", "frame"},
      {"the frame where no sibling below it is", {180, 100}, "host", "frame", "Button", "Frame", "host", nullptr},
      {"of two equal siblings the upper", {50, 180}, "host", "equal1", kBoxClass, "equal one", "host", "cover"},
      {"the lower one where only it is", {90, 195}, "host", "equal2", kBoxClass, "equal two", "host", "cover"},
      {"the cover alone", {180, 230}, "host", "cover", kBoxClass, "cover", "host", nullptr},
      {"a window without text", {60, 290}, "host", "blank", kBoxClass, "", "host", nullptr},
      {"a class name of 255 bytes, as its first 254", {60, 390}, "host", "long-class",
       LongClassName().substr(0, 254), "long class", "host", nullptr},
      {"a negative text length as no title", {60, 440}, "host", "negative", kNegativeClass, "", "host", nullptr},
      {"a child of another process's window", {60, 490}, "guest", "child", kBoxClass, "guest child", "host", nullptr},
      {"a pop-up owned by another process's window", {180, 490}, "guest", "popup", kBoxClass, "guest popup", "host", nullptr},
      {"a top-level window of the second copy", {750, 350}, "guest", "own", kBoxClass, "guest window", "guest", nullptr},
      {"the fixture's main window", {300, 600}, "host", "main", kMainClass, kMainTitle, "host", nullptr},
      {"a window slow to answer, within the bound", {760, 450}, "host", "slow", kSlowClass, kSlowTitle, "host",
       nullptr},
      {"a child of the desktop window, as its own program's", {760, 530}, "host", "desktop-child", kBoxClass,
       kDesktopChildTitle, "host", nullptr},
  };
}

// The cases of inspecting the windows of a program, over each build of the fixture: the 64-bit
// build's skip where it cannot run.
class SamplingEachBuild : public ::testing::TestWithParam<Build> {
 protected:
  void SetUp() override {
    if (const std::string why = Unavailable(GetParam()); !why.empty()) GTEST_SKIP() << why;
  }
};

TEST_P(SamplingEachBuild, BoxesShowTheWindowUnderTheCursor) {
  Fixture host = StartFixture(GetParam());
  ASSERT_FALSE(host.windows.empty());
  // On a 64-bit system the i686 build runs under WOW64 like this test, the x86_64 one natively.
  EXPECT_EQ(UnderWow64(host.process.handle()), GetParam() == Build::kI686 && UnderWow64(GetCurrentProcess()));
  Fixture guest = StartGuest(host);
  ASSERT_FALSE(guest.windows.empty());
  Tool tool = StartTool();
  ASSERT_TRUE(tool.main);

  PressKey(VK_F1);
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    const Fixture& owner = std::string(c.owner) == "host" ? host : guest;
    const Fixture& process = std::string(c.process) == "host" ? host : guest;
    HWND window = owner[c.window];
    ASSERT_TRUE(window);
    // The cases rest on these: what the platform finds at the point, and which process the
    // window itself belongs to.
    EXPECT_EQ(WindowFromPoint(c.at), c.reportedByPoint ? owner[c.reportedByPoint] : window);
    DWORD windowProcess = 0;
    GetWindowThreadProcessId(window, &windowProcess);
    EXPECT_EQ(windowProcess, owner.process.id());

    MoveCursor(c.at.x, c.at.y);
    EXPECT_TRUE(BoxesBecome(tool.main, Expected(window, c.className, c.title, c.at, process.exe)));
  }
}

TEST(Sampling, F2FreezesTheBoxesAndF1Resumes) {
  Fixture host = StartFixture();
  ASSERT_FALSE(host.windows.empty());
  Tool tool = StartTool();
  ASSERT_TRUE(tool.main);

  MoveCursor(kInner.x, kInner.y);
  PressKey(VK_F1);
  ASSERT_TRUE(BoxesBecome(tool.main, OverBox(host, "inner", kInner)));
  // F1 while sampling leaves it on.
  PressKey(VK_F1);
  MoveCursor(kBlank.x, kBlank.y);
  const Boxes atBlank = OverBox(host, "blank", kBlank);
  ASSERT_TRUE(BoxesBecome(tool.main, atBlank));

  PressKey(VK_F2);
  ASSERT_TRUE(PostedMessagesHandled(tool.main));
  EXPECT_TRUE(BoxesStay(tool.main, atBlank, {kInner, kCover, {300, 600}, {700, 100}}));

  MoveCursor(kCover.x, kCover.y);
  PressKey(VK_F1);
  EXPECT_TRUE(BoxesBecome(tool.main, OverBox(host, "cover", kCover)));
}

// The clipboard's text, or "(none)". The clipboard is opened only once it holds text: while this
// process has it open, the platform refuses the open of a program that copies, whose copy is
// then lost, so reading it before the copy could lose the very copy waited for.
std::string ClipboardText() {
  if (!IsClipboardFormatAvailable(CF_TEXT)) return "(none)";
  std::string text = "(none)";
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const char* bytes = static_cast<const char*>(GlobalLock(data))) text = bytes;
    GlobalUnlock(data);
  }
  CloseClipboard();
  return text;
}

// An edit box's selection, as "start to end" in bytes.
std::string Selection(HWND box) {
  DWORD start = 0, end = 0;
  SendMessageTimeoutA(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end),
                      SMTO_ABORTIFHUNG, 2000, nullptr);
  return std::to_string(start) + " to " + std::to_string(end);
}

void EmptyTheClipboard() {
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  CloseClipboard();
}

// How the user guide says a value is copied out: point at the window, F2, then click into the box
// and press Home, Shift+End and Ctrl+C, keys that every version of the platform's edit control
// knows.
TEST(Sampling, AFrozenValueIsCopiedOutOfItsBox) {
  Fixture host = StartFixture();
  ASSERT_FALSE(host.windows.empty());
  Tool tool = StartTool();
  ASSERT_TRUE(tool.main);
  MoveCursor(kInner.x, kInner.y);
  PressKey(VK_F1);
  const Boxes atInner = OverBox(host, "inner", kInner);
  ASSERT_TRUE(BoxesBecome(tool.main, atInner));
  PressKey(VK_F2);
  ASSERT_TRUE(PostedMessagesHandled(tool.main));

  const struct {
    MainControlName box;
    std::string shown;
  } kCopies[] = {{kHandleBox, atInner.handle}, {kClassBox, atInner.className}, {kTitleBox, atInner.title},
                 {kProcessBox, atInner.process}};
  for (const auto& copy : kCopies) {
    SCOPED_TRACE(copy.shown);
    EmptyTheClipboard();
    ClickWindow(MainControl(tool.main, copy.box));
    ASSERT_TRUE(FocusReaches(tool.main, copy.box));
    PressKey(VK_HOME);
    PressKey(VK_END, {VK_SHIFT});
    PressKey('C', {VK_CONTROL});
    std::string copied;
    EXPECT_TRUE(WaitUntil([&] { return (copied = ClipboardText()) == copy.shown; }))
        << "the clipboard holds " << copied << "; the box's selection is " << Selection(MainControl(tool.main, copy.box));
  }
  EXPECT_EQ(ReadBoxes(tool.main), atInner);
}

TEST(Sampling, OnlyTheBareKeysCount) {
  Fixture host = StartFixture();
  ASSERT_FALSE(host.windows.empty());
  Tool tool = StartTool();
  ASSERT_TRUE(tool.main);
  const Boxes atInner = OverBox(host, "inner", kInner);
  const Boxes atBlank = OverBox(host, "blank", kBlank);
  MoveCursor(kInner.x, kInner.y);

  const struct {
    const char* name;
    WORD key;
  } kModifiers[] = {{"Ctrl", VK_CONTROL}, {"Alt", VK_MENU}, {"Shift", VK_SHIFT}};
  for (const auto& m : kModifiers) {
    SCOPED_TRACE(std::string(m.name) + "+F1");
    PressKey(VK_F1, {m.key});
    ASSERT_TRUE(PostedMessagesHandled(tool.main));
    EXPECT_TRUE(BoxesStay(tool.main, kEmptyBoxes));
  }
  // The bare key right after them does start sampling.
  PressKey(VK_F1);
  ASSERT_TRUE(BoxesBecome(tool.main, atInner));

  for (const auto& m : kModifiers) {
    SCOPED_TRACE(std::string(m.name) + "+F2");
    PressKey(VK_F2, {m.key});
    MoveCursor(kBlank.x, kBlank.y);
    EXPECT_TRUE(BoxesBecome(tool.main, atBlank));  // still sampling
    MoveCursor(kInner.x, kInner.y);
    EXPECT_TRUE(BoxesBecome(tool.main, atInner));
  }
}

TEST(Sampling, ASecondCopyGetsNeitherKey) {
  Fixture host = StartFixture();
  ASSERT_FALSE(host.windows.empty());
  Tool first = StartTool();
  ASSERT_TRUE(first.main);
  Tool second = StartTool();
  ASSERT_TRUE(second.main);

  MoveCursor(kInner.x, kInner.y);
  PressKey(VK_F1);
  ASSERT_TRUE(BoxesBecome(first.main, OverBox(host, "inner", kInner)));
  EXPECT_TRUE(BoxesStay(second.main, kEmptyBoxes));

  MoveCursor(kBlank.x, kBlank.y);
  const Boxes atBlank = OverBox(host, "blank", kBlank);
  ASSERT_TRUE(BoxesBecome(first.main, atBlank));
  PressKey(VK_F2);
  ASSERT_TRUE(PostedMessagesHandled(first.main));
  EXPECT_TRUE(BoxesStay(first.main, atBlank, {kInner, kCover}));
  EXPECT_TRUE(BoxesStay(second.main, kEmptyBoxes, {kInner, kCover}));

  MoveCursor(kCover.x, kCover.y);
  PressKey(VK_F1);
  EXPECT_TRUE(BoxesBecome(first.main, OverBox(host, "cover", kCover)));
  EXPECT_TRUE(BoxesStay(second.main, kEmptyBoxes));
}

// The length of a box's text, waiting as long as it takes the program to get to the question.
LRESULT PatientTextLength(HWND box) {
  DWORD_PTR length = 0;
  return SendMessageTimeoutA(box, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, 60000, &length) ? static_cast<LRESULT>(length) : -1;
}

TEST_P(SamplingEachBuild, ATitleOf100000BytesIsShownWhole) {
  Fixture host = StartFixture(GetParam(), "--long-title");
  ASSERT_FALSE(host.windows.empty());
  Tool tool = StartTool();
  ASSERT_TRUE(tool.main);
  const POINT at{60, 340};
  HWND titleBox = MainControl(tool.main, kTitleBox);

  MoveCursor(at.x, at.y);
  PressKey(VK_F1);
  // Wine's edit control takes its text in time that grows with the square of the length
  // (some 12 s for these 100,000 bytes, where Windows takes milliseconds), so the boxes are
  // read once sampling has stopped: once F2 has gone through the platform, the question after
  // it is answered after the tick under way, and no tick starts before F2 has been handled.
  EXPECT_TRUE(WaitUntil([&] { return PatientTextLength(titleBox) == static_cast<LRESULT>(fixture::kLongTitleLength); }, 60000));
  PressKey(VK_F2);
  ASSERT_TRUE(desktop::KeysHandled());
  PatientTextLength(titleBox);
  EXPECT_TRUE(BoxesBecome(tool.main, Expected(host["long-title"], fixture::kLongTitleClass, fixture::LongTitle(), at, host.exe)));
}

TEST_P(SamplingEachBuild, AHungWindowLeavesTheTitleEmptyAndTheCursorBoxesFollow) {
  Fixture host = StartFixture(GetParam());
  ASSERT_FALSE(host.windows.empty());
  Tool tool = StartTool();
  ASSERT_TRUE(tool.main);
  HWND hung = host["hung"];
  ASSERT_TRUE(hung);

  POINT at{700, 100};
  MoveCursor(at.x, at.y);
  PressKey(VK_F1);
  ASSERT_TRUE(BoxesBecome(tool.main, Expected(hung, fixture::kHungClass, fixture::kHungTitle, at, host.exe)));

  // The window stops answering while the program looks elsewhere, and the cursor comes back
  // once the platform counts its thread as hung (after 5 s without taking messages). Under Wine
  // a WM_GETTEXTLENGTH sent to a busy thread of another process waits for it whatever its
  // timeout, so a program that asked in those first seconds would wait for as long as it hangs.
  MoveCursor(kBlank.x, kBlank.y);
  ASSERT_TRUE(BoxesBecome(tool.main, OverBox(host, "blank", kBlank)));
  ASSERT_TRUE(PostMessageA(hung, fixture::kHangMessage, 0, 0));  // for good: the test ends the fixture
  ASSERT_TRUE(WaitUntil([&] { return IsHungAppWindow(hung) != FALSE; }, 15000));

  MoveCursor(at.x, at.y);
  EXPECT_TRUE(BoxesBecome(tool.main, Expected(hung, fixture::kHungClass, "", at, host.exe)));
  for (int step = 1; step <= 6; ++step) {
    at = {700 + 40 * step, 100 + 20 * step};
    SCOPED_TRACE("step " + std::to_string(step));
    MoveCursor(at.x, at.y);
    EXPECT_TRUE(BoxesBecome(tool.main, Expected(hung, fixture::kHungClass, "", at, host.exe)));
  }
}

// Moves the cursor from spot to spot over `area` for `duration`. After each move has settled,
// the boxes must show `over` at the new position within 500 ms: the program waits on another
// thread's window for 200 ms at most in a tick.
::testing::AssertionResult BoxesFollowTheCursor(HWND main, const Boxes& over, const RECT& area, Duration duration) {
  const ULONGLONG end = GetTickCount64() + duration;
  for (int step = 0; GetTickCount64() < end; ++step) {
    const POINT at{area.left + 20 + (step * 53) % (area.right - area.left - 40),
                   area.top + 20 + (step * 37) % (area.bottom - area.top - 40)};
    MoveCursor(at.x, at.y);
    Boxes expected = over;
    expected.x = std::to_string(at.x);
    expected.y = std::to_string(at.y);
    Boxes seen;
    if (!WaitUntil([&] { return (seen = ReadBoxes(main)) == expected; }, 500))
      return ::testing::AssertionFailure() << "after move " << step << " the boxes show " << seen
                                           << "\n  instead of " << expected;
  }
  return ::testing::AssertionSuccess();
}

// Past the time after which the platform counts a thread that takes no messages as hung.
constexpr Duration kPastHungThreshold = 11000;

// A sampling copy with the cursor on the window of the fixture's build that stops answering on
// request, and its title shown.
class UnansweringWindow : public ::testing::TestWithParam<Build> {
 protected:
  void SetUp() override {
    if (const std::string why = Unavailable(GetParam()); !why.empty()) GTEST_SKIP() << why;
    host_ = StartFixture(GetParam());
    ASSERT_FALSE(host_.windows.empty());
    tool_ = StartTool();
    ASSERT_TRUE(tool_.main);
    window_ = host_["hung"];
    ASSERT_TRUE(window_);
    MoveCursor(kOver.x, kOver.y);
    PressKey(VK_F1);
    ASSERT_TRUE(BoxesBecome(tool_.main, Showing(fixture::kHungTitle)));
  }

  Boxes Showing(const std::string& title) const {
    return Expected(window_, fixture::kHungClass, title, kOver, host_.exe);
  }

  static constexpr POINT kOver{700, 100};
  Fixture host_;
  Tool tool_;
  HWND window_ = nullptr;
};

TEST_P(UnansweringWindow, BusyForSecondsHoldsUpNothingAndItsTitleComesBack) {
  // Busy from now on, with the cursor on it all the time: the first seconds, before the
  // platform counts its thread as hung, are where a WM_GETTEXTLENGTH waits under Wine whatever
  // its timeout.
  ASSERT_TRUE(PostMessageA(window_, fixture::kHangMessage, kPastHungThreshold + 3000, 0));
  EXPECT_TRUE(BoxesFollowTheCursor(tool_.main, Showing(""), fixture::kHungRect, kPastHungThreshold));

  MoveCursor(kOver.x, kOver.y);
  EXPECT_TRUE(BoxesBecome(tool_.main, Showing(fixture::kHungTitle)));
}

TEST_P(UnansweringWindow, BlockedForGoodHoldsUpNeitherTheBoxesNorTheClose) {
  ASSERT_TRUE(PostMessageA(window_, fixture::kHangMessage, 0, 0));  // for good: the test ends the fixture
  EXPECT_TRUE(BoxesFollowTheCursor(tool_.main, Showing(""), fixture::kHungRect, kPastHungThreshold));

  // Other programs' windows and the program's own still show their titles.
  MoveCursor(kInner.x, kInner.y);
  EXPECT_TRUE(BoxesBecome(tool_.main, OverBox(host_, "inner", kInner)));
  const RECT main = WindowRect(tool_.main);
  const POINT caption{(main.left + main.right) / 2, main.top + GetSystemMetrics(SM_CYFRAME) + 4};
  MoveCursor(caption.x, caption.y);
  EXPECT_TRUE(BoxesBecome(tool_.main, Expected(tool_.main, kFrameClass, WindowText(tool_.main), caption, "vantrel.exe")));

  // The helper stuck on the blocked window does not keep the program from ending.
  ASSERT_TRUE(PostMessageA(tool_.main, WM_CLOSE, 0, 0));
  EXPECT_EQ(tool_.process.WaitForExit(5000), 0u);
}

INSTANTIATE_TEST_SUITE_P(Fixture, SamplingEachBuild, ::testing::Values(Build::kI686, Build::kX86_64), BuildName);
INSTANTIATE_TEST_SUITE_P(Fixture, UnansweringWindow, ::testing::Values(Build::kI686, Build::kX86_64), BuildName);

// A fixture window that, while it answers the program's title question, sends a message to the
// program's main window; the number of its call backs made (wParam 0) or answered (wParam 1).
LRESULT CallBacks(HWND window, WPARAM which) {
  DWORD_PTR count = 0;
  SendMessageTimeoutA(window, fixture::kCallBacksMessage, which, 0, SMTO_NORMAL, 10000, &count);
  return static_cast<LRESULT>(count);
}

struct CallingBack {
  const char* window;
  const char* className;
  const char* title;
  RECT rect;
};

void PrintTo(const CallingBack& c, std::ostream* out) { *out << c.window; }

class CallingBackWindow : public ::testing::TestWithParam<CallingBack> {};

// The program answers the window while it waits for the window's answer, as it would inside
// SendMessage, so each tick gets the title and none waits out its bound.
TEST_P(CallingBackWindow, ShowsItsTitleAndTheCursorBoxesFollow) {
  const CallingBack& c = GetParam();
  Fixture host = StartFixture();
  ASSERT_FALSE(host.windows.empty());
  Tool tool = StartTool();
  ASSERT_TRUE(tool.main);
  HWND window = host[c.window];
  ASSERT_TRUE(window);
  ASSERT_TRUE(SendMessageTimeoutA(window, fixture::kCallBackMessage, reinterpret_cast<WPARAM>(tool.main),
                                  WM_GETTEXTLENGTH, SMTO_NORMAL, 10000, nullptr));

  const POINT at{(c.rect.left + c.rect.right) / 2, (c.rect.top + c.rect.bottom) / 2};
  MoveCursor(at.x, at.y);
  PressKey(VK_F1);
  const Boxes over = Expected(window, c.className, c.title, at, "fixture.exe");
  ASSERT_TRUE(BoxesBecome(tool.main, over));
  EXPECT_TRUE(BoxesFollowTheCursor(tool.main, over, c.rect, 3000));

  PressKey(VK_F2);
  ASSERT_TRUE(PostedMessagesHandled(tool.main));
  const LRESULT made = CallBacks(window, 0);
  EXPECT_GT(made, 0);
  EXPECT_EQ(CallBacks(window, 1), made);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, CallingBackWindow,
    ::testing::Values(CallingBack{"calls-back-on-text", fixture::kCallsBackOnTextClass, fixture::kCallsBackOnTextTitle,
                                  fixture::kCallsBackOnTextRect},
                      CallingBack{"calls-back-on-length", fixture::kCallsBackOnLengthClass,
                                  fixture::kCallsBackOnLengthTitle, fixture::kCallsBackOnLengthRect}),
    [](const ::testing::TestParamInfo<CallingBack>& info) {
      return std::string(info.param.window == std::string("calls-back-on-text") ? "OnText" : "OnLength");
    });

// The call back closes the program in the middle of a tick: the tick ends there, and so does the
// program, as after any close.
TEST(Sampling, AWindowThatClosesTheProgramWhileItAnswersEndsItCleanly) {
  Fixture host = StartFixture();
  ASSERT_FALSE(host.windows.empty());
  Tool tool = StartTool();
  ASSERT_TRUE(tool.main);
  HWND window = host["calls-back-on-text"];
  ASSERT_TRUE(window);
  ASSERT_TRUE(SendMessageTimeoutA(window, fixture::kCallBackMessage, reinterpret_cast<WPARAM>(tool.main), WM_CLOSE,
                                  SMTO_NORMAL, 10000, nullptr));

  const RECT& r = fixture::kCallsBackOnTextRect;
  MoveCursor((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  PressKey(VK_F1);
  EXPECT_EQ(tool.process.WaitForExit(), 0u);
  EXPECT_EQ(CallBacks(window, 1), 1);
}

TEST(Sampling, NoWindowAtTheCursor) {
  // The program shows 0, 255 blanks and two empty boxes when the platform finds no window at
  // the cursor. A desktop always has a window at every point the cursor can reach: the desktop
  // window itself (Wine's virtual desktop), or the shell's window on Windows.
  const POINT corners[] = {{0, 0},
                           {GetSystemMetrics(SM_CXSCREEN) - 1, 0},
                           {0, GetSystemMetrics(SM_CYSCREEN) - 1},
                           {GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1}};
  const POINT* empty = nullptr;
  for (const POINT& corner : corners)
    if (!WindowFromPoint(corner)) empty = &corner;
  if (!empty) GTEST_SKIP() << "every point of this desktop belongs to a window, so there is no spot without one";

  Tool tool = StartTool();
  ASSERT_TRUE(tool.main);
  MoveCursor(empty->x, empty->y);
  PressKey(VK_F1);
  EXPECT_TRUE(BoxesBecome(tool.main, {"0", std::string(255, ' '), "", std::to_string(empty->x),
                                      std::to_string(empty->y), ""}));
}

}  // namespace
