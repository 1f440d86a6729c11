// The sampling benchmark: on an ordinary desktop and on a busy one, the cost of one inspection
// tick next to the platform work a tick cannot avoid (done on an unskinned copy of the boxes),
// in wineserver requests, CPU and time; the tick next to the same tick asking its title on this
// thread; the tick over a window whose thread is blocked for good; the real program's share of
// a core while it samples; and the memory, windows and handles of a process across 10,000
// ticks. Run it as `tools/bench`, which counts the requests on a wineserver of its own and adds
// the CPU share as Linux counts it.
#include <windows.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/frame.h"
#include "inspector/hotkeys.h"
#include "inspector/inspection.h"
#include "inspector/main_window.h"
#include "inspector/main_window_rows.h"
#include "inspector/process_name.h"
#include "inspector/title_query.h"
#include "tools/outside.h"

namespace {

constexpr int kTargetChildren = 16;
constexpr int kDesktopWindows = 240;
constexpr int kOrdinaryWindows = 17;
constexpr int kTimedTicks[] = {2000, 1000};  // ordinary, busy
constexpr int kCountedTicks = 100;
constexpr int kCpuBlocks = 10;
constexpr double kCpuBlockMs = 500;
constexpr int kSoakTicks = 10000;
constexpr DWORD kSamplingSeconds = 10;
constexpr int kBlockedTicks = 500;
constexpr char kScratchArgument[] = "--in-scratch";
constexpr char kCountArgument[] = "--count-requests";
constexpr char kBlockedArgument[] = "--blocked-window";
constexpr char kOrdinaryArgument[] = "--ordinary-desktop";

// Both scenes put the target in the same place, right of the main window, and the cursor in its
// middle.
constexpr RECT kTargetRect{650, 100, 1000, 450};
const POINT kCursor{(kTargetRect.left + kTargetRect.right) / 2, (kTargetRect.top + kTargetRect.bottom) / 2};

// A window class of the benchmark's own, registered; its lpszClassName and hInstance are what
// windows of it are made with.
WNDCLASSA RegisterBenchClass(const char* name, WNDPROC procedure, int backgroundColour, HCURSOR cursor = nullptr) {
  WNDCLASSA cls{};
  cls.lpfnWndProc = procedure;
  cls.hInstance = GetModuleHandleA(nullptr);
  cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(backgroundColour + 1));
  cls.hCursor = cursor;
  cls.lpszClassName = name;
  RegisterClassA(&cls);
  return cls;
}

// The busy desktop: a top-level window of another thread of this process (so that the text
// questions cross threads, as they do for other programs' windows) with 16 children, as a dialog
// has. Each lies below the one before it and is smaller, so every one contains the cursor and the
// tick's sibling walk visits and takes all of them. Around it, 240 more top-level windows. They
// are made hidden before any other window of the benchmark, so that they lie below the tool's
// windows, and shown for the busy scene only.
constexpr UINT kShowBusyDesktop = WM_APP + 2;
DWORD g_busyThread;
HANDLE g_busyShown;

DWORD WINAPI BusyDesktopThread(void* ready) {
  const WNDCLASSA cls = RegisterBenchClass("VantrelBenchTarget", DefWindowProcA, COLOR_WINDOW);
  const int width = kTargetRect.right - kTargetRect.left, height = kTargetRect.bottom - kTargetRect.top;
  std::vector<HWND> topLevel;
  topLevel.push_back(CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, cls.lpszClassName, "bench target", WS_POPUP,
                                     kTargetRect.left, kTargetRect.top, width, height, nullptr, nullptr,
                                     cls.hInstance, nullptr));
  for (int i = 0; i < kDesktopWindows; ++i)
    topLevel.push_back(CreateWindowExA(WS_EX_TOOLWINDOW, cls.lpszClassName, "desktop filler", WS_POPUP,
                                       kTargetRect.left + (i % 40) * 8, kTargetRect.bottom + 20 + (i / 40) * 8, 6, 6,
                                       nullptr, nullptr, cls.hInstance, nullptr));
  HWND above = HWND_TOP;
  for (int i = 0; i < kTargetChildren; ++i) {
    const std::string title = "target " + std::to_string(i);
    HWND child = CreateWindowExA(0, cls.lpszClassName, title.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                                 i * 4, i * 4, width - i * 8, height - i * 8, topLevel[0], nullptr, cls.hInstance,
                                 nullptr);
    SetWindowPos(child, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    above = child;
  }
  SetEvent(static_cast<HANDLE>(ready));
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    if (message.message == kShowBusyDesktop) {
      for (HWND window : topLevel) ShowWindow(window, SW_SHOWNA);
      SetEvent(g_busyShown);
    }
    DispatchMessageA(&message);
  }
  return 0;
}

void StartBusyDesktop() {
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  g_busyShown = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  CloseHandle(CreateThread(nullptr, 0, BusyDesktopThread, ready, 0, &g_busyThread));
  WaitForSingleObject(ready, INFINITE);
  CloseHandle(ready);
}

void ShowBusyDesktop() {
  PostThreadMessageA(g_busyThread, kShowBusyDesktop, 0, 0);
  WaitForSingleObject(g_busyShown, 10000);
}

