#include "content/asset_loader.h"

#include "content/sfx/synth.h"
#include "platform/log.h"

namespace content {

namespace {

// The data out of `from`, leaving it empty.
template <class Buffer>
Buffer take(Buffer& from) {
    Buffer out;
    out.swap(from);
    return out;
}

}  // namespace

// One recipe with its outputs: pictures (Buffer = eng::Pixels) or sounds (eng::Samples).
// An output's data is held (in memory here), stored (a whole copy is in the cache) or not
// made yet; the recipe is run again whenever it cannot be had otherwise.
template <class Buffer>
struct AssetLoader::Entry {
    using T = typename Buffer::value_type;
    std::string name;
    std::vector<std::string> files;  // per output: its name, in the cache too
    std::vector<uint64_t> counts;    // per output: its element count, 0 if not known beforehand
    std::vector<uint64_t> keys;
    std::function<bool(std::vector<Buffer>&)> make;  // pure; false (logged) if it failed
    bool keep = false;                               // never let go of the data
    bool mainThread = false;                         // draws text: never on a worker
    bool jobHolds = false;  // its job keeps the data in memory (small, and wanted at once)
    std::shared_ptr<const eng::AssetCache> cache;
    std::shared_ptr<Stats> stats;

    eng::JobPtr job;  // making or checking it in the background; null if none
    // Written by the job, then, once it is done, by the main thread.
    std::vector<Buffer> held;
    std::vector<char> stored;

    void setOutputs(std::vector<std::string> names, std::vector<uint64_t> elementCounts) {
        files = std::move(names);
        counts = std::move(elementCounts);
        for (size_t i = 0; i < files.size(); ++i)
            keys.push_back(eng::AssetCache::key(files[i], counts[i], sizeof(T)));
        held.resize(files.size());
        stored.assign(files.size(), 0);
    }

    bool run(std::vector<Buffer>& made) {
        ++stats->made;
        return make(made);
    }

    // Makes sure each output is stored (its copy read back and checked) or held, making
    // the ones that are neither; `hold` holds the stored ones too. Any thread.
    void prepare(bool hold) {
        bool complete = true;
        for (size_t i = 0; i < files.size(); ++i) {
            if (stored[i] || !held[i].empty()) continue;
            Buffer copy;
            stored[i] = cache->read(files[i], keys[i], counts[i], copy);
            if (hold) held[i] = std::move(copy);
            complete = complete && stored[i];
        }
        if (complete) return;
        std::vector<Buffer> made;
        if (!run(made)) return;
        for (size_t i = 0; i < files.size(); ++i) {
            if (stored[i] || !held[i].empty()) continue;
            stored[i] = cache->write(files[i], keys[i], made[i]);
            if (hold || !stored[i]) held[i] = std::move(made[i]);
        }
    }

    // Output i's data, from wherever it is. Main thread.
    bool fetch(size_t i, Buffer& out) {
        if (job && !job->done()) {
            // Not ready: done here and now, or waited for if a worker has it.
            stats->notReady.push_back(name);
            if (job->drop())
                prepare(true);
            else
                job->finish();
        } else if (!job && !stored[i] && held[i].empty()) {
            stats->notReady.push_back(name);  // never asked for before, and left to this fetch
        }
        if (!held[i].empty()) {
            out = take(held[i]);
            return true;
        }
        if (stored[i] && cache->read(files[i], keys[i], counts[i], out)) return true;
        // The cache lost it since (or it could not be made before): made again here.
        stored[i] = 0;
        prepare(true);
        if (held[i].empty()) return false;
        out = take(held[i]);
        return true;
    }

    bool refetchable(size_t i) const { return !keep && (!job || job->done()) && stored[i]; }
};

namespace {

template <class Buffer>
class EntrySource : public eng::DataSource<Buffer> {
public:
    EntrySource(std::shared_ptr<AssetLoader::Entry<Buffer>> entry, size_t index)
        : entry_(std::move(entry)), index_(index) {}
    bool fetch(Buffer& out) override { return entry_->fetch(index_, out); }
    bool refetchable() const override { return entry_->refetchable(index_); }

private:
    std::shared_ptr<AssetLoader::Entry<Buffer>> entry_;
    size_t index_;
};

void fill(eng::Texture& t, eng::Pixels&& data) { t.pixels = std::move(data); }
void fill(eng::AudioClip& c, eng::Samples&& data) { c.samples = std::move(data); }
bool filled(const eng::Texture& t) { return !t.pixels.empty(); }
bool filled(const eng::AudioClip& c) { return !c.samples.empty(); }

}  // namespace

template <class Buffer, class Target>
struct AssetLoader::Slot {
    std::shared_ptr<Entry<Buffer>> entry;
    std::vector<std::shared_ptr<Target>> targets;

