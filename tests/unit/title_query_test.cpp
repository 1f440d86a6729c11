// The window text question through helper threads: a window that does not answer costs the
// asking thread one bounded wait and no more, and the helpers stuck on such windows are few.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "inspector/title_query.h"
#include "tests/thread_window.h"

namespace {

// A hidden window on a thread of its own. It answers the text messages as any window does and
// counts the length questions it gets; once stalled, its thread stays inside its window
// procedure until it is released.
class StallingWindow {
 public:
  explicit StallingWindow(std::string title)
      : title_(std::move(title)), window_(title_, WS_POPUP, RECT{0, 0, 10, 10}, [this](UINT message) {
          if (message == WM_GETTEXTLENGTH) ++lengthQuestions_;
          if (message != kStallMessage) return false;
          SetEvent(stalled_);
          WaitForSingleObject(release_, INFINITE);
          return true;
        }) {}
  StallingWindow(const StallingWindow&) = delete;
  StallingWindow& operator=(const StallingWindow&) = delete;
  ~StallingWindow() { Release(); }  // before the window's thread is waited for

  HWND hwnd() const { return window_.hwnd(); }
  DWORD thread() const { return window_.thread(); }
  const std::string& title() const { return title_; }
  int lengthQuestions() const { return lengthQuestions_.load(); }

  // Returns once the window's thread is inside the stall.
  bool Stall() {
    return PostMessageA(hwnd(), kStallMessage, 0, 0) && WaitForSingleObject(stalled_, 10000) == WAIT_OBJECT_0;
  }
  void Release() { SetEvent(release_); }

 private:
  static constexpr UINT kStallMessage = WM_APP + 7;

  // Declared before the window, which uses them until its thread has ended.
  struct Event {
    HANDLE handle = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ~Event() { CloseHandle(handle); }
    operator HANDLE() const { return handle; }
  };
  std::string title_;
  Event release_, stalled_;
  std::atomic<int> lengthQuestions_{0};
  ThreadWindow window_;
};

// A window of the asking thread, as the program's own windows are: it counts the messages that
// reach it and, when told, asks other windows for their titles from inside its handler.
class AskersWindow {
 public:
  static constexpr UINT kCallBack = WM_APP + 8, kPosted = WM_APP + 9;
  struct Target {
    HWND window;
    DWORD thread;
  };

  AskersWindow() {
    WNDCLASSA cls{};
    cls.lpfnWndProc = Proc;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = "VantrelTestAskersWindow";
    RegisterClassA(&cls);  // fails harmlessly once an earlier window has registered it
    hwnd_ = CreateWindowExA(0, cls.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, cls.hInstance, this);
  }
  AskersWindow(const AskersWindow&) = delete;
  AskersWindow& operator=(const AskersWindow&) = delete;
  ~AskersWindow() { DestroyWindow(hwnd_); }

  HWND hwnd() const { return hwnd_; }
  int callBacks() const { return callBacks_; }
  int posted() const { return posted_; }
  void AskOnCallBack(std::vector<Target> targets) { targets_ = std::move(targets); }
  const std::vector<std::string>& answers() const { return answers_; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
      SetWindowLongPtrA(hwnd, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
    auto* self = reinterpret_cast<AskersWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self && message == kCallBack) {
      ++self->callBacks_;
      for (const Target& target : self->targets_)
        self->answers_.push_back(AskWindowTextThroughHelper(target.window, target.thread));
      return 0;
    }
    if (self && message == kPosted) ++self->posted_;
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }

  HWND hwnd_ = nullptr;
  int callBacks_ = 0, posted_ = 0;
  std::vector<Target> targets_;
  std::vector<std::string> answers_;
};

// A hidden window on a thread of its own that, each time it gets `on` (WM_GETTEXTLENGTH or
// WM_GETTEXT), sends kCallBack to a window of the asking thread before it answers: once, or
// endlessly again until it is released (or ten seconds have passed: it then gave up).
class CallingBackWindow {
 public:
  CallingBackWindow(std::string title, UINT on, HWND target, bool endless = false)
      : title_(std::move(title)), window_(title_, WS_POPUP, RECT{0, 0, 10, 10}, [=, this](UINT message) {
          if (message == WM_GETTEXT) ++textQuestions_;
          if (message != on) return false;
          const ULONGLONG giveUp = GetTickCount64() + 10000;
          do {
            SendMessageA(target, AskersWindow::kCallBack, 0, 0);
            if (GetTickCount64() >= giveUp) gaveUp_ = true;
          } while (endless && !gaveUp_ && WaitForSingleObject(release_, 0) == WAIT_TIMEOUT);
          return false;
        }) {}
  CallingBackWindow(const CallingBackWindow&) = delete;
  CallingBackWindow& operator=(const CallingBackWindow&) = delete;
  ~CallingBackWindow() { Release(); }

  HWND hwnd() const { return window_.hwnd(); }
  DWORD thread() const { return window_.thread(); }
  const std::string& title() const { return title_; }
  bool gaveUp() const { return gaveUp_.load(); }
  int textQuestions() const { return textQuestions_.load(); }
  void Release() { SetEvent(release_); }

