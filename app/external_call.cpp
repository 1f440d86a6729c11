// Binding of on-demand library entries and the checked call into them.
#include "app/external_call.h"

#include <vector>

#include "app/frame.h"
#include "app/handles.h"

extern "C" int CallStdcallChecked(FARPROC entry, const uint32_t* args, uint32_t count,
                                  uint32_t* result);

namespace {

std::vector<OwnedLibrary>& Loaded() {
  static std::vector<OwnedLibrary> modules;
  return modules;
}

// A folder the platform reports (the system or the Windows folder); empty when it cannot.
WideText PlatformFolder(UINT(WINAPI* get)(LPWSTR, UINT)) {
  wchar_t path[MAX_PATH] = {};
  const UINT length = get(path, MAX_PATH);
  return length > 0 && length < MAX_PATH ? WideText(path, length) : WideText();
}

// The library from the run directory, or else from the system folder and then the Windows
// folder, where the platform's standard search would look next. That search goes on to the
// current folder and every folder on PATH, which anyone may have written a library of this name
// into; a run directory that cannot be written (a copy under Program Files started without
// administrator rights) would have the program load and run such a library. The paths are
// Unicode: the run directory's ANSI form may not name it.
HMODULE LoadExternalLibrary(const wchar_t* library) {
  for (const WideText& folder :
       {RunDirectory(), PlatformFolder(GetSystemDirectoryW), PlatformFolder(GetWindowsDirectoryW)}) {
    if (folder.empty()) continue;
    if (HMODULE module = LoadLibraryW((folder + L"\\" + library).c_str())) return module;
  }
  return nullptr;
}

void Bind(ExternalEntry& entry) {
  OwnedLibrary module(LoadExternalLibrary(entry.library));
  FARPROC address = module.get() ? GetProcAddress(module.get(), entry.name) : nullptr;
  if (!address) {
    module.reset();  // FatalError ends the process without leaving this scope
    FatalError(WideText(L"无法找到指定DLL库文件“") + entry.library + L"”中的输出命令“" + AnsiToWide(entry.name) + L"”", 0);
  }
  Loaded().push_back(std::move(module));
  entry.address = address;
}

}  // namespace

uint32_t CallExternal(ExternalEntry& entry, std::initializer_list<uint32_t> arguments) {
  if (!entry.address) Bind(entry);
  uint32_t result = 0;
  if (!CallStdcallChecked(entry.address, arguments.begin(), static_cast<uint32_t>(arguments.size()),
                          &result))
    FatalError(L"调用DLL命令后发现堆栈错误", 6);
  return result;
}

void FreeExternalLibraries() { Loaded().clear(); }
