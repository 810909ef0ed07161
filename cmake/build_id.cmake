# Run while building (cmake -P, from CMakeLists.txt) whenever a file of src/ changes: the
# build id, a digest of every source and header of the game under src/ (their paths and
# contents), written where the program and the scene stamp take it from:
#   OUT_CPP  the definition of content::thisBuild() (content/build_id.h), with the folder
#   OUT_TXT  two lines: the id, and the build folder (cmake/scene_stamp.cmake reads them)
# Each file is written only when it changes, so a source saved unchanged rebuilds nothing.
#   -DSOURCES=src folder  -DFOLDER=the build folder  -DOUT_CPP=file  -DOUT_TXT=file

cmake_minimum_required(VERSION 3.22)

include(${CMAKE_CURRENT_LIST_DIR}/files_digest.cmake)
file(GLOB_RECURSE files RELATIVE ${SOURCES} ${SOURCES}/*.cpp ${SOURCES}/*.h)
tovik_files_digest(id ${SOURCES} ${files})

# The folder as a C++ string literal.
string(REPLACE "\\" "\\\\" folder_literal "${FOLDER}")
string(REPLACE "\"" "\\\"" folder_literal "${folder_literal}")

set(cpp "// Made by cmake/build_id.cmake while building; not to be edited.
#include \"content/build_id.h\"

namespace content {

const BuildId& thisBuild() {
    static const BuildId build{\"${id}\", \"${folder_literal}\"};
    return build;
}

}  // namespace content
")
file(CONFIGURE OUTPUT ${OUT_CPP} CONTENT "${cpp}" @ONLY)
file(CONFIGURE OUTPUT ${OUT_TXT} CONTENT "${id}\n${FOLDER}\n" @ONLY)
