// A window of the test process on a thread of its own, which the test's thread can ask, wait
// for and take the foreground from as it would from another program's window.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

class ThreadWindow {
 public:
  // Sees every message first, on the window's thread; true when it has handled the message,
  // which then answers 0.
  using Hook = std::function<bool(UINT message)>;

  ThreadWindow(const std::string& title, DWORD style, RECT at, Hook hook = {})
      : title_(title), style_(style), at_(at), hook_(std::move(hook)) {
    ready_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, Run, this, 0, &threadId_);
    WaitForSingleObject(ready_, 10000);
  }
  ThreadWindow(const ThreadWindow&) = delete;
  ThreadWindow& operator=(const ThreadWindow&) = delete;
  ~ThreadWindow() {
    if (hwnd_) PostMessageA(hwnd_, WM_CLOSE, 0, 0);
    WaitForSingleObject(thread_, 10000);
    CloseHandle(thread_);
    CloseHandle(ready_);
  }

  HWND hwnd() const { return hwnd_; }
  DWORD thread() const { return threadId_; }

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE)
      SetWindowLongPtrA(hwnd, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
    const auto* self = reinterpret_cast<const ThreadWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self && self->hook_ && self->hook_(message)) return 0;
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(hwnd, message, wParam, lParam);
  }

  static DWORD WINAPI Run(void* context) {
    auto* self = static_cast<ThreadWindow*>(context);
    WNDCLASSA cls{};
    cls.lpfnWndProc = Proc;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = "VantrelTestThreadWindow";
    RegisterClassA(&cls);  // fails harmlessly once an earlier window has registered it
    const RECT& r = self->at_;
    self->hwnd_ = CreateWindowExA(0, cls.lpszClassName, self->title_.c_str(), self->style_, r.left, r.top,
                                  r.right - r.left, r.bottom - r.top, nullptr, nullptr, cls.hInstance, self);
    SetEvent(self->ready_);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    return 0;
  }

  std::string title_;
  DWORD style_;
  RECT at_;
  Hook hook_;
  HANDLE ready_ = nullptr;
  HANDLE thread_ = nullptr;
  DWORD threadId_ = 0;
  HWND hwnd_ = nullptr;
};
