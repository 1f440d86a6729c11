// SkinH_EL.dll's entries and hooks: reading and attaching a skin file, deciding which of the
// calling thread's windows are skinned, and subclassing them, those made later included.
#include "app/frame_class.h"
#include "skin/library/internal.h"

namespace skin {

HMODULE g_module;
SkinView g_skin;
bool g_attached;
bool g_glass;

namespace {

struct ThreadHook {
  DWORD thread;
  HHOOK hook;
};

constexpr int kMaxThreads = 16;

ThreadHook g_hooks[kMaxThreads];
int g_hookCount;

using SetWindowAttributeFn = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
SetWindowAttributeFn g_dwmSetWindowAttribute;

LRESULT CALLBACK SkinProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

bool ClassIs(HWND hwnd, const char* name) {
  char cls[64];
  return hwnd && GetClassNameA(hwnd, cls, sizeof cls) > 0 && AsciiEqualNoCase(cls, name);
}

// Edit and push button controls are skinned inside the program's frames only, so that the
// platform's own dialogs keep their look.
bool KindOf(HWND hwnd, HWND parent, DWORD style, Kind* kind) {
  if (ClassIs(hwnd, kFrameClass)) {
    *kind = Kind::Frame;
    return true;
  }
  if (!(style & WS_CHILD) || !ClassIs(GetAncestor(parent, GA_ROOT), kFrameClass)) return false;
  if (ClassIs(hwnd, "Edit")) {
    *kind = Kind::Edit;
    return true;
  }
  if (ClassIs(hwnd, "Button") && IsPushButtonStyle(style)) {
    *kind = Kind::Button;
    return true;
  }
  return false;
}

// The procedure is swapped in the window's own character set: the A call would make a Unicode
// window an ANSI one, and its text would then reach every reader through the code page.
bool Subclass(HWND hwnd, Kind kind) {
  if (StateOf(hwnd)) return false;
  WindowState* state = AddState(hwnd, kind);
  if (!state) return false;
  // The state must be in place first: the swap can deliver messages to SkinProc at once.
  state->unicode = IsWindowUnicode(hwnd) != FALSE;
  const auto proc = reinterpret_cast<LONG_PTR>(SkinProc);
  state->original = reinterpret_cast<WNDPROC>(state->unicode ? GetWindowLongPtrW(hwnd, GWLP_WNDPROC)
                                                             : GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
  if (!state->original || !(state->unicode ? SetWindowLongPtrW(hwnd, GWLP_WNDPROC, proc)
                                           : SetWindowLongPtrA(hwnd, GWLP_WNDPROC, proc))) {
    ForgetState(hwnd);
    return false;
  }
  return true;
}

LRESULT CALLBACK SkinProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowState* state = StateOf(hwnd);
  if (!state) {
    return IsWindowUnicode(hwnd) ? DefWindowProcW(hwnd, message, wParam, lParam)
                                 : DefWindowProcA(hwnd, message, wParam, lParam);
  }
  if (message == WM_NCDESTROY) {
    const WindowState kept = *state;
    ForgetState(hwnd);
    return CallOriginal(hwnd, &kept, message, wParam, lParam);
  }
  switch (state->kind) {
    case Kind::Frame: return FrameMessage(hwnd, state, message, wParam, lParam);
    case Kind::Edit: return EditMessage(hwnd, state, message, wParam, lParam);
    case Kind::Button: return ButtonMessage(hwnd, state, message, wParam, lParam);
  }
  return CallOriginal(hwnd, state, message, wParam, lParam);
}

LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND && g_attached) {
    HWND hwnd = reinterpret_cast<HWND>(wParam);
    // A new window has this handle, so a state still kept under it belonged to a window that
    // went without WM_NCDESTROY reaching the skin.
    ForgetState(hwnd);
    const CREATESTRUCTA* create = reinterpret_cast<CBT_CREATEWNDA*>(lParam)->lpcs;
    Kind kind;
    if (KindOf(hwnd, create->hwndParent, static_cast<DWORD>(create->style), &kind)) Subclass(hwnd, kind);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A slot whose thread is 0 is free again: its thread has ended, and its hook with it.
bool HookThread() {
  const DWORD thread = GetCurrentThreadId();
  int free = g_hookCount;
  for (int i = 0; i < g_hookCount; ++i) {
    if (g_hooks[i].thread == thread) return true;
    if (!g_hooks[i].thread && free == g_hookCount) free = i;
  }
  if (free == kMaxThreads) return false;
  HHOOK hook = SetWindowsHookExA(WH_CBT, CbtHook, g_module, thread);
  if (!hook) return false;
  g_hooks[free] = {thread, hook};
  if (free == g_hookCount) ++g_hookCount;
  return true;
}

// Thread ids are reused: a later thread with the same id must not pass for hooked.
void UnhookEndingThread() {
  const DWORD thread = GetCurrentThreadId();
  for (int i = 0; i < g_hookCount; ++i)
    if (g_hooks[i].thread == thread) g_hooks[i] = {0, nullptr};
}

void SkinExisting(HWND hwnd) {
  if (GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId()) return;
  Kind kind;
  if (KindOf(hwnd, GetParent(hwnd), static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)), &kind) &&
      Subclass(hwnd, kind) && kind == Kind::Frame)
    KeepNonClientOurs(hwnd);
  if (WindowState* state = StateOf(hwnd); state && state->kind == Kind::Frame) {
    WINDOWINFO info{};
    info.cbSize = sizeof info;
    state->active = GetWindowInfo(hwnd, &info) && info.dwWindowStatus == WS_ACTIVECAPTION;
  }
}

