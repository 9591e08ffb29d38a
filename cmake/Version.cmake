# The version file the game reads at start-up: project version, cloud build
# number (0 unless TILERUSH_CLOUD_BUILD_NUMBER is set) and the git branch and
# commit at configure time.
set(TILERUSH_CLOUD_BUILD_NUMBER "$ENV{TILERUSH_CLOUD_BUILD_NUMBER}")
if(NOT TILERUSH_CLOUD_BUILD_NUMBER MATCHES "^[0-9]+$")
  set(TILERUSH_CLOUD_BUILD_NUMBER 0)
endif()
find_package(Git QUIET)
set(TILERUSH_GIT_BRANCH "unknown")
set(TILERUSH_GIT_COMMIT "unknown")
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --abbrev-ref HEAD
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE _branch
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _rb)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short HEAD
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE _commit
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _rc)
  if(_rb EQUAL 0 AND _branch)
    set(TILERUSH_GIT_BRANCH "${_branch}")
  endif()
  if(_rc EQUAL 0 AND _commit)
    set(TILERUSH_GIT_COMMIT "${_commit}")
  endif()
endif()
configure_file(${CMAKE_SOURCE_DIR}/cmake/Version.json.in ${CMAKE_BINARY_DIR}/generated/Version.json @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/cmake/build_info.h.in ${CMAKE_BINARY_DIR}/generated/build_info.h @ONLY)
