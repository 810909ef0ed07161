/*
 * Keeps one process-wide set of file callbacks and forwards hand-over and pick requests to it,
 * reporting failure where the needed callback is unset.
 */
#include "platform/player_files.h"

#include <utility>

namespace eng {

namespace {
// One for the process, like the backend that sets it.
PlayerFiles& files() {
    static PlayerFiles f;
    return f;
}
}  // namespace

void setPlayerFiles(PlayerFiles f) { files() = std::move(f); }

bool playerFilesOffered() { return files().hand && files().pick; }

Handed handFile(const std::vector<uint8_t>& bytes, const std::string& name, const std::string& type,
                bool share) {
    return files().hand ? files().hand(bytes, name, type, share) : Handed::failed;
}

bool pickFile(const std::string& accept, PlayerFiles::Chosen chosen) {
    if (!files().pick) return false;
    files().pick(accept, std::move(chosen));
    // True means the request was passed on, not that a file was picked.
    return true;
}

}  // namespace eng
