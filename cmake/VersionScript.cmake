# Writes a linker version script that exports the names of an export list and
# makes every other symbol local, the C++ standard library's template
# instantiations included. Each line of the list is "<kind> <name>" (T a
# function, B or D data); blank lines and lines starting with "#" are skipped.
#
#   cmake -DEXPORT_LIST=<list> -DOUTPUT=<script> -P VersionScript.cmake
file(STRINGS ${EXPORT_LIST} lines)
set(names "")
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  if(NOT line MATCHES "^[TBD][ \t]+([A-Za-z_][A-Za-z0-9_]*)$")
    message(FATAL_ERROR "${EXPORT_LIST}: not \"<kind> <name>\": ${line}")
  endif()
  string(APPEND names "    ${CMAKE_MATCH_1};\n")
endforeach()
if(names STREQUAL "")
  message(FATAL_ERROR "${EXPORT_LIST} names nothing to export")
endif()
file(WRITE ${OUTPUT} "{\n  global:\n${names}  local:\n    *;\n};\n")
