# The language detector's data: converted at build time from Debian's
# ruby-github-linguist package (needed only to build) by a tool of tools/
# into one file that is installed beside libtintara, in lib/tintara/.
file(GLOB _linguist_folders LIST_DIRECTORIES true
  /usr/lib/*/rubygems-integration/*/gems/github-linguist-*/lib/linguist
  /usr/share/rubygems-integration/all/gems/github-linguist-*/lib/linguist)
find_path(LINGUIST_DATA_DIR NAMES heuristics.yml samples.json PATHS ${_linguist_folders} NO_DEFAULT_PATH)
find_file(LINGUIST_LANGUAGES languages.json PATHS ${LINGUIST_DATA_DIR} /usr/share/ruby-github-linguist NO_DEFAULT_PATH)
find_path(HIGHLIGHT_LANGDEFS_DIR NAMES c.lang PATHS /usr/share/highlight/langDefs NO_DEFAULT_PATH)
if(NOT LINGUIST_DATA_DIR OR NOT LINGUIST_LANGUAGES OR NOT HIGHLIGHT_LANGDEFS_DIR)
  message(FATAL_ERROR "The detector's data needs the Debian packages ruby-github-linguist and highlight-common "
                      "(tools/bootstrap installs them).")
endif()

set(TINTARA_DETECTOR_DATA ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/tintara/detector.data)
add_custom_command(
  OUTPUT ${TINTARA_DETECTOR_DATA}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/tintara
  COMMAND tintara_detector_convert ${LINGUIST_LANGUAGES} ${LINGUIST_DATA_DIR}/heuristics.yml
          ${CMAKE_CURRENT_LIST_DIR}/common_rules.yml ${LINGUIST_DATA_DIR}/samples.json ${HIGHLIGHT_LANGDEFS_DIR} ${TINTARA_DETECTOR_DATA}
  DEPENDS tintara_detector_convert ${LINGUIST_LANGUAGES} ${LINGUIST_DATA_DIR}/heuristics.yml
          ${CMAKE_CURRENT_LIST_DIR}/common_rules.yml
          ${LINGUIST_DATA_DIR}/samples.json
  COMMENT "Converting the language detector's data"
  VERBATIM)
add_custom_target(tintara_detector_data ALL DEPENDS ${TINTARA_DETECTOR_DATA})
add_dependencies(tintara tintara_detector_data)
install(FILES ${TINTARA_DETECTOR_DATA} DESTINATION ${SORVANE_INSTALL_APP_DIR}/lib/tintara)
