#pragma once
// Files the player takes from the game and brings to it, where the platform lets a program
// hand files over and ask for them: the browser's downloads, its share sheet and its file
// picker. The desktop program has none (its city goes out and comes in through the command
// line), so the game shows the controls that use them only where they are offered.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

// How a file went to the player.
enum class Handed {
    shared,      // the system's share sheet has it
    downloaded,  // it was saved as a download
    failed,      // neither (nothing offers files, or the platform refused)
};

struct PlayerFiles {
    using Chosen = std::function<void(std::vector<uint8_t> bytes, std::string name)>;
    // Hands `bytes` over as a file `name` of MIME type `type`: to the share sheet when
    // `share` is set and the platform shares files, else as a download.
    std::function<Handed(const std::vector<uint8_t>& bytes, const std::string& name, const std::string& type,
                         bool share)>
        hand;
    // Asks the player for a file (`accept`: the picker's filter, "" for any). `chosen` runs
    // with its bytes and name on the main thread, at the start of a frame, once one is
    // picked; never when the player gives up.
    std::function<void(const std::string& accept, Chosen chosen)> pick;
};

// Set by the backend that offers files (the web build's at start-up); one for the process.
void setPlayerFiles(PlayerFiles files);
// Whether files can be handed over and picked here.
bool playerFilesOffered();
// The two calls of the backend's PlayerFiles; failed / false where none is set.
Handed handFile(const std::vector<uint8_t>& bytes, const std::string& name, const std::string& type,
                bool share);
bool pickFile(const std::string& accept, PlayerFiles::Chosen chosen);

}  // namespace eng
