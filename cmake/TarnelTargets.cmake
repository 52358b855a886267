# Shared compile settings and the one-library-per-layer rule.

add_library(tarnel_options INTERFACE)
# Designated initialisers that leave fields at their defaults are the point of option structs.
target_compile_options(tarnel_options INTERFACE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers
  $<$<BOOL:${TARNEL_WERROR}>:-Werror>
  # g++ 12 reports false -Wrestrict overlaps inside std::string at -O2 and above (GCC PR 105329).
  $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
if(TARNEL_SANITIZE)
  target_compile_options(tarnel_options INTERFACE -fsanitize=address,undefined
    -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(tarnel_options INTERFACE -fsanitize=address,undefined)
endif()

# tarnel_layer(NAME DIR [SOURCES ...] [EXCLUDE ...] [PUBLIC_LIBS ...] [PRIVATE_LIBS ...]
#              [PRIVATE_HEADERS ...] [NO_HEADERS])
# Builds every .cpp under DIR (or the SOURCES given, relative to the source root) but those
# matching an EXCLUDE regex into the shared library tarnel_NAME (alias tarnel::NAME) and
# installs the headers under DIR but PRIVATE_HEADERS (paths relative to DIR): those include a
# private dependency's headers. Shared, so that what links a layer needs only its public
# dependencies, never the private ones' development files. Sources and installed headers are
# both included as <tarnel/LAYER/...>, from the source root or from the installed include/.
function(tarnel_layer name dir)
  cmake_parse_arguments(ARG "NO_HEADERS" "" "SOURCES;EXCLUDE;PUBLIC_LIBS;PRIVATE_LIBS;PRIVATE_HEADERS" ${ARGN})
  if(ARG_SOURCES)
    list(TRANSFORM ARG_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
  else()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${dir}/*.cpp)
  endif()
  foreach(pattern ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "${pattern}")
  endforeach()
  add_library(tarnel_${name} SHARED ${sources})
  add_library(tarnel::${name} ALIAS tarnel_${name})
  # The layers find each other beside themselves once installed. While the major version is
  # 0 every minor version may break the interface, so the SONAME carries both.
  set_target_properties(tarnel_${name} PROPERTIES EXPORT_NAME ${name} OUTPUT_NAME tarnel_${name}
    INSTALL_RPATH "$ORIGIN" VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR})
  # Calls inside a layer stay direct and inlinable although the library is shared.
  target_compile_options(tarnel_${name} PRIVATE
    $<$<CXX_COMPILER_ID:GNU>:-fno-semantic-interposition>)
  target_include_directories(tarnel_${name} PUBLIC
    $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
    $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}>)
  target_link_libraries(tarnel_${name} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE ${ARG_PRIVATE_LIBS}
    $<BUILD_INTERFACE:tarnel_options>)
  # A library names only what it uses, so that nothing loads what it does not need. Its calls
  # and vtables bind to its own functions when it is linked, not by name when it is loaded:
  # most of a program's start-up was the loader looking up the layers' own virtual functions.
  target_link_options(tarnel_${name} PRIVATE -Wl,--as-needed -Wl,-Bsymbolic-functions)
  # Sanitizer link flags must reach every program that links a sanitized layer.
  if(TARNEL_SANITIZE)
    target_link_options(tarnel_${name} INTERFACE $<BUILD_INTERFACE:-fsanitize=address,undefined>)
  endif()
  set_property(GLOBAL APPEND PROPERTY TARNEL_LAYERS tarnel_${name})
  if(ARG_NO_HEADERS)
    return()
  endif()
  set(excluded)
  foreach(header ${ARG_PRIVATE_HEADERS})
    if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${dir}/${header})
      message(FATAL_ERROR "tarnel_layer(${name}): no private header ${dir}/${header}")
    endif()
    list(APPEND excluded REGEX "/${dir}/${header}$" EXCLUDE)
  endforeach()
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/${dir}/
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/${dir} FILES_MATCHING PATTERN "*.h" ${excluded})
endfunction()

# tarnel_test(NAME DIR [ONE_PROCESS GROUP FILTER] [LIBS ...]) builds every .cpp under tests/DIR
# into one GoogleTest program. CTest runs each case in a process of its own, named after it
# alone (NO_PRETTY_VALUES: a parameter's bytes never reach the name), except the cases that
# match the GoogleTest FILTER: they share something costly to start (a PostgreSQL cluster),
# so they run together as one CTest test, GROUP, in one process.
function(tarnel_test name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "ONE_PROCESS;LIBS")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${CMAKE_CURRENT_SOURCE_DIR}/support/TestMain.cpp)
  target_link_libraries(${name} PRIVATE ${arg_LIBS} ${arg_UNPARSED_ARGUMENTS} GTest::gtest
    GTest::gmock tarnel_options Threads::Threads)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  if(arg_ONE_PROCESS)
    list(GET arg_ONE_PROCESS 0 group)
    list(GET arg_ONE_PROCESS 1 filter)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES TEST_FILTER "-${filter}"
      PROPERTIES TIMEOUT 300)
    add_test(NAME ${group} COMMAND ${name} --gtest_filter=${filter})
    set_tests_properties(${group} PROPERTIES TIMEOUT 300
      SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES PROPERTIES TIMEOUT 300)
  endif()
endfunction()
