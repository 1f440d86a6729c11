# The coverage build (the `coverage` preset, which tools/coverage builds into build-coverage/):
# the product's code compiled with GCC's coverage instrumentation, so that every process that
# runs it adds to the counts in the .gcda file beside each object. Only the product is
# instrumented, the skinning library with it; the tests, fixtures, benchmark and tools link the
# instrumented code as they link the ordinary one. The ordinary build never reads this file.

# Without optimization each line and branch of the source keeps code of its own, so the report
# follows the source rather than what the optimizer made of it. The counters are added to
# atomically: the program and the library run on several threads (the title helpers, windows of
# other threads), and a count lost between two threads leaves gcov flows that do not add up.
set(VANTREL_COVERAGE_COMPILE --coverage -fprofile-update=atomic -O0)

set(product vantrel_app vantrel_inspector vantrel_contact vantrel_skin vantrel_skin_data vantrel_skin_format vantrel)
foreach(target IN LISTS product)
  target_compile_options(${target} PRIVATE ${VANTREL_COVERAGE_COMPILE})
endforeach()

# libgcov comes with --coverage at the link of whatever takes the instrumented objects. The
# program ends by ExitProcess (app/frame.cpp), which runs none of the C runtime's exit handlers,
# where libgcov writes; every call of it goes to coverage_exit.c's instead, which writes first.
add_library(vantrel_coverage_exit STATIC ${CMAKE_CURRENT_LIST_DIR}/coverage_exit.c)
foreach(target vantrel_app vantrel_skin_data vantrel_skin_format)
  target_link_options(${target} INTERFACE --coverage)
endforeach()
target_link_options(vantrel_app INTERFACE -Wl,--wrap=_imp__ExitProcess@4)
target_link_libraries(vantrel_app PUBLIC vantrel_coverage_exit)

# The skinning library writes its counts as the process detaches it: a DLL's C runtime runs its
# exit handlers then, at ExitProcess too, and the library's pin does not hold that notice back.
# Its libgcov imports only msvcrt.dll, which the library's check allows; the program carries the
# larger library in more room (skin/library/CMakeLists.txt).
target_compile_options(SkinH_EL PRIVATE ${VANTREL_COVERAGE_COMPILE})
target_link_options(SkinH_EL PRIVATE --coverage)
