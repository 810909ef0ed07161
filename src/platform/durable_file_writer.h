#pragma once
// Whole files written so that a crash leaves the old file or the new one, never a part of
// either: the bytes go to "<path>.tmp" beside the file, are flushed to the disk and renamed
// over it, then the folder is synced so that the rename lasts too.
//
// DurableFileWriter does that off the frame: on the desktop one worker thread writes the
// files in the order they were asked for; the web build, which has no threads, writes each
// at once. Either way the outcome comes back on the main thread (the main-thread queue).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class DurableFileWriter;
// The process's writer: the city's save goes through it. It outlives every engine and is
// joined at exit, after its last write.
DurableFileWriter& fileWriter();

// How a write ended.
struct WriteOutcome {
    bool ok = false;
    int error = 0;    // the errno of the step that failed (0 when it worked)
    std::string why;  // that step in words, for the log: "cannot write X.tmp (No space left on device)"
};

// Writes `bytes` as the whole of `path` now, on this thread, as described above. A path
// that names something other than a regular file (a device such as /dev/full, a pipe) is
// written in place, since renaming over it would replace it; every error is still caught.
WriteOutcome writeFileDurably(const std::string& path, const std::vector<uint8_t>& bytes);

class DurableFileWriter {
public:
    using Done = std::function<void(const WriteOutcome&)>;

    // threaded: write on a worker thread of its own, started with the first write. The web
    // build writes at once whatever it is asked.
    explicit DurableFileWriter(bool threaded = true);
    // Waits for the writes asked for (their `done` is not called any more).
    ~DurableFileWriter();
    DurableFileWriter(const DurableFileWriter&) = delete;
    DurableFileWriter& operator=(const DurableFileWriter&) = delete;

    // Queues `bytes` for `path`, after every write asked before. A write to the same path
    // that is still waiting for its turn is dropped (its `done` is never called): these
    // newer bytes replace it. `done` runs on the main thread once the write has ended, at
    // the start of a frame (or in finish()). Main thread.
    void write(const std::string& path, std::vector<uint8_t> bytes, Done done);
    // Waits until every write asked for has ended, then runs their `done` here. Quitting
    // calls it, so that the last file is on the disk before the program ends. Main thread.
    void finish();
    // Writes asked for that have not ended yet.
    size_t pending() const;
    // The memory of a file already written, to fill with the next one (empty when there is
    // none): a large file then costs the frame no fresh allocation. Its bytes are stale.
    std::vector<uint8_t> takeBuffer();
    // Memory for takeBuffer() to hand out, such as that of a file just read (kept if it is
    // larger than what the writer holds).
    void keepBuffer(std::vector<uint8_t> buffer);

    struct State;

private:
    friend DurableFileWriter& fileWriter();
    std::shared_ptr<State> state_;
};

}  // namespace eng
