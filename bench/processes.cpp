// Starting and ending the benchmark's other processes.
#include "bench/processes.h"

namespace {

std::string ModulePath() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return path;
}

}  // namespace

std::string ModuleDirectory() {
  const std::string full = ModulePath();
  return full.substr(0, full.rfind('\\'));
}

bool StartProgram(const std::string& exe, const std::string& arguments, const char* directory,
                  bool sharedOutput, PROCESS_INFORMATION* info) {
  std::string commandLine = "\"" + exe + "\"";
  if (!arguments.empty()) commandLine += " " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  if (sharedOutput) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  }
  return CreateProcessA(exe.c_str(), commandLine.data(), nullptr, nullptr, sharedOutput, 0, nullptr, directory,
                        &startup, info);
}

bool StartCopyOfThis(const char* argument, PROCESS_INFORMATION* info) {
  return StartProgram(ModulePath(), argument, nullptr, false, info);
}

void EndProcess(const PROCESS_INFORMATION& info) {
  TerminateProcess(info.hProcess, 0);
  WaitForSingleObject(info.hProcess, 5000);
  CloseHandle(info.hProcess);
  CloseHandle(info.hThread);
}
