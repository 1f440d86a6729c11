// The window text question, asked on the calling thread or handed to a helper thread that may
// stay stuck on a window that never answers.
#include "inspector/title_query.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace {

// One question and its answer, shared by the asking thread and the helper. Each lets go of it
// once done with it, and the last one frees it: an answer nobody waits for any more is neither
// leaked nor written after it has been freed.
struct Question {
  HWND window;
  Text answer;
  std::atomic<int> holders{2};
};

void LetGo(Question* question) {
  if (question->holders.fetch_sub(1) == 1) delete question;
}

// A helper thread and the question it is on. A helper is free while `answered` is set and no
// wait of the asking side expects that answer: the asking side resets it when it hands over a
// question, the helper sets it once the answer is in place, so a helper that has just answered
// is free again once its answer has been taken. `current` is written before `wake` is set and
// read after it, so the event orders it; `thread` and `awaited` belong to the asking side alone.
struct Helper {
  HANDLE wake = nullptr;      // auto-reset: a question waits in `current`
  HANDLE answered = nullptr;  // manual-reset, set while the helper is free
  Question* current = nullptr;
  DWORD thread = 0;  // the thread of the window asked last
  bool running = false;
  bool awaited = false;  // a wait of the asking side expects its answer
};

// The helpers and their events last as long as the process: one may be stuck in a send for
// good, and the process ends without waiting for it.
Helper g_helpers[kTitleHelpers];

DWORD WINAPI HelperMain(void* parameter) {
  Helper& helper = *static_cast<Helper*>(parameter);
  for (;;) {
    WaitForSingleObject(helper.wake, INFINITE);
    // Taken before the answer is signalled: from then on the asking side may hand over the next.
    Question* question = helper.current;
    question->answer = AskWindowText(question->window);
    SetEvent(helper.answered);
    LetGo(question);
  }
}

// A sent message handled while the asking side waits may ask again (see WaitForAnswer); the
// helper that wait expects is not free then even once it has answered, as a question handed to
// it would reset the event that wait is for.
bool IsFree(const Helper& helper) {
  return !helper.awaited && WaitForSingleObject(helper.answered, 0) == WAIT_OBJECT_0;
}

// Waits for `answered` at most kTitleAnswerWaitMs in all, handling meanwhile the messages that
// other threads send to this thread's windows, as a thread waiting inside SendMessage does: the
// window asked may itself send to one of them before it answers. Posted messages and input stay
// queued, in their order. A sent message may lead back here (another tick); that wait is part of
// this one's time.
bool WaitForAnswer(HANDLE answered) {
  const ULONGLONG end = GetTickCount64() + kTitleAnswerWaitMs;
  for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
    const DWORD woken = MsgWaitForMultipleObjectsEx(1, &answered, static_cast<DWORD>(end - now), QS_SENDMESSAGE,
                                                    MWMO_INPUTAVAILABLE);
    if (woken == WAIT_OBJECT_0) return true;
    if (woken != WAIT_OBJECT_0 + 1) return false;
    // Takes nothing out of the queue: it only lets the sent messages through.
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  return WaitForSingleObject(answered, 0) == WAIT_OBJECT_0;
}

bool Start(Helper& helper) {
  if (!helper.wake) helper.wake = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (!helper.answered) helper.answered = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  if (!helper.wake || !helper.answered) return false;
  HANDLE thread = CreateThread(nullptr, 64 * 1024, HelperMain, &helper, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (!thread) return false;
  CloseHandle(thread);
  helper.running = true;
  return true;
}

}  // namespace

Text AskWindowText(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kTitleMessageTimeoutMs, &length))
    return Text();
  // Whatever length another program reports: below 1 there is nothing to read.
  if (static_cast<LONG_PTR>(length) <= 0) return Text();
  const size_t size = static_cast<size_t>(length) + 1;
  std::unique_ptr<char[]> buffer(new (std::nothrow) char[size]);
  if (!buffer) return Text();
  buffer[0] = '\0';
  DWORD_PTR copied = 0;
  SendMessageTimeoutA(window, WM_GETTEXT, size, reinterpret_cast<LPARAM>(buffer.get()), SMTO_ABORTIFHUNG,
                      kTitleMessageTimeoutMs, &copied);
  // The other program may leave the buffer without a terminator: never read past it.
  return Text(buffer.get(), strnlen(buffer.get(), size));
}

Text AskWindowTextThroughHelper(HWND window, DWORD thread) {
  // A thread still busy with an earlier question would take this one only after it, so nobody
  // asks it again until it has answered.
  Helper* idle = nullptr;
  Helper* unstarted = nullptr;
  for (Helper& helper : g_helpers) {
    if (!helper.running) {
      if (!unstarted) unstarted = &helper;
    } else if (IsFree(helper)) {
      if (!idle) idle = &helper;
    } else if (helper.thread == thread) {
      return Text();
    }
  }
  if (!idle && unstarted && Start(*unstarted)) idle = unstarted;
  if (!idle) return Text();

  Question* question = new (std::nothrow) Question{window, Text()};
  if (!question) return Text();
  idle->thread = thread;
  idle->current = question;
  idle->awaited = true;
  ResetEvent(idle->answered);
  SetEvent(idle->wake);
  Text answer;
  if (WaitForAnswer(idle->answered)) answer = std::move(question->answer);
  idle->awaited = false;
  LetGo(question);
  return answer;
}
