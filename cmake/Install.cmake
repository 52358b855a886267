include(CMakePackageConfigHelpers)

install(TARGETS tarnel_base tarnel_txt tarnel_engine tarnel_platform tarnel_game tarnel_server
  EXPORT tarnelTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
set_target_properties(tarnel PROPERTIES INSTALL_RPATH "$ORIGIN/../${CMAKE_INSTALL_LIBDIR}")
install(TARGETS tarnel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(EXPORT tarnelTargets NAMESPACE tarnel:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/tarnel)
install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/tarnel/assets
  PATTERN "CMakeLists.txt" EXCLUDE PATTERN "*.tsv" EXCLUDE)
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/config/tarnel.json DESTINATION ${CMAKE_INSTALL_DATADIR}/tarnel)

configure_package_config_file(cmake/tarnelConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/tarnelConfig.cmake
  INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/tarnel)
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/tarnelConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/tarnelConfig.cmake
  ${CMAKE_CURRENT_BINARY_DIR}/tarnelConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/tarnel)
