// The frame window class: the native window of a loaded window.
#pragma once

#include <windows.h>

struct LoadedWindow;
struct WindowLayout;

// Creates the window's native window from its layout, owned by `owner` (or none); null when
// the platform refuses. The handle is recorded in the loaded window as the window is created.
HWND CreateFrameWindow(LoadedWindow& window, HWND owner);
// How the window is first shown, by its start position: minimized, maximized (sizable windows
// only) or as it is.
int FrameShowCommand(const WindowLayout& layout);
// Frees the icons the windows were given, at shutdown.
void DestroyFrameIcons();
