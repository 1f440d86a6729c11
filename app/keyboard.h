// Keys the frame handles itself (Tab, Shift+Tab, Esc, Enter), the keyboard focus a window gives
// back on activation, and the tab order rule, which needs no windows and is checked alone.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

struct TabCandidate {
  int32_t tabIndex;
  bool eligible;  // visible, enabled, a tab stop and not a timer
};

// Positions (in list order) of the eligible controls, sorted by tab index; among equal
// indexes the control nearer the end of the list comes first.
std::vector<size_t> SortTabOrder(std::span<const TabCandidate> controls);

struct LoadedWindow;

// Applies the frame's keys to a key-down of a loaded window; true when it took the key, which
// is then not dispatched.
bool ApplyKeyboardRules(const MSG& message);
// Keeps the focused control of a window that loses the activation, and focuses it (or the
// first control of the tab order) again when the window gets the focus.
void SaveFocus(LoadedWindow& window);
void RestoreFocus(LoadedWindow& window);
