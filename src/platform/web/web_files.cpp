/*
 * Connects the game to the page's storage: it asks the page for the data folder, registers a
 * persister that calls back into the page, and turns the page's storage faults into notices for
 * the player. Module.tovikWeb does the storage work, and the functions here keep no state of their
 * own.
 */
#include "platform/web/web_files.h"

#include <emscripten.h>

#include <cstdlib>

#include "platform/data_dir.h"
#include "platform/notice.h"

// clang-format off
EM_JS(char*, tovik_js_data_dir, (), {
    var s = Module.tovikWeb.dataDir();
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    if (p) stringToUTF8(s, p, n);
    return p;
});
EM_JS(void, tovik_js_persist, (), { Module.tovikWeb.persist(); });
EM_JS(int, tovik_js_take_storage_fault, (), { return Module.tovikWeb.takeStorageFault(); });
// clang-format on

namespace eng {

std::string webDataDir() {
    // The JavaScript side mallocs the string, so it must be freed here once copied. A failed
    // malloc gives null, which falls back to /data; free accepts null.
    char* p = tovik_js_data_dir();
    std::string dir = p ? p : "/data";
    std::free(p);
    return dir;
}

void installWebDataDirPersister() {
    setDataDirPersister([] { tovik_js_persist(); });
}

void tellWebStorageFaults() {
    // As web_runtime.js numbers them.
    enum Fault { kFull = 1, kNoFiles = 2, kNoValues = 3, kValuesFull = 4 };
    // Each call takes one fault and 0 ends the loop, so faults that piled up are told together. A
    // number without a case is skipped and the loop goes on.
    for (int fault = tovik_js_take_storage_fault(); fault != 0; fault = tovik_js_take_storage_fault()) {
        switch (fault) {
            case kFull:
                Notice::showOnce("web.cityFull", "Your city can't be saved in this browser: storage is full");
                break;
            case kNoFiles:
                Notice::showOnce("web.cityNowhere",
                                 "Your city can't be saved in this browser: it keeps no files, "
                                 "so your city lasts until the page closes");
                break;
            case kNoValues:
                Notice::showOnce("web.valuesNowhere",
                                 "Your coins and settings can't be saved in this browser: it "
                                 "keeps no values, so they last until the page closes");
                break;
            case kValuesFull:
                Notice::showOnce("web.valuesFull",
                                 "Your coins and settings can't be saved in this browser: storage is full");
                break;
            default:
                break;
        }
    }
}

}  // namespace eng
