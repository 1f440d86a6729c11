// Prints the system's ANSI code page ("code page N") and the user's locale ("locale N", its
// identifier in decimal): the check that a test session gives its programs the code page it
// asked for.
#include <windows.h>

#include <cstdio>

int main() {
  std::printf("code page %u\n", GetACP());
  std::printf("locale %lu\n", static_cast<unsigned long>(GetUserDefaultLCID()));
  return 0;
}
