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

Text Ask(const StallingWindow& window) { return AskWindowTextThroughHelper(window.hwnd(), window.thread()); }

// Asks until the window's title comes; false when it did not within ten seconds.
bool TitleComes(const StallingWindow& window) {
  const ULONGLONG end = GetTickCount64() + 10000;
  while (GetTickCount64() < end) {
    if (Ask(window) == window.title()) return true;
    Sleep(20);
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

}  // namespace