// The ordinary desktop, in a process of its own: a program's window with a few children, the
// cursor over one of them, and 17 more top-level windows of several sizes around the tool.
constexpr char kOrdinaryReady[] = "VantrelBenchOrdinaryReady";

int RunOrdinaryDesktop() {
  const WNDCLASSA cls =
      RegisterBenchClass("VantrelBenchProgram", DefWindowProcA, COLOR_WINDOW, LoadCursorA(nullptr, IDC_ARROW));
  const int width = kTargetRect.right - kTargetRect.left, height = kTargetRect.bottom - kTargetRect.top;
  HWND target = CreateWindowExA(0, cls.lpszClassName, "an ordinary program", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                kTargetRect.left, kTargetRect.top, width, height, nullptr, nullptr, cls.hInstance,
                                nullptr);
  RECT client;
  GetClientRect(target, &client);
  CreateWindowExA(0, "STATIC", "Name:", WS_CHILD | WS_VISIBLE, 10, 10, 80, 20, target, nullptr, cls.hInstance, nullptr);
  CreateWindowExA(WS_EX_CLIENTEDGE, "EDIT", "some text", WS_CHILD | WS_VISIBLE | ES_MULTILINE, 10, 40,
                  client.right - 20, client.bottom - 90, target, nullptr, cls.hInstance, nullptr);
  CreateWindowExA(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, client.right - 180, client.bottom - 40,
                  80, 28, target, nullptr, cls.hInstance, nullptr);
  CreateWindowExA(0, "BUTTON", "Cancel", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, client.right - 90,
                  client.bottom - 40, 80, 28, target, nullptr, cls.hInstance, nullptr);
  // Around the tool and the target, never over them: down the left side and along the bottom.
  for (int i = 0; i < kOrdinaryWindows; ++i) {
    const std::string title = "window " + std::to_string(i);
    const bool left = i < 6;
    const int x = left ? 4 + (i % 2) * 60 : 4 + (i - 6) * 92, y = left ? 20 + (i / 2) * 150 : 620 + (i % 3) * 20;
    CreateWindowExA(0, cls.lpszClassName, title.c_str(), WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, left ? 120 : 180,
                    left ? 140 : 120, nullptr, nullptr, cls.hInstance, nullptr);
  }
  if (HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, kOrdinaryReady)) SetEvent(ready);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  return 0;
}

std::string ModulePath() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return path;
}

// A copy of this program, started with the argument that says which part it plays.
bool StartCopyOfThis(const char* argument, PROCESS_INFORMATION* info) {
  const std::string exe = ModulePath();
  std::string commandLine = "\"" + exe + "\" " + argument;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  return CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        info);
}

// Ends a process the benchmark started and lets go of its handles.
void EndProcess(const PROCESS_INFORMATION& info) {
  TerminateProcess(info.hProcess, 0);
  WaitForSingleObject(info.hProcess, 5000);
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
}

PROCESS_INFORMATION g_ordinary{};

bool StartOrdinaryDesktop() {
  HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, kOrdinaryReady);
  const bool started = ready && StartCopyOfThis(kOrdinaryArgument, &g_ordinary) &&
                       WaitForSingleObject(ready, 10000) == WAIT_OBJECT_0;
  if (ready) CloseHandle(ready);
  return started;
}

double Now() {
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  return static_cast<double>(c.QuadPart) * 1000.0 / frequency;  // milliseconds
}

void PumpMessages() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// Which system this runs on: a 64-bit one runs this 32-bit program under WOW64.
void PrintSystem() {
  BOOL wow64 = FALSE;
  IsWow64Process(GetCurrentProcess(), &wow64);
  const char* version = outside::WineVersion();
  std::printf("Running on %s%s%s, %s\n", version ? "Wine " : "Windows", version ? version : "",
              version ? (wow64 ? " in a 64-bit prefix" : " in a 32-bit prefix") : "",
              wow64 ? "this 32-bit benchmark under WOW64" : "a 32-bit system");
}

// The platform work of a tick, bare: the same calls in the same order, and with `boxes` the
// six writes and three reads of the boxes too, without the frame's part in them.
std::string floorTitle;
char floorClass[256];
char floorNumber[3][16];
char floorRead[3][16];
DWORD floorSink = 0;

struct Boxes {
  HWND handle, className, title, x, y, process;
};

void FloorRead(HWND box, char* text) {
  if (GetWindowTextLengthA(box) > 0) GetWindowTextA(box, text, 16);
}

// The floor's three lookups, each the platform calls of the tick's lookup it stands for:
// FindWindowUnderCursor, QueryWindowTitle and QueryProcessName.
HWND FloorFindWindow(POINT point) {
  HWND found = WindowFromPoint(point);
  if (!found) return found;
  RECT best;
  GetWindowRect(found, &best);
  HWND parent = GetParent(found);
  if (!parent) return found;
  const auto area = [](const RECT& r) {
    return static_cast<int32_t>(static_cast<uint32_t>(r.bottom - r.top) * static_cast<uint32_t>(r.right - r.left));
  };
  for (HWND c = GetWindow(found, GW_HWNDNEXT); c; c = GetWindow(c, GW_HWNDNEXT)) {
    RECT r;
    GetWindowRect(c, &r);
    if (PtInRect(&r, point) && GetParent(c) == parent && IsWindowVisible(c) && area(r) < area(best)) {
      found = c;
      best = r;
    }
  }
  return found;
}

