// The test runner of the tests download: runs every case of the test programs beside it one after
// another, each in a process of its own as CTest runs them, keeps each program's results as XML in
// results\, and ends with the line "N passed, N failed, N skipped"; non-zero when a case failed.
//   test_runner                      the programs that tests.txt lists, in its order
//   test_runner PROGRAM.exe...       only those
#include <windows.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/handles.h"
#include "tests/bundle/case_list.h"
#include "tests/bundle/child_run.h"
#include "tests/bundle/machine.h"
#include "tests/bundle/xml_report.h"
#include "tools/screen_picture.h"

namespace {

// How long a program may take to list its cases, and a case to run: CTest's deadlines in
// tools/test.
constexpr DWORD kListingDeadlineMs = 60 * 1000;
constexpr DWORD kCaseDeadlineMs = 300 * 1000;
// Pictures of the screen taken for failing cases, at most: each is some 2 MB.
constexpr int kMostPictures = 20;

std::string OwnDirectory() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  const std::string full(path);
  return full.substr(0, full.rfind('\\'));
}

std::string ReadWhole(const std::string& path) {
  std::string bytes;
  OwnedHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                               0, nullptr));
  char chunk[4096];
  DWORD got = 0;
  while (file.get() != INVALID_HANDLE_VALUE && ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr) && got > 0)
    bytes.append(chunk, got);
  return bytes;
}

void WriteWhole(const std::string& path, const std::string& bytes, bool append = false) {
  OwnedHandle file(CreateFileA(path.c_str(), append ? FILE_APPEND_DATA : GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                               append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  if (file.get() != INVALID_HANDLE_VALUE) WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// Every line the runner prints, also kept in results\run.log.
class Log {
 public:
  explicit Log(std::string path) : path_(std::move(path)) { WriteWhole(path_, ""); }
  void Say(const std::string& line) const {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
    WriteWhole(path_, line + "\r\n", true);
  }

 private:
  std::string path_;
};

// Deletes the files of a folder (hidden ones too) and then the folder, where it can.
void RemoveFolder(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        const std::string file = folder + "\\" + found.cFileName;
        SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(file.c_str());
      }
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  RemoveDirectoryA(folder.c_str());
}

// The folder the release's program is unpacked into for the test that starts it as a user does
// (Release.ThePackagedProgramStartsFromTheFolderItWasUnpackedInto): a fresh one holding a copy of
// this download's vantrel.exe, the release's own bytes.
std::string UnpackedRelease(const std::string& own) {
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  for (int attempt = 0;; ++attempt) {
    const std::string folder = std::string(temp) + "vantrel-unpacked-" + std::to_string(GetCurrentProcessId()) + "-" +
                               std::to_string(attempt);
    if (!CreateDirectoryA(folder.c_str(), nullptr)) {
      if (GetLastError() == ERROR_ALREADY_EXISTS) continue;
      return "";
    }
    if (CopyFileA((own + "\\vantrel.exe").c_str(), (folder + "\\vantrel.exe").c_str(), TRUE)) return folder;
    RemoveFolder(folder);
    return "";
  }
}

std::vector<std::string> ProgramsToRun(int argc, char** argv, const std::string& own) {
  std::vector<std::string> programs(argv + 1, argv + argc);
  if (!programs.empty()) return programs;
  const std::string listed = ReadWhole(own + "\\tests.txt");
  for (size_t start = 0; start < listed.size();) {
    size_t end = listed.find('\n', start);
    if (end == std::string::npos) end = listed.size();
    std::string line = listed.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) programs.push_back(line);
  }
  return programs;
}

std::string Stem(const std::string& program) {
  const size_t dot = program.rfind('.');
  return dot == std::string::npos ? program : program.substr(0, dot);
}

// A case's name as a file name: letters, digits, '.', '-' and '_' only.
std::string FileNameOf(const std::string& name) {
  std::string file;
  for (char c : name) file += (IsCharAlphaNumericA(c) || c == '.' || c == '-' || c == '_') ? c : '-';
  return file;
}

// Started by a double-click, the runner and the script are alone in a console window of their
// own, which closes with them: it stays until a key is pressed, so that the totals can be read.
// Run from a prompt, or with its output going elsewhere (a file, a pipe, a CI runner), it does not
// wait.
void KeepOwnWindowOpen() {
  DWORD mode = 0, attached[3] = {};
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  if (!GetConsoleMode(in, &mode) || !GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode)) return;
  const DWORD count = GetConsoleProcessList(attached, 3);
  if (count == 0 || count > 2) return;
  std::fputs("Press any key to close this window.\n", stdout);
  std::fflush(stdout);
  FlushConsoleInputBuffer(in);
  for (;;) {
    INPUT_RECORD record{};
    DWORD got = 0;
    if (!ReadConsoleInputA(in, &record, 1, &got)) return;
    if (got == 1 && record.EventType == KEY_EVENT && record.Event.KeyEvent.bKeyDown) return;
  }
}

