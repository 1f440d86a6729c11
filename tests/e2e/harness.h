// Drives real programs from outside, through Win32 calls only: start a copy in a scratch
// directory, find its windows, wait for conditions and send input (tests/desktop.h reads the
// screen).
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/dpi.h"
#include "app/frame_class.h"
#include "inspector/main_window_rows.h"
#include "tests/desktop.h"
#include "tests/dpi_view.h"
#include "tools/outside.h"

namespace e2e {

// Milliseconds. (<chrono> cannot be compiled with the GBK execution character set.)
using Duration = DWORD;

inline constexpr Duration kDeadline = 10000;

// Polls a condition until it holds or the deadline passes; the last outcome.
bool WaitUntil(const std::function<bool()>& condition, Duration deadline = kDeadline);

// The directory of the running test program (where the build puts every program).
std::string BuildDirectory();

// A fresh, empty directory of its own under the temporary directory.
std::string ScratchDirectory();

// Ends a program that a test started and that may still run. A copy of the tool, told by a
// visible frame or dialog box of its own, is closed first as a user closes it, each such window
// sent WM_CLOSE, and ended by force only when it has not ended within kCloseDeadline: a program
// ended by force runs nothing of its way out, which the test then never sees (nor the coverage
// build's counts, which the program writes as it ends). Any other program is ended by force.
inline constexpr Duration kCloseDeadline = 5000;
void EndProgram(HANDLE process, DWORD processId);

// A program started by a test. Its destructor ends the process (EndProgram) if it still runs, so
// a failing test leaves nothing behind.
class Process {
 public:
  Process() = default;
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  Process(Process&& other) noexcept;
  Process& operator=(Process&& other) noexcept;
  ~Process();

  // Starts `exe` with the given working directory and command-line arguments.
  static Process Start(const std::string& exe, const std::string& arguments = "",
                       const std::string& directory = "");
  // The same by Unicode paths, which folders named outside the code page need, with this
  // process's environment and `variables` ("NAME=value" each) set in it.
  static Process StartW(const std::wstring& exe, const std::wstring& directory,
                        const std::vector<std::wstring>& variables = {});

  bool started() const { return info_.hProcess != nullptr; }
  DWORD id() const { return info_.dwProcessId; }
  HANDLE handle() const { return info_.hProcess; }
  bool Running() const;
  // The exit code once the process has ended within the deadline; STILL_ACTIVE otherwise.
  DWORD WaitForExit(Duration deadline = kDeadline) const;
  void Kill();

 private:
  // Lets a process created suspended run, once it has joined the job.
  void Resume();

  PROCESS_INFORMATION info_{};
};

// A copy of vantrel.exe in a fresh scratch directory, started from there.
struct Tool {
  std::string directory;
  Process process;
  HWND main = nullptr;  // the main window, once it is shown
};

// Starts a copy and, unless told not to, waits for its main window to be visible. `prepare`
// may put files into the scratch directory before the start.
Tool StartTool(const std::function<void(const std::string& directory)>& prepare = nullptr,
               bool waitForMain = true);

// The text of the fatal error box ("错误") of a started tool, read once it shows, after which
// the box is answered with OK; empty when no box came.
std::wstring AnswerFatalErrorBox(const Tool& tool);

// Finding windows and reading them without blocking on a hung one, as the other programs that
// look at the tool from outside do (tools/outside.h).
using outside::Children;
using outside::ClassName;
using outside::FindProcessWindow;
using outside::RunningUnderWine;
using outside::WindowText;
using outside::WindowTextW;
HWND WaitForProcessWindow(DWORD processId, const wchar_t* title, const char* className = nullptr,
                          Duration deadline = kDeadline);

// A length of a layout at the DPI the tool is given: this program's own, as neither declares DPI
// awareness (app/dpi.h scales the layouts).
inline int32_t AtThisDpi(int32_t value) { return AtDpi(value, ScreenDpi()); }

RECT ClientRectOnScreen(HWND window);
RECT WindowRect(HWND window);
// A monitor's rectangle; empty when it cannot be had.
RECT MonitorRect(HMONITOR monitor);

// A rectangle as a failure message shows it: "(left,top)-(right,bottom)".
std::string Shown(const RECT& r);
// Whether `inner` lies wholly inside `outer`, saying where not.
::testing::AssertionResult Holds(const RECT& outer, const RECT& inner);

// A window handle as the program's handle box shows it: the signed decimal of its low 32 bits.
std::string Decimal(HWND window);

// A point of the window's title bar, looked for from the right, where the window answers
// WM_NCHITTEST with `hit` (HTCLOSE, HTMINBUTTON...); false when there is none.
bool FindCaptionHit(HWND window, LRESULT hit, POINT& point);

// A control of the main window, named as the program names it (main_controls in
// inspector/main_window.h). The build turns the name into the control's list position in the
// rows the program builds the window from, and refuses a name without a row.
struct MainControlName {
  consteval MainControlName(const char* name) : position(MainControlPosition(name)) {}
  size_t position;  // among the window's children, 0 on top of the z-order
};

// The main window's control of that name.
HWND MainControl(HWND main, MainControlName control);

// Whether the keyboard focus reaches that control of the main window within the deadline.
bool FocusReaches(HWND main, MainControlName control);

// The contact window: the program's only visible frame with an empty title.
HWND ContactWindow(const Tool& tool);

// Input, as a user gives it. The modifiers are held down until the key has been pressed; see
// harness.cpp for why a modifier is first seen to stay down.
void PressKey(WORD virtualKey, std::initializer_list<WORD> modifiers = {});
void TypeText(const std::string& ascii);
using desktop::MoveCursor;  // a move that holds, as Wine needs (desktop.h)
using desktop::Click;
void ClickWindow(HWND window);  // the centre of its window rectangle

// Returns once the thread that owns `box`, an edit control of another program, has handled
// every message posted to it before the call: the modify flag posted to the box comes back set.
// Nothing else may set the box's modify flag meanwhile.
bool PostedMessagesHandledBy(HWND box);

using desktop::BringToFront;  // releasing the foreground lock first, as Windows needs (desktop.h)

// The keyboard focus of the thread that owns the window.
HWND FocusOf(HWND window);

}  // namespace e2e
