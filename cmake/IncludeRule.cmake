# Checks every quoted #include of the tree below SOURCE_DIR against the include rule:
#
#   platform <- dos <- state <- archive <- dirfile;  diag uses state, dos, platform;
#   run uses them all;  dosarc uses nothing of quillet.
#
# A file may include from its own folder and from the folders the rule puts below it. Code that
# ships never includes a testing/ header; tests (*_test.cpp and testing/ folders) follow the same
# rule, except that dosarc's tests may also read listings with quillet's archive code. A folder
# with sources that the rule does not name is an error too, so that a new folder gets its place.
#   cmake -DSOURCE_DIR=<tree> -P IncludeRule.cmake
cmake_minimum_required(VERSION 3.20)

set(uses_platform platform)
set(uses_dos dos platform)
set(uses_state state dos platform)
set(uses_archive archive state dos platform)
set(uses_dirfile dirfile archive state dos platform)
set(uses_diag diag state dos platform)
set(uses_run run diag dirfile archive state dos platform)
set(uses_dosarc dosarc)
set(tests_use_dosarc dosarc archive state dos platform)
# End-to-end tests, a folder of tests only: they run the programs and read archives with dosarc's
# decoders.
set(tests_use_e2e e2e dosarc platform)
set(test_folders e2e)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<tree> -P IncludeRule.cmake")
endif()

set(faults "")
file(GLOB folders RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/*")
list(SORT folders)
foreach(folder IN LISTS folders)
  if(NOT IS_DIRECTORY "${SOURCE_DIR}/${folder}" OR folder MATCHES "^(\\.|build)")
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${folder}/*.cpp"
       "${SOURCE_DIR}/${folder}/*.h")
  list(SORT files)
  if(NOT files)
    continue()
  endif()
  if(NOT DEFINED uses_${folder} AND NOT DEFINED tests_use_${folder})
    string(APPEND faults "${folder}/: a folder of sources that the include rule does not name\n")
    continue()
  endif()
  foreach(file IN LISTS files)
    set(isTest FALSE)
    if(folder IN_LIST test_folders OR file MATCHES "_test\\.cpp$" OR file MATCHES "/testing/")
      set(isTest TRUE)
    endif()
    if(isTest AND DEFINED tests_use_${folder})
      set(allowed ${tests_use_${folder}})
    else()
      set(allowed ${uses_${folder}})
    endif()
    string(REPLACE ";" " " allowedText "${allowed}")
    file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" included "${line}")
      if(NOT included MATCHES "/")
        continue()  # a header of the file's own folder
      endif()
      string(REGEX REPLACE "/.*$" "" top "${included}")
      if(NOT top IN_LIST allowed)
        string(APPEND faults "${file}: ${included} (${folder} may include ${allowedText})\n")
      elseif(NOT isTest AND included MATCHES "/testing/")
        string(APPEND faults "${file}: ${included} (a test header in code that ships)\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  # Printed as they are, one fault a line, before the error that fails the check.
  message(NOTICE "Includes against the rule:\n${faults}")
  message(FATAL_ERROR "The include rule is broken")
endif()
message(STATUS "Every include follows the rule")
