// The skin installation: two file writes, the hidden attribute and the two library calls, each
// step taken whatever the one before it did.
#include "skin/install.h"

#include <windows.h>

#include <functional>

#include "app/external_call.h"
#include "app/frame.h"
#include "app/handles.h"

namespace {

ExternalEntry attachEntry{L"SkinH_EL.dll", "SkinH_AttachEx"};
ExternalEntry aeroEntry{L"SkinH_EL.dll", "SkinH_SetAero"};

// Replaces the file, created with `attributes`; a failure is silent, and a failure after opening
// leaves what was written. Windows refuses a create-always open of an existing hidden file unless
// the open asks for the hidden attribute as well, so a file kept hidden passes it.
void WriteWholeFile(const WideText& path, ByteArray data, DWORD attributes) {
  const OwnedHandle file(
      CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, attributes, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file.get(), data.bytes, data.count, &written, nullptr);
}

// A path the platform reports into a buffer the caller sizes (the temporary folder, a short
// path): asked again with the size it answers when the first buffer is too small. Empty when it
// reports none.
WideText Reported(const std::function<DWORD(wchar_t*, DWORD)>& report) {
  WideText path(MAX_PATH + 1, L'\0');
  DWORD length = report(path.data(), static_cast<DWORD>(path.size()));
  if (length >= path.size()) {
    path.resize(length);
    length = report(path.data(), static_cast<DWORD>(path.size()));
  }
  if (length == 0 || length >= path.size()) return WideText();
  path.resize(length);
  return path;
}

// The temporary folder by its Unicode path, ending in a separator; empty when the platform gives
// none.
WideText TempDirectory() {
  WideText directory = Reported([](wchar_t* buffer, DWORD size) { return GetTempPathW(size, buffer); });
  if (!directory.empty() && directory.back() != L'\\') directory += L'\\';
  return directory;
}

// The ANSI form of a path, where it names the same file: converted back it gives the same
// characters (none was missing from the code page, none was replaced by a look-alike that could
// name another file), and it stays below the MAX_PATH characters that the platform's ANSI file
// calls take. Empty otherwise.
Text SameInAnsi(const WideText& path) {
  if (path.size() >= MAX_PATH) return Text();
  const Text ansi = WideToAnsi(path);
  return AnsiToWide(ansi) == path ? ansi : Text();
}

// The skin file's path as the library's ANSI entry can be given it: through the temporary
// folder's own path, or else through its short (8.3) one. Empty when neither reaches the file.
Text AnsiSkinPath(const WideText& directory, const wchar_t* name) {
  if (Text path = SameInAnsi(directory + name); !path.empty()) return path;
  if (directory.empty()) return Text();
  const WideText shortDirectory = Reported([&](wchar_t* buffer, DWORD size) {
    return GetShortPathNameW(directory.c_str(), buffer, size);
  });
  return shortDirectory.empty() ? Text() : SameInAnsi(shortDirectory + name);
}

uint32_t Pointer(const char* text) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(text)); }

}  // namespace

ByteArray SkinFileFor(int32_t skinNumber) {
  switch (skinNumber) {
    case 29: skinNumber = 27; break;
    case 30: skinNumber = 1; break;
    case 33: skinNumber = 25; break;
  }
  return OwnSkinFileData(skinNumber);
}

// The files are written and the library loaded by their Unicode paths, which name the run and
// temporary folders whatever characters they hold; only the library's entry takes an ANSI path.
void InstallSkin(int32_t skinNumber, bool numberGiven, int32_t aeroRequest, bool aeroOptional) {
  const WideText libraryPath = RunDirectory() + L"\\SkinH_EL.dll";
  WriteWholeFile(libraryPath, SkinLibraryData(), FILE_ATTRIBUTE_HIDDEN);
  SetFileAttributesW(libraryPath.c_str(), FILE_ATTRIBUTE_HIDDEN);

  const int32_t number = numberGiven ? skinNumber : 5;
  // The temporary directory ends in a separator already, so the path holds two in a row; the
  // platform reads them as one.
  constexpr wchar_t kSkinName[] = L"\\skn.she";
  const WideText directory = TempDirectory();
  const ByteArray skin = SkinFileFor(number);
  if (skin.bytes) WriteWholeFile(directory + kSkinName, skin, FILE_ATTRIBUTE_NORMAL);

  // Without a path that reaches the file the skin is not attached, and the program runs in the
  // platform's own look.
  const Text skinPath = AnsiSkinPath(directory, kSkinName);
  if (!skinPath.empty()) CallExternal(attachEntry, {Pointer(skinPath.c_str()), Pointer("")});
  if (aeroRequest == 1 || !aeroOptional) CallExternal(aeroEntry, {1});
}
