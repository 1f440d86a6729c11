// The blocked window and the tick's time over it.
#include "bench/blocked_window.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "app/handles.h"
#include "bench/processes.h"
#include "bench/report.h"
#include "bench/scenes.h"
#include "bench/tick_kinds.h"
#include "bench/timing.h"
#include "bench/window_class.h"
#include "inspector/inspection.h"

namespace {

// How many inspection ticks are timed and reported.
constexpr int kBlockedTicks = 500;
constexpr RECT kBlockedRect{650, 600, 1000, 700};
constexpr char kBlockedClass[] = "VantrelBenchBlocked";
// The two processes share this event by name: the measuring process creates it and the blocked
// process opens it and sets it.
constexpr char kBlockedEvent[] = "VantrelBenchBlockedNow";
constexpr UINT kBlockMessage = WM_APP + 1;

// On kBlockMessage, the procedure signals the event first and then sleeps forever, so its thread
// never returns to its message loop; any other message goes to the default procedure.
LRESULT CALLBACK BlockingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kBlockMessage) {
    if (HANDLE blocked = OpenEventA(EVENT_MODIFY_STATE, FALSE, kBlockedEvent)) SetEvent(blocked);
    Sleep(INFINITE);
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

int RunBlockedWindow() {
  const WNDCLASSA cls = RegisterBenchClass(kBlockedClass, BlockingProc, COLOR_WINDOW);
  HWND window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kBlockedClass, "blocked window", WS_POPUP | WS_VISIBLE,
                                kBlockedRect.left, kBlockedRect.top, kBlockedRect.right - kBlockedRect.left,
                                kBlockedRect.bottom - kBlockedRect.top, nullptr, nullptr, cls.hInstance, nullptr);
  // The message is posted, not sent, so it blocks the thread only once the loop below dispatches
  // it, after the window exists and is visible.
  PostMessageA(window, kBlockMessage, 0, 0);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  return 0;
}

// From the first tick on, the thread does not answer, and after a few seconds the platform
// counts it as hung.
void MeasureOverABlockedWindow() {
  // The event is made before the copy starts so that the copy's OpenEventA finds it. It is
  // manual-reset, so it stays signalled.
  const OwnedHandle blocked(CreateEventA(nullptr, TRUE, FALSE, kBlockedEvent));
  PROCESS_INFORMATION info{};
  if (!blocked.get() || !StartCopyOfThis(kBlockedArgument, &info)) {
    std::printf("the blocked window could not be started\n");
    return;
  }
  // Waits at most 10 seconds for the copy to block.
  if (WaitForSingleObject(blocked.get(), 10000) == WAIT_OBJECT_0) {
    // The cursor goes to the rectangle's centre: (650+1000)/2 = 825 and (600+700)/2 = 650.
    SetCursorPos((kBlockedRect.left + kBlockedRect.right) / 2, (kBlockedRect.top + kBlockedRect.bottom) / 2);
    std::vector<double> ticks;
    for (int i = 0; i < kBlockedTicks; ++i) {
      const double start = Now();
      InspectionTick();
      ticks.push_back(Now() - start);
      PumpMessages();
    }
    PrintTicksOverBlockedWindow(kBlockedTicks, Of(ticks));
  } else {
    std::printf("the blocked window did not block\n");
  }
  // The cursor is reset and the copy is ended whether or not it blocked.
  SetCursorPos(kCursor.x, kCursor.y);
  EndProcess(info);
}
