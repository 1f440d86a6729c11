// Implementation of the outside-in test harness.
#include "tests/e2e/harness.h"

#include <atomic>
#include <cstdio>
#include <iterator>
#include <utility>

#include "tests/desktop.h"

namespace e2e {

bool WaitUntil(const std::function<bool()>& condition, Duration deadline) {
  const ULONGLONG end = GetTickCount64() + deadline;
  for (;;) {
    if (condition()) return true;
    if (GetTickCount64() >= end) return condition();
    Sleep(10);
  }
}

std::string BuildDirectory() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string full(path);
  return full.substr(0, full.rfind('\\'));
}

// The temporary folder as the ANSI calls can name it: its own path, or its short (8.3) one where
// the code page lacks a character of that (a user name in another script than the system's).
std::string AnsiTempDirectory() {
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, temp);
  const std::string ansi = WideToAnsi(temp);
  if (AnsiToWide(ansi) == temp) return ansi;
  wchar_t shortPath[MAX_PATH + 1] = {};
  GetShortPathNameW(temp, shortPath, MAX_PATH + 1);
  return WideToAnsi(shortPath);
}

std::string ScratchDirectory() {
  static std::atomic<int> counter{0};
  static const std::string temp = AnsiTempDirectory();
  for (;;) {
    std::string dir = temp + "vantrel-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                      std::to_string(GetTickCount()) + "-" + std::to_string(counter++);
    if (CreateDirectoryA(dir.c_str(), nullptr)) return dir;
  }
}

Process::Process(Process&& other) noexcept : info_(std::exchange(other.info_, {})) {}

Process& Process::operator=(Process&& other) noexcept {
  if (this != &other) {
    Kill();
    info_ = std::exchange(other.info_, {});
  }
  return *this;
}

Process::~Process() { Kill(); }

namespace {

// The job that every program a test starts belongs to. Only the test holds a handle to it, so
// when the test ends in any way, even killed at a deadline where no destructor runs, the platform
// ends the programs too: a copy of the tool left running would keep F1 and F2 for itself and fail
// every test after it. Where the job cannot be had, or a program cannot join it (a process of an
// outer job, on Windows before 8), the programs run without it.
HANDLE ProgramsJob() {
  static const HANDLE job = [] {
    HANDLE created = CreateJobObjectA(nullptr, nullptr);
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    if (created && !SetInformationJobObject(created, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
      CloseHandle(created);
      created = nullptr;
    }
    return created;
  }();
  return job;
}

}  // namespace

Process Process::Start(const std::string& exe, const std::string& arguments, const std::string& directory) {
  Process process;
  std::string commandLine = "\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                     directory.empty() ? nullptr : directory.c_str(), &startup, &process.info_))
    process.Resume();
  return process;
}

Process Process::StartW(const std::wstring& exe, const std::wstring& directory,
                        const std::vector<std::wstring>& variables) {
  // The environment block: this process's variables but those set anew, then the new ones, each
  // ending in a zero and the block in another.
  std::wstring block;
  const auto setAnew = [&](const wchar_t* entry) {
    for (const std::wstring& variable : variables) {
      const size_t name = variable.find(L'=') + 1;
      if (_wcsnicmp(entry, variable.c_str(), name) == 0) return true;
    }
    return false;
  };
  if (wchar_t* strings = GetEnvironmentStringsW()) {
    for (const wchar_t* entry = strings; *entry; entry += wcslen(entry) + 1)
      if (!setAnew(entry)) block.append(entry).push_back(L'\0');
    FreeEnvironmentStringsW(strings);
  }
  for (const std::wstring& variable : variables) block.append(variable).push_back(L'\0');
  block.push_back(L'\0');

  Process process;
  std::wstring commandLine = L"\"" + exe + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                     CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT, block.data(), directory.c_str(), &startup,
                     &process.info_))
    process.Resume();
  return process;
}