void FloorAskTitle(HWND found) {
  DWORD_PTR length = 0;
  floorTitle.clear();
  if (IsWindow(found) && SendMessageTimeoutA(found, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 200, &length) &&
      static_cast<LONG_PTR>(length) > 0) {
    floorTitle.resize(length + 1);
    DWORD_PTR copied = 0;
    SendMessageTimeoutA(found, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(floorTitle.data()),
                        SMTO_ABORTIFHUNG, 200, &copied);
  }
}

void FloorFindProcess(HWND found, const Boxes* boxes) {
  HWND ancestor = found;
  for (HWND up = GetParent(ancestor); up && up != GetDesktopWindow(); up = GetParent(ancestor)) ancestor = up;
  DWORD processId = 0;
  GetWindowThreadProcessId(ancestor, &processId);
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry))
    if (entry.th32ProcessID == processId) {
      if (boxes) SetWindowTextA(boxes->process, entry.szExeFile);
      floorSink += entry.cntThreads;
    }
  CloseHandle(snapshot);
}

void FloorTick(const Boxes* boxes) {
  POINT point;
  GetCursorPos(&point);
  const HWND found = FloorFindWindow(point);
  if (boxes) {
    wsprintfA(floorNumber[0], "%d", static_cast<int>(reinterpret_cast<uintptr_t>(found)));
    SetWindowTextA(boxes->handle, floorNumber[0]);
    FloorRead(boxes->handle, floorRead[0]);
  }
  GetClassNameA(found, floorClass, 255);
  if (boxes) {
    SetWindowTextA(boxes->className, floorClass);
    FloorRead(boxes->handle, floorRead[1]);
  }
  FloorAskTitle(found);
  if (boxes) SetWindowTextA(boxes->title, floorTitle.c_str());
  GetCursorPos(&point);
  if (boxes) {
    wsprintfA(floorNumber[1], "%d", static_cast<int>(point.x));
    SetWindowTextA(boxes->x, floorNumber[1]);
  }
  GetCursorPos(&point);
  if (boxes) {
    wsprintfA(floorNumber[2], "%d", static_cast<int>(point.y));
    SetWindowTextA(boxes->y, floorNumber[2]);
    FloorRead(boxes->handle, floorRead[2]);
  }
  FloorFindProcess(found, boxes);
}

// The program's tick with the title asked on this thread, as it was asked before the helpers:
// the same six steps, so that the two ticks differ only in how the question travels.
HWND HandleFromBox() {
  const auto low = static_cast<uint32_t>(
      TruncateToInteger(TextToNumber(ReadText(kMainWindow, main_controls::kHandleBox))));
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(low));
}

Text CursorText(bool x) {
  POINT point;
  return GetCursorPos(&point) ? IntegerToText(x ? point.x : point.y) : Text();
}

void TickAskingOnThisThread() {
  using namespace main_controls;
  WriteText(kMainWindow, kHandleBox, IntegerToText(static_cast<int32_t>(reinterpret_cast<uintptr_t>(FindWindowUnderCursor()))));
  WriteText(kMainWindow, kClassBox, QueryClassName(HandleFromBox()));
  const HWND titled = HandleFromBox();
  WriteText(kMainWindow, kTitleBox, IsWindow(titled) && !IsHungAppWindow(titled) ? AskWindowText(titled) : Text());
  WriteText(kMainWindow, kCursorXBox, CursorText(true));
  WriteText(kMainWindow, kCursorYBox, CursorText(false));
  WriteText(kMainWindow, kProcessBox, QueryProcessName(HandleFromBox()));
}

// The unskinned copy of the main window's six boxes: windows of the platform's EDIT class with
// the same styles, places, fonts and limits, in a plain window beside the main window. The skin
// leaves them alone (they are not inside one of the program's frames), and so does the frame.
LRESULT CALLBACK CopyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CTLCOLOREDIT) {
    SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 255));
    return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

HWND CopyBox(HWND box, HWND parent) {
  RECT r;
  GetWindowRect(box, &r);
  MapWindowPoints(nullptr, GetParent(box), reinterpret_cast<POINT*>(&r), 2);
  HWND copy = CreateWindowExA(GetWindowLongA(box, GWL_EXSTYLE), "EDIT", "", GetWindowLongA(box, GWL_STYLE), r.left,
                              r.top, r.right - r.left, r.bottom - r.top, parent, nullptr, GetModuleHandleA(nullptr),
                              nullptr);
  SendMessageA(copy, WM_SETFONT, SendMessageA(box, WM_GETFONT, 0, 0), FALSE);
  SendMessageA(copy, EM_LIMITTEXT, SendMessageA(box, EM_GETLIMITTEXT, 0, 0), 0);
  return copy;
}

