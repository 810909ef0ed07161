#include "platform/web/web_player_files.h"

#include <emscripten.h>

#include <cstdlib>
#include <utility>

#include "platform/log.h"
#include "platform/main_thread_queue.h"
#include "platform/player_files.h"

// clang-format off
EM_JS(int, tovik_js_hand_file, (const void* bytes, int size, const char* name, const char* type, int share), {
    return Module.tovikWeb.handFile(HEAPU8.slice(bytes, bytes + size), UTF8ToString(name), UTF8ToString(type),
                                    share !== 0);
});
EM_JS(void, tovik_js_pick_file, (const char* accept), { Module.tovikWeb.pickFile(UTF8ToString(accept)); });
// clang-format on

namespace eng {

namespace {

// The picker's answer goes to the last one who asked.
PlayerFiles::Chosen& waiting() {
    static PlayerFiles::Chosen chosen;
    return chosen;
}

Handed hand(const std::vector<uint8_t>& bytes, const std::string& name, const std::string& type, bool share) {
    // 1: the share sheet took it, 2: downloaded, 0: neither (as web_runtime.js answers).
    switch (tovik_js_hand_file(bytes.data(), int(bytes.size()), name.c_str(), type.c_str(), share ? 1 : 0)) {
        case 1:
            return Handed::shared;
        case 2:
            return Handed::downloaded;
        default:
            return Handed::failed;
    }
}

void pick(const std::string& accept, PlayerFiles::Chosen chosen) {
    waiting() = std::move(chosen);
    tovik_js_pick_file(accept.c_str());
}

}  // namespace

void installWebPlayerFiles() { setPlayerFiles({hand, pick}); }

}  // namespace eng

// The page hands over the file the player picked: its bytes (malloc'd, taken over here; null
// with size 0 for a file that could not be read) and its name. It reaches the game at the
// start of the next frame.
extern "C" EMSCRIPTEN_KEEPALIVE void tovik_web_file_chosen(uint8_t* bytes, int size, char* name) {
    std::vector<uint8_t> data;
    if (bytes && size > 0) data.assign(bytes, bytes + size);
    std::string file = name ? name : "";
    std::free(bytes);
    std::free(name);
    eng::PlayerFiles::Chosen chosen = eng::waiting();
    if (!chosen) return;
    eng::MainThreadQueue::instance().post(
        [chosen, data = std::move(data), file]() mutable { chosen(std::move(data), std::move(file)); });
}
