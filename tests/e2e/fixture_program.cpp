// Implementation of the fixture program started by a test.
#include "tests/e2e/fixture_program.h"

#include "tests/fixtures/fixture.h"

namespace e2e {

namespace {

std::map<std::string, HWND> ReadPublished(const std::string& path) {
  std::map<std::string, HWND> windows;
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE) return windows;
  std::string text(65536, '\0');
  DWORD read = 0;
  ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
  CloseHandle(file);
  text.resize(read);
  bool ready = false;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 2;
    const size_t space = line.find(' ');
    if (line == fixture::kReady) ready = true;
    else if (space != std::string::npos)
      windows[line.substr(0, space)] = fixture::HandleFromText(line.c_str() + space + 1);
  }
  if (!ready) windows.clear();
  return windows;
}

}  // namespace

std::string ExeName(Build build, const std::string& role) {
  return (build == Build::kX86_64 ? "fixture64" : "fixture") + role + ".exe";
}

Fixture StartFixture(Build build, const std::string& arguments, const std::string& role) {
  Fixture fixture;
  fixture.build = build;
  fixture.exe = ExeName(build, role);
  const std::string directory = ScratchDirectory();
  const std::string path = directory + "\\" + fixture.exe;
  const std::string published = directory + "\\windows.txt";
  CopyFileA((BuildDirectory() + "\\" + ExeName(build)).c_str(), path.c_str(), FALSE);
  fixture.process = Process::Start(path, arguments + " --publish \"" + published + "\"", directory);
  WaitUntil([&] { return !(fixture.windows = ReadPublished(published)).empty() || !fixture.process.Running(); });
  return fixture;
}

}  // namespace e2e
