// The screen as a DPI-aware program sees it and as one that is not sees it, from one thread: the
// calling thread's DPI awareness set for a scope (ScreenDpi, app/dpi.h, reads the DPI in it). The call that sets it came with Windows 10
// 1607; it is bound at run time, and where it is missing every view is the process's own.
#pragma once

#include <windows.h>

#include <string>

namespace dpi_view {

using SetContext = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);

inline SetContext SetThreadContext() {
  static const auto set = reinterpret_cast<SetContext>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "SetThreadDpiAwarenessContext")));
  return set;
}

// Why the views cannot be told apart here; empty when they can.
inline std::string Missing() {
  return SetThreadContext() ? "" : "this system has no SetThreadDpiAwarenessContext (Windows 10 1607 and later have)";
}

// The calling thread sees the screen as `context` says until the end of the scope (none: as it
// did).
class Scope {
 public:
  explicit Scope(DPI_AWARENESS_CONTEXT context) {
    if (SetContext set = SetThreadContext(); set && context) previous_ = set(context);
  }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
  ~Scope() {
    if (previous_) SetThreadContext()(previous_);
  }
  bool ok() const { return previous_ != nullptr; }

 private:
  DPI_AWARENESS_CONTEXT previous_ = nullptr;
};

// A DPI-aware program's view: physical pixels.
struct Aware : Scope {
  Aware() : Scope(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE) {}
};

// The view of a program that is not DPI-aware, as the tool is: on a platform that stretches such
// programs, coordinates of 96 pixels an inch.
struct Unaware : Scope {
  Unaware() : Scope(DPI_AWARENESS_CONTEXT_UNAWARE) {}
};

}  // namespace dpi_view