Boxes CopyBoxes(const Boxes& boxes, HWND main) {
  const WNDCLASSA cls = RegisterBenchClass("VantrelBenchBoxes", CopyProc, COLOR_BTNFACE);
  RECT frame, client;
  GetWindowRect(main, &frame);
  GetClientRect(main, &client);
  HWND parent = CreateWindowExA(WS_EX_TOOLWINDOW, cls.lpszClassName, "", WS_POPUP | WS_BORDER | WS_VISIBLE,
                                frame.left - client.right - 12, frame.top, client.right + 2, client.bottom + 2,
                                nullptr, nullptr, cls.hInstance, nullptr);
  return {CopyBox(boxes.handle, parent), CopyBox(boxes.className, parent), CopyBox(boxes.title, parent),
          CopyBox(boxes.x, parent),      CopyBox(boxes.y, parent),         CopyBox(boxes.process, parent)};
}

BOOL CALLBACK CountVisible(HWND window, LPARAM count) {
  if (IsWindowVisible(window)) ++*reinterpret_cast<int*>(count);
  return TRUE;
}

int VisibleTopLevelWindows() {
  int count = 0;
  EnumWindows(CountVisible, reinterpret_cast<LPARAM>(&count));
  return count;
}

struct Percentiles {
  double p50, p99, max;
};

Percentiles Of(std::vector<double> samples) {
  std::sort(samples.begin(), samples.end());
  return {samples[samples.size() / 2], samples[samples.size() * 99 / 100], samples.back()};
}

void PrintRow(const char* what, const Percentiles& p) {
  std::printf("  %-56s p50 %7.3f ms   p99 %7.3f ms\n", what, p.p50, p.p99);
}

void PrintRatio(const char* what, const Percentiles& a, const Percentiles& b, const char* goal) {
  std::printf("  %-56s p50 %7.3f      p99 %7.3f      %s\n", what, a.p50 / b.p50, a.p99 / b.p99, goal);
}

// CPU time of this process and of the wineserver, as Linux counts it. Under Wine the Linux file
// system is drive Z:, and tools/bench names the wineserver's process and the clock tick; Wine's
// GetProcessTimes misses most of what the wineserver spends for the process.
double LinuxCpuMs(const std::string& process) {
  const std::string path = "Z:\\proc\\" + process + "\\stat";
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  char text[1024] = {};
  DWORD got = 0;
  ReadFile(file, text, sizeof text - 1, &got, nullptr);
  CloseHandle(file);
  // utime and stime are the 14th and 15th fields; the 2nd, the name, may hold spaces.
  const char* p = std::strrchr(text, ')');
  if (!p) return -1;
  unsigned long long user = 0, system = 0;
  if (std::sscanf(p + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &user, &system) != 2) return -1;
  static const double tick = std::atof(std::getenv("VANTREL_BENCH_CLK_TCK") ? std::getenv("VANTREL_BENCH_CLK_TCK") : "100");
  return static_cast<double>(user + system) * 1000.0 / tick;
}

double FileTimeMs(const FILETIME& t) {
  return static_cast<double>((static_cast<ULONGLONG>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000.0;
}

double CpuMs(HANDLE process) {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return -1;
  return FileTimeMs(kernel) + FileTimeMs(user);
}

// The CPU time the tick's work costs: this process and, under tools/bench, the wineserver.
const char* const g_serverPid = std::getenv("VANTREL_BENCH_WINESERVER_PID");

bool CountingTheWineserver() { return outside::RunningUnderWine() && g_serverPid && *g_serverPid; }

double WorkCpuMs() {
  if (!CountingTheWineserver()) return CpuMs(GetCurrentProcess());
  return LinuxCpuMs("self") + LinuxCpuMs(g_serverPid);
}

// Marks in the wineserver's request log, which tools/bench reads: opening an event of this name
// is one request whose name the log shows. A mark that begins the ticks names the threads whose
// requests count: those of this process, the busy desktop's thread left out.
void Mark(const char* what, const char* scene, const char* kind) {
  std::string name = std::string("VantrelBenchMark ") + what + " " + scene + " " + kind + " " +
                     std::to_string(kCountedTicks);
  HANDLE threads = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(threads, &entry); more; more = Thread32Next(threads, &entry)) {
    char id[16];
    wsprintfA(id, " %04lx", static_cast<unsigned long>(entry.th32ThreadID));
    if (entry.th32OwnerProcessID == GetCurrentProcessId() && entry.th32ThreadID != g_busyThread) name += id;
  }
  CloseHandle(threads);
  if (HANDLE event = OpenEventA(SYNCHRONIZE, FALSE, name.c_str())) CloseHandle(event);
}

struct Resources {
  SIZE_T workingSet = 0, privateUsage = 0;
  int windows = 0;
  DWORD gdi = 0, user = 0, kernel = 0;
};

BOOL CALLBACK CountChild(HWND, LPARAM count) {
  ++*reinterpret_cast<int*>(count);
  return TRUE;
}

BOOL CALLBACK CountOwnWindows(HWND window, LPARAM count) {
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == GetCurrentProcessId()) {
    ++*reinterpret_cast<int*>(count);
    EnumChildWindows(window, CountChild, count);
  }
  return TRUE;
}

