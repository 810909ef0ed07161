# Run while building (cmake -P, from CMakeLists.txt) when assets/scene.json or the build id
# changes: writes the build's copy of the scene, the file the program reads, with the stamp
# of this build as its first member:
#   "build": {"id": "<build id>", "folder": "<build folder>", "source": "<assets/scene.json>"}
# Everything else is the source's text as it is. The program starts only with a scene that
# carries its own build's id (content/scene_stamp.h).
#   -DSCENE=assets/scene.json  -DID=the build id's file (cmake/build_id.cmake)  -DCOPY=file

cmake_minimum_required(VERSION 3.22)

file(READ ${SCENE} text)
file(STRINGS ${ID} lines)
list(GET lines 0 id)
list(GET lines 1 folder)

function(json_string out value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()
json_string(id_json "${id}")
json_string(folder_json "${folder}")
json_string(source_json "${SCENE}")
set(stamp "\"build\": {\"id\": ${id_json}, \"folder\": ${folder_json}, \"source\": ${source_json}}")

# Right after the opening brace, on its line (a file that is no JSON object is copied as it
# is: the program then says what is wrong with it).
string(FIND "${text}" "{" at)
if(at GREATER_EQUAL 0)
  math(EXPR after "${at} + 1")
  string(SUBSTRING "${text}" 0 ${after} head)
  string(SUBSTRING "${text}" ${after} -1 rest)
  if(rest MATCHES "^[ \t\r\n]*}")
    set(text "${head}${stamp}${rest}")
  else()
    set(text "${head}${stamp},${rest}")
  endif()
endif()
file(WRITE ${COPY} "${text}")
