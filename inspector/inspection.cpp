// The inspection tick and the window queries it makes.
#include "inspector/inspection.h"

#include "app/frame.h"
#include "inspector/main_window.h"
#include "inspector/process_name.h"
#include "inspector/title_query.h"

namespace {

using namespace main_controls;

// Each lookup of a tick takes the handle from the text of the handle box, not from a variable.
HWND HandleFromBox() {
  const auto low = static_cast<uint32_t>(TruncateToInteger(TextToNumber(ReadText(kMainWindow, kHandleBox))));
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(low));
}

int32_t Area(const RECT& r) {
  // 32-bit signed product, wrapping as the platform's integers do.
  return static_cast<int32_t>(static_cast<uint32_t>(r.bottom - r.top) * static_cast<uint32_t>(r.right - r.left));
}

// A cursor coordinate as text; empty when the position cannot be had (a locked input desktop).
template <LONG POINT::*Member>
Text CursorCoordinate() {
  POINT point;
  return GetCursorPos(&point) ? IntegerToText(point.*Member) : Text();
}

}  // namespace

HWND FindWindowUnderCursor() {
  POINT point;
  if (!GetCursorPos(&point)) return nullptr;
  HWND found = WindowFromPoint(point);
  if (!found) return nullptr;
  RECT best;
  GetWindowRect(found, &best);
  HWND parent = GetParent(found);
  if (!parent) return found;
  for (HWND c = GetWindow(found, GW_HWNDNEXT); c; c = GetWindow(c, GW_HWNDNEXT)) {
    RECT r;
    GetWindowRect(c, &r);
    if (PtInRect(&r, point) && GetParent(c) == parent && IsWindowVisible(c) && Area(r) < Area(best)) {
      found = c;
      best = r;
    }
  }
  return found;
}

Text QueryClassName(HWND window) {
  Text buffer = BlankText(255);
  GetClassNameA(window, buffer.data(), 255);
  return Text(buffer.c_str());
}

Text QueryWindowTitle(HWND window) {
  // The thread that made the window is 0 exactly when the handle is no window: it answers what
  // IsWindow would, in the one call to the platform where the two would each cost a round trip
  // to another process (under Wine, to the wineserver).
  const DWORD thread = GetWindowThreadProcessId(window, nullptr);
  if (thread == 0) return Text();
  // The program's own windows answer on this thread, inside the send, and need no helper.
  return thread == GetCurrentThreadId() ? AskWindowText(window) : AskWindowTextThroughHelper(window, thread);
}

void InspectionTick() {
  // While the title is waited for, the messages that other programs send to this thread's
  // windows are handled, and one of them may close the main window or run a tick of its own (a
  // WM_TIMER sent rather than posted). A tick that finds either stops there: the boxes are left
  // to the newer tick, or gone.
  static uint32_t ticksStarted = 0;
  const uint32_t tick = ++ticksStarted;
  WriteText(kMainWindow, kHandleBox, IntegerToText(static_cast<int32_t>(reinterpret_cast<uintptr_t>(FindWindowUnderCursor()))));
  WriteText(kMainWindow, kClassBox, QueryClassName(HandleFromBox()));
  const Text title = QueryWindowTitle(HandleFromBox());
  if (tick != ticksStarted || !IsLoaded(kMainWindow)) return;
  WriteText(kMainWindow, kTitleBox, title);
  WriteText(kMainWindow, kCursorXBox, CursorCoordinate<&POINT::x>());
  WriteText(kMainWindow, kCursorYBox, CursorCoordinate<&POINT::y>());
  WriteText(kMainWindow, kProcessBox, QueryProcessName(HandleFromBox()));
}