BOOL CALLBACK SkinChild(HWND hwnd, LPARAM) {
  SkinExisting(hwnd);
  return TRUE;
}

BOOL CALLBACK SkinTopLevel(HWND hwnd, LPARAM) {
  SkinExisting(hwnd);
  EnumChildWindows(hwnd, SkinChild, 0);
  if (StateOf(hwnd)) {
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
  }
  return TRUE;
}

BOOL CALLBACK RepaintTopLevel(HWND hwnd, LPARAM) {
  if (const WindowState* state = StateOf(hwnd); state && state->kind == Kind::Frame) PaintNonClient(hwnd);
  return TRUE;
}

// The whole of a disk file of a skin file's possible size, in memory of the process heap;
// nullptr for anything else. Disk files only: reading a pipe, console or device could wait
// forever.
uint8_t* ReadWholeDiskFile(HANDLE file, uint32_t* size) {
  LARGE_INTEGER length;
  if (GetFileType(file) != FILE_TYPE_DISK || !GetFileSizeEx(file, &length) ||
      length.QuadPart < kSkinHeaderSize || length.QuadPart > kSkinMaxFileSize)
    return nullptr;
  const DWORD want = static_cast<DWORD>(length.QuadPart);
  auto* bytes = static_cast<uint8_t*>(HeapAlloc(GetProcessHeap(), 0, want));
  if (!bytes) return nullptr;
  DWORD total = 0, got = 0;
  while (total < want && ReadFile(file, bytes + total, want - total, &got, nullptr) && got > 0) total += got;
  if (total != want) {
    HeapFree(GetProcessHeap(), 0, bytes);
    return nullptr;
  }
  *size = total;
  return bytes;
}

// The file is the library's only kernel handle, and it lives for this call alone: it is closed
// by hand, right after its one use, rather than by an owner class of its own.
uint8_t* ReadSkinFile(const char* path, uint32_t* size) {
  if (!path || !*path) return nullptr;
  HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return nullptr;
  uint8_t* bytes = ReadWholeDiskFile(file, size);
  CloseHandle(file);
  return bytes;
}

