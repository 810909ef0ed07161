/*
 * Pins down when a job pool runs its jobs and on which thread. A submitted job stays queued until
 * start() or the second tick() lets the workers have it, unless someone calls finish() on it
 * first, which runs it on the caller's thread or waits for the worker that has it. The tests make
 * the threads meet at known points with atomic flags and short sleeps, then compare run counts and
 * thread ids.
 */
#include "platform/job_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace eng {
namespace {

// Spins until the condition holds or a generous time has passed.
template <class F>
bool eventually(F done) {
    // At least 100 microseconds a turn makes two seconds or more before giving up. The condition
    // is asked again after the loop, so it must bear being called once more after it has held.
    for (int i = 0; i < 20000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::microseconds(100));
    return done();
}

TEST(JobTest, RunsOnceWhoeverFinishesIt) {
    int runs = 0;
    Job job([&] { ++runs; });
    EXPECT_FALSE(job.done());
    job.finish();
    job.finish();
    EXPECT_TRUE(job.done());
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(job.drop());  // done already

    // Dropping a job that has not run marks it done without running it, so the later finish() does
    // nothing and the count stays at 1 from the first job.
    Job dropped([&] { ++runs; });
    EXPECT_TRUE(dropped.drop());
    EXPECT_TRUE(dropped.done());
    dropped.finish();
    EXPECT_EQ(runs, 1);
}

TEST(JobPoolTest, QueuedJobsWaitForTheFirstFrameThenTheWorkersTakeThem) {
    JobPool pool(2);
    std::atomic<int> runs{0};
    std::vector<JobPtr> jobs;
    for (int i = 0; i < 20; ++i) jobs.push_back(pool.submit([&] { ++runs; }));
    pool.tick(0);  // the first frame: nothing starts
    // Gives the workers time to take a job too early; without the pause the zero below would prove
    // little.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(runs, 0);
    pool.tick(0);  // the second: the workers take the jobs
    EXPECT_TRUE(eventually([&] { return runs == 20; }));
    for (JobPtr& j : jobs) EXPECT_TRUE(j->done());
}

TEST(JobPoolTest, FinishRunsAQueuedJobHereAndWaitsForOneAWorkerHas) {
    JobPool pool(1);
    std::atomic<bool> release{false}, started{false};
    const std::thread::id main = std::this_thread::get_id();
    std::thread::id ranOn;
    JobPtr slow = pool.submit([&] {
        started = true;
        while (!release) std::this_thread::yield();
    });
    JobPtr queued = pool.submit([&] { ranOn = std::this_thread::get_id(); });
    pool.start();
    // Once the worker is inside the slow job it cannot take the second one, so the thread id below
    // shows where finish() ran it.
    ASSERT_TRUE(eventually([&] { return started.load(); }));
    queued->finish();  // the only worker is busy: it runs here
    EXPECT_EQ(ranOn, main);
    // The release has to come from another thread, as this one is held in slow->finish() until the
    // job ends.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        release = true;
    });
    slow->finish();  // waits for the worker
    EXPECT_TRUE(slow->done());
    releaser.join();
}

TEST(JobPoolTest, MainThreadJobsAndAPoolWithoutThreadsRunFromTheFrames) {
    for (int workers : {0, 2}) {
        JobPool pool(workers);
        const std::thread::id main = std::this_thread::get_id();
        std::vector<std::thread::id> ranOn;
        // Two ways to the same result: no workers with ordinary jobs, or two workers with jobs
        // bound to the main thread. Either way ranOn is touched by this thread alone and needs no
        // lock.
        auto where = workers ? JobPool::Where::mainThread : JobPool::Where::anyThread;
        for (int i = 0; i < 3; ++i) pool.submit([&] { ranOn.push_back(std::this_thread::get_id()); }, where);
        pool.tick(0);
        EXPECT_TRUE(ranOn.empty()) << workers;  // not before the first frame is out
        for (int frame = 1; frame <= 3; ++frame) {
            pool.tick(0);
            EXPECT_EQ(ranOn.size(), size_t(frame)) << "one job per frame";
        }
        for (std::thread::id id : ranOn) EXPECT_EQ(id, main);
        EXPECT_EQ(pool.queued(), 0u);
    }
}

TEST(JobPoolTest, RunNowSharesTheWorkAndReturnsWhenAllIsDone) {
    JobPool pool(3);
    std::atomic<int> done{0};
    const std::thread::id main = std::this_thread::get_id();
    std::atomic<bool> mainOnMain{false};
    std::vector<std::function<void()>> any;
    for (int i = 0; i < 50; ++i) any.push_back([&] { ++done; });
    // Adds 1000 so that running it too early cannot be mistaken for one of the fifty: 50 after
    // runNow(), 1050 after finish().
    JobPtr later = pool.submit([&] { done += 1000; });
    pool.runNow(std::move(any), {[&] { mainOnMain = std::this_thread::get_id() == main; }});
    EXPECT_EQ(done, 50);
    EXPECT_TRUE(mainOnMain);
    // The queued job still waits for its frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(later->done());
    later->finish();
    EXPECT_EQ(done, 1050);
}

TEST(JobPoolTest, StoppingFinishesJobsInHandAndLeavesTheRestQueued) {
    JobPool pool(2);
    std::atomic<int> runs{0};
    std::atomic<bool> inHand{false};
    JobPtr first = pool.submit([&] {
        inHand = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ++runs;
    });
    pool.start();
    ASSERT_TRUE(eventually([&] { return inHand.load(); }));
    pool.stop();  // an engine going: the job in hand ends
    EXPECT_TRUE(first->done());
    // A stopped pool still accepts jobs; it only has nobody to run them.
    JobPtr waiting = pool.submit([&] { ++runs; });
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(waiting->done());
    EXPECT_EQ(pool.queued(), 1u);
    // The next engine's workers take it up after its first frame.
    pool.engineStarted();
    pool.tick(0);
    pool.tick(0);
    EXPECT_TRUE(eventually([&] { return waiting->done(); }));
    EXPECT_EQ(runs, 2);
}

TEST(JobPoolTest, EveryJobRunsExactlyOnceWhileTheMainThreadFinishesSome) {
    JobPool pool(3);
    constexpr int kJobs = 2000;
    // Sized once and never grown, since atomics cannot be moved.
    std::vector<std::atomic<int>> runs(kJobs);
    std::vector<JobPtr> jobs;
    for (int i = 0; i < kJobs; ++i) jobs.push_back(pool.submit([&runs, i] { ++runs[size_t(i)]; }));
    pool.start();
    for (int i = kJobs - 1; i >= 0; i -= 3) jobs[size_t(i)]->finish();  // from the back, against the workers
    // Finishing a job twice is harmless, and finishing one a worker has waits for it, so the
    // counts are final after this loop. A 2 would mean that both sides ran a job, a 0 that
    // finish() returned too soon.
    for (JobPtr& j : jobs) j->finish();
    for (int i = 0; i < kJobs; ++i) ASSERT_EQ(runs[size_t(i)], 1) << i;
}

}  // namespace
}  // namespace eng
