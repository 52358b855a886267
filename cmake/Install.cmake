include(CMakePackageConfigHelpers)

install(TARGETS tarnel_base tarnel_sqlite tarnel_txt tarnel_engine tarnel_platform tarnel_game tarnel_server
  EXPORT tarnelTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program links no layer: its command modules (installed in app/CMakeLists.txt) do.
if(TARGET tarnel)
  install(TARGETS tarnel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(EXPORT tarnelTargets NAMESPACE tarnel:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/tarnel)
# The program's data: its assets and build settings.
if(TARGET tarnel)
  install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tarnel/assets
    PATTERN "CMakeLists.txt" EXCLUDE PATTERN "*.tsv" EXCLUDE)
endif()
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/config/tarnel.json DESTINATION ${CMAKE_INSTALL_DATADIR}/tarnel)

configure_package_config_file(cmake/tarnelConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/tarnelConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/tarnel)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/tarnelConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tarnelConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/tarnelConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/tarnel)

# The same libraries for pkg-config, beside the CMake package.
set(pc_dir ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
file(RELATIVE_PATH pc_prefix_from_pcdir ${CMAKE_INSTALL_PREFIX}/${pc_dir} ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" pc_prefix_from_pcdir "${pc_prefix_from_pcdir}")
configure_file(cmake/tarnel.pc.in ${CMAKE_CURRENT_BINARY_DIR}/tarnel.pc @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tarnel.pc DESTINATION ${pc_dir})