// dwmapi.dll is not one of the DLLs the system always takes from its own directory, so a bare
// name would load a copy planted in the program's folder. A 32-bit process under WOW64 is
// redirected from the path given here to its own system directory.
void BindDwm() {
  const char name[] = "\\dwmapi.dll";
  char path[MAX_PATH];
  const UINT length = GetSystemDirectoryA(path, MAX_PATH);
  if (length == 0 || length + sizeof name > MAX_PATH) return;
  lstrcpyA(path + length, name);
  // The altered search path takes dwmapi's own dependencies from the system directory too.
  if (HMODULE dwm = LoadLibraryExA(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH))
    g_dwmSetWindowAttribute = reinterpret_cast<SetWindowAttributeFn>(
        reinterpret_cast<void*>(GetProcAddress(dwm, "DwmSetWindowAttribute")));
}

HMODULE ModuleAt(const void* address) {
  HMODULE module = nullptr;
  GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     static_cast<const char*>(address), &module);
  return module;
}

}  // namespace

bool AsciiEqualNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
    if (!x) return true;
  }
}

// Windows Vista and later draw the non-client area themselves unless told otherwise; the
// platforms that have no such function, or only a stub, draw whatever WM_NCPAINT draws.
void KeepNonClientOurs(HWND hwnd) {
  if (!g_dwmSetWindowAttribute) return;
  const DWORD disabled = 1;  // DWMNCRP_DISABLED for DWMWA_NCRENDERING_POLICY (2)
  g_dwmSetWindowAttribute(hwnd, 2, &disabled, sizeof disabled);
}

LRESULT CallOriginal(HWND hwnd, const WindowState* state, UINT message, WPARAM wParam, LPARAM lParam) {
  return state->unicode ? CallWindowProcW(state->original, hwnd, message, wParam, lParam)
                        : CallWindowProcA(state->original, hwnd, message, wParam, lParam);
}

void ArmLeave(HWND hwnd, WindowState* state, DWORD flags) {
  if (state->leaveArmed) return;
  TRACKMOUSEEVENT track{sizeof track, TME_LEAVE | flags, hwnd, 0};
  state->leaveArmed = TrackMouseEvent(&track) != 0;
}

}  // namespace skin

using namespace skin;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = instance;
    InitStates();
  } else if (reason == DLL_THREAD_DETACH) {
    // The platform destroys the windows an ending thread leaves behind without a message to
    // them, so their states would stay for good.
    ForgetThreadStates(GetCurrentThreadId());
    UnhookEndingThread();
  }
  return TRUE;
}

// Returns TRUE when the skin is attached; on FALSE nothing has changed. The second argument is
// part of the entry's signature and not used.
extern "C" BOOL WINAPI SkinH_AttachEx(const char* skinPath, const char* second) {
  (void)second;
  uint32_t size = 0;
  uint8_t* bytes = ReadSkinFile(skinPath, &size);
  if (!bytes) return FALSE;
  SkinView view;
  HMODULE pinned = nullptr;
  // Pinned before anything points into this module, so that FreeLibrary can never unmap code
  // a hook, a window procedure or a patched import still reaches.
  if (SkinParse(bytes, size, &view) != kSkinOk ||
      !GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_PIN | GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS,
                          reinterpret_cast<const char*>(&SkinH_AttachEx), &pinned)) {
    HeapFree(GetProcessHeap(), 0, bytes);
    return FALSE;
  }
  // The bytes of an earlier skin stay allocated: another thread may be drawing with them.
  g_skin = view;
  CreateBrushes();
  if (!g_dwmSetWindowAttribute) BindDwm();
  g_attached = true;
  PatchImports(GetModuleHandleA(nullptr));
  PatchImports(ModuleAt(__builtin_return_address(0)));
  HookThread();
  EnumThreadWindows(GetCurrentThreadId(), SkinTopLevel, 0);
  return TRUE;
}

// The glass effect is this library's own drawing, a bright band over the caption's upper half,
// so it looks the same on every platform and has nothing to fail on.
extern "C" BOOL WINAPI SkinH_SetAero(int enable) {
  g_glass = enable != 0;
  if (g_attached) EnumThreadWindows(GetCurrentThreadId(), RepaintTopLevel, 0);
  return TRUE;
}
