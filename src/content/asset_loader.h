#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "content/art/art_plan.h"
#include "content/sfx/sound_bank.h"
#include "platform/asset_cache.h"
#include "platform/job_pool.h"

namespace content {

// Makes generated assets (pictures and sounds from their recipes) when they are needed:
// the ones wanted now at once (what the first screen shows and plays), the rest as jobs of
// a pool, in the order they were added.
// Every asset is read back from the cache when a current copy is there, else made and
// written to it. Pictures and clips hand in their placeholders and get a source: whatever
// needs the data of one not made yet fetches it, which waits for its job or makes it on
// the spot, so nothing is ever shown or played without it.
//
// The pixels of a picture made in the background are not kept once they are in the cache;
// a fetch reads them back. Sounds are small and played without notice: their jobs keep them. A backend that
// keeps its own copy of a picture lets go of the pixels again (Texture::releasePixels) when the cache holds
// them. Where the cache cannot be written, the data stays in memory.
class AssetLoader {
public:
    struct Options {
        std::string cacheFolder;       // empty: no cache
        eng::JobPool* pool = nullptr;  // null: the process's pool
        // Assets whose data is never let go (the game reads it); the first makeNow makes
        // them, whatever it is asked for.
        std::function<bool(const std::string& name)> kept;
        // False: the other assets get no job and are made when something fetches them
        // (headless runs draw only for screenshots).
        bool background = true;
    };
    explicit AssetLoader(Options options);
    ~AssetLoader();
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    void add(const art::ArtPlan& plan);
    void add(const std::vector<SoundRecipe>& plan);
    // Assets wanted at once: those that fill one of these pictures or clips (and the
    // other pictures their recipes draw).
    struct Wanted {
        std::unordered_set<const eng::Texture*> pictures;
        std::unordered_set<const eng::AudioClip*> sounds;
    };
    /// Gets at once, on the pool's threads and this one, the data of the assets wanted and
    /// of the kept ones: read back or made, a queued job taken back and done here, one that
    /// a worker has waited for. Their placeholders hold it when it returns.
    void makeNow(const Wanted& wanted);
    /// Queues a job for every asset not made yet, in the order they were added; once
    /// (without background, never: a fetch makes it).
    void queueTheRest();

    // The assets whose data a fetch found not made yet, in the order it happened: it waited
    // for their job, did the job on the spot, or made one that has no job.
    const std::vector<std::string>& notReady() const { return stats_->notReady; }
    // Times a recipe was run (its asset was made rather than read back).
    size_t made() const { return stats_->made; }

    struct Stats {
        std::vector<std::string> notReady;  // main thread only
        std::atomic<size_t> made{0};
    };
    template <class Buffer>
    struct Entry;

private:
    template <class Buffer, class Target>
    struct Slot;
    // Sorts the slots that `pick` chooses (and the kept ones) whose data is not in hand
    // into work for now (`wanted`).
    template <class Buffer, class Target, class Pick>
    void choose(std::vector<Slot<Buffer, Target>>& slots, const Pick& pick,
                std::vector<std::function<void()>>& anyThread, std::vector<std::function<void()>>& mainThread,
                std::vector<Slot<Buffer, Target>*>& wanted);
    template <class Buffer, class Target>
    void queue(std::vector<Slot<Buffer, Target>>& slots);
    // Hands the data made for now to the placeholders.
    template <class Buffer, class Target>
    void install(std::vector<Slot<Buffer, Target>*>& wanted);

    Options options_;
    std::shared_ptr<eng::AssetCache> cache_;
    std::shared_ptr<Stats> stats_;
    std::vector<Slot<eng::Pixels, eng::Texture>> pictures_;
    std::vector<Slot<eng::Samples, eng::AudioClip>> sounds_;
    bool queued_ = false;
};

}  // namespace content