Resources Measure() {
  Resources r;
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof memory)) {
    r.workingSet = memory.WorkingSetSize;
    r.privateUsage = memory.PrivateUsage;
  }
  EnumWindows(CountOwnWindows, reinterpret_cast<LPARAM>(&r.windows));
  r.gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  r.user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  GetProcessHandleCount(GetCurrentProcess(), &r.kernel);
  return r;
}

std::string Reported(unsigned long long value, const char* unit = "") {
  return value ? std::to_string(value) + unit : std::string("not reported");
}

void PrintResources(const char* when, const Resources& r) {
  std::printf("  %-22s working set %s, private %s, windows %d, GDI objects %s, USER objects %s, kernel handles %s\n",
              when, Reported(r.workingSet / 1024, " KiB").c_str(), Reported(r.privateUsage / 1024, " KiB").c_str(),
              r.windows, Reported(r.gdi).c_str(), Reported(r.user).c_str(), Reported(r.kernel).c_str());
}
// A window of another process whose thread, once the window is shown, blocks for good inside
// its window procedure: a program that deadlocked.
constexpr RECT kBlockedRect{650, 600, 1000, 700};
constexpr char kBlockedClass[] = "VantrelBenchBlocked";
constexpr char kBlockedEvent[] = "VantrelBenchBlockedNow";
constexpr UINT kBlockMessage = WM_APP + 1;

LRESULT CALLBACK BlockingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kBlockMessage) {
    if (HANDLE blocked = OpenEventA(EVENT_MODIFY_STATE, FALSE, kBlockedEvent)) SetEvent(blocked);
    Sleep(INFINITE);
  }
  return DefWindowProcA(hwnd, message, wParam, lParam);
}

int RunBlockedWindow() {
  const WNDCLASSA cls = RegisterBenchClass(kBlockedClass, BlockingProc, COLOR_WINDOW);
  HWND window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, kBlockedClass, "blocked window", WS_POPUP | WS_VISIBLE,
                                kBlockedRect.left, kBlockedRect.top, kBlockedRect.right - kBlockedRect.left,
                                kBlockedRect.bottom - kBlockedRect.top, nullptr, nullptr, cls.hInstance, nullptr);
  PostMessageA(window, kBlockMessage, 0, 0);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
  return 0;
}

// Ticks with the cursor over the blocked window: from the first tick on, the thread does not
// answer, and after a few seconds the platform counts it as hung.
void MeasureOverABlockedWindow() {
  HANDLE blocked = CreateEventA(nullptr, TRUE, FALSE, kBlockedEvent);
  PROCESS_INFORMATION info{};
  if (!blocked || !StartCopyOfThis(kBlockedArgument, &info)) {
    std::printf("the blocked window could not be started\n");
    if (blocked) CloseHandle(blocked);
    return;
  }
  if (WaitForSingleObject(blocked, 10000) == WAIT_OBJECT_0) {
    SetCursorPos((kBlockedRect.left + kBlockedRect.right) / 2, (kBlockedRect.top + kBlockedRect.bottom) / 2);
    std::vector<double> ticks;
    for (int i = 0; i < kBlockedTicks; ++i) {
      const double start = Now();
      InspectionTick();
      ticks.push_back(Now() - start);
      PumpMessages();
    }
    const Percentiles over = Of(ticks);
    std::printf("Inspection tick over a window of another process blocked for good (%d ticks, the boxes show\n"
                "handle %s, class %s, title \"%s\"):\n",
                kBlockedTicks, ReadText(kMainWindow, main_controls::kHandleBox).c_str(),
                ReadText(kMainWindow, main_controls::kClassBox).c_str(),
                ReadText(kMainWindow, main_controls::kTitleBox).c_str());
    std::printf("  tick   p50 %7.3f ms   p99 %7.3f ms   longest %7.3f ms\n", over.p50, over.p99, over.max);
  } else {
    std::printf("the blocked window did not block\n");
  }
  SetCursorPos(kCursor.x, kCursor.y);
  EndProcess(info);
  CloseHandle(blocked);
}

// The in-process part, run as the creation handler of the benchmark's own hidden start-up
// window: the frame is then set up as in the program (run directory included), and the main
// window loads with its real creation handler, which writes the skinning library into this
// scratch directory and registers F1 and F2. Those two are given back at once, so that a key
// pressed meanwhile starts no timer of its own.
void RunInProcess();

const WindowLayout kBenchWindow{
    .title = "Vantrel bench", .borderStyle = WindowBorder::None, .controlBox = false,
    .startPosition = StartPosition::StoredPlace, .movable = false, .escCloses = false,
    .shownInTaskbar = false, .visible = false, .width = 10, .height = 10, .onCreate = RunInProcess,
};

// Under tools/bench's request count only the requests are counted; otherwise everything else.
bool g_counting;

struct Scene {
  const char* name;  // in the marks
  const char* description;
  int timedTicks;
};

