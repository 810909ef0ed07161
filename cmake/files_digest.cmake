# tovik_files_digest(<out> <folder> <file>...): 16 hex digits that change whenever a file of
# the list is added, removed, renamed or edited: the MD5 of each file's path and MD5, in the
# list's sorted order. For the scripts run while building (cmake -P).
function(tovik_files_digest out folder)
  set(files ${ARGN})
  list(SORT files)
  set(digests "")
  foreach(f ${files})
    file(MD5 ${folder}/${f} d)
    string(APPEND digests "${f} ${d}\n")
  endforeach()
  string(MD5 id "${digests}")
  string(SUBSTRING ${id} 0 16 id)
  set(${out} ${id} PARENT_SCOPE)
endfunction()
