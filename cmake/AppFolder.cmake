# The application folder: programs in bin/, libtintara in lib/, resources in
# Contents/Resources/. The build tree lays it out the same way as an install, so
# programs run from build/ find their resources with no option.
set(SORVANE_APP_NAME Sorvane)
set(SORVANE_APP_DIR ${CMAKE_BINARY_DIR}/${SORVANE_APP_NAME})
set(SORVANE_APP_RESOURCES ${SORVANE_APP_DIR}/Contents/Resources)
set(SORVANE_INSTALL_APP_DIR ${CMAKE_INSTALL_LIBDIR}/sorvane/${SORVANE_APP_NAME})
set(SORVANE_INSTALL_HIGHLIGHT_DATA_DIR ${SORVANE_INSTALL_APP_DIR}/Contents/Resources/highlight)

set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${SORVANE_APP_DIR}/bin)
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY ${SORVANE_APP_DIR}/lib)
set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
set(CMAKE_INSTALL_RPATH "$ORIGIN/../lib")
set(CMAKE_BUILD_RPATH "${SORVANE_APP_DIR}/lib")
