# cmake -DSOURCE_DIR=<root> -P CheckLayers.cmake
#
# Fails, naming file and line, when an #include <tarnel/...> under tarnel/ points up: from a
# layer to one above it, or inside the engine from a folder to one above it. The orders are
# the ones docs/engine.md draws:
#   layers:         base < sqlite < txt < engine < platform < game; the server on base and
#                   sqlite alone
#   engine folders: core < reflect < services < render < ui < scene

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "CheckLayers.cmake: pass -DSOURCE_DIR=<source root>")
endif()

set(layer_order base sqlite txt engine platform game)
set(engine_order core reflect services render ui scene)

# The layer of a path relative to the source root (tarnel/...), in `out`.
function(layer_of path out)
  if(path MATCHES "^tarnel/game/Loc/Export/(txt/|TXTFactory\\.)")
    set(${out} txt PARENT_SCOPE)
  elseif(path MATCHES "^tarnel/([a-z]+)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# The engine folder of a path (core, reflect, ...), or "" outside tarnel/engine/<folder>/.
function(engine_folder_of path out)
  if(path MATCHES "^tarnel/engine/([a-z]+)/")
    set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

# Whether `from` may include `to`; the reason in `why` when not.
function(check_edge from to why)
  set(${why} "" PARENT_SCOPE)
  layer_of("${from}" from_layer)
  layer_of("${to}" to_layer)
  if(to_layer STREQUAL "")
    set(${why} "no layer holds ${to}" PARENT_SCOPE)
    return()
  endif()
  if(from_layer STREQUAL to_layer AND from_layer STREQUAL "server")
    return()
  elseif(to_layer STREQUAL "server")
    set(${why} "layer ${from_layer} includes the server, which no other layer builds on"
      PARENT_SCOPE)
    return()
  elseif(from_layer STREQUAL "server")
    if(NOT to_layer STREQUAL "base" AND NOT to_layer STREQUAL "sqlite")
      set(${why} "the server builds on base and sqlite alone, not on ${to_layer}" PARENT_SCOPE)
    endif()
    return()
  endif()
  list(FIND layer_order "${from_layer}" from_rank)
  list(FIND layer_order "${to_layer}" to_rank)
  if(from_rank LESS 0 OR to_rank LESS 0)
    set(${why} "unknown layer (${from_layer} -> ${to_layer})" PARENT_SCOPE)
    return()
  endif()
  if(to_rank GREATER from_rank)
    set(${why} "layer ${from_layer} includes the upper layer ${to_layer}" PARENT_SCOPE)
    return()
  endif()
  if(from_layer STREQUAL "engine" AND to_layer STREQUAL "engine")
    engine_folder_of("${from}" from_folder)
    engine_folder_of("${to}" to_folder)
    list(FIND engine_order "${from_folder}" from_rank)
    list(FIND engine_order "${to_folder}" to_rank)
    if(from_rank LESS 0 OR to_rank LESS 0)
      set(${why} "engine folder outside the order (${from_folder} -> ${to_folder})" PARENT_SCOPE)
    elseif(to_rank GREATER from_rank)
      set(${why} "engine folder ${from_folder} includes the upper folder ${to_folder}"
        PARENT_SCOPE)
    endif()
  endif()
endfunction()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/tarnel/*.h"
  "${SOURCE_DIR}/tarnel/*.cpp")
list(SORT files)
set(faults 0)
foreach(file ${files})
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
  if(NOT lines)
    continue()
  endif()
  # file(STRINGS) drops the line numbers: count them on the whole text for the report.
  file(READ "${SOURCE_DIR}/${file}" text)
  string(REPLACE ";" "\\;" text "${text}")
  string(REPLACE "\n" ";" all_lines "${text}")
  set(number 0)
  foreach(line IN LISTS all_lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"](tarnel/[^>\"]+)[>\"]")
      continue()
    endif()
    set(target "${CMAKE_MATCH_1}")
    check_edge("${file}" "${target}" why)
    if(why)
      message("${file}:${number}: includes <${target}>: ${why}")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()

list(LENGTH files scanned)
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) against the layer order (scanned ${scanned} files)")
endif()
message(STATUS "layer order kept in ${scanned} files")