struct Program {
  std::string name;
  std::vector<std::string> cases;
  CaseResult listingFailure;  // its name is empty when the listing succeeded
  std::string listingOutput;
};

class Runner {
 public:
  explicit Runner(std::string own) : own_(std::move(own)), results_(own_ + "\\results"), log_(Prepare(results_)) {}

  int Run(const std::vector<std::string>& programNames) {
    log_.Say("test_runner: " + DescribeMachine());
    std::vector<Program> programs;
    size_t total = 0;
    for (const std::string& name : programNames) {
      programs.push_back(List(name));
      total += programs.back().cases.size() + !programs.back().listingFailure.name.empty();
    }
    log_.Say("test_runner: " + std::to_string(total) + " cases of " + std::to_string(programs.size()) +
             " programs; results in " + results_);
    for (const Program& program : programs) RunProgram(program, total);
    DeleteFileA((results_ + "\\output.txt").c_str());

    for (const auto& [title, outcome] : {std::pair{"skipped", Outcome::kSkipped}, std::pair{"failed", Outcome::kFailed}}) {
      bool any = false;
      for (const auto& [program, result] : all_)
        if (result.outcome == outcome) {
          if (!any) log_.Say(std::string("\nThe cases that ") + title + ":");
          any = true;
          log_.Say("  " + result.name + " (" + program + "): " + result.why);
        }
    }
    log_.Say("");
    log_.Say(std::to_string(counts_[0]) + " passed, " + std::to_string(counts_[1]) + " failed, " +
             std::to_string(counts_[2]) + " skipped");
    return counts_[1] > 0 || total == 0 ? 1 : 0;
  }

 private:
  // A fresh results folder; the path of its log.
  static std::string Prepare(const std::string& results) {
    RemoveFolder(results);
    CreateDirectoryA(results.c_str(), nullptr);
    return results + "\\run.log";
  }

  Program List(const std::string& name) {
    Program program;
    program.name = name;
    const ChildRun run = RunChild("\"" + own_ + "\\" + name + "\" --gtest_list_tests", results_,
                                  results_ + "\\output.txt", kListingDeadlineMs);
    program.cases = ParseCaseList(run.output);
    std::string why;
    if (!run.started) why = "the program could not be started";
    else if (run.timedOut) why = "it did not list its cases within " + std::to_string(kListingDeadlineMs / 1000) + " s";
    else if (run.exitCode != 0) why = "listing its cases ended with exit code " + std::to_string(run.exitCode);
    else if (program.cases.empty()) why = "it listed no cases";
    if (!why.empty()) {
      program.cases.clear();
      program.listingFailure = FailedCase(Stem(name) + ".ListingItsCases", why, run.seconds);
      program.listingOutput = run.output;
    }
    return program;
  }

