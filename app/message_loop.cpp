// The main loop, the modal run of a window loaded in dialog mode, and the end of a window.
#include "app/message_loop.h"

#include "app/keyboard.h"
#include "app/window_registry.h"

namespace {

bool loopStarted = false;

// Enables again, with their recorded states, the windows a modal window disabled (once).
void GiveBackDisabledWindows(LoadedWindow& window) {
  for (auto& [hwnd, enabled] : window.disabledWindows)
    if (IsWindow(hwnd)) EnableWindow(hwnd, enabled);
  window.disabledWindows.clear();
}

// Sees each window of this thread as its destruction begins, whatever destroys it (closing,
// DestroyWindow from a handler, the end of its owner), before the platform hides it: once a
// modal window is hidden the platform activates the next window that can take it, and the
// windows the modal window disabled must be enabled by then, or another program's window is
// activated in their place. The platform's dialog manager enables the owner before it hides the
// dialog for the same reason.
LRESULT CALLBACK GiveBackBeforeDestruction(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_DESTROYWND) {
    LoadedWindow* window = FindLoaded(reinterpret_cast<HWND>(wParam));
    if (window && window->modal) GiveBackDisabledWindows(*window);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

void DispatchOne(const MSG& message) {
  if (ApplyKeyboardRules(message)) return;
  TranslateMessage(&message);
  DispatchMessageA(&message);
}

void DispatchWaitingMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    DispatchOne(message);
  }
}

int RunMessageLoop() {
  loopStarted = true;
  MSG message{};
  if (!LoadedWindows().empty()) {
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchOne(message);
  }
  return static_cast<int>(message.wParam);
}

void RunModal(LoadedWindow& window) {
  HHOOK hook = SetWindowsHookExA(WH_CBT, GiveBackBeforeDestruction, nullptr, GetCurrentThreadId());
  window.modal = true;
  for (auto& other : LoadedWindows()) {
    if (other.get() == &window || other->parent) continue;
    window.disabledWindows.emplace_back(other->hwnd, IsWindowEnabled(other->hwnd));
    EnableWindow(other->hwnd, FALSE);
  }
  HWND hwnd = window.hwnd;
  if (FindLoaded(hwnd)) {
    LoadedWindow* previous = CurrentModalWindow();
    SetCurrentModalWindow(&window);
    MSG message;
    while (FindLoaded(hwnd)) {
      const BOOL got = GetMessageA(&message, nullptr, 0, 0);
      if (got == 0) {
        // The main loop must see the quit as well.
        PostQuitMessage(static_cast<int>(message.wParam));
        break;
      }
      if (got < 0) break;
      DispatchOne(message);
    }
    SetCurrentModalWindow(previous);
  }
  // The run ended with the window still there (WM_QUIT): it gives the windows back all the same.
  if (LoadedWindow* still = FindLoaded(hwnd)) GiveBackDisabledWindows(*still);
  if (hook) UnhookWindowsHookEx(hook);
}

bool RedirectActivationToModal(LoadedWindow& window) {
  LoadedWindow* modal = CurrentModalWindow();
  if (!modal || modal == &window || window.parent || IsWindowEnabled(window.hwnd) ||
      !IsWindowVisible(modal->hwnd))
    return false;
  // A click on the disabled window may come while another program is in front, where merely
  // activating the modal window would leave it behind that program.
  SetForegroundWindow(modal->hwnd);
  return true;
}

void ForgetWindow(LoadedWindow& window) {
  // Already done as the destruction began, unless the modal run could not watch for it.
  if (window.modal) GiveBackDisabledWindows(window);
  // Wakes the nested loop, which may be waiting in GetMessageA.
  if (CurrentModalWindow() == &window) PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
  RemoveLoadedWindow(window);
  if (LoadedWindows().empty() && loopStarted) PostQuitMessage(0);
}
