#include "platform/web/web_files.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/data_dir.h"

// clang-format off
EM_JS(char*, tovik_js_data_dir, (), {
    var s = Module.tovikWeb.dataDir();
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    if (p) stringToUTF8(s, p, n);
    return p;
});
EM_JS(void, tovik_js_persist, (), { Module.tovikWeb.persist(); });
// clang-format on

namespace eng {

std::string webDataDir() {
    char* p = tovik_js_data_dir();
    std::string dir = p ? p : "/data";
    std::free(p);
    return dir;
}

void installWebDataDirPersister() { setDataDirPersister([] { tovik_js_persist(); }); }

}  // namespace eng
