// The release as a user gets it: the version that the program and its library carry, read back
// through the platform as Explorer's Details tab reads it, and the packaged program started from
// the folder it was unpacked into.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "version.h"

namespace {

using namespace e2e;

// A file's version resource, as GetFileVersionInfoA gives it.
class VersionInfo {
 public:
  explicit VersionInfo(const std::string& path) {
    const DWORD size = GetFileVersionInfoSizeA(path.c_str(), nullptr);
    if (size == 0) return;
    data_.resize(size);
    if (!GetFileVersionInfoA(path.c_str(), 0, size, data_.data())) data_.clear();
  }

  bool found() const { return !data_.empty(); }

  const VS_FIXEDFILEINFO* Fixed() const {
    UINT length = 0;
    void* value = nullptr;
    if (!VerQueryValueA(data_.data(), "\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO)) return nullptr;
    return static_cast<const VS_FIXEDFILEINFO*>(value);
  }

  // The languages and code pages the file lists, in its order, as "LLLLCCCC" in hexadecimal.
  std::vector<std::string> Translations() const {
    UINT length = 0;
    void* value = nullptr;
    std::vector<std::string> blocks;
    if (!VerQueryValueA(data_.data(), "\\VarFileInfo\\Translation", &value, &length)) return blocks;
    const WORD* pairs = static_cast<const WORD*>(value);
    for (UINT i = 0; i + 1 < length / sizeof(WORD); i += 2) {
      char block[9];
      wsprintfA(block, "%04X%04X", pairs[i], pairs[i + 1]);
      blocks.push_back(block);
    }
    return blocks;
  }

  // A text of one block, as an ANSI program reads it (in the system's code page).
  std::string Text(const std::string& block, const char* name) const {
    UINT length = 0;
    void* value = nullptr;
    const std::string path = "\\StringFileInfo\\" + block + "\\" + name;
    if (!VerQueryValueA(data_.data(), path.c_str(), &value, &length) || !value) return "(none)";
    return static_cast<const char*>(value);
  }

  // The same text as it is stored, UTF-16, which is what Explorer shows.
  std::wstring WideText(const std::string& block, const char* name) const {
    UINT length = 0;
    void* value = nullptr;
    const std::string path = "\\StringFileInfo\\" + block + "\\" + name;
    std::wstring widePath(path.begin(), path.end());
    if (!VerQueryValueW(data_.data(), widePath.c_str(), &value, &length) || !value) return L"(none)";
    return static_cast<const wchar_t*>(value);
  }

 private:
  std::vector<char> data_;
};

struct ReleasedFile {
  const char* name;
  DWORD type;
};

constexpr ReleasedFile kReleasedFiles[] = {{"vantrel.exe", VFT_APP}, {"SkinH_EL.dll", VFT_DLL}};

// Both files carry the project's version, in numbers and in text, and name themselves, in a
// Chinese (PRC) block that comes first and an English one, with texts that read right in UTF-16
// and, on a Chinese Windows, in the ANSI code page.
TEST(Release, TheProgramAndItsLibraryCarryTheProjectVersion) {
  const DWORD major = VANTREL_VERSION_MAJOR, minor = VANTREL_VERSION_MINOR, patch = VANTREL_VERSION_PATCH;
  for (const ReleasedFile& file : kReleasedFiles) {
    SCOPED_TRACE(file.name);
    const VersionInfo info(BuildDirectory() + "\\" + file.name);
    ASSERT_TRUE(info.found()) << "no version resource";
    const VS_FIXEDFILEINFO* fixed = info.Fixed();
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, major << 16 | minor);
    EXPECT_EQ(fixed->dwFileVersionLS, patch << 16);
    EXPECT_EQ(fixed->dwProductVersionMS, major << 16 | minor);
    EXPECT_EQ(fixed->dwProductVersionLS, patch << 16);
    EXPECT_EQ(fixed->dwFileType, file.type);
    EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u) << "a release is no debug, patched or pre-release build";

    const std::vector<std::string> blocks = info.Translations();
    ASSERT_EQ(blocks, (std::vector<std::string>{"080404B0", "040904B0"}));
    for (const std::string& block : blocks) {
      SCOPED_TRACE(block);
      EXPECT_EQ(info.Text(block, "FileVersion"), VANTREL_VERSION);
      EXPECT_EQ(info.Text(block, "ProductVersion"), VANTREL_VERSION);
      EXPECT_EQ(info.Text(block, "OriginalFilename"), file.name);
      EXPECT_NE(info.Text(block, "InternalName"), "(none)");
      EXPECT_NE(info.Text(block, "FileDescription"), "(none)");
      EXPECT_EQ(info.WideText(block, "ProductName"), L"Vantrel助手");
      if (GetACP() == 936) {
        EXPECT_EQ(info.Text(block, "ProductName"), "Vantrel助手");
      }
    }
    EXPECT_NE(info.WideText("080404B0", "FileDescription").find(L"窗口"), std::wstring::npos)
        << "the Chinese block describes the file in Chinese";
  }
}

// The folder the release package was unpacked into, prepared outside before the run; empty, with
// the reason in `why`, when there is none.
std::string UnpackedPackage(std::string& why) {
  char prepared[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableA("VANTREL_UNPACKED_PACKAGE", prepared, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) {
    why = "no unpacked release package: VANTREL_UNPACKED_PACKAGE names a fresh folder that the package "
          "(tools/package) was unpacked into, as tools/test does";
    return "";
  }
  return prepared;
}

// What a user does first: unpack the download into a folder of its own and start the program
// there. It shows its main window and ends cleanly when that is closed.
TEST(Release, ThePackagedProgramStartsFromTheFolderItWasUnpackedInto) {
  std::string why;
  const std::string folder = UnpackedPackage(why);
  if (folder.empty()) GTEST_SKIP() << why;
  const Process process = Process::Start(folder + "\\vantrel.exe", "", folder);
  ASSERT_TRUE(process.started());
  const HWND main = WaitForProcessWindow(process.id(), L"Vantrel助手 ", kFrameClass);
  ASSERT_NE(main, nullptr) << "the main window did not show";
  EXPECT_TRUE(IsWindowVisible(main));
  PostMessageA(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(process.WaitForExit(), 0u);
}

}  // namespace
