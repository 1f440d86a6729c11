# Fails the build when the skinning library outgrows the space the program's constant data has
# for it, exports anything but its two entries, or imports from a DLL the system does not have.
#   cmake -DLIBRARY=... -DLIMIT=... -P check_library.cmake
cmake_minimum_required(VERSION 3.25)
file(SIZE "${LIBRARY}" size)
if(size GREATER LIMIT)
  message(FATAL_ERROR "${LIBRARY} is ${size} bytes, more than the ${LIMIT} the program carries")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/pe_file.cmake)
pe_open("${LIBRARY}")

pe_import_dlls(imports)
if(NOT imports)
  message(FATAL_ERROR "${LIBRARY} lists no imports")
endif()
set(system kernel32.dll user32.dll gdi32.dll msvcrt.dll)
foreach(name IN LISTS imports)
  string(TOLOWER "${name}" lower)
  if(NOT lower IN_LIST system)
    message(FATAL_ERROR "${LIBRARY} imports ${name}, which is not a system DLL")
  endif()
endforeach()

pe_export_names(names)
if(NOT names STREQUAL "SkinH_AttachEx;SkinH_SetAero")
  message(FATAL_ERROR "${LIBRARY} exports \"${names}\" instead of SkinH_AttachEx and SkinH_SetAero")
endif()
message(STATUS "${LIBRARY}: ${size} bytes, imports only system DLLs")
