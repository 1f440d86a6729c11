// The colours the program asks the system for: its imports of GetSysColor and
// GetSysColorBrush are pointed at versions that answer the face colours from the skin.
#include "skin/library/internal.h"

namespace skin {
namespace {

HBRUSH g_brushes[kSkinColourCount];

int PaletteEntryFor(int systemColour) {
  switch (systemColour) {
    case COLOR_BTNFACE: return kSkinFace;
    case COLOR_3DLIGHT: return kSkinLight;
    case COLOR_BTNHIGHLIGHT: return kSkinHighlight;
    case COLOR_BTNSHADOW: return kSkinShadow;
    case COLOR_3DDKSHADOW: return kSkinDarkShadow;
  }
  return -1;
}

DWORD WINAPI SkinnedGetSysColor(int index) {
  const int entry = g_attached ? PaletteEntryFor(index) : -1;
  return entry >= 0 ? g_skin.palette[entry] : GetSysColor(index);
}

HBRUSH WINAPI SkinnedGetSysColorBrush(int index) {
  const int entry = g_attached ? PaletteEntryFor(index) : -1;
  return entry >= 0 && g_brushes[entry] ? g_brushes[entry] : GetSysColorBrush(index);
}

void WritePointer(void** slot, void* value) {
  MEMORY_BASIC_INFORMATION info;
  if (!VirtualQuery(slot, &info, sizeof info)) return;
  const DWORD executable = PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
  DWORD old;
  if (!VirtualProtect(slot, sizeof *slot, (info.Protect & executable) ? PAGE_EXECUTE_READWRITE : PAGE_READWRITE, &old))
    return;
  InterlockedExchangePointer(slot, value);
  VirtualProtect(slot, sizeof *slot, old, &old);
}

bool SameName(const char* a, const char* b) {
  for (; *a && *a == *b; ++a, ++b) {}
  return *a == *b;
}

}  // namespace

// The brushes of an earlier skin are not deleted: like the system's own, callers may keep them.
void CreateBrushes() {
  for (int i = 0; i < COLOR_MENUBAR + 1; ++i) {
    const int entry = PaletteEntryFor(i);
    if (entry >= 0) g_brushes[entry] = CreateSolidBrush(g_skin.palette[entry]);
  }
}

// Points the module's imports of GetSysColor and GetSysColorBrush at the skinned versions. An
// import is known by its name where the module keeps the names, otherwise by its address.
void PatchImports(HMODULE module) {
  if (!module || module == g_module) return;
  BYTE* base = reinterpret_cast<BYTE*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  if (dos->e_magic != IMAGE_DOS_SIGNATURE) return;
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
  if (nt->Signature != IMAGE_NT_SIGNATURE || nt->OptionalHeader.Magic != IMAGE_NT_OPTIONAL_HDR32_MAGIC ||
      nt->OptionalHeader.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_IMPORT)
    return;
  const IMAGE_DATA_DIRECTORY& directory = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (!directory.VirtualAddress) return;

  HMODULE user32 = GetModuleHandleA("user32.dll");
  void* const realColour = reinterpret_cast<void*>(GetProcAddress(user32, "GetSysColor"));
  void* const realBrush = reinterpret_cast<void*>(GetProcAddress(user32, "GetSysColorBrush"));
  for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress); d->Name; ++d) {
    const bool fromUser32 = AsciiEqualNoCase(reinterpret_cast<const char*>(base + d->Name), "user32.dll");
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA32*>(base + d->FirstThunk);
    const auto* names = d->OriginalFirstThunk
                            ? reinterpret_cast<const IMAGE_THUNK_DATA32*>(base + d->OriginalFirstThunk)
                            : nullptr;
    for (int i = 0; slots[i].u1.Function; ++i) {
      void* const current = reinterpret_cast<void*>(static_cast<UINT_PTR>(slots[i].u1.Function));
      const char* name = nullptr;
      if (fromUser32 && names && !IMAGE_SNAP_BY_ORDINAL32(names[i].u1.Ordinal))
        name = reinterpret_cast<const char*>(
            reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names[i].u1.AddressOfData)->Name);
      void* replacement = nullptr;
      if ((name && SameName(name, "GetSysColor")) || (realColour && current == realColour))
        replacement = reinterpret_cast<void*>(SkinnedGetSysColor);
      else if ((name && SameName(name, "GetSysColorBrush")) || (realBrush && current == realBrush))
        replacement = reinterpret_cast<void*>(SkinnedGetSysColorBrush);
      if (replacement && current != replacement)
        WritePointer(reinterpret_cast<void**>(&slots[i].u1.Function), replacement);
    }
  }
}

}  // namespace skin
