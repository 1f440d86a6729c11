// Making, using and removing the scratch directory of a run.
#include "bench/scratch.h"

#include <windows.h>

#include <cstdio>

#include "bench/processes.h"

namespace {

constexpr char kProgramFolder[] = "\\tool";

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

}  // namespace

std::string ProgramDirectory() { return ModuleDirectory() + kProgramFolder; }

int RunInScratch(bool counting) {
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  const std::string scratch = std::string(temp) + "vantrel-bench-" + std::to_string(GetCurrentProcessId());
  const std::string tool = scratch + kProgramFolder;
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
  std::string arguments = kScratchArgument;
  if (counting) arguments += std::string(" ") + kCountArgument;
  PROCESS_INFORMATION info{};
  DWORD code = 1;
  if (StartProgram(bench, arguments, scratch.c_str(), true, &info)) {
    WaitForSingleObject(info.hProcess, INFINITE);
    GetExitCodeProcess(info.hProcess, &code);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
  }
  RemoveTree(scratch);
  return static_cast<int>(code);
}
