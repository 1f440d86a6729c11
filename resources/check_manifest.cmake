# Fails the build unless the program carries exactly the given manifest: one RT_MANIFEST
# resource, number 1 (CREATEPROCESS_MANIFEST_RESOURCE_ID) in one language, byte for byte the file.
# A toolchain's own default manifest beside it, or in its place, fails.
#   cmake -DPROGRAM=... -DMANIFEST=... -P check_manifest.cmake
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/../cmake/pe_file.cmake)
pe_open("${PROGRAM}")

# The entries of the resource directory at `directory` (an offset into the file), as a list of
# "id:value" pairs. A named entry's id has its high bit set, so it never reads as a number
# below 0x80000000.
function(read_directory directory out)
  pe_read_number(${directory}+12 2 named)
  pe_read_number(${directory}+14 2 ids)
  set(entries "")
  math(EXPR count "${named} + ${ids}")
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      pe_read_number(${directory}+16+8*${i} 4 id)
      pe_read_number(${directory}+20+8*${i} 4 value)
      list(APPEND entries "${id}:${value}")
    endforeach()
  endif()
  set(${out} "${entries}" PARENT_SCOPE)
endfunction()

# The one entry of the resource directory at `directory`, whose id must match `id_pattern`: its id
# and value. Any other directory fails the build with "<program> <failure>", where <ids> in
# `failure` stands for the ids the directory holds.
function(read_only_entry directory id_pattern failure out_id out_value)
  read_directory(${directory} entries)
  list(LENGTH entries count)
  if(NOT count EQUAL 1 OR NOT entries MATCHES "^(${id_pattern}):([0-9]+)$")
    list(TRANSFORM entries REPLACE ":.*" "")
    string(REPLACE "<ids>" "${entries}" failure "${failure}")
    message(FATAL_ERROR "${PROGRAM} ${failure}")
  endif()
  set(${out_id} ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(${out_value} ${CMAKE_MATCH_2} PARENT_SCOPE)
endfunction()

pe_directory(2 resources_rva resources_size)
if(resources_rva EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} carries no resources, so no manifest")
endif()
pe_file_offset(${resources_rva} root)

# The high bit of an entry's value marks a subdirectory; the rest is its offset from the root.
set(manifests 0)
read_directory(${root} types)
foreach(type IN LISTS types)
  if(type MATCHES "^24:([0-9]+)$")
    math(EXPR manifests "${manifests} + 1")
    math(EXPR names_directory "${root} + (${CMAKE_MATCH_1} & 0x7FFFFFFF)")
  endif()
endforeach()
if(NOT manifests EQUAL 1)
  message(FATAL_ERROR "${PROGRAM} has ${manifests} manifest resource types, not one")
endif()
read_only_entry(${names_directory} 1
  "carries the manifests numbered \"<ids>\" instead of number 1 alone" number languages_offset)
math(EXPR languages_directory "${root} + (${languages_offset} & 0x7FFFFFFF)")
read_only_entry(${languages_directory} "[0-9]+"
  "carries manifest 1 in the languages \"<ids>\" instead of one" language data_offset)
math(EXPR data_entry "${root} + ${data_offset}")
pe_read_number(${data_entry} 4 data_rva)
pe_read_number(${data_entry}+4 4 data_size)
pe_file_offset(${data_rva} data)

file(SIZE "${MANIFEST}" expected_size)
math(EXPR data_end "${data} + ${data_size}")
if(data_end GREATER PE_SIZE)
  message(FATAL_ERROR "${PROGRAM}: its manifest runs past the end of the file")
endif()
set(carried "")
if(data_size GREATER 0)
  file(READ "${PROGRAM}" carried OFFSET ${data} LIMIT ${data_size} HEX)
endif()
file(READ "${MANIFEST}" expected HEX)
if(NOT data_size EQUAL expected_size OR NOT carried STREQUAL expected)
  message(FATAL_ERROR "${PROGRAM} carries a manifest of ${data_size} bytes that is not ${MANIFEST}")
endif()
math(EXPR language_hex "${language}" OUTPUT_FORMAT HEXADECIMAL)
message(STATUS "${PROGRAM}: manifest 1 (language ${language_hex}) is ${MANIFEST} exactly")
