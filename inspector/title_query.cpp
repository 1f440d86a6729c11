// The window text question, asked on the calling thread or handed to a helper thread that may
// stay stuck on a window that never answers.
#include "inspector/title_query.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "app/handles.h"

namespace {

// One question and its answer, shared by the asking thread and the helper. Each lets go of it
// once done with it, and the last one frees it: an answer nobody waits for any more is neither
// leaked nor written after it has been freed. `answered` is set once `answer` is in place, and
// the helper touches neither afterwards.
struct Question {
  HWND window;
  Text answer;
  std::atomic<bool> answered{false};
  std::atomic<int> holders{2};
};

void LetGo(Question* question) {
  if (question->holders.fetch_sub(1) == 1) delete question;
}

// A helper thread and the question it is on. The question travels to the helper through `handed`
// under `lock`, with `asked` to wake it: a slim lock and a condition variable, which under Wine
// cost no round trip to the wineserver, where an event costs one to set and one to wait for. The
// answer comes back through `answer`, an event, as the asking side waits for it together with the
// messages sent to its thread. `current`, `thread` and `awaited` belong to the asking side alone.
struct Helper {
  SRWLOCK lock = SRWLOCK_INIT;
  CONDITION_VARIABLE asked = CONDITION_VARIABLE_INIT;
  Question* handed = nullptr;  // under `lock`: handed over, not yet taken
  HANDLE answer = nullptr;     // auto-reset: set after each answer
  Question* current = nullptr;  // the question last handed over, until its answer is taken
  DWORD thread = 0;             // the thread of the window asked last
  bool running = false;
  bool awaited = false;  // a wait of the asking side expects the answer to `current`
};

// The helpers and their events last as long as the process: one may be stuck in a send for
// good, and the process ends without waiting for it.
Helper g_helpers[kTitleHelpers];

// The thread whose window answered last through a helper, and when. Such a thread has taken
// messages since then, so for kHungAfterMs the platform cannot count it as hung, and the tick
// that samples the same program fifty times a second need not ask.
struct LastAnswer {
  DWORD thread = 0;
  ULONGLONG at = 0;
} g_lastAnswer;

// A thread that the platform counts as hung gets no question: SMTO_ABORTIFHUNG would give up on
// it at once, and under Wine the question's WM_GETTEXTLENGTH does not, so it would tie up a helper.
bool CountedAsHung(HWND window, DWORD thread) {
  if (thread == g_lastAnswer.thread && GetTickCount64() - g_lastAnswer.at < kHungAfterMs) return false;
  return IsHungAppWindow(window) != FALSE;
}

DWORD WINAPI HelperMain(void* parameter) {
  Helper& helper = *static_cast<Helper*>(parameter);
  for (;;) {
    AcquireSRWLockExclusive(&helper.lock);
    while (!helper.handed) SleepConditionVariableSRW(&helper.asked, &helper.lock, INFINITE, 0);
    Question* question = std::exchange(helper.handed, nullptr);
    ReleaseSRWLockExclusive(&helper.lock);
    question->answer = AskWindowText(question->window);
    question->answered.store(true, std::memory_order_release);
    SetEvent(helper.answer);
    LetGo(question);
  }
}

// Whether the helper may take a new question: it has answered the last one, and no wait of the
// asking side expects that answer. A sent message handled while the asking side waits may ask
// again (see WaitForAnswer), and must not take the helper that wait is for. An answer that came
// after its wait had given up is let go of here.
bool IsFree(Helper& helper) {
  if (helper.awaited) return false;
  if (!helper.current) return true;
  if (!helper.current->answered.load(std::memory_order_acquire)) return false;
  LetGo(std::exchange(helper.current, nullptr));
  return true;
}

// Waits for the answer to `question` at most kTitleAnswerWaitMs in all, handling meanwhile the
// messages that other threads send to this thread's windows, as a thread waiting inside
// SendMessage does: the window asked may itself send to one of them before it answers. Posted
// messages and input stay queued, in their order. A sent message may lead back here (another
// tick); that wait is part of this one's time. The event may still be set by an answer whose wait
// had given up; a wake without this question answered waits on.
bool WaitForAnswer(const Question& question, HANDLE answer) {
  const ULONGLONG end = GetTickCount64() + kTitleAnswerWaitMs;
  for (ULONGLONG now = GetTickCount64(); now < end; now = GetTickCount64()) {
    const DWORD woken = MsgWaitForMultipleObjectsEx(1, &answer, static_cast<DWORD>(end - now), QS_SENDMESSAGE,
                                                    MWMO_INPUTAVAILABLE);
    if (woken == WAIT_OBJECT_0) {
      if (question.answered.load(std::memory_order_acquire)) return true;
      continue;
    }
    if (woken != WAIT_OBJECT_0 + 1) break;
    // Takes nothing out of the queue: it only lets the sent messages through.
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
  return question.answered.load(std::memory_order_acquire);
}

bool Start(Helper& helper) {
  if (!helper.answer) helper.answer = CreateEventA(nullptr, FALSE, FALSE, nullptr);
  if (!helper.answer) return false;
  // Nobody waits for a helper: its thread handle goes at once, and the thread runs on.
  const OwnedHandle thread(CreateThread(nullptr, 64 * 1024, HelperMain, &helper, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
  if (!thread.get()) return false;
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
  if (CountedAsHung(window, thread)) return Text();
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
  AcquireSRWLockExclusive(&idle->lock);
  idle->handed = question;
  ReleaseSRWLockExclusive(&idle->lock);
  WakeConditionVariable(&idle->asked);
  const bool answered = WaitForAnswer(*question, idle->answer);
  idle->awaited = false;
  if (!answered) return Text();  // the helper stays with it; IsFree lets go of the late answer
  g_lastAnswer = {thread, GetTickCount64()};
  Text answer = std::move(question->answer);
  LetGo(std::exchange(idle->current, nullptr));
  return answer;
}
