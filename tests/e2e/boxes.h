// The six boxes of the main window that show a sample, read from outside, compared with what
// they should show and waited for.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <ostream>
#include <string>

namespace e2e {

struct Boxes {
  std::string handle, className, title, x, y, process;
  bool operator==(const Boxes&) const = default;
};

// Long texts abbreviated, with their length.
std::ostream& operator<<(std::ostream& out, const Boxes& b);

Boxes ReadBoxes(HWND main);

// What the boxes show with the cursor at `at` over `window`, whose top-level ancestor belongs to
// the program of the file name `process`.
Boxes Expected(HWND window, const std::string& className, const std::string& title, POINT at,
               const std::string& process);

// Waits until the boxes show `expected`; on failure the message tells what they showed.
::testing::AssertionResult BoxesBecome(HWND main, const Boxes& expected);

}  // namespace e2e