 private:
  struct Event {
    HANDLE handle = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    ~Event() { CloseHandle(handle); }
    operator HANDLE() const { return handle; }
  };
  std::string title_;
  Event release_;
  std::atomic<bool> gaveUp_{false};
  std::atomic<int> textQuestions_{0};
  ThreadWindow window_;
};

template <typename Window>
Text Ask(const Window& window) {
  return AskWindowTextThroughHelper(window.hwnd(), window.thread());
}

// Asks until the window's title comes, handling what other threads send to this one's windows
// meanwhile; false when it did not within ten seconds.
template <typename Window>
bool TitleComes(const Window& window) {
  const ULONGLONG end = GetTickCount64() + 10000;
  while (GetTickCount64() < end) {
    if (Ask(window) == window.title()) return true;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_SENDMESSAGE);
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  return false;
}

TEST(TitleQuery, AnAnsweringWindowGivesTheSameTextThroughAHelperAsAskedDirectly) {
  for (const char* title : {"answering", "", "标题 with double-byte characters"}) {
    SCOPED_TRACE(title);
    StallingWindow window(title);
    ASSERT_TRUE(window.hwnd());
    EXPECT_EQ(Ask(window), title);
    EXPECT_EQ(AskWindowText(window.hwnd()), title);
  }
}

// A tick follows right on the last: a helper that has just answered takes the next question.
TEST(TitleQuery, AWindowAskedAgainRightAfterItsAnswerAnswersEveryTime) {
  StallingWindow window("asked again");
  ASSERT_TRUE(window.hwnd());
  int answered = 0;
  for (int i = 0; i < 500; ++i) answered += Ask(window) == window.title();
  EXPECT_EQ(answered, 500);
}

TEST(TitleQuery, AStalledWindowIsAskedOnceAndAgainOnlyAfterItHasAnswered) {
  StallingWindow stalled("stalled");
  ASSERT_TRUE(stalled.hwnd());
  ASSERT_TRUE(stalled.Stall());
  // Each call returns, the first after the bounded wait, the others at once without a question.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Ask(stalled), "");

  stalled.Release();
  EXPECT_TRUE(TitleComes(stalled));
  // The abandoned question, answered late, and the one that brought the title.
  EXPECT_EQ(stalled.lengthQuestions(), 2);
}

// The stalled windows keep their helpers for kTitleMessageTimeoutMs at most here (Wine honours
// the timeout within one process), far longer than the few bounded waits below take.
TEST(TitleQuery, OnceEveryHelperIsStuckOtherThreadsHaveNoTitleUntilOneComesFree) {
  std::vector<std::unique_ptr<StallingWindow>> stalled;
  for (int i = 0; i < kTitleHelpers; ++i) {
    stalled.push_back(std::make_unique<StallingWindow>("stalled " + std::to_string(i)));
    ASSERT_TRUE(stalled.back()->hwnd());
    ASSERT_TRUE(stalled.back()->Stall());
    EXPECT_EQ(Ask(*stalled.back()), "");
  }
  StallingWindow answering("answering");
  ASSERT_TRUE(answering.hwnd());
  EXPECT_EQ(Ask(answering), "");
  EXPECT_EQ(answering.lengthQuestions(), 0);

  stalled.front()->Release();
  EXPECT_TRUE(TitleComes(answering));
}

// A window that, while it answers, sends to a window of the asking thread gets that message
// handled inside the wait, as inside SendMessage; a message posted before stays queued.
TEST(TitleQuery, AWindowThatSendsToTheAskingThreadWhileItAnswersGivesItsTitle) {
  for (const UINT on : {WM_GETTEXTLENGTH, WM_GETTEXT}) {
    SCOPED_TRACE(on == WM_GETTEXT ? "on WM_GETTEXT" : "on WM_GETTEXTLENGTH");
    AskersWindow askers;
    ASSERT_TRUE(askers.hwnd());
    CallingBackWindow window("calls back", on, askers.hwnd());
    ASSERT_TRUE(window.hwnd());
    ASSERT_TRUE(PostMessageA(askers.hwnd(), AskersWindow::kPosted, 0, 0));

    EXPECT_EQ(Ask(window), window.title());
    EXPECT_EQ(askers.callBacks(), 1);
    EXPECT_EQ(askers.posted(), 0);
    MSG message;
    EXPECT_TRUE(PeekMessageA(&message, askers.hwnd(), AskersWindow::kPosted, AskersWindow::kPosted, PM_REMOVE));
  }
}

// A message handled inside the wait may ask again. The window waited for is busy with the first
// question, so it is not asked again; another window answers through another helper; and the
// first question keeps its own answer.
TEST(TitleQuery, AQuestionAskedFromInsideTheWaitLeavesTheWaitedAnswerAlone) {
  StallingWindow other("other");
  ASSERT_TRUE(other.hwnd());
  AskersWindow askers;
  ASSERT_TRUE(askers.hwnd());
  CallingBackWindow window("calls back", WM_GETTEXT, askers.hwnd());
  ASSERT_TRUE(window.hwnd());
  askers.AskOnCallBack({{window.hwnd(), window.thread()}, {other.hwnd(), other.thread()}});

  EXPECT_EQ(Ask(window), window.title());
  EXPECT_EQ(askers.answers(), (std::vector<std::string>{"", "other"}));
}

// However many messages are sent to the asking thread, the whole wait stays within the bound. A
// wait that started over with each of them would last until the helper's send gave up on the
// window (kTitleMessageTimeoutMs, which Wine honours within one process), and that question would
// then never go on to WM_GETTEXT.
TEST(TitleQuery, AWindowThatNeverStopsSendingCostsOneBoundedWait) {
  AskersWindow askers;
  ASSERT_TRUE(askers.hwnd());
  CallingBackWindow window("sends endlessly", WM_GETTEXTLENGTH, askers.hwnd(), true);
  ASSERT_TRUE(window.hwnd());

  EXPECT_EQ(Ask(window), "");
  EXPECT_GT(askers.callBacks(), 1);
  window.Release();
  EXPECT_TRUE(TitleComes(window));
  EXPECT_FALSE(window.gaveUp());
  // The abandoned question, answered late, and the one that brought the title.
  EXPECT_EQ(window.textQuestions(), 2);
}

}  // namespace