    // Without a job: every output is stored, held or in its placeholder. Main thread.
    bool inHand() const {
        for (size_t i = 0; i < targets.size(); ++i)
            if (!entry->stored[i] && entry->held[i].empty() && !filled(*targets[i])) return false;
        return true;
    }
    // The work that gets its data in hand now; none when it is there already or its job is
    // done. A job still queued is taken back. Main thread.
    std::function<void()> workForNow() const {
        std::shared_ptr<Entry<Buffer>> e = entry;
        if (e->job) {
            if (e->job->done()) return nullptr;
            // Taken back from the queue and done here, or waited for if a worker has it.
            if (e->job->drop()) return [e] { e->prepare(true); };
            return [e] { e->job->finish(); };
        }
        if (inHand()) return nullptr;
        // Read back, or made and written, and held for the placeholders.
        return [e] { e->prepare(true); };
    }
};

AssetLoader::AssetLoader(Options options)
    : options_(std::move(options)),
      cache_(std::make_shared<eng::AssetCache>(options_.cacheFolder)),
      stats_(std::make_shared<Stats>()) {
    if (!options_.pool) options_.pool = &eng::JobPool::shared();
}

AssetLoader::~AssetLoader() = default;

void AssetLoader::add(const art::ArtPlan& plan) {
    for (const art::ArtRecipe& r : plan.recipes()) {
        auto e = std::make_shared<Entry<eng::Pixels>>();
        e->name = r.name;
        std::vector<std::string> names;
        std::vector<uint64_t> counts;
        for (size_t i = 0; i < r.pictures.size(); ++i) {
            names.push_back(r.pictureName(i));
            counts.push_back(r.pictures[i]->pixelCount());
        }
        e->setOutputs(std::move(names), std::move(counts));
        e->keep = options_.kept && options_.kept(r.name);
        e->mainThread = r.usesFont;
        e->cache = cache_;
        e->stats = stats_;
        e->make = [name = r.name, sizes = r.sizes(), draw = r.draw](std::vector<eng::Pixels>& out) {
            std::vector<eng::TexturePtr> drawn = draw();
            std::string why;
            if (!art::fitsSizes(name, sizes, drawn, why)) {
                eng::logLine("art: " + why);
                return false;
            }
            out.clear();
            for (eng::TexturePtr& t : drawn) out.push_back(std::move(t->pixels));
            return true;
        };
        for (size_t i = 0; i < r.pictures.size(); ++i)
            r.pictures[i]->source = std::make_shared<EntrySource<eng::Pixels>>(e, i);
        pictures_.push_back({e, r.pictures});
    }
}

void AssetLoader::add(const std::vector<SoundRecipe>& plan) {
    for (const SoundRecipe& r : plan) {
        auto e = std::make_shared<Entry<eng::Samples>>();
        e->name = "sound." + r.clip->name;
        e->setOutputs({e->name}, {0});
        e->keep = options_.kept && options_.kept(e->name);
        e->jobHolds = true;
        e->cache = cache_;
        e->stats = stats_;
        e->make = [render = r.render](std::vector<eng::Samples>& out) {
            out.assign(1, sfx::toSamples(render()));
            return true;
        };
        r.clip->source = std::make_shared<EntrySource<eng::Samples>>(e, 0);
        sounds_.push_back({e, {r.clip}});
    }
}

template <class Buffer, class Target, class Pick>
void AssetLoader::choose(std::vector<Slot<Buffer, Target>>& slots, const Pick& pick,
                         std::vector<std::function<void()>>& anyThread,
                         std::vector<std::function<void()>>& mainThread,
                         std::vector<Slot<Buffer, Target>*>& wanted) {
    for (Slot<Buffer, Target>& s : slots) {
        if (!(s.entry->keep || pick(s))) continue;
        std::function<void()> work = s.workForNow();
        if (!work) continue;
        (s.entry->mainThread ? mainThread : anyThread).push_back(std::move(work));
        wanted.push_back(&s);
    }
}

void AssetLoader::makeNow(const Wanted& wanted) {
    std::vector<std::function<void()>> anyThread, mainThread;
    std::vector<Slot<eng::Samples, eng::AudioClip>*> sounds;
    std::vector<Slot<eng::Pixels, eng::Texture>*> pictures;
    auto among = [](const auto& set) {
        return [&set](const auto& slot) {
            for (const auto& t : slot.targets)
                if (set.count(t.get())) return true;
            return false;
        };
    };
    choose(sounds_, among(wanted.sounds), anyThread, mainThread, sounds);
    choose(pictures_, among(wanted.pictures), anyThread, mainThread, pictures);
    if (!anyThread.empty() || !mainThread.empty())
        options_.pool->runNow(std::move(anyThread), std::move(mainThread));
    install(sounds);
    install(pictures);
}

template <class Buffer, class Target>
void AssetLoader::queue(std::vector<Slot<Buffer, Target>>& slots) {
    if (!options_.background) return;
    for (Slot<Buffer, Target>& s : slots) {
        if (s.entry->job || s.inHand()) continue;  // made already
        std::shared_ptr<Entry<Buffer>> e = s.entry;
        const auto where = e->mainThread ? eng::JobPool::Where::mainThread : eng::JobPool::Where::anyThread;
        // The job holds the entry weakly: an entry nobody can ask for any more needs no work.
        std::weak_ptr<Entry<Buffer>> weak = e;
        e->job = options_.pool->submit(
            [weak] {
                if (auto entry = weak.lock()) entry->prepare(entry->jobHolds);
            },
            where);
    }
}

void AssetLoader::queueTheRest() {
    if (queued_) return;
    queued_ = true;
    // A game killed while it wrote an entry left its temporary file; the first job clears it.
    if (options_.background) options_.pool->submit([cache = cache_] { cache->removeLeftovers(); });
    queue(sounds_);
    queue(pictures_);
}

template <class Buffer, class Target>
void AssetLoader::install(std::vector<Slot<Buffer, Target>*>& wanted) {
    for (Slot<Buffer, Target>* s : wanted)
        for (size_t i = 0; i < s->targets.size(); ++i) {
            Buffer& data = s->entry->held[i];
            if (!data.empty()) fill(*s->targets[i], take(data));
        }
}

}  // namespace content