// The kinds of tick compared: the program's tick, the same asking its title on this thread, and
// the platform's floor on the unskinned copy, on the skinned boxes (as measured before) and
// without boxes.
struct TickKind {
  const char* name;  // in the marks
  const char* label;
  void (*run)(const Boxes& skinned, const Boxes& copy);
};
const TickKind kKinds[] = {
    {"tick", "tick (the title asked through a helper)", [](const Boxes&, const Boxes&) { InspectionTick(); }},
    {"asking", "tick with the title asked on this thread", [](const Boxes&, const Boxes&) { TickAskingOnThisThread(); }},
    {"floor", "floor: platform calls, unskinned copy of the boxes", [](const Boxes&, const Boxes& c) { FloorTick(&c); }},
    {"skinned-floor", "floor writing the program's own (skinned) boxes", [](const Boxes& b, const Boxes&) { FloorTick(&b); }},
    {"bare-floor", "floor without the box writes and reads", [](const Boxes&, const Boxes&) { FloorTick(nullptr); }},
};
enum { kTick, kAsking, kFloor, kSkinnedFloor, kBareFloor, kKindCount };

void CountRequests(const Scene& scene, const Boxes& skinned, const Boxes& copy) {
  for (const TickKind& kind : kKinds) {
    for (int i = 0; i < 10; ++i) {  // warm-up
      kind.run(skinned, copy);
      PumpMessages();
    }
    Mark("begin", scene.name, kind.name);
    for (int i = 0; i < kCountedTicks; ++i) {
      kind.run(skinned, copy);
      PumpMessages();
    }
    Mark("end", scene.name, kind.name);
  }
}

// CPU per tick of the tick, of the tick asking on this thread and of the floor on the unskinned
// copy, in alternating blocks: the second shows the skin's and the frame's share without the
// title helper's.
void MeasureCpu(const Boxes& skinned, const Boxes& copy) {
  const int kinds[] = {kTick, kAsking, kFloor};
  double cpu[3] = {}, ticks[3] = {};
  for (int block = 0; block < kCpuBlocks; ++block)
    for (int k = 0; k < 3; ++k) {
      const double cpu0 = WorkCpuMs(), start = Now();
      int n = 0;
      do {
        kKinds[kinds[k]].run(skinned, copy);
        PumpMessages();
        ++n;
      } while (Now() - start < kCpuBlockMs);
      cpu[k] += WorkCpuMs() - cpu0;
      ticks[k] += n;
    }
  const double tick = cpu[0] / ticks[0], asking = cpu[1] / ticks[1], floor = cpu[2] / ticks[2];
  std::printf("  CPU per tick, %d alternating blocks of %.0f ms of each kind (%s):\n", kCpuBlocks, kCpuBlockMs,
              CountingTheWineserver() ? "this process and the wineserver, as Linux counts them"
                                      : "this process, as the platform counts it");
  std::printf("    tick %.3f ms, tick asking on this thread %.3f ms, floor on the unskinned copy %.3f ms\n", tick,
              asking, floor);
  std::printf("    tick / floor %.3f   goal: <= 1.10;   tick asking on this thread / floor %.3f\n", tick / floor,
              asking / floor);
}

// Where the tick's time goes besides the platform calls: its writes into the six boxes, its
// three readings of the handle box, and the hung-thread question.
void MeasureParts(const Boxes& copy) {
  const Text handle = ReadText(kMainWindow, main_controls::kHandleBox);
  const HWND shown = reinterpret_cast<HWND>(static_cast<uintptr_t>(std::strtoul(handle.c_str(), nullptr, 10)));
  static constexpr const char* kBoxes[] = {main_controls::kHandleBox, main_controls::kClassBox,
                                           main_controls::kTitleBox, main_controls::kCursorXBox,
                                           main_controls::kCursorYBox, main_controls::kProcessBox};
  const HWND copies[] = {copy.handle, copy.className, copy.title, copy.x, copy.y, copy.process};
  Text texts[6];
  for (int b = 0; b < 6; ++b) texts[b] = ReadText(kMainWindow, kBoxes[b]);
  std::vector<double> writes, bareWrites, copyWrites, reads, hung;
  for (int i = 0; i < 300; ++i) {
    double start = Now();
    for (int b = 0; b < 6; ++b) WriteText(kMainWindow, kBoxes[b], texts[b]);
    writes.push_back(Now() - start);
    PumpMessages();
    start = Now();
    for (int b = 0; b < 6; ++b) SetWindowTextA(GetControlHandle(kMainWindow, kBoxes[b]), texts[b].c_str());
    bareWrites.push_back(Now() - start);
    PumpMessages();
    start = Now();
    for (int b = 0; b < 6; ++b) SetWindowTextA(copies[b], texts[b].c_str());
    copyWrites.push_back(Now() - start);
    PumpMessages();
    start = Now();
    for (int n = 0; n < 3; ++n) ReadText(kMainWindow, main_controls::kHandleBox);
    reads.push_back(Now() - start);
    start = Now();
    floorSink += IsHungAppWindow(shown);
    hung.push_back(Now() - start);
  }
  std::printf("  of which p50: six box writes %.3f ms (SetWindowTextA into the skinned boxes %.3f ms, into the\n"
              "                unskinned copy %.3f ms), three handle box reads %.3f ms, IsHungAppWindow %.3f ms\n",
              Of(writes).p50, Of(bareWrites).p50, Of(copyWrites).p50, Of(reads).p50, Of(hung).p50);
}

