/*
 * Compares the "build" object of a parsed scene with the running program's own build and gives up
 * at the first thing that does not fit. The checks run from the outside in: an object with a
 * stamp, then the stamp's three strings, then the id. Each failure leaves one complete message in
 * `error`, and `source` is set only when everything matches.
 */
#include "content/scene_stamp.h"

namespace content {

namespace {

// A string member of the stamp, or null.
const std::string* member(const nlohmann::json& stamp, const char* name) {
    auto it = stamp.find(name);
    // Points into the JSON tree without copying, so it is valid only while `stamp` lives; a member
    // of another type counts as absent.
    return it != stamp.end() && it->is_string() ? it->get_ptr<const std::string*>() : nullptr;
}

std::string describe(const std::string& id, const std::string& folder) {
    return "build " + id + " (built in " + folder + ")";
}

}  // namespace

bool checkSceneStamp(const nlohmann::json& root, const std::string& path, const BuildId& build,
                     std::string& source, std::string& error) {
    const std::string self = describe(build.id, build.folder);
    const std::string remedy = std::string("; build again with cmake --build ") + build.folder +
                               ", which brings this program and its scene (" + build.folder +
                               "/assets/scene.json) up to date together, and start the program from there";
    const auto stamp = root.is_object() ? root.find("build") : root.end();
    if (!root.is_object() || stamp == root.end()) {
        error = "the scene " + path +
                " carries no build stamp (it is not the copy a build makes); this program is " + self +
                remedy;
        return false;
    }
    const std::string* id = stamp->is_object() ? member(*stamp, "id") : nullptr;
    const std::string* folder = stamp->is_object() ? member(*stamp, "folder") : nullptr;
    const std::string* from = stamp->is_object() ? member(*stamp, "source") : nullptr;
    if (!id || !folder || !from) {
        error =
            "the scene " + path +
            " has a broken build stamp (\"build\" must hold the strings \"id\", \"folder\" and \"source\"); "
            "this program is " +
            self + remedy;
        return false;
    }
    // Only the id decides. The stamp's folder just fills in the message, so a different folder
    // with the same id still passes.
    if (*id != build.id) {
        error = "the scene " + path + " was made for " + describe(*id, *folder) + ", and this program is " +
                self + remedy;
        return false;
    }
    source = *from;
    return true;
}

}  // namespace content
