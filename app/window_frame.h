// The frame window class: the native window of a loaded window.
#pragma once

#include <windows.h>

struct LoadedWindow;

// Creates the window's native window from its layout, owned by `owner` (or none); null when
// the platform refuses. The handle is recorded in the loaded window as the window is created.
HWND CreateFrameWindow(LoadedWindow& window, HWND owner);
// Frees the icons the windows were given, at shutdown.
void DestroyFrameIcons();