  void RunProgram(const Program& program, size_t total) {
    const std::string stem = Stem(program.name);
    const std::string report = results_ + "\\" + stem + ".xml", output = results_ + "\\" + stem + ".log";
    std::vector<CaseResult> results;
    if (!program.listingFailure.name.empty()) {
      results.push_back(program.listingFailure);
      Tell(program.name, results.back(), program.listingOutput, total);
    }
    for (const std::string& name : program.cases) {
      const std::string xml = results_ + "\\case.xml";
      DeleteFileA(xml.c_str());
      bool pictured = false;
      const std::string picture = results_ + "\\" + stem + "." + FileNameOf(name) + ".bmp";
      const ChildRun run = RunChild(
          "\"" + own_ + "\\" + program.name + "\" --gtest_filter=" + name + " \"--gtest_output=xml:" + xml + "\"",
          results_, results_ + "\\output.txt", kCaseDeadlineMs, [&](const std::string& soFar, bool ending) {
            // The screen as it is when the first check fails, the program's windows still there.
            if (!pictured && (ending || soFar.find(": Failure") != std::string::npos)) pictured = Picture(picture);
          });
      results.push_back(JudgeCase(name, run, ReadWhole(xml)));
      DeleteFileA(xml.c_str());
      if (results.back().outcome == Outcome::kFailed && !pictured) pictured = Picture(picture);
      const std::string left = run.leftRunning ? "; it left " + std::to_string(run.leftRunning) +
                                                     " process(es) running, ended by the runner"
                                               : "";
      WriteWhole(output, "=== " + name + left + "\r\n" + run.output + "\r\n", true);
      Tell(program.name, results.back(), results.back().outcome == Outcome::kFailed ? run.output : "", total);
      if (!left.empty()) log_.Say("          " + left.substr(2));
    }
    WriteWhole(report, ProgramReport(stem, results));
  }

  bool Picture(const std::string& path) {
    if (pictures_ >= kMostPictures) return false;
    ++pictures_;
    const RECT screen{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                      GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                      GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    return SaveScreenPicture(screen, path.c_str());
  }

  // One line for the case; a failing case's output below it, as ctest --output-on-failure shows it.
  void Tell(const std::string& program, const CaseResult& result, const std::string& output, size_t total) {
    static const char* const kWords[] = {"passed ", "FAILED ", "skipped"};
    const int kind = result.outcome == Outcome::kPassed ? 0 : result.outcome == Outcome::kFailed ? 1 : 2;
    ++counts_[kind];
    all_.emplace_back(program, result);
    const std::string of = std::to_string(total);
    char head[96];
    std::snprintf(head, sizeof head, "[%*zu/%s] %s %6.1f s  ", static_cast<int>(of.size()), all_.size(), of.c_str(),
                  kWords[kind], result.seconds);
    log_.Say(head + result.name + (result.why.empty() ? "" : ": " + result.why));
    if (!output.empty()) log_.Say(output);
  }

  std::string own_, results_;
  Log log_;
  std::vector<std::pair<std::string, CaseResult>> all_;
  size_t counts_[3] = {0, 0, 0};
  int pictures_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string own = OwnDirectory();
  const std::vector<std::string> programs = ProgramsToRun(argc, argv, own);
  if (programs.empty()) {
    std::fprintf(stderr, "test_runner: no tests.txt beside the runner and no test program named\n");
    return 2;
  }
  // A program that crashes ends at once, where Windows would show its dialog about it and wait
  // for someone to answer; the test programs and what they start inherit this. (Wine starts its
  // debugger whatever the mode says, and the case runs out of time.)
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  // The download needs nothing from outside: a run folder that cannot be written is made by the
  // test itself (through its ACL), and the unpacked release is the copy made here.
  SetEnvironmentVariableA("VANTREL_READ_ONLY_RUN", nullptr);
  const std::string unpacked = UnpackedRelease(own);
  SetEnvironmentVariableA("VANTREL_UNPACKED_PACKAGE", unpacked.empty() ? nullptr : unpacked.c_str());
  const int status = Runner(own).Run(programs);
  if (!unpacked.empty()) RemoveFolder(unpacked);
  KeepOwnWindowOpen();
  return status;
}