// Suspended until it has joined the job, so that nothing it starts escapes it.
void Process::Resume() {
  if (HANDLE job = ProgramsJob()) AssignProcessToJobObject(job, info_.hProcess);
  ResumeThread(info_.hThread);
}

bool Process::Running() const {
  DWORD code = 0;
  return info_.hProcess && GetExitCodeProcess(info_.hProcess, &code) && code == STILL_ACTIVE;
}

DWORD Process::WaitForExit(Duration deadline) const {
  if (!info_.hProcess) return STILL_ACTIVE;
  WaitForSingleObject(info_.hProcess, deadline);
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(info_.hProcess, &code);
  return code;
}

namespace {

struct ClosingSearch {
  DWORD processId;
  std::vector<HWND> windows;

  static BOOL CALLBACK Visit(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<ClosingSearch*>(context);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window)) return TRUE;
    const std::string name = ClassName(window);
    if (name == kFrameClass || name == "#32770") search->windows.push_back(window);
    return TRUE;
  }
};

}  // namespace

void EndProgram(HANDLE process, DWORD processId) {
  if (WaitForSingleObject(process, 0) == WAIT_OBJECT_0) return;
  ClosingSearch search{processId, {}};
  EnumWindows(ClosingSearch::Visit, reinterpret_cast<LPARAM>(&search));
  // Posted, so that a window of a thread that does not answer holds up nothing here.
  for (HWND window : search.windows) PostMessageA(window, WM_CLOSE, 0, 0);
  if (!search.windows.empty() && WaitForSingleObject(process, kCloseDeadline) == WAIT_OBJECT_0) return;
  TerminateProcess(process, 1);
  WaitForSingleObject(process, 5000);
}

void Process::Kill() {
  if (!info_.hProcess) return;
  EndProgram(info_.hProcess, info_.dwProcessId);
  CloseHandle(info_.hProcess);
  CloseHandle(info_.hThread);
  info_ = {};
}

Tool StartTool(const std::function<void(const std::string&)>& prepare, bool waitForMain) {
  Tool tool;
  tool.directory = ScratchDirectory();
  const std::string exe = tool.directory + "\\vantrel.exe";
  CopyFileA((BuildDirectory() + "\\vantrel.exe").c_str(), exe.c_str(), FALSE);
  if (prepare) prepare(tool.directory);
  tool.process = Process::Start(exe, "", tool.directory);
  if (tool.process.started() && waitForMain) tool.main = WaitForProcessWindow(tool.process.id(), L"Vantrel助手 ", kFrameClass);
  return tool;
}

std::wstring AnswerFatalErrorBox(const Tool& tool) {
  HWND box = WaitForProcessWindow(tool.process.id(), L"错误", "#32770");
  if (!box) return L"";
  std::wstring text;
  for (HWND child : Children(box))
    if (ClassName(child) == "Static" && !WindowTextW(child).empty()) text = WindowTextW(child);
  PostMessageA(box, WM_COMMAND, IDOK, 0);
  return text;
}

HWND WaitForProcessWindow(DWORD processId, const wchar_t* title, const char* className, Duration deadline) {
  HWND found = nullptr;
  WaitUntil([&] { return (found = FindProcessWindow(processId, title, className)) != nullptr; }, deadline);
  return found;
}

RECT ClientRectOnScreen(HWND window) {
  RECT r{};
  GetClientRect(window, &r);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

RECT WindowRect(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r;
}

RECT MonitorRect(HMONITOR monitor) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  return GetMonitorInfoA(monitor, &info) ? info.rcMonitor : RECT{};
}

std::string Shown(const RECT& r) {
  char text[64];
  std::snprintf(text, sizeof text, "(%ld,%ld)-(%ld,%ld)", r.left, r.top, r.right, r.bottom);
  return text;
}

