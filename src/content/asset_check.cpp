/*
 * Compares the ids in the scene's economy values with the loaded pictures and clips, and words
 * each mismatch as one line of text. missingAssets only collects, going through skins, items,
 * backgrounds and sounds in turn. checkAssets joins what it finds into a single build error on the
 * scene, and returns true only when the list is empty.
 */
#include "content/asset_check.h"

#include "audio/sound.h"
#include "platform/log.h"

namespace content {

namespace {

std::string quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

std::vector<std::string> missingAssets(const SceneValues& values, const GameAssets& assets) {
    const EconomyValues& ev = values.economy;
    const RunPictures& run = assets.run;
    std::vector<std::string> out;
    for (const auto& sk : ev.skins) {
        const RunPictures::Skin* pic = run.skin(sk.id);
        if (!pic || !pic->idle || pic->walk.empty())
            out.push_back("skin " + quoted(sk.id) + " (number " + std::to_string(sk.number) +
                          ") has no picture");
    }
    // The index t doubles as the slot number a picture's type must equal, so the order of
    // itemTypes matters: a type 1 picture listed under itemTypes[0] is reported.
    for (size_t t = 0; t < ev.itemTypes.size(); ++t)
        for (const auto& it : ev.itemTypes[t].items) {
            const std::string what = "item " + quoted(it.id) + " (" + ev.itemTypes[t].name + ")";
            const RunPictures::Item* pic = run.item(it.id);
            // Tested first because the next branch reads pic->type; an item gets at most one line.
            if (!pic || !pic->sprite || !pic->icon)
                out.push_back(what + " has no picture");
            else if (pic->type != int(t))
                // It would sit at another slot's anchor: a hat in the hand, a drill on the head.
                out.push_back(what + " has a picture drawn for the " +
                              (pic->type >= 0 && size_t(pic->type) < ev.itemTypes.size()
                                   ? ev.itemTypes[size_t(pic->type)].name
                                   : "type " + std::to_string(pic->type)));
        }
    for (const auto& bg : ev.backgrounds)
        if (!run.sky(bg.id))
            out.push_back("background " + quoted(bg.id) + " (number " + std::to_string(bg.number) +
                          ") has no picture");
    // Sound values serve directly as indices into clips, from 0 to kSoundCount - 1.
    for (int i = 0; i < kSoundCount; ++i)
        if (!assets.sound.clips[size_t(i)])
            out.push_back("sound " + quoted(soundName(Sound(i))) + " has no clip");
    return out;
}

bool checkAssets(eng::Scene& scene, const SceneValues& values, const GameAssets& assets) {
    std::vector<std::string> missing = missingAssets(values, assets);
    if (missing.empty()) return true;
    std::string message;
    // Two entries a and b give "assets: a\nassets: b", with no trailing newline.
    for (const std::string& m : missing) message += (message.empty() ? "assets: " : "\nassets: ") + m;
    scene.reportBuildError(message);
    if (scene.loadCount() > 1) eng::logLine(message);
    return false;
}

}  // namespace content
