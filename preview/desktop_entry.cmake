# Writes the installed desktop entry (run at install time, with
# LUMERIS_PROGRAM the installed program and DESKTOP_ENTRY the file to write).
# Exec holds the path as one quoted argument, escaped as the desktop entry
# format asks, so that any install prefix gives an entry that starts it.
set(exec "${LUMERIS_PROGRAM}")
foreach(reserved "\\" "\"" "`" "$")
  string(REPLACE "${reserved}" "\\${reserved}" exec "${exec}")
endforeach()
# A string value escapes each backslash once more; a percent sign would
# start a field code.
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")
set(LUMERIS_EXEC "\"${exec}\"")
message(STATUS "Installing: ${DESKTOP_ENTRY}")
configure_file("${CMAKE_CURRENT_LIST_DIR}/lumeris.desktop.in" "${DESKTOP_ENTRY}" @ONLY)
