// The fixture program started by a test: a copy of one of its builds in a scratch directory,
// and the handles of the windows it published (tests/fixtures/fixture.h).
#pragma once

#include <windows.h>

#include <map>
#include <ostream>
#include <string>

#include "tests/e2e/harness.h"

namespace e2e {

// The fixture program's two builds: the i686 one, which runs on every Windows, and the x86_64
// one, as most of the programs on a 64-bit Windows are.
enum class Build { kI686, kX86_64 };

// "i686" or "x86_64"; also how GoogleTest prints a build.
inline const char* NameOf(Build build) { return build == Build::kX86_64 ? "x86_64" : "i686"; }
inline void PrintTo(Build build, std::ostream* out) { *out << NameOf(build); }

// The file name of a copy of the build: the built file's own, with `role` before the extension.
std::string ExeName(Build build, const std::string& role = "");

// A running fixture program and the windows it published, by name.
struct Fixture {
  Process process;
  Build build = Build::kI686;
  std::string exe;  // its file name
  std::map<std::string, HWND> windows;

  HWND operator[](const std::string& name) const {
    const auto it = windows.find(name);
    return it == windows.end() ? nullptr : it->second;
  }
};

// Starts a copy of the fixture's build in a scratch directory (named for its `role`, see
// ExeName) with the given arguments and waits for the handles of its windows; none when it
// ended first.
Fixture StartFixture(Build build = Build::kI686, const std::string& arguments = "", const std::string& role = "");

}  // namespace e2e
