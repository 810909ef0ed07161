# Run after each browser build (cmake -P, from CMakeLists.txt), once every other file of the
# bundle is in place: writes what depends on all of them.
#   files.json  the files the page puts into the program's file system before it starts
#               (url, path, size) and the program's own size, for the loading bar
#   sw.js       the service worker, with the bundle's version (a digest of every file) and
#               the list of the files it keeps
#   *.gz        gzip copies of the files that compress, for servers that send them as they
#               are (scripts/web's does)
#   -DBUNDLE=dir  -DSHIPPED=file (the bundle's files, one a line)  -DOPENED=file ("url path"
#   lines)  -DSW=the service worker's source

cmake_minimum_required(VERSION 3.22)

file(STRINGS ${SHIPPED} shipped)
list(REMOVE_ITEM shipped sw.js files.json)
file(STRINGS ${OPENED} opened)

# The version: a digest of the files' digests, in a fixed order.
include(${CMAKE_CURRENT_LIST_DIR}/files_digest.cmake)
list(SORT shipped)
tovik_files_digest(version ${BUNDLE} ${shipped})

set(json "{\"version\": \"${version}\",\n \"files\": [")
set(sep "\n")
foreach(line ${opened})
  string(REPLACE " " ";" parts "${line}")
  list(GET parts 0 url)
  list(GET parts 1 path)
  file(SIZE ${BUNDLE}/${url} n)
  string(APPEND json "${sep}    {\"url\": \"${url}\", \"path\": \"${path}\", \"size\": ${n}}")
  set(sep ",\n")
endforeach()
file(SIZE ${BUNDLE}/tovik.wasm n)
string(APPEND json "\n ],\n \"program\": [{\"url\": \"tovik.wasm\", \"size\": ${n}}]\n}\n")
file(WRITE ${BUNDLE}/files.json "${json}")

set(cached "[\n  './'")
foreach(f ${shipped} files.json)
  string(APPEND cached ",\n  '${f}'")
endforeach()
string(APPEND cached "\n]")
file(READ ${SW} sw)
string(REPLACE "@TOVIK_BUNDLE_VERSION@" "${version}" sw "${sw}")
string(REPLACE "@TOVIK_BUNDLE_FILES@" "${cached}" sw "${sw}")
file(WRITE ${BUNDLE}/sw.js "${sw}")

# Gzip copies (-n: no name or time in them, so a build gives the same bytes every time).
foreach(f ${shipped} files.json sw.js)
  if(f MATCHES "\\.(js|wasm|json|html|webmanifest|ttf|otf)$")
    execute_process(COMMAND gzip -9 -n -c ${BUNDLE}/${f} OUTPUT_FILE ${BUNDLE}/${f}.gz RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "gzip ${f}: ${rc}")
    endif()
  endif()
endforeach()
