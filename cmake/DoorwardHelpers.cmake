# Thin helpers so that a library or a test is a few declarative lines.

# doorward_add_library(NAME [STATIC|SHARED|INTERFACE] SOURCES ... DEPENDS ... [PRIVATE_DEPENDS ...])
# Platform layers are shared libraries: like the closed libraries they stand in for, each one
# exists once in the process, so its singletons are the same for the host and the module.
function(doorward_add_library name)
  cmake_parse_arguments(A "STATIC;SHARED;INTERFACE" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  if(A_INTERFACE)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/..)
    target_link_libraries(${name} INTERFACE ${A_DEPENDS})
    return()
  endif()
  set(kind SHARED)
  if(A_STATIC)
    set(kind STATIC)
  endif()
  add_library(${name} ${kind} ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
  target_link_libraries(${name} PUBLIC ${A_DEPENDS} PRIVATE ${A_PRIVATE_DEPENDS})
endfunction()

# doorward_add_test(NAME SOURCES ... DEPENDS ... [ZONES zone...])
# Each test executable links the shared test support (temporary data folder, pinned TZ,
# offscreen Qt) and GoogleTest; its cases are discovered one by one for ctest. With ZONES the
# cases run once more under each of those TZ values, named "<zone label>/<case>".
function(doorward_add_test name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPENDS;ZONES" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE DoorwardTestSupport ${A_DEPENDS} GTest::gtest GTest::gmock)
  set(env "QT_QPA_PLATFORM=offscreen;DOORWARD_BIN_DIR=${CMAKE_BINARY_DIR}/bin;ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1")
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TZ=CST-8;${env}"
    TIMEOUT 120)
  foreach(zone IN LISTS A_ZONES)
    string(REGEX REPLACE "[^A-Za-z0-9]+" "_" label "${zone}")
    gtest_discover_tests(${name}
      DISCOVERY_TIMEOUT 60
      TEST_PREFIX "${label}/"
      PROPERTIES ENVIRONMENT "TZ=${zone};${env}"
      TIMEOUT 120)
  endforeach()
endfunction()
