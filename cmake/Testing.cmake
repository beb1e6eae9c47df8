include(GoogleTest)

# sorvane_add_gtests(SOURCES <x_test.cpp...> LIBS <targets...> [DEFINITIONS <defs...>])
# Makes one GoogleTest binary for each of the named test sources of the calling
# folder, linked with the given targets, and registers its cases with CTest.
# Tests find their fixtures through SORVANE_TEST_FIXTURES (the calling folder's
# fixtures/) and the application folder through SORVANE_APP_DIR; each case is
# labelled with the folder's name.
function(sorvane_add_gtests)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;DEFINITIONS" ${ARGN})
  if(NOT ARG_SOURCES)
    message(FATAL_ERROR "sorvane_add_gtests: no SOURCES")
  endif()
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" prefix "${rel}")
  foreach(test_source IN LISTS ARG_SOURCES)
    get_filename_component(name ${test_source} NAME_WE)
    set(target ${prefix}_${name})
    add_executable(${target} ${test_source})
    target_link_libraries(${target} PRIVATE
      sorvane_source_root ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${target} PRIVATE
      SORVANE_TEST_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/fixtures"
      SORVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      SORVANE_APP_DIR="${SORVANE_APP_DIR}"
      ${ARG_DEFINITIONS})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS ${prefix})
  endforeach()
endfunction()
