// The ordinary and the busy desktop: their windows, where they lie, and the cursor over them.
#include "bench/scenes.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/handles.h"
#include "bench/processes.h"
#include "bench/window_class.h"

namespace {

constexpr int kTargetWidth = kTargetRect.right - kTargetRect.left;
constexpr int kTargetHeight = kTargetRect.bottom - kTargetRect.top;

// The busy desktop: a top-level window of another thread of this process (so that the text
// questions cross threads, as they do for other programs' windows) with 16 children, as a dialog
// has. Each lies below the one before it and is smaller, so every one contains the cursor and the
// tick's sibling walk visits and takes all of them. Around it, 240 more top-level windows, shown
// for the busy scene only.
constexpr int kTargetChildren = 16;
constexpr int kDesktopWindows = 240;
constexpr UINT kShowBusyDesktop = WM_APP + 2;
DWORD g_busyThread;
HANDLE g_busyShown;

DWORD WINAPI BusyDesktopMain(void* ready) {
  const WNDCLASSA cls = RegisterBenchClass("VantrelBenchTarget", DefWindowProcA, COLOR_WINDOW);
  std::vector<HWND> topLevel;
  topLevel.push_back(CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, cls.lpszClassName, "bench target", WS_POPUP,
                                     kTargetRect.left, kTargetRect.top, kTargetWidth, kTargetHeight, nullptr,
                                     nullptr, cls.hInstance, nullptr));
  for (int i = 0; i < kDesktopWindows; ++i)
    topLevel.push_back(CreateWindowExA(WS_EX_TOOLWINDOW, cls.lpszClassName, "desktop filler", WS_POPUP,
                                       kTargetRect.left + (i % 40) * 8, kTargetRect.bottom + 20 + (i / 40) * 8, 6, 6,
                                       nullptr, nullptr, cls.hInstance, nullptr));
  HWND above = HWND_TOP;
  for (int i = 0; i < kTargetChildren; ++i) {
    const std::string title = "target " + std::to_string(i);
    HWND child = CreateWindowExA(0, cls.lpszClassName, title.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                                 i * 4, i * 4, kTargetWidth - i * 8, kTargetHeight - i * 8, topLevel[0], nullptr,
                                 cls.hInstance, nullptr);
    SetWindowPos(child, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    above = child;
  }
  SetEvent(static_cast<HANDLE>(ready));
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (message.message == kShowBusyDesktop) {
      for (HWND window : topLevel) ShowWindow(window, SW_SHOWNA);
      SetEvent(g_busyShown);
    }
    DispatchMessageA(&message);
  }
  return 0;
}

// The ordinary desktop, in a process of its own: a program's window with a few children, the
// cursor over one of them, and 17 more top-level windows of several sizes around the tool.
constexpr int kOrdinaryWindows = 17;
constexpr char kOrdinaryReady[] = "VantrelBenchOrdinaryReady";
PROCESS_INFORMATION g_ordinary{};

BOOL CALLBACK CountVisible(HWND window, LPARAM count) {
  if (IsWindowVisible(window)) ++*reinterpret_cast<int*>(count);
  return TRUE;
}

}  // namespace

void StartBusyDesktop() {
  const OwnedHandle ready(CreateEventA(nullptr, TRUE, FALSE, nullptr));
  g_busyShown = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  CloseHandle(CreateThread(nullptr, 0, BusyDesktopMain, ready.get(), 0, &g_busyThread));
  WaitForSingleObject(ready.get(), INFINITE);
}

void ShowBusyDesktop() {
  PostThreadMessageA(g_busyThread, kShowBusyDesktop, 0, 0);
  WaitForSingleObject(g_busyShown, 10000);
}

DWORD BusyDesktopThreadId() { return g_busyThread; }

bool StartOrdinaryDesktop() {
  const OwnedHandle ready(CreateEventA(nullptr, TRUE, FALSE, kOrdinaryReady));
  return ready.get() && StartCopyOfThis(kOrdinaryArgument, &g_ordinary) &&
         WaitForSingleObject(ready.get(), 10000) == WAIT_OBJECT_0;
}

void EndOrdinaryDesktop() { EndProcess(g_ordinary); }

int RunOrdinaryDesktop() {
  const WNDCLASSA cls =
      RegisterBenchClass("VantrelBenchProgram", DefWindowProcA, COLOR_WINDOW, LoadCursorA(nullptr, IDC_ARROW));
  HWND target = CreateWindowExA(0, cls.lpszClassName, "an ordinary program", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                kTargetRect.left, kTargetRect.top, kTargetWidth, kTargetHeight, nullptr, nullptr,
                                cls.hInstance, nullptr);
  RECT client;
  GetClientRect(target, &client);
  CreateWindowExA(0, "STATIC", "Name:", WS_CHILD | WS_VISIBLE, 10, 10, 80, 20, target, nullptr, cls.hInstance, nullptr);
  CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "some text", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 10, 40,
                  client.right - 20, client.bottom - 90, target, nullptr, cls.hInstance, nullptr);
  CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, client.right - 180, client.bottom - 40,
                  80, 28, target, nullptr, cls.hInstance, nullptr);
  CreateWindowExA(0, "BUTTON", "Cancel", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, client.right - 90,
                  client.bottom - 40, 80, 28, target, nullptr, cls.hInstance, nullptr);
  // Around the tool and the target, never over them: down the left side and along the bottom.
  for (int i = 0; i < kOrdinaryWindows; ++i) {
    const std::string title = "window " + std::to_string(i);
    const bool left = i < 6;
    const int x = left ? 4 + (i % 2) * 60 : 4 + (i - 6) * 92, y = left ? 20 + (i / 2) * 150 : 620 + (i % 3) * 20;
    CreateWindowExA(0, cls.lpszClassName, title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, left ? 120 : 180,
                    left ? 140 : 120, nullptr, nullptr, cls.hInstance, nullptr);
  }
  if (HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, kOrdinaryReady)) SetEvent(ready);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  return 0;
}

// Under Wine a warp of the pointer may be reported late.
void PlaceCursor() {
  for (int i = 0; i < 100; ++i) {
    SetCursorPos(kCursor.x, kCursor.y);
    Sleep(50);
    POINT at;
    if (GetCursorPos(&at) && at.x == kCursor.x && at.y == kCursor.y) return;
  }
  std::printf("the cursor did not stay at %ld,%ld\n", kCursor.x, kCursor.y);
}

int VisibleTopLevelWindows() {
  int count = 0;
  EnumWindows(CountVisible, reinterpret_cast<LPARAM>(&count));
  return count;
}
