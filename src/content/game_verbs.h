#pragma once
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/input.h"

namespace content {

// Script verbs the game adds to the headless driver (e.g. "cut 0.1", "cut perfect").
struct VerbStep {
    enum Status { NotMine, Running, Done, Failed } status = NotMine;
    std::string message;  // why it failed
};
// Called once per frame while the verb runs (frame = frames since it began), before the
// engine's frame; it may set the input of that frame.
VerbStep runGameVerb(eng::Engine& engine, const std::vector<std::string>& words, int frame,
                     eng::RawInput& input);

// Checks a line's words before anything runs: NotMine (no verb of the game), Done (a well
// formed verb), or Failed with the reason in `why` (an argument missing, extra, not a
// number or out of range).
VerbStep::Status checkGameVerb(const std::vector<std::string>& words, std::string& why);

// Lines for --help about the verbs above.
std::string gameVerbHelp();

}  // namespace content
