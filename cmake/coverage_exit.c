// The coverage build's way out of the program: its counters written before the process ends.
//
// The program ends by ExitProcess, which runs no exit handler of the C runtime, where libgcov
// writes the counters of a program that returns from main; nor does Wine call an executable's
// TLS callbacks at process detach. So the coverage build links every call of ExitProcess to
// this one (ld --wrap on the import's pointer, cmake/Coverage.cmake), which writes the counters
// and then ends the process as asked.
#include <windows.h>

void __gcov_dump(void);

// The import's pointer as the linker names the real one, and the one the wrapped calls take.
extern void(WINAPI* const real_exit_process)(UINT) __asm__("___real__imp__ExitProcess@4");

static void WINAPI ExitAfterDump(UINT code) {
  __gcov_dump();
  real_exit_process(code);
}

void(WINAPI* const wrapped_exit_process)(UINT) __asm__("___wrap__imp__ExitProcess@4") = ExitAfterDump;
