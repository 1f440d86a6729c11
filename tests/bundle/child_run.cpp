// Running a program in a job, with its output in a file and a deadline.
#include "tests/bundle/child_run.h"

#include "app/handles.h"

namespace {

// Appends what the file has gained since the last read.
void ReadMore(HANDLE file, std::string& output) {
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) output.append(chunk, got);
}

// A job whose processes all end when its last handle, the runner's, closes, and that die
// without the platform's crash dialog, which would otherwise hold a crashing test program until
// its deadline on an unattended machine.
HANDLE MakeJob() {
  HANDLE job = CreateJobObjectA(nullptr, nullptr);
  if (!job) return nullptr;
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE | JOB_OBJECT_LIMIT_DIE_ON_UNHANDLED_EXCEPTION;
  SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  return job;
}

DWORD ActiveProcesses(HANDLE job) {
  JOBOBJECT_BASIC_ACCOUNTING_INFORMATION accounting{};
  if (!QueryInformationJobObject(job, JobObjectBasicAccountingInformation, &accounting, sizeof accounting, nullptr))
    return 0;
  return accounting.ActiveProcesses;
}

}  // namespace

ChildRun RunChild(const std::string& commandLine, const std::string& directory, const std::string& outputPath,
                  DWORD deadlineMs, const std::function<void(const std::string&, bool)>& watch) {
  ChildRun run;
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  OwnedHandle out(CreateFileA(outputPath.c_str(), GENERIC_WRITE, share, &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  OwnedHandle in(CreateFileA("NUL", GENERIC_READ, share, &inherited, OPEN_EXISTING, 0, nullptr));
  OwnedHandle reader(CreateFileA(outputPath.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr));
  OwnedHandle job(MakeJob());
  if (out.get() == INVALID_HANDLE_VALUE || in.get() == INVALID_HANDLE_VALUE || reader.get() == INVALID_HANDLE_VALUE ||
      !job.get())
    return run;

  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = in.get();
  startup.hStdOutput = startup.hStdError = out.get();
  PROCESS_INFORMATION info{};
  std::string line = commandLine;
  const ULONGLONG start = GetTickCount64();
  // Suspended until it is in the job, so that nothing it starts can escape the job.
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_SUSPENDED, nullptr, directory.c_str(),
                      &startup, &info))
    return run;
  OwnedHandle process(info.hProcess), thread(info.hThread);
  // Windows 7 refuses when the runner is in a job of someone else's already: then the program
  // alone is ended at the deadline, and what it started stays.
  const bool inJob = AssignProcessToJobObject(job.get(), process.get());
  ResumeThread(thread.get());
  run.started = true;
  out.reset();  // the child holds its own copy

  for (;;) {
    const bool ended = WaitForSingleObject(process.get(), 100) == WAIT_OBJECT_0;
    ReadMore(reader.get(), run.output);
    if (ended) break;
    const bool late = GetTickCount64() - start >= deadlineMs;
    if (watch) watch(run.output, late);
    if (late) {
      run.timedOut = true;
      if (inJob) TerminateJobObject(job.get(), 1);
      else TerminateProcess(process.get(), 1);
      WaitForSingleObject(process.get(), 10000);
      ReadMore(reader.get(), run.output);
      break;
    }
  }
  run.seconds = static_cast<double>(GetTickCount64() - start) / 1000.0;
  GetExitCodeProcess(process.get(), &run.exitCode);
  // A test ends what it started by process id; whatever is left would disturb the next case.
  if (inJob && !run.timedOut && (run.leftRunning = ActiveProcesses(job.get())) > 0) TerminateJobObject(job.get(), 1);
  return run;
}