::testing::AssertionResult Holds(const RECT& outer, const RECT& inner) {
  RECT common{};
  if (IntersectRect(&common, &outer, &inner) && EqualRect(&common, &inner)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << Shown(outer) << " does not hold " << Shown(inner);
}

std::string Decimal(HWND window) {
  return std::to_string(static_cast<int32_t>(reinterpret_cast<uintptr_t>(window)));
}

bool FindCaptionHit(HWND window, LRESULT hit, POINT& point) {
  const RECT r = WindowRect(window);
  for (int y = r.top; y < r.top + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFIXEDFRAME); ++y)
    for (int x = r.right - 1; x >= r.left; --x) {
      DWORD_PTR answer = 0;
      SendMessageTimeoutA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 2000, &answer);
      if (static_cast<LRESULT>(answer) == hit) {
        point = {x, y};
        return true;
      }
    }
  return false;
}

HWND MainControl(HWND main, MainControlName control) {
  const std::vector<HWND> children = Children(main);
  return control.position < children.size() ? children[control.position] : nullptr;
}

bool FocusReaches(HWND main, MainControlName control) {
  HWND target = MainControl(main, control);
  return target && WaitUntil([&] { return FocusOf(main) == target; });
}

HWND ContactWindow(const Tool& tool) { return FindProcessWindow(tool.process.id(), L"", kFrameClass); }

namespace {

bool Down(WORD key) { return GetAsyncKeyState(key) < 0; }

// How long the modifiers of a key must have stayed down before the key goes out.
constexpr Duration kModifierSettle = 200;

// Presses the modifiers and returns once all of them have stayed down for kModifierSettle as
// the platform's keyboard state shows it, pressing again any that was found up, as a held key
// repeats. Under Wine a modifier from SendInput is released behind the test's back: every
// pointer crossing and focus change brings a KeymapNotify from the X server, and the Wine
// thread that handles it, whenever it gets to it, sets the desktop's key state and its own to
// what the X server holds, which never saw the injected press. The hotkey match and the
// program's own GetKeyState then see a bare key. Those events are handled while the modifier
// is held here, where the release shows and is undone. Nothing is checked after the key: its
// own effect (Alt+F4 closing a window moves the focus) may let go of the modifier at once. On
// Windows nothing releases it.
void HoldDown(std::initializer_list<WORD> modifiers) {
  for (WORD m : modifiers) desktop::SendKeys({{m, false}});
  ULONGLONG since = GetTickCount64();
  WaitUntil([&] {
    for (WORD m : modifiers)
      if (!Down(m)) {
        desktop::SendKeys({{m, false}});
        since = GetTickCount64();
      }
    return GetTickCount64() - since >= kModifierSettle;
  }, 5000);
}

}  // namespace

void PressKey(WORD virtualKey, std::initializer_list<WORD> modifiers) {
  if (modifiers.size() > 0) HoldDown(modifiers);
  desktop::SendKeys({{virtualKey, false}, {virtualKey, true}});
  for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) desktop::SendKeys({{*it, true}});
}

void TypeText(const std::string& ascii) {
  for (char c : ascii) {
    const SHORT scan = VkKeyScanA(c);
    const WORD key = LOBYTE(scan);
    if (HIBYTE(scan) & 1) PressKey(key, {VK_SHIFT});
    else PressKey(key);
  }
}

void ClickWindow(HWND window) {
  const RECT r = WindowRect(window);
  Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

bool PostedMessagesHandledBy(HWND box) {
  DWORD_PTR modified = 0;
  if (!SendMessageTimeoutA(box, EM_SETMODIFY, FALSE, 0, SMTO_NORMAL, kDeadline, &modified) ||
      !PostMessageA(box, EM_SETMODIFY, TRUE, 0))
    return false;
  return WaitUntil([&] {
    return SendMessageTimeoutA(box, EM_GETMODIFY, 0, 0, SMTO_NORMAL, kDeadline, &modified) && modified;
  });
}

HWND FocusOf(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

}  // namespace e2e
