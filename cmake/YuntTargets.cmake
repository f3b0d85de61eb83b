# Helpers shared by every folder's CMakeLists.

include(${CMAKE_CURRENT_LIST_DIR}/YuntPch.cmake)

# yunt_library(name SOURCES ... [DEPS ...]): a library of one concern; static
# unless BUILD_SHARED_LIBS asks for shared ones (the test build: its ~300
# programs then link in a moment and stay small).
function(yunt_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
  if(ARG_PRIVATE_DEPS)
    target_link_libraries(${name} PRIVATE ${ARG_PRIVATE_DEPS})
  endif()
  yunt_precompile(${name} SOURCES ${ARG_SOURCES})
endfunction()

# yunt_test(label name SOURCES ... DEPS ... [PCH_FROM test]): one GoogleTest
# program whose tests carry the folder label, so `ctest -L serial` runs the
# serial tests. PCH_FROM names a test of the same folder whose precompiled
# header this one shares.
#
# Every ctest entry starts a sanitized program, which costs about as much as
# a small test; so a program is one entry per eight tests of its sources
# (GoogleTest's shards: each test runs in exactly one of them) rather than
# one per test. The entries of a program run side by side like any others.
function(yunt_test label name)
  cmake_parse_arguments(ARG "" "PCH_FROM" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock test_main)
  if(YUNT_SANITIZE OR YUNT_FUZZ)
    # Test code does little work itself: -O0 halves its compile time.
    target_compile_options(${name} PRIVATE -O0)
  endif()
  if(YUNT_PCH AND ARG_PCH_FROM)
    target_precompile_headers(${name} REUSE_FROM ${ARG_PCH_FROM})
  endif()

  set(count 0)
  foreach(src IN LISTS ARG_SOURCES)
    file(STRINGS ${src} defs REGEX "^(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\(")
    list(LENGTH defs n)
    math(EXPR count "${count} + ${n}")
  endforeach()
  math(EXPR shards "(${count} + 7) / 8")
  if(shards LESS 1)
    set(shards 1)
  endif()
  math(EXPR last "${shards} - 1")
  foreach(i RANGE ${last})
    if(shards EQUAL 1)
      set(test ${name})
      set(env "QT_QPA_PLATFORM=offscreen")
    else()
      set(test ${name}/${i})
      set(env "QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i}")
    endif()
    add_test(NAME ${test} COMMAND ${name})
    set_tests_properties(${test} PROPERTIES
      LABELS ${label}
      ENVIRONMENT "${env}"
      # A property of its own: a ";" list would be split into property names.
      ENVIRONMENT_MODIFICATION "LSAN_OPTIONS=set:suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp")
  endforeach()
endfunction()

# yunt_glob_library(name PATTERNS ... [DEPS ...]): a static library of the
# sources that match the patterns in the current folder (an interface library
# while none exist yet).
function(yunt_glob_library name)
  cmake_parse_arguments(ARG "" "" "PATTERNS;EXCLUDE;DEPS;PRIVATE_DEPS" ${ARGN})
  set(globs)
  foreach(p IN LISTS ARG_PATTERNS)
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${p})
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  foreach(x IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${x})
  endforeach()
  if(sources)
    yunt_library(${name} SOURCES ${sources} DEPS ${ARG_DEPS} PRIVATE_DEPS ${ARG_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    if(ARG_DEPS)
      target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    endif()
  endif()
endfunction()

# yunt_glob_tests(label PATTERNS ... DEPS ...): one test executable per
# matching test_*.cpp file of the current folder; with YUNT_PCH the first one
# precompiles the headers the folder's tests share and the rest reuse them.
function(yunt_glob_tests label)
  cmake_parse_arguments(ARG "" "" "PATTERNS;DEPS;EXTRA_SOURCES" ${ARGN})
  set(globs)
  foreach(p IN LISTS ARG_PATTERNS)
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${p})
  endforeach()
  file(GLOB tests CONFIGURE_DEPENDS ${globs})
  set(host)
  foreach(t IN LISTS tests)
    get_filename_component(stem ${t} NAME_WE)
    yunt_test(${label} ${label}_${stem} SOURCES ${t} ${ARG_EXTRA_SOURCES} DEPS ${ARG_DEPS} PCH_FROM ${host})
    if(NOT host)
      set(host ${label}_${stem})
      yunt_precompile(${host} SOURCES ${tests} EXTRA <gtest/gtest.h> <gmock/gmock.h>)
    endif()
  endforeach()
endfunction()
