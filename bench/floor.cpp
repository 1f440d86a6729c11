// The floor's calls, each lookup standing for one of the tick's.
//
// The lookups repeat the platform calls of FindWindowUnderCursor, QueryWindowTitle and
// QueryProcessName rather than calling those: the floor is the yardstick the tick is held
// against, and it must not grow when they do.
#include "bench/floor.h"

#include <windows.h>
#include <tlhelp32.h>

#include <cstdint>
#include <string>

#include "app/handles.h"

namespace {

std::string floorTitle;
char floorClass[256];
char floorNumber[3][16];
char floorRead[3][16];
// Where the bare floor puts what it finds, having no box to write it into.
DWORD floorSink = 0;

void FloorRead(HWND box, char* text) {
  if (GetWindowTextLengthA(box) > 0) GetWindowTextA(box, text, 16);
}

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
  const OwnedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (snapshot.get() == INVALID_HANDLE_VALUE) return;
  PROCESSENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Process32First(snapshot.get(), &entry); more; more = Process32Next(snapshot.get(), &entry))
    if (entry.th32ProcessID == processId) {
      if (boxes) SetWindowTextA(boxes->process, entry.szExeFile);
      floorSink += entry.cntThreads;
    }
}

}  // namespace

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
