# vever_version: the generated header vever_version.h (cmake/version.h.in) with the project
# version and the commit of the checkout at configure time.
set(VEVER_COMMIT unknown)
find_package(Git QUIET)
if(GIT_FOUND)
  # Only the commit of this source tree: a source folder unpacked inside some other repository
  # is not a checkout of ours.
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel --absolute-git-dir --short=7 HEAD
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE git_answer RESULT_VARIABLE git_failed
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT git_failed)
    string(REPLACE "\n" ";" git_answer "${git_answer}")
    list(GET git_answer 0 git_top)
    list(GET git_answer 1 git_dir)
    list(GET git_answer 2 git_commit)
    file(REAL_PATH ${git_top} git_top)
    file(REAL_PATH ${CMAKE_SOURCE_DIR} source_top)
    if(git_top STREQUAL source_top)
      set(VEVER_COMMIT ${git_commit})
      # A new commit or checkout moves HEAD's log: configure again so the header names it.
      if(EXISTS ${git_dir}/logs/HEAD)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${git_dir}/logs/HEAD)
      endif()
    endif()
  endif()
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.h.in ${CMAKE_BINARY_DIR}/generated/vever_version.h @ONLY)
add_library(vever_version INTERFACE)
target_include_directories(vever_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
