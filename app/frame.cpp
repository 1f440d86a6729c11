// Start-up and shutdown, window loading, property access by window and control name, and the
// fatal error box.
#include "app/frame.h"

#include <algorithm>

#include "app/events.h"
#include "app/external_call.h"
#include "app/message_loop.h"
#include "app/window_frame.h"
#include "app/window_registry.h"

namespace {

// The hidden owner window of the windows that must not get a taskbar button.
HWND& OwnerWindow() {
  static HWND owner = nullptr;
  return owner;
}

Control& RequireControl(const WindowLayout& layout, const char* name) {
  LoadedWindow* window = FindLoaded(layout);
  Control* control = window ? window->Find(name) : nullptr;
  if (!control) FatalError(L"窗口或组件不存在", 0);
  return *control;
}

// Creates the controls in list order, each hidden; false at the first that fails.
bool CreateControls(LoadedWindow& window) {
  for (const ControlLayout& row : window.layout.controls) {
    switch (row.kind) {
      case ControlKind::Label: window.controls.push_back(MakeLabel(row, window)); break;
      case ControlKind::EditBox: window.controls.push_back(MakeEditBox(row, window)); break;
      case ControlKind::Button: window.controls.push_back(MakeButton(row, window)); break;
      case ControlKind::Timer: window.controls.push_back(MakeTimer(row, window)); break;
    }
    if (!window.controls.back()->Create()) return false;
  }
  return true;
}

// List order is z-order: each control goes right below the one before it. Then the visible
// controls show, timers never.
void StackAndShowControls(const LoadedWindow& window) {
  HWND above = HWND_TOP;
  for (auto& control : window.controls) {
    SetWindowPos(control->hwnd(), above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    above = control->hwnd();
  }
  for (auto& control : window.controls)
    if (control->layout().visible && control->layout().kind != ControlKind::Timer)
      ShowWindow(control->hwnd(), SW_SHOWNA);
}

// Undoes a load that failed half-way. A window that reached WM_NCCREATE forgets itself on its
// way out (WM_NCDESTROY), so it may be gone already.
void DiscardFailedLoad(LoadedWindow& window) {
  const bool stillListed = std::any_of(LoadedWindows().begin(), LoadedWindows().end(),
                                       [&](const auto& w) { return w.get() == &window; });
  if (stillListed && window.hwnd) DestroyWindow(window.hwnd);
  else if (stillListed) ForgetWindow(window);
}

// The executable's full path, in a buffer grown until it holds it: the Unicode path may be longer
// than MAX_PATH (up to the platform's 32,767 characters).
WideText TakeRunDirectory() {
  WideText full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, full.data(), static_cast<DWORD>(full.size()));
    if (length == 0) return WideText();
    if (length < full.size()) {
      full.resize(length);
      break;
    }
    if (full.size() >= 32768) return WideText();
    full.resize(full.size() * 2);
  }
  const size_t slash = full.rfind(L'\\');
  return slash == WideText::npos ? WideText() : full.substr(0, slash);
}

HWND CreateOwnerWindow() {
  static const char kClass[] = "VantrelOwner";
  WNDCLASSA cls{};
  cls.lpfnWndProc = DefWindowProcA;
  cls.hInstance = GetModuleHandleA(nullptr);
  cls.lpszClassName = kClass;
  RegisterClassA(&cls);
  return CreateWindowExA(WS_EX_TOOLWINDOW, kClass, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                         cls.hInstance, nullptr);
}

[[noreturn]] void Shutdown(int exitCode) {
  FreeExternalLibraries();
  DestroyFrameIcons();
  if (OwnerWindow()) DestroyWindow(OwnerWindow());
  ExitProcess(static_cast<UINT>(exitCode));
}

}  // namespace

const WideText& RunDirectory() {
  static const WideText directory = TakeRunDirectory();
  return directory;
}

int RunApplication(const WindowLayout& startWindow) {
  SetCurrentDirectoryW(RunDirectory().c_str());
  OwnerWindow() = CreateOwnerWindow();
  if (!LoadWindow(startWindow, nullptr, false)) FatalError(L"载入启动窗口失败", 0);
  Shutdown(RunMessageLoop());
}

bool LoadWindow(const WindowLayout& layout, HWND parent, bool dialog) {
  if (LoadedWindow* open = FindLoaded(layout)) {
    if (IsIconic(open->hwnd)) ShowWindow(open->hwnd, SW_RESTORE);
    else SetActiveWindow(open->hwnd);
    return true;
  }
  if (dialog) parent = nullptr;
  else if (parent && !IsWindow(parent)) return false;

  // Messages already waiting are handled first, so that none of them is caught by the
  // suppression that follows.
  DispatchWaitingMessages();
  SuppressEvents();

  LoadedWindow& window = AddLoadedWindow(layout, parent);
  window.dpi = ScreenDpi();
  HWND owner = parent;
  if (!owner && (dialog || !layout.shownInTaskbar)) owner = OwnerWindow();
  if (!CreateFrameWindow(window, owner) || !CreateControls(window)) {
    DiscardFailedLoad(window);
    ResumeEvents();
    return false;
  }
  StackAndShowControls(window);

  DispatchWaitingMessages();
  ResumeEvents();

  HWND hwnd = window.hwnd;
  Deliver(layout.onCreate);
  if (!FindLoaded(hwnd)) return true;  // the creation handler closed it
  if (layout.visible) ShowWindow(hwnd, FrameShowCommand(layout));
  if (dialog) RunModal(window);
  return true;
}

bool IsLoaded(const WindowLayout& layout) { return FindLoaded(layout) != nullptr; }

HWND GetControlHandle(const WindowLayout& layout, const char* control) {
  if (!control) {
    LoadedWindow* window = FindLoaded(layout);
    if (!window) FatalError(L"窗口或组件不存在", 0);
    return window->hwnd;
  }
  return RequireControl(layout, control).hwnd();
}

Text ReadText(const WindowLayout& window, const char* control) {
  return RequireControl(window, control).ReadText();
}

void WriteText(const WindowLayout& window, const char* control, const Text& text) {
  RequireControl(window, control).WriteText(text);
}

int32_t ReadPeriod(const WindowLayout& window, const char* control) {
  return RequireControl(window, control).ReadPeriod();
}

void WritePeriod(const WindowLayout& window, const char* control, int32_t period) {
  RequireControl(window, control).WritePeriod(period);
}

// The box's words are the program's own, so they go to the platform as Unicode.
void FatalError(const WideText& message, int32_t code) {
  SuppressEvents();  // no event while the box is up, nor afterwards
  WideText text = L"运行时出错!\r\n\r\n";
  if (code != 0) text += L"错误代码：" + AnsiToWide(IntegerToText(code)) + L"\r\n\r\n";
  if (!message.empty()) text += L"错误信息：" + message + L"\r\n";
  MessageBoxW(nullptr, text.c_str(), L"错误", MB_ICONERROR);
  Shutdown(-1);
}
