# Helpers that give every target of our own the same standard and warnings.

function(hotel_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
                                           -Wold-style-cast -Woverloaded-virtual -Wno-missing-field-initializers -Werror)
endfunction()

# One static library per top-level folder of src/: every .cpp below it.
function(hotel_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(hotel_${name} STATIC ${sources})
  target_include_directories(hotel_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(hotel_${name} PUBLIC ${ARG_DEPS})
  hotel_warnings(hotel_${name})
endfunction()

# One test program per folder of tests/: every .cpp below it.
function(hotel_test_suite name)
  cmake_parse_arguments(ARG "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(test_${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(test_${name} PRIVATE HOTEL_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                                  HOTEL_BINARY_DIR="${PROJECT_BINARY_DIR}")
  hotel_warnings(test_${name})
  include(GoogleTest)
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${name};${ARG_LABELS}")
endfunction()
