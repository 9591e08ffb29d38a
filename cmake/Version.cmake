# The version record, written at configure time into <build>/generated/Version.json
# and embedded in the binary through build_info.h (TILERUSH_VERSION_JSON), so that a
# moved or installed binary still knows its version:
#   - the project's version numbers (major, minor, patch);
#   - the cloud build number: -DTILERUSH_CLOUD_BUILD_NUMBER=<n> or the environment
#     variable of the same name; 0 when neither is set;
#   - the git branch and commit of the source tree at configure time ("local" and
#     "unknown", the values of an unwritten record, outside a git checkout).
if(NOT DEFINED TILERUSH_CLOUD_BUILD_NUMBER)
  set(TILERUSH_CLOUD_BUILD_NUMBER "$ENV{TILERUSH_CLOUD_BUILD_NUMBER}")
endif()
if(TILERUSH_CLOUD_BUILD_NUMBER STREQUAL "")
  set(TILERUSH_CLOUD_BUILD_NUMBER 0)
elseif(NOT TILERUSH_CLOUD_BUILD_NUMBER MATCHES "^[0-9]+$" OR TILERUSH_CLOUD_BUILD_NUMBER GREATER 2147483647)
  message(FATAL_ERROR "TILERUSH_CLOUD_BUILD_NUMBER must be a whole number up to 2147483647, "
                      "not \"${TILERUSH_CLOUD_BUILD_NUMBER}\"")
endif()

set(TILERUSH_GIT_BRANCH "local")
set(TILERUSH_GIT_COMMIT "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --abbrev-ref HEAD
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE _tilerush_branch
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _tilerush_branch_rc)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short HEAD
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE _tilerush_commit
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE _tilerush_commit_rc)
  if(_tilerush_branch_rc EQUAL 0 AND NOT _tilerush_branch STREQUAL "")
    set(TILERUSH_GIT_BRANCH "${_tilerush_branch}")
  endif()
  if(_tilerush_commit_rc EQUAL 0 AND NOT _tilerush_commit STREQUAL "")
    set(TILERUSH_GIT_COMMIT "${_tilerush_commit}")
  endif()
endif()

# Text placed inside a JSON or C string: backslashes and quotes escaped (a branch
# may be named anything git allows).
function(tilerush_escape_string out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
tilerush_escape_string(TILERUSH_GIT_BRANCH_ESCAPED "${TILERUSH_GIT_BRANCH}")
tilerush_escape_string(TILERUSH_GIT_COMMIT_ESCAPED "${TILERUSH_GIT_COMMIT}")
set(TILERUSH_VERSION_FILE_PATH "${CMAKE_BINARY_DIR}/generated/Version.json")

configure_file(${CMAKE_SOURCE_DIR}/cmake/Version.json.in ${TILERUSH_VERSION_FILE_PATH} @ONLY)
file(READ ${TILERUSH_VERSION_FILE_PATH} _tilerush_version_json)
string(STRIP "${_tilerush_version_json}" _tilerush_version_json)
tilerush_escape_string(TILERUSH_VERSION_JSON_ESCAPED "${_tilerush_version_json}")
configure_file(${CMAKE_SOURCE_DIR}/cmake/build_info.h.in ${CMAKE_BINARY_DIR}/generated/build_info.h @ONLY)
