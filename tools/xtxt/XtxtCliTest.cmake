# The text table tool as the build and a person use it (run by CTest as xtxt_cli).
# -DTOOL=<tarnel_xtxt> -DSOURCES=<folder of .tsv tables> -DWORK=<scratch folder>

function(run expect_success)
  execute_process(COMMAND ${TOOL} xtxt ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out
    ERROR_VARIABLE err)
  if(expect_success AND NOT rc EQUAL 0)
    message(FATAL_ERROR "xtxt ${ARGN} failed (${rc}): ${err}")
  elseif(NOT expect_success AND rc EQUAL 0)
    message(FATAL_ERROR "xtxt ${ARGN} succeeded but should have failed: ${out}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(expect_in text fragment)
  string(FIND "${text}" "${fragment}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "expected \"${fragment}\" in: ${text}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# Every shipped table: pack, unpack to a file and to standard output, byte for byte; check.
file(GLOB tables ${SOURCES}/*.tsv)
list(LENGTH tables count)
if(count EQUAL 0)
  message(FATAL_ERROR "no tables in ${SOURCES}")
endif()
foreach(tsv ${tables})
  get_filename_component(stem ${tsv} NAME_WE)
  run(TRUE pack ${tsv} ${WORK}/${stem}.xtxt)
  run(TRUE unpack ${WORK}/${stem}.xtxt ${WORK}/${stem}.tsv)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${tsv} ${WORK}/${stem}.tsv
    RESULT_VARIABLE differ)
  if(NOT differ EQUAL 0)
    message(FATAL_ERROR "unpack of ${stem}.xtxt differs from ${tsv}")
  endif()
  execute_process(COMMAND ${TOOL} xtxt unpack ${WORK}/${stem}.xtxt
    OUTPUT_FILE ${WORK}/${stem}.stdout.tsv RESULT_VARIABLE rc)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${tsv} ${WORK}/${stem}.stdout.tsv
    RESULT_VARIABLE differ)
  if(NOT rc EQUAL 0 OR NOT differ EQUAL 0)
    message(FATAL_ERROR "unpack of ${stem}.xtxt to standard output differs from ${tsv}")
  endif()
  run(TRUE check ${WORK}/${stem}.xtxt)
  expect_in("${out}" " rows, 0 duplicate ids")
endforeach()

# Packing the same text twice gives the same bytes (no time stamp); other masks read as well.
list(GET tables 0 tsv)
get_filename_component(stem ${tsv} NAME_WE)
run(TRUE pack ${tsv} ${WORK}/again.xtxt)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/${stem}.xtxt
  ${WORK}/again.xtxt RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "packing ${stem}.tsv twice gave different bytes")
endif()
run(TRUE pack ${tsv} ${WORK}/masked.xtxt --mask-a 0x00 --mask-b -1)
run(TRUE check ${WORK}/masked.xtxt)
run(FALSE pack ${tsv} ${WORK}/bad-mask.xtxt --mask-a 256)
expect_in("${err}" "--mask-a \"256\" is not a byte")
foreach(mask --5 -+5 0x-5 +-5)
  run(FALSE pack ${tsv} ${WORK}/bad-mask.xtxt --mask-b=${mask})
  expect_in("${err}" "is not a byte")
endforeach()

# An empty row in the middle: packed as it is, refused by check with its line number.
file(WRITE ${WORK}/broken.tsv "id\tval\nhello\tHello\n\nbye\tBye\n")
run(TRUE pack ${WORK}/broken.tsv ${WORK}/broken.xtxt)
run(FALSE check ${WORK}/broken.xtxt)
expect_in("${err}" "line 3: empty row")

# A row without a tab, and duplicate ids (reported, not fatal: the first row wins).
file(WRITE ${WORK}/notab.tsv "id\tval\nhello\tHello\nbye\n")
run(TRUE pack ${WORK}/notab.tsv ${WORK}/notab.xtxt)
run(FALSE check ${WORK}/notab.xtxt)
expect_in("${err}" "line 3: row without a tab")
file(WRITE ${WORK}/dup.tsv "id\tval\nhello\tHello\nhello\tAgain\n")
run(TRUE pack ${WORK}/dup.tsv ${WORK}/dup.xtxt)
run(TRUE check ${WORK}/dup.xtxt)
expect_in("${out}" "duplicate id \"hello\" at line 3 (first at line 2)")

# Files that are not tables.
file(WRITE ${WORK}/plain.xtxt "id\tval\nhello\tHello\n")
run(FALSE check ${WORK}/plain.xtxt)
expect_in("${err}" "not a text table")
file(WRITE ${WORK}/short.xtxt "x")
run(FALSE unpack ${WORK}/short.xtxt)
run(FALSE check ${WORK}/missing.xtxt)
expect_in("${err}" "cannot open")

# Outputs: "-" and /dev/stdout are standard output, a pipe works, a symbolic link is refused
# and what it points to left alone, and no temporary file stays behind.
list(GET tables 0 tsv)
get_filename_component(stem ${tsv} NAME_WE)
foreach(out - /dev/stdout)
  execute_process(COMMAND ${TOOL} xtxt unpack ${WORK}/${stem}.xtxt ${out}
    OUTPUT_FILE ${WORK}/stdout.tsv RESULT_VARIABLE rc)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${tsv} ${WORK}/stdout.tsv
    RESULT_VARIABLE differ)
  if(NOT rc EQUAL 0 OR NOT differ EQUAL 0)
    message(FATAL_ERROR "unpack to ${out} differs from ${tsv}")
  endif()
endforeach()
execute_process(COMMAND ${TOOL} xtxt unpack ${WORK}/${stem}.xtxt -
  COMMAND ${TOOL} xtxt pack - ${WORK}/piped.xtxt RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "a table through a pipe failed: ${err}")
endif()
file(WRITE ${WORK}/pointed.txt "keep me")
file(CREATE_LINK ${WORK}/pointed.txt ${WORK}/link.xtxt SYMBOLIC)
run(FALSE pack ${tsv} ${WORK}/link.xtxt)
expect_in("${err}" "link.xtxt is a symbolic link; refusing to write through it")
file(READ ${WORK}/pointed.txt kept)
if(NOT kept STREQUAL "keep me")
  message(FATAL_ERROR "writing to a symbolic link changed the file it points to")
endif()
file(GLOB leftovers ${WORK}/.*)
if(leftovers)
  message(FATAL_ERROR "temporary files left behind: ${leftovers}")
endif()
