// The benchmark's other processes: copies of itself, each playing the part its first argument
// names, and the real program; how they are started and ended.
#pragma once

#include <windows.h>

#include <string>

// The parts a copy plays. Started with none of them, or with kCountArgument alone, the benchmark
// is the starter: it runs the measuring copy in a scratch directory (scratch.h) with
// kScratchArgument, followed by kCountArgument when it was given one.
inline constexpr char kScratchArgument[] = "--in-scratch";
inline constexpr char kCountArgument[] = "--count-requests";       // only the ticks whose requests are counted
inline constexpr char kBlockedArgument[] = "--blocked-window";     // blocked_window.h
inline constexpr char kOrdinaryArgument[] = "--ordinary-desktop";  // scenes.h

// The directory this executable lies in.
std::string ModuleDirectory();

// Starts `exe` with `arguments` (none when empty) in `directory` (this process's when null);
// with `sharedOutput` it writes to this process's standard handles.
bool StartProgram(const std::string& exe, const std::string& arguments, const char* directory,
                  bool sharedOutput, PROCESS_INFORMATION* info);

// A copy of this program, started with the argument that says which part it plays.
bool StartCopyOfThis(const char* argument, PROCESS_INFORMATION* info);

// Ends a process the benchmark started and lets go of its handles.
void EndProcess(const PROCESS_INFORMATION& info);
