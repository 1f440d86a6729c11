// The two desktops the tick is measured on, an ordinary one and a busy one, and the cursor over
// the target of each.
#pragma once

#include <windows.h>

// Both scenes put the target in the same place, right of the main window, and the cursor in its
// middle.
inline constexpr RECT kTargetRect{650, 100, 1000, 450};
inline constexpr POINT kCursor{(kTargetRect.left + kTargetRect.right) / 2,
                               (kTargetRect.top + kTargetRect.bottom) / 2};

struct Scene {
  const char* name;  // in the marks of the request log
  const char* description;
  int timedTicks;  // of each kind of tick
};

inline constexpr Scene kOrdinaryScene{
    "ordinary", "The ordinary desktop, the cursor over a child of another process's window with 4 children", 2000};
inline constexpr Scene kBusyScene{
    "busy",
    "The busy desktop, the cursor over a window of another thread with 16 nested children and 240 more windows",
    1000};

// The busy desktop's windows, made hidden on a thread of this process. Start it before any
// other window of the benchmark is made, so that its windows lie below the tool's.
void StartBusyDesktop();
void ShowBusyDesktop();
// The busy desktop's thread, whose requests are not the tick's.
DWORD BusyDesktopThreadId();

// The ordinary desktop runs in a copy of this program started with kOrdinaryArgument, which
// runs RunOrdinaryDesktop; Start waits until its windows are there.
bool StartOrdinaryDesktop();
void EndOrdinaryDesktop();
int RunOrdinaryDesktop();

// Moves the cursor to kCursor and waits until it is seen there.
void PlaceCursor();

int VisibleTopLevelWindows();
