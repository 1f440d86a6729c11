// The window text question through helper threads: a window that does not answer costs the
// asking thread one bounded wait and no more, and the helpers stuck on such windows are few.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "inspector/title_query.h"

namespace {

// A hidden window on a thread of its own. It answers the text messages as any window does and
// counts the length questions it gets; once stalled, its thread stays inside its window
// procedure until it is released.
class StallingWindow {
 public:
  explicit StallingWindow(std::string title) : title_(std::move(title)) {
    ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    release_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    stalled_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, Run, this, 0, &threadId_);
    WaitForSingleObject(ready_, 10000);
  }
  StallingWindow(const StallingWindow&) = delete;
  StallingWindow& operator=(const StallingWindow&) = delete;
  ~StallingWindow() {
    Release();
    if (hwnd_) PostMessageA(hwnd_, WM_CLOSE, 0, 0);
    WaitForSingleObject(thread_, 10000);
    for (HANDLE h : {thread_, ready_, release_, stalled_}) CloseHandle(h);
  }

  HWND hwnd() const { return hwnd_; }
  DWORD thread() const { return threadId_; }
  const std::string& title() const { return title_; }
  int lengthQuestions() const { return lengthQuestions_.load(); }

  // Returns once the window's thread is inside the stall.
  bool Stall() {
    return PostMessageA(hwnd_, kStallMessage, 0, 0) && WaitForSingleObject(stalled_, 10000) == WAIT_OBJECT_0;
  }
  void Release() { SetEvent(release_); }

 private:
  static constexpr UINT kStallMessage = WM_APP + 7;

  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<StallingWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self && message == WM_GETTEXTLENGTH) ++self->lengthQuestions_;
    if (self && message == kStallMessage) {
      SetEvent(self->stalled_);
      WaitForSingleObject(self->release_, INFINITE);
      return 0;
    }
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }

  static DWORD WINAPI Run(void* context) {
    auto* self = static_cast<StallingWindow*>(context);
    WNDCLASSA cls{};
    cls.lpfnWndProc = Proc;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = "VantrelTestStalling";
    RegisterClassA(&cls);
    self->hwnd_ = CreateWindowExA(0, cls.lpszClassName, self->title_.c_str(), WS_POPUP, 0, 0, 10, 10, nullptr,
                                  nullptr, cls.hInstance, nullptr);
    SetWindowLongPtrA(self->hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    SetEvent(self->ready_);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    return 0;
  }

  std::string title_;
  HANDLE ready_, release_, stalled_, thread_;
  DWORD threadId_ = 0;
  HWND hwnd_ = nullptr;
  std::atomic<int> lengthQuestions_{0};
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
