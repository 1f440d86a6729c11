// What the programs that look at the tool from another process share (the end-to-end tests, the
// benchmark, the picture taker): window queries that never block on a hung window, finding a
// window of a process they started, and whether they run under Wine.
#pragma once

#include <windows.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/frame_class.h"

namespace outside {

inline std::string WindowText(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) return "";
  std::string text(length + 1, '\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutA(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, 2000, &copied))
    return "";
  text.resize(strnlen(text.c_str(), text.size()));
  return text;
}

// The text of a window in Unicode: the tool's own words read whole, whatever the code page.
inline std::wstring WindowTextW(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 2000, &length)) return L"";
  std::wstring text(length + 1, L'\0');
  DWORD_PTR copied = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                           SMTO_ABORTIFHUNG, 2000, &copied))
    return L"";
  text.resize(wcsnlen(text.c_str(), text.size()));
  return text;
}

inline std::string ClassName(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// Direct children, top of the z-order first: a window's list position is its place here.
inline std::vector<HWND> Children(HWND parent) {
  std::vector<HWND> children;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) children.push_back(c);
  return children;
}

struct VisibleWindowSearch {
  const std::function<bool(HWND)>& matches;
  HWND found;

  static BOOL CALLBACK Visit(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<VisibleWindowSearch*>(context);
    if (!IsWindowVisible(window) || !search->matches(window)) return TRUE;
    search->found = window;
    return FALSE;
  }
};

// The first visible top-level window that `matches`, or nullptr.
inline HWND FindVisibleWindow(const std::function<bool(HWND)>& matches) {
  VisibleWindowSearch search{matches, nullptr};
  EnumWindows(VisibleWindowSearch::Visit, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The visible top-level window of a process with that exact title and class, each where given.
// Titles are compared in Unicode: the tool's are its own words, which the code page may lack.
inline HWND FindProcessWindow(DWORD processId, const wchar_t* title, const char* className = nullptr) {
  return FindVisibleWindow([&](HWND window) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    return owner == processId && (!title || WindowTextW(window) == title) &&
           (!className || ClassName(window) == className);
  });
}

// The tool's main window once it shows: until the contact window opens, the process's only
// visible frame.
inline HWND FindMainWindow(DWORD processId) { return FindProcessWindow(processId, nullptr, kFrameClass); }

// Wine's version, from an export of ntdll that Windows does not have; nullptr on Windows.
inline const char* WineVersion() {
  using VersionFn = const char*(CDECL*)();
  const auto version = reinterpret_cast<VersionFn>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version")));
  return version ? version() : nullptr;
}

inline bool RunningUnderWine() { return WineVersion() != nullptr; }

}  // namespace outside
