# The layering test: builds the probes of tests/CMakeLists.txt in the build
# tree BUILD_DIR. Every probe of the target layering_allowed must build;
# every one of layering_upward, listed in UPWARD (layering_ID=header), must
# fail, and for want of that header, not for any other reason.
#
#   cmake -DBUILD_DIR=... -DUPWARD="layering_a=gfx/GL.h;..." -P layering_check.cmake
#
# The upward probes are built in one build that goes on past each failure
# (make -k, ninja -k 0), each probe then judged by the compiler's line for
# its own source file; with another generator, one build a probe. A probe
# that builds is kept (the build tree notes it is up to date); one that
# fails is tried again on every run.
cmake_minimum_required(VERSION 3.22)
foreach(variable BUILD_DIR UPWARD)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "layering_check.cmake needs -D${variable}=...")
  endif()
endforeach()

set(failures "")
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target layering_allowed
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0)
  message(STATUS "layering_allowed: every include a layer may make builds")
else()
  string(APPEND failures "An include a layer may make does not build:\n${output}\n")
endif()

file(STRINGS ${BUILD_DIR}/CMakeCache.txt generator REGEX "^CMAKE_GENERATOR:INTERNAL=")
set(keep_going "")
if(generator MATCHES "=Unix Makefiles$")
  set(keep_going -- -k)
elseif(generator MATCHES "=Ninja")
  set(keep_going -- -k 0)
endif()
set(all_output "")
if(keep_going)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target layering_upward ${keep_going}
                  RESULT_VARIABLE status OUTPUT_VARIABLE all_output ERROR_VARIABLE all_output)
  if(status EQUAL 0)
    string(APPEND failures "Every upward include built.\n")
  endif()
endif()

set(show_output FALSE)
foreach(check IN LISTS UPWARD)
  if(NOT check MATCHES "^layering_([^=]+)=(.+)$")
    message(FATAL_ERROR "not layering_ID=header: ${check}")
  endif()
  set(id ${CMAKE_MATCH_1})
  set(header ${CMAKE_MATCH_2})
  set(output "${all_output}")
  if(NOT keep_going)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target layering_${id}
                    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
    string(APPEND all_output "${output}")
  endif()
  # GCC's line for the probe: ".../ID.cpp:1:10: fatal error: HEADER: No such file or directory"
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" id_pattern "${id}.cpp")
  string(REGEX REPLACE "([][+.*()^$?|\\\\])" "\\\\\\1" header_pattern "${header}")
  if(output MATCHES "/${id_pattern}:[0-9]+:[0-9]+: [a-z ]*error: ${header_pattern}: No such file or directory")
    message(STATUS "layering_${id}: ${header} is out of its reach, as it should be")
  else()
    string(APPEND failures "layering_${id} did not fail for want of ${header}: "
           "it builds, or fails for another reason.\n")
    set(show_output TRUE)
  endif()
endforeach()
if(show_output)
  string(APPEND failures "The build said:\n${all_output}\n")
endif()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
