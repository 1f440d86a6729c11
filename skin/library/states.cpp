// The skinned windows' states, kept in the library's own memory and found by window handle: a
// window property would cost a call into the system on every message (under Wine a round trip
// to the wineserver).
#include "skin/library/internal.h"

namespace skin {
namespace {

struct Entry {
  HWND hwnd;
  DWORD thread;  // the window's own
  WindowState* state;
};

// Windows of several threads of the process may be skinned; each thread reads and changes the
// table under this lock, and never calls out while it holds it.
CRITICAL_SECTION g_lock;
Entry* g_entries;
int g_count, g_capacity;

class TableLock {
 public:
  TableLock() { EnterCriticalSection(&g_lock); }
  ~TableLock() { LeaveCriticalSection(&g_lock); }
  TableLock(const TableLock&) = delete;
  TableLock& operator=(const TableLock&) = delete;
};

int IndexOf(HWND hwnd, DWORD thread) {
  for (int i = 0; i < g_count; ++i)
    if (g_entries[i].hwnd == hwnd && g_entries[i].thread == thread) return i;
  return -1;
}

void RemoveAt(int i) {
  HeapFree(GetProcessHeap(), 0, g_entries[i].state);
  g_entries[i] = g_entries[--g_count];
}

bool Grow() {
  const int capacity = g_capacity ? 2 * g_capacity : 32;
  const SIZE_T bytes = static_cast<SIZE_T>(capacity) * sizeof(Entry);
  void* grown = g_entries ? HeapReAlloc(GetProcessHeap(), 0, g_entries, bytes) : HeapAlloc(GetProcessHeap(), 0, bytes);
  if (!grown) return false;
  g_entries = static_cast<Entry*>(grown);
  g_capacity = capacity;
  return true;
}

}  // namespace

void InitStates() { InitializeCriticalSection(&g_lock); }

// Every lookup is made on the window's own thread: window procedures, hooks and the windows
// EnumThreadWindows gives all run there. Matching the thread as well keeps an entry that was
// never forgotten (its thread killed) from being taken for a later window of the same handle.
WindowState* StateOf(HWND hwnd) {
  TableLock lock;
  const int i = IndexOf(hwnd, GetCurrentThreadId());
  return i >= 0 ? g_entries[i].state : nullptr;
}

WindowState* AddState(HWND hwnd, Kind kind) {
  auto* state = static_cast<WindowState*>(HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, sizeof(WindowState)));
  if (!state) return nullptr;
  state->kind = kind;
  TableLock lock;
  if (g_count == g_capacity && !Grow()) {
    HeapFree(GetProcessHeap(), 0, state);
    return nullptr;
  }
  g_entries[g_count++] = {hwnd, GetCurrentThreadId(), state};
  return state;
}

void ForgetState(HWND hwnd) {
  TableLock lock;
  if (const int i = IndexOf(hwnd, GetCurrentThreadId()); i >= 0) RemoveAt(i);
}

void ForgetThreadStates(DWORD thread) {
  TableLock lock;
  for (int i = g_count - 1; i >= 0; --i)
    if (g_entries[i].thread == thread) RemoveAt(i);
}

}  // namespace skin
