// One program run to its end for the runner: in a job of its own, so that whatever it starts ends
// with it, its standard output and error kept in a file, under a deadline.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

struct ChildRun {
  bool started = false;
  bool timedOut = false;      // ended by the runner at the deadline
  DWORD exitCode = 0;
  DWORD leftRunning = 0;      // processes it started that still ran when it ended, ended then
  std::string output;         // standard output and error together
  double seconds = 0;
};

// Runs `commandLine` in `directory`, its output written to the file `outputPath`, until it ends or
// `deadlineMs` has passed. `watch` is shown the output so far while it runs, every 100 ms, and
// once more, with `ending` true, just before the runner ends it at the deadline.
ChildRun RunChild(const std::string& commandLine, const std::string& directory, const std::string& outputPath,
                  DWORD deadlineMs, const std::function<void(const std::string& output, bool ending)>& watch = nullptr);
