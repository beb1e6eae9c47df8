# Installs libtintara for C clients: the library stays in the application folder,
# its headers go to <prefix>/include/tintara/, and a pkg-config file and a CMake
# package (sorvane::tintara) point at both.
include(CMakePackageConfigHelpers)

set(TINTARA_INSTALL_LIBDIR ${SORVANE_INSTALL_APP_DIR}/lib)
set(TINTARA_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/tintara)
set(TINTARA_INSTALL_PKGCONFIGDIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(TARGETS tintara EXPORT tintara-targets
  LIBRARY DESTINATION ${TINTARA_INSTALL_LIBDIR}
  FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT tintara-targets NAMESPACE sorvane:: DESTINATION ${TINTARA_INSTALL_CMAKEDIR})

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/tintara-config.cmake.in
  ${PROJECT_BINARY_DIR}/tintara-config.cmake INSTALL_DESTINATION ${TINTARA_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/tintara-config-version.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/tintara-config.cmake ${PROJECT_BINARY_DIR}/tintara-config-version.cmake
  DESTINATION ${TINTARA_INSTALL_CMAKEDIR})

# The pkg-config file finds the prefix from its own folder, so that an install
# under another --prefix than the configured one still builds clients. The
# library is outside the linker's search path: clients get an rpath to it.
file(RELATIVE_PATH TINTARA_PC_PREFIX_FROM_PCFILEDIR /${TINTARA_INSTALL_PKGCONFIGDIR} /)
string(REGEX REPLACE "/$" "" TINTARA_PC_PREFIX_FROM_PCFILEDIR "${TINTARA_PC_PREFIX_FROM_PCFILEDIR}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/tintara.pc.in ${PROJECT_BINARY_DIR}/tintara.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/tintara.pc DESTINATION ${TINTARA_INSTALL_PKGCONFIGDIR})
