/*
 * Runs submitted work on worker threads, or on the main thread where there are none. A job goes
 * from Queued to Running to Done, and claim() lets just one thread run it, so an entry may still
 * sit in a queue after finish() or drop() has dealt with it; take() discards such entries. The
 * pool's mutex guards the queues, and work runs outside it. Submitted jobs for the workers wait
 * until start() opens their queue, while runNow() has a queue of its own that workers serve first.
 */
#include "platform/job_pool.h"

#include <algorithm>
#include <system_error>

#include "platform/expect.h"
#include "platform/log.h"

namespace eng {

namespace {

// Threads exist everywhere but in a browser build without pthreads (which also has no
// exceptions).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define TOVIK_JOB_THREADS 0
#else
#define TOVIK_JOB_THREADS 1
#endif
constexpr bool kHaveThreads = TOVIK_JOB_THREADS;

int defaultWorkers() {
    if (!kHaveThreads) return 0;
    // The count may be 0 when it is unknown; the clamp below turns the resulting -2 into one
    // worker.
    const int cores = int(std::thread::hardware_concurrency());
    // Leave a core to the game and one to the audio device.
    return std::clamp(cores - 2, 1, JobPool::kDefaultWorkers);
}

}  // namespace

// --- Job -------------------------------------------------------------------------------

Job::Job(std::function<void()> work) : work_(std::move(work)) {
    if (!TOVIK_EXPECT(work_, "a job with no work")) work_ = [] {};
}

bool Job::claim() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (state_ != State::Queued) return false;
    state_ = State::Running;
    return true;
}

void Job::run() {
    work_();
    // Released before Done is published, so whoever waits in finish() finds the captures already
    // gone.
    work_ = nullptr;  // what the work held goes now, not with the last handle
    {
        std::lock_guard<std::mutex> lock(mutex_);
        state_ = State::Done;
    }
    doneCv_.notify_all();
}

// Succeeds only while the job is still queued. It then counts as done without having run, so
// waiters return.
bool Job::drop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (state_ != State::Queued) return false;
        state_ = State::Done;
    }
    work_ = nullptr;
    doneCv_.notify_all();
    return true;
}

// Runs a job nobody has claimed on the calling thread, and otherwise waits for its end. A job must
// not call this on itself: it is already running and would wait for itself.
void Job::finish() {
    if (claim()) {
        run();
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    doneCv_.wait(lock, [this] { return state_ == State::Done; });
}

bool Job::done() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_ == State::Done;
}

// --- JobPool ---------------------------------------------------------------------------

JobPool& JobPool::shared() {
    // Never deleted, since a registered frame hook must outlive every engine.
    static JobPool* pool = [] {
        auto* p = new JobPool(defaultWorkers());
        addFrameHook(p);
        return p;
    }();
    return *pool;
}

JobPool::JobPool(int workers)
    : workers_(kHaveThreads ? std::max(0, workers) : 0), threadless_(workers_ == 0) {}

JobPool::~JobPool() { stop(); }

JobPtr JobPool::submit(std::function<void()> work, Where where) {
    auto job = std::make_shared<Job>(std::move(work));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        (where == Where::mainThread || threadless_ ? mainQueue_ : anyQueue_).push_back(job);
    }
    wake_.notify_one();
    return job;
}

JobPtr JobPool::take(std::deque<JobPtr>& queue) {
    while (!queue.empty()) {
        JobPtr job = std::move(queue.front());
        queue.pop_front();
        if (job->claim()) return job;  // else someone finished it already
    }
    return nullptr;
}

// Called with mutex_ held, so new workers wait at the lock in workerLoop() until the setup is
// complete. If a thread cannot be created, the pool carries on with those already made.
void JobPool::startThreads() {
    if (running_ || threadless_) return;
    running_ = true;
#if TOVIK_JOB_THREADS
    try {
        for (int i = 0; i < workers_; ++i) threads_.emplace_back([this] { workerLoop(); });
    } catch (const std::system_error& e) {
        logLine(std::string("jobs: cannot start a worker thread (") + e.what() + ")");
    }
#endif
    if (threads_.empty()) {
        // No threads after all: the jobs run from the frames and from finish().
        running_ = false;
        // Stays set from here on, so later submits go straight to the main queue.
        threadless_ = true;
        for (JobPtr& j : anyQueue_) mainQueue_.push_back(std::move(j));
        anyQueue_.clear();
    }
}

void JobPool::start() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (queueOpen_) return;
        startThreads();
        queueOpen_ = running_;
    }
    wake_.notify_all();
}

void JobPool::runNow(std::vector<std::function<void()>> anyThread,
                     std::vector<std::function<void()>> mainThread) {
    std::vector<JobPtr> shared, mine;
    for (auto& w : mainThread) mine.push_back(std::make_shared<Job>(std::move(w)));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (anyThread.size() > 1) startThreads();  // one job is done quicker here
        for (auto& w : anyThread) {
            auto job = std::make_shared<Job>(std::move(w));
            (running_ ? shared : mine).push_back(job);
            if (running_) nowQueue_.push_back(job);
        }
    }
    wake_.notify_all();
    // The caller does its own share first while the workers take from nowQueue_, then helps with
    // what is left.
    for (JobPtr& j : mine) j->finish();
    for (JobPtr& j : shared) j->finish();  // those no worker has taken yet run here
}

void JobPool::stop() {
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        running_ = false;
        queueOpen_ = false;
        // The threads are joined outside the lock, because a worker needs mutex_ to see that
        // running_ is false. Queued jobs stay for the next start().
        threads.swap(threads_);
    }
    wake_.notify_all();
    for (std::thread& t : threads) t.join();
}

void JobPool::workerLoop() {
    for (;;) {
        JobPtr job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] {
                return !running_ || !nowQueue_.empty() || (queueOpen_ && !anyQueue_.empty());
            });
            // Stopping comes before any waiting work.
            if (!running_) return;
            job = take(nowQueue_);
            if (!job && queueOpen_) job = take(anyQueue_);
        }
        // Null when all the entries found had been claimed elsewhere; the loop then waits again.
        if (job) job->run();
    }
}

bool JobPool::runOneOnThisThread() {
    JobPtr job;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job = take(mainQueue_);
        if (!job && threadless_) job = take(anyQueue_);
    }
    if (!job) return false;
    job->run();
    return true;
}

size_t JobPool::queued() const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Counts entries already finished elsewhere but not yet discarded, and leaves out those of
    // runNow().
    return anyQueue_.size() + mainQueue_.size();
}

void JobPool::engineStarted() { framesSinceStart_ = 0; }

void JobPool::engineStopping() {
    // Waits for the jobs running on workers, so none of them is still at work when the scene is
    // torn down.
    stop();
    framesSinceStart_ = 0;
}

// From 0 the first tick counts to 1 and returns; the second counts to 2 and goes on, as do all
// later ones.
void JobPool::tick(float) {
    // The tick of the second frame comes once the first one is drawn.
    if (framesSinceStart_ < 2 && ++framesSinceStart_ < 2) return;
    if (!queueOpen_) start();  // only this thread changes it
    // At most one job a frame, so a long queue is spread over many frames.
    if (!mainQueue_.empty() || threadless_) runOneOnThisThread();
}

}  // namespace eng
