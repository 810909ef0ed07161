# Run after each browser build (cmake -P, from CMakeLists.txt): removes from the bundle what
# the build did not put there (it would be served too), lists the bundle's files and sizes,
# and fails when the bundle is larger than LIMIT bytes.
#   -DBUNDLE=dir  -DFILES=file (the bundle's files, one a line)  -DLIMIT=bytes

cmake_minimum_required(VERSION 3.22)

file(STRINGS ${FILES} keep)

# A gzip copy of a kept file is kept too (cmake/web_stamp.cmake writes them).
file(GLOB_RECURSE present RELATIVE ${BUNDLE} ${BUNDLE}/*)
foreach(f ${present})
  string(REGEX REPLACE "\\.gz$" "" original "${f}")
  if(NOT f IN_LIST keep AND NOT (f MATCHES "\\.gz$" AND original IN_LIST keep))
    file(REMOVE ${BUNDLE}/${f})
  endif()
endforeach()
# Folders left empty, deepest first.
file(GLOB_RECURSE dirs LIST_DIRECTORIES true RELATIVE ${BUNDLE} ${BUNDLE}/*)
list(SORT dirs ORDER DESCENDING)
foreach(d ${dirs})
  if(IS_DIRECTORY ${BUNDLE}/${d})
    file(GLOB inside ${BUNDLE}/${d}/*)
    if(NOT inside)
      file(REMOVE_RECURSE ${BUNDLE}/${d})
    endif()
  endif()
endforeach()

# One line a file: the name left-aligned in 22 columns, the size right-aligned in 9.
function(pad text width side out)
  string(LENGTH "${text}" n)
  set(spaces "")
  if(n LESS width)
    math(EXPR gap "${width} - ${n}")
    string(REPEAT " " ${gap} spaces)
  endif()
  if(side STREQUAL "left")
    set(${out} "${text}${spaces}" PARENT_SCOPE)
  else()
    set(${out} "${spaces}${text}" PARENT_SCOPE)
  endif()
endfunction()

# The gzip copies are listed beside their files; the limit is on the files as they are (a
# browser takes one or the other).
file(GLOB_RECURSE present RELATIVE ${BUNDLE} ${BUNDLE}/*)
list(FILTER present EXCLUDE REGEX "\\.gz$")
list(SORT present)
set(total 0)
set(gz_total 0)
set(lines "")
foreach(f ${present})
  file(SIZE ${BUNDLE}/${f} n)
  math(EXPR total "${total} + ${n}")
  pad("${f}" 22 left name)
  pad("${n}" 9 right size)
  set(gz "")
  if(EXISTS ${BUNDLE}/${f}.gz)
    file(SIZE ${BUNDLE}/${f}.gz g)
    math(EXPR gz_total "${gz_total} + ${g}")
    set(gz " (gzip ${g})")
  endif()
  string(APPEND lines "  ${name} ${size} bytes${gz}\n")
endforeach()
pad("bundle" 22 left name)
pad("${total}" 9 right size)
math(EXPR total_kib "${total} / 1024")
math(EXPR limit_kib "${LIMIT} / 1024")
string(APPEND lines "  ${name} ${size} bytes (${total_kib} KiB; the limit is ${limit_kib} KiB; the gzip copies: ${gz_total} bytes)")
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${lines}")
if(total GREATER LIMIT)
  message(FATAL_ERROR "the browser bundle is larger than ${limit_kib} KiB")
endif()
