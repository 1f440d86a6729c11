// The measuring copy's scratch directory: the benchmark and the program run from a fresh copy,
// so that the files the program writes beside itself stay out of the build directory.
#pragma once

#include <string>

// Copies bench.exe and vantrel.exe into a fresh scratch directory, runs the copy of the benchmark
// there as the measuring copy (counting requests only, when `counting`) on this process's
// standard handles, then removes the directory; the measuring copy's exit code.
int RunInScratch(bool counting);

// Where the measuring copy finds its copy of the program: a folder of its own, since the program
// writes files beside itself.
std::string ProgramDirectory();