void TimeScene(const Scene& scene, const Boxes& skinned, const Boxes& copy) {
  std::vector<double> times[kKindCount];
  for (int i = 0; i < 100; ++i)  // warm-up
    for (const TickKind& kind : kKinds) {
      kind.run(skinned, copy);
      PumpMessages();
    }
  // Each kind runs right after the others, so that a change in the machine's load falls on all
  // of them alike.
  for (int i = 0; i < scene.timedTicks; ++i)
    for (int k = 0; k < kKindCount; ++k) {
      const double start = Now();
      kKinds[k].run(skinned, copy);
      times[k].push_back(Now() - start);
      PumpMessages();
    }
  Percentiles p[kKindCount];
  for (int k = 0; k < kKindCount; ++k) p[k] = Of(times[k]);
  MeasureCpu(skinned, copy);
  std::printf("  time of one tick (%d of each kind, interleaved):\n", scene.timedTicks);
  for (int k = 0; k < kKindCount; ++k) PrintRow(kKinds[k].label, p[k]);
  PrintRatio("tick / floor on the unskinned copy", p[kTick], p[kFloor], "");
  PrintRatio("tick / floor writing the skinned boxes", p[kTick], p[kSkinnedFloor], "goal: <= 1.25");
  PrintRatio("tick / floor without the box writes and reads", p[kTick], p[kBareFloor], "");
  PrintRatio("tick / tick asking on this thread", p[kTick], p[kAsking], "goal: <= 1.10");
  std::printf("  (goal: tick p50 <= 4 ms)\n");
  MeasureParts(copy);
}

void Soak() {
  const Resources before = Measure();
  for (int i = 0; i < kSoakTicks; ++i) {
    InspectionTick();
    PumpMessages();
  }
  const Resources after = Measure();
  std::printf("The benchmark process across %d ticks on the ordinary desktop (goal: no growth):\n", kSoakTicks);
  PrintResources("before", before);
  PrintResources("after", after);
  std::printf("  growth: working set %+lld KiB, windows %+d, kernel handles %+ld\n",
              (static_cast<long long>(after.workingSet) - static_cast<long long>(before.workingSet)) / 1024,
              after.windows - before.windows, static_cast<long>(after.kernel) - static_cast<long>(before.kernel));
}

// Under Wine a warp of the pointer may be reported late.
void PlaceCursor() {
  for (int i = 0; i < 100; ++i) {
    SetCursorPos(kCursor.x, kCursor.y);
    Sleep(50);
    POINT at;
    if (GetCursorPos(&at) && at.x == kCursor.x && at.y == kCursor.y) return;
  }
  std::printf("the cursor did not stay at %ld,%ld\n", kCursor.x, kCursor.y);
}

void RunScene(const Scene& scene, const Boxes& skinned, const Boxes& copy) {
  PlaceCursor();
  PumpMessages();
  InspectionTick();
  PumpMessages();
  std::printf("%s: %d visible top-level windows; the boxes show handle %s, class %s, title \"%s\", process %s\n",
              scene.description, VisibleTopLevelWindows(), ReadText(kMainWindow, main_controls::kHandleBox).c_str(),
              ReadText(kMainWindow, main_controls::kClassBox).c_str(),
              ReadText(kMainWindow, main_controls::kTitleBox).c_str(),
              ReadText(kMainWindow, main_controls::kProcessBox).c_str());
  if (g_counting) CountRequests(scene, skinned, copy);
  else TimeScene(scene, skinned, copy);
}

void RunInProcess() {
  if (!LoadWindow(kMainWindow, nullptr, false)) {
    std::printf("the main window could not be loaded\n");
    return;
  }
  HWND main = GetControlHandle(kMainWindow);
  UnregisterHotKey(main, StartHotkey);
  UnregisterHotKey(main, StopHotkey);
  const Boxes skinned{GetControlHandle(kMainWindow, main_controls::kHandleBox),
                      GetControlHandle(kMainWindow, main_controls::kClassBox),
                      GetControlHandle(kMainWindow, main_controls::kTitleBox),
                      GetControlHandle(kMainWindow, main_controls::kCursorXBox),
                      GetControlHandle(kMainWindow, main_controls::kCursorYBox),
                      GetControlHandle(kMainWindow, main_controls::kProcessBox)};
  const Boxes copy = CopyBoxes(skinned, main);

  const Scene ordinary{"ordinary",
                       "The ordinary desktop, the cursor over a child of another process's window with 4 children",
                       kTimedTicks[0]};
  RunScene(ordinary, skinned, copy);
  if (!g_counting) Soak();
  EndProcess(g_ordinary);
  ShowBusyDesktop();
  const Scene busy{"busy",
                   "The busy desktop, the cursor over a window of another thread with 16 nested children and 240 "
                   "more windows",
                   kTimedTicks[1]};
  RunScene(busy, skinned, copy);
  if (!g_counting) MeasureOverABlockedWindow();
  PostMessageA(main, WM_CLOSE, 0, 0);
  PostMessageA(GetControlHandle(kBenchWindow), WM_CLOSE, 0, 0);
}

