#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// What `tovik` was asked to do.
struct Options {
    bool help = false;
    bool headless = false;
    std::string dataDir;  // --data-dir; empty: the default data directory
    uint64_t seed = 0;    // --seed; 0: from the clock
    // Headless only.
    std::optional<long> frames;       // --frames; none: the script's end, or 60 without a script
    double dt = 1.0 / 60.0;           // --dt, seconds per frame
    int width = 1080, height = 1920;  // --size WxH
    std::string script, screenshot, state;
    // Both: the game plays by itself (an attract mode in the window).
    std::string autoplay;      // --autoplay MODE: perfect, human or floors:N
    std::optional<long> runs;  // --runs N: stop after N runs (headless)
    // The city out of the data folder or into it, without a window (with --data-dir only).
    std::string exportCity;  // --export-city FILE
    std::string importCity;  // --import-city FILE
};

constexpr int kDefaultHeadlessFrames = 60;
constexpr int kWindowWidth = 540, kWindowHeight = 960;

// Parses argv (without argv[0]); false with a message on bad arguments. Options take
// their value as the next argument or after '=' (--frames=10).
bool parseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error);

// The --help text: usage, options, script verbs and the game's own verbs.
std::string helpText();

}  // namespace app
