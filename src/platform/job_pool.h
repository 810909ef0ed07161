#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/frame_hook.h"

namespace eng {

// One piece of work handed to a JobPool. Whoever needs its result calls finish(): the job
// runs right there if no worker has taken it yet, else the caller waits for the worker.
// So a job is done exactly once, whether or not a worker ever gets to it.
class Job {
public:
    // Empty work is a misuse (expect.h): the job then does nothing.
    explicit Job(std::function<void()> work);
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // Runs the job on this thread unless it was started elsewhere; returns once it is done.
    void finish();
    // Takes the job back if nobody has started it: it then counts as done without having
    // run, and true is returned.
    bool drop();
    bool done() const;

private:
    friend class JobPool;
    enum class State { Queued, Running, Done };
    // Takes the job for this thread if nobody has; false if it was taken.
    bool claim();
    void run();  // after claim()

    std::function<void()> work_;
    mutable std::mutex mutex_;
    std::condition_variable doneCv_;
    State state_ = State::Queued;
};

using JobPtr = std::shared_ptr<Job>;

// Worker threads for the engine's background work (generating art and sound). Game code
// never sees a thread: it hands jobs in and finishes the ones whose results it needs.
//
// Jobs handed in wait until the engine has drawn its first frame, so that background work
// never delays it; from the next frame the workers take them in the order given. Jobs
// marked for the main thread (and every job where there are no threads, as in the browser)
// run from the engine's frames instead, one per frame. runNow() is for work wanted before
// then: the workers and the calling thread share it out. When an engine stops, the workers
// finish the jobs in hand and stop; jobs not started stay queued (finish() still runs
// them) and the workers of the next engine take them up.
//
// The pool is used from the main thread; only the jobs run elsewhere.
class JobPool : public FrameHook {
public:
    enum class Where { anyThread, mainThread };

    // The process's pool, registered as a frame hook; never destroyed. Its worker count is
    // kDefaultWorkers, fewer on a machine with fewer cores, none without threads.
    static JobPool& shared();
    static constexpr int kDefaultWorkers = 3;

    explicit JobPool(int workers);  // 0: every job runs from the frames or from finish()
    ~JobPool() override;
    JobPool(const JobPool&) = delete;
    JobPool& operator=(const JobPool&) = delete;

    JobPtr submit(std::function<void()> work, Where where = Where::anyThread);
    // Runs these now, the workers and this thread together (the main-thread ones on this
    // thread); returns when all are done. Queued jobs still wait for their frame.
    void runNow(std::vector<std::function<void()>> anyThread,
                std::vector<std::function<void()>> mainThread = {});
    // Lets the workers take queued jobs now instead of after the first frame.
    void start();
    // The workers finish the jobs in hand and stop; queued jobs stay queued.
    void stop();
    // Runs the oldest queued main-thread job (any job when there are no workers); false if
    // there was none.
    bool runOneOnThisThread();
    int workers() const { return threadless_ ? 0 : workers_; }
    size_t queued() const;

    void engineStarted() override;
    void engineStopping() override;
    void tick(float dt) override;

private:
    void workerLoop();
    void startThreads();                     // with mutex_ held
    JobPtr take(std::deque<JobPtr>& queue);  // with mutex_ held: next job not yet taken

    const int workers_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<JobPtr> anyQueue_, mainQueue_, nowQueue_;
    std::vector<std::thread> threads_;
    bool running_ = false;     // the worker threads are up
    bool queueOpen_ = false;   // they take queued jobs, not only those of runNow()
    bool threadless_ = false;  // no workers: every job runs on the main thread
    int framesSinceStart_ = 0;
};

}  // namespace eng
