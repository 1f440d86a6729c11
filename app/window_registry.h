// The list of loaded windows, at most one per layout, found by native window or by layout, and
// the current modal window.
#pragma once

#include <windows.h>

#include <memory>
#include <vector>

#include "app/loaded_window.h"

// Lists a new window of this layout, loaded with this parent window (or none); the list owns it.
LoadedWindow& AddLoadedWindow(const WindowLayout& layout, HWND parent);
// Takes the window off the list, which frees it and its controls; if it was the current modal
// window, there is none after it.
void RemoveLoadedWindow(LoadedWindow& window);

// The loaded window whose native window this is, or nullptr.
LoadedWindow* FindLoaded(HWND window);
// The loaded window of this layout, or nullptr.
LoadedWindow* FindLoaded(const WindowLayout& layout);
const std::vector<std::unique_ptr<LoadedWindow>>& LoadedWindows();

// The window of the innermost modal run, or nullptr.
LoadedWindow* CurrentModalWindow();
void SetCurrentModalWindow(LoadedWindow* window);