void PressKey(WORD key) {
  INPUT inputs[2]{};
  inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
  inputs[0].ki.wVk = inputs[1].ki.wVk = key;
  inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
  SendInput(2, inputs, sizeof(INPUT));
}

// The real program from its own scratch directory, sampling over the ordinary desktop's target
// for ten seconds. Runs before the main window is loaded here, while F1 and F2 are still free.
void MeasureTheProgram(const std::string& directory) {
  const std::string exe = directory + "\\vantrel.exe";
  std::string commandLine = "\"" + exe + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, directory.c_str(),
                      &startup, &info)) {
    std::printf("vantrel.exe could not be started\n");
    return;
  }
  HWND main = nullptr;
  for (int i = 0; i < 1000 && !(main = outside::FindMainWindow(info.dwProcessId)); ++i) Sleep(10);
  if (main) {
    PlaceCursor();
    PressKey(VK_F1);
    Sleep(500);  // the first ticks, past start-up
    std::printf("vantrel.exe sampling on the ordinary desktop for %lu s (%d visible top-level windows):\n",
                kSamplingSeconds, VisibleTopLevelWindows());
    // tools/bench reads the operating system's own count between these two lines.
    std::printf("  cpu: counting starts\n");
    const double cpu0 = CpuMs(info.hProcess), wall0 = Now();
    Sleep(kSamplingSeconds * 1000);
    const double cpu1 = CpuMs(info.hProcess), wall1 = Now();
    std::printf("  cpu: counting ends\n");
    PressKey(VK_F2);
    const std::vector<HWND> controls = outside::Children(main);
    const size_t handleBox = MainControlPosition(main_controls::kHandleBox);
    const std::string shown = handleBox < controls.size() ? outside::WindowText(controls[handleBox]) : "";
    std::printf("  its handle box shows %s\n", shown.empty() ? "nothing" : shown.c_str());
    // Wine's GetProcessTimes for another process counts about a tenth of the time Linux counts.
    const char* counted = outside::RunningUnderWine() ? "as Wine's GetProcessTimes counts it, far too low" : "as Windows counts it";
    if (cpu0 < 0 || cpu1 < 0) std::printf("  CPU time: not reported\n");
    else std::printf("  CPU share of one core, %s: %.1f %% (%.0f ms of CPU in %.0f ms)\n", counted,
                     100.0 * (cpu1 - cpu0) / (wall1 - wall0), cpu1 - cpu0, wall1 - wall0);
  } else {
    std::printf("vantrel.exe showed no main window\n");
  }
  EndProcess(info);
}

std::string ModuleDirectory() {
  const std::string full = ModulePath();
  return full.substr(0, full.rfind('\\'));
}

void RemoveTree(const std::string& directory) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((directory + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      const std::string path = directory + "\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveTree(path);
      } else {
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  RemoveDirectoryA(directory.c_str());
}

// Copies the benchmark and the program into a fresh scratch directory and runs the copy there,
// so that the files the program writes beside itself stay out of the build directory.
int RunInScratch(bool counting) {
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  const std::string scratch = std::string(temp) + "vantrel-bench-" + std::to_string(GetCurrentProcessId());
  const std::string tool = scratch + "\\tool";
  CreateDirectoryA(scratch.c_str(), nullptr);
  CreateDirectoryA(tool.c_str(), nullptr);
  const std::string build = ModuleDirectory();
  const std::string bench = scratch + "\\bench.exe";
  if (!CopyFileA((build + "\\bench.exe").c_str(), bench.c_str(), FALSE) ||
      !CopyFileA((build + "\\vantrel.exe").c_str(), (tool + "\\vantrel.exe").c_str(), FALSE)) {
    std::printf("bench.exe and vantrel.exe could not be copied to %s\n", scratch.c_str());
    RemoveTree(scratch);
    return 1;
  }
  std::string commandLine = "\"" + bench + "\" " + kScratchArgument;
  if (counting) commandLine += std::string(" ") + kCountArgument;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION info{};
  DWORD code = 1;
  if (CreateProcessA(bench.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, scratch.c_str(), &startup, &info)) {
    WaitForSingleObject(info.hProcess, INFINITE);
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
  }
  RemoveTree(scratch);
  return static_cast<int>(code);
}

}  // namespace

// `bench.exe` measures everything but the requests; `bench.exe --count-requests` only makes the
// ticks whose wineserver requests tools/bench counts.
int main(int argc, char** argv) {
  const std::string first = argc >= 2 ? argv[1] : "";
  if (first == kBlockedArgument) return RunBlockedWindow();
  if (first == kOrdinaryArgument) return RunOrdinaryDesktop();
  if (first != kScratchArgument) return RunInScratch(first == kCountArgument);
  setvbuf(stdout, nullptr, _IONBF, 0);
  g_counting = argc >= 3 && std::string(argv[2]) == kCountArgument;
  PrintSystem();
  StartBusyDesktop();
  if (!StartOrdinaryDesktop()) {
    std::printf("the ordinary desktop could not be started\n");
    return 1;
  }
  if (!g_counting) MeasureTheProgram(ModuleDirectory() + "\\tool");
  return RunApplication(kBenchWindow);
}
