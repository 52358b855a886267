# Every class, function and variable of the game lives in namespace tarnel::game, so the game
# can never collide with a program's or another library's global names. Only the text library
# under Loc/Export keeps its own namespaces (g::txt, g::utils). Outside those blocks a game
# source may hold preprocessor lines, comments and one-line forward declarations of engine
# types (`namespace tarnel { class Image; }`, one declaration a line).
#
#   cmake -DGAME_DIR=<source>/tarnel/game -P GameNamespaceCheck.cmake
#
# A file that breaks the rule is named with its line; the check fails after listing them all.
# It reads the sources line by line the way the project formats them (clang-format): a block
# opens with `namespace NAME {` at the start of a line and ends where its braces balance.

cmake_policy(VERSION 3.20)

if(NOT GAME_DIR OR NOT IS_DIRECTORY "${GAME_DIR}")
  message(FATAL_ERROR "GAME_DIR must name the game's source folder (got '${GAME_DIR}')")
endif()

file(GLOB_RECURSE sources RELATIVE "${GAME_DIR}" "${GAME_DIR}/*.h" "${GAME_DIR}/*.cpp")
list(SORT sources)
if(NOT sources)
  message(FATAL_ERROR "no game sources under ${GAME_DIR}")
endif()

set(faults "")
set(checked 0)
foreach(source IN LISTS sources)
  math(EXPR checked "${checked} + 1")
  # The text library may use its own namespaces; the rest of the game may not.
  set(library_allowed OFF)
  if(source MATCHES "^Loc/Export/")
    set(library_allowed ON)
  endif()

  # One list element a line: the characters that CMake's lists treat specially are stood in for.
  file(READ "${GAME_DIR}/${source}" text)
  string(REPLACE ";" "<sc>" text "${text}")
  string(REPLACE "[" "<lb>" text "${text}")
  string(REPLACE "]" "<rb>" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  # Brace depth, and the open namespaces (name and the depth they opened at), outermost first.
  set(depth 0)
  set(names "")
  set(depths "")
  set(number 0)
  set(has_game_block OFF)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    # The braces of the code: strings, characters and comments taken out.
    string(REGEX REPLACE "\"([^\"\\\\]|\\\\.)*\"" "" code "${line}")
    string(REGEX REPLACE "'([^'\\\\]|\\\\.)'" "" code "${code}")
    string(REGEX REPLACE "/\\*.*\\*/" "" code "${code}")
    string(REGEX REPLACE "//.*$" "" code "${code}")
    string(REGEX MATCHALL "{" opens "${code}")
    string(REGEX MATCHALL "}" closes "${code}")
    list(LENGTH opens open_count)
    list(LENGTH closes close_count)

    list(LENGTH names open_namespaces)
    set(outer "")
    set(inner_depth -1)
    if(open_namespaces GREATER 0)
      list(GET names 0 outer)
      list(GET depths -1 inner_depth)
    endif()

    if(line MATCHES "^namespace ([A-Za-z_:]*) ?{$")
      set(opened "${CMAKE_MATCH_1}")
      if(opened STREQUAL "")
        set(opened "(unnamed)")
      endif()
      if(open_namespaces EQUAL 0)
        if(opened STREQUAL "tarnel::game")
          set(has_game_block ON)
        elseif(opened MATCHES "^g::(txt|utils)$")
          if(NOT library_allowed)
            list(APPEND faults "${source}:${number}: namespace ${opened} outside Loc/Export")
          endif()
        elseif(opened STREQUAL "(unnamed)")
          list(APPEND faults "${source}:${number}: unnamed namespace at global scope")
        elseif(NOT opened MATCHES "^tarnel(::[A-Za-z_]+)*$")
          list(APPEND faults "${source}:${number}: namespace ${opened} (the game's is tarnel::game)")
        endif()
      endif()
      list(APPEND names "${opened}")
      list(APPEND depths "${depth}")
    elseif(open_namespaces EQUAL 0)
      # Preprocessor lines and comments belong to no namespace; nothing else may stand here.
      if(NOT line STREQUAL "" AND NOT line MATCHES "^ *//" AND NOT line MATCHES "^#")
        list(APPEND faults "${source}:${number}: at global scope: ${line}")
      endif()
    elseif(NOT outer STREQUAL "tarnel::game" AND NOT outer MATCHES "^g::"
           AND NOT outer STREQUAL "(unnamed)")
      # An engine namespace block may only name engine types for this file.
      if(NOT code MATCHES "^ *}? *$"
         AND NOT code MATCHES "^(class|struct) [A-Za-z_][A-Za-z0-9_]*<sc>$"
         AND NOT code MATCHES "^enum class [A-Za-z_][A-Za-z0-9_]*( : [a-z0-9_]+)?<sc>$")
        list(APPEND faults "${source}:${number}: more than a forward declaration in ${outer}: ${line}")
      endif()
    endif()

    math(EXPR depth "${depth} + ${open_count} - ${close_count}")
    # Namespaces whose braces are closed again.
    while(open_namespaces GREATER 0 AND NOT depth GREATER inner_depth)
      list(POP_BACK names)
      list(POP_BACK depths)
      list(LENGTH names open_namespaces)
      set(inner_depth -1)
      if(open_namespaces GREATER 0)
        list(GET depths -1 inner_depth)
      endif()
    endwhile()
  endforeach()

  if(NOT depth EQUAL 0)
    list(APPEND faults "${source}: braces do not balance (${depth} left open)")
  endif()
  # A game file declares something; it must do so in tarnel::game (or the text library's).
  if(NOT has_game_block AND NOT library_allowed)
    list(APPEND faults "${source}: no namespace tarnel::game block")
  endif()
endforeach()

if(faults)
  list(LENGTH faults count)
  list(JOIN faults "\n  " listing)
  string(REPLACE "<sc>" ";" listing "${listing}")
  string(REPLACE "<lb>" "[" listing "${listing}")
  string(REPLACE "<rb>" "]" listing "${listing}")
  message(FATAL_ERROR "${count} game declaration(s) outside namespace tarnel::game:\n  ${listing}")
endif()
message(STATUS "${checked} game sources checked: every declaration is in tarnel::game")
