include(GoogleTest)

# sorvane_add_gtests(SOURCES <x_test.cpp...> LIBS <targets...> [DEFINITIONS <defs...>] [LABELS <labels...>])
# Makes one GoogleTest binary for each of the named test sources of the calling
# folder, linked with the given targets, and registers its cases with CTest.
# Tests find their fixtures through SORVANE_TEST_FIXTURES (the calling folder's
# fixtures/) and the build tree through SORVANE_BUILD_DIR and SORVANE_APP_DIR.
function(sorvane_add_gtests)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;DEFINITIONS;LABELS" ${ARGN})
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
      SORVANE_BUILD_DIR="${PROJECT_BINARY_DIR}"
      SORVANE_APP_DIR="${SORVANE_APP_DIR}"
      ${ARG_DEFINITIONS})
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 TEST_LIST ${target}_TESTS)
    # Labels are set by a file that CTest reads after the discovered test list:
    # a list handed through gtest_discover_tests' PROPERTIES loses its separators.
    set(label_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_labels.cmake)
    file(WRITE ${label_file}
      "if(${target}_TESTS)\n  set_tests_properties(\${${target}_TESTS} PROPERTIES LABELS \"${prefix};${ARG_LABELS}\")\nendif()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${label_file})
  endforeach()
endfunction()
