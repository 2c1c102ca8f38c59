#pragma once

#include "backup/backup_pass.hpp"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace tarvo::backup {

// One run of the utility on its own thread: the counting pass, then, when
// copying, the copying pass. The window asks how far it has come and may
// cancel it; the run stops before its next item (or in the middle of a
// file, which is then left as it was).
class BackupRun {
public:
    struct Progress {
        bool copying = false;
        Step step;
        // The count of the counting pass, once it is known.
        int total = 0;
        bool finished = false;
    };

    BackupRun(std::string path, PassOptions options);
    // Cancels a run still going and waits for its thread.
    ~BackupRun();
    BackupRun(const BackupRun&) = delete;
    BackupRun& operator=(const BackupRun&) = delete;

    Progress progress() const;
    void cancel() { cancel_ = true; }
    // Waits for the run's end.
    void wait();

    // Once finished: the passes' results (the copying pass's empty when it
    // did not run).
    const PassResult& counted() const { return counted_; }
    const PassResult& copied() const { return copied_; }
    bool copyingRan() const { return copyingRan_; }

private:
    void work();

    std::string path_;
    PassOptions options_;
    std::atomic<bool> cancel_{false};
    mutable std::mutex mutex_;
    Progress progress_;
    PassResult counted_;
    PassResult copied_;
    bool copyingRan_ = false;
    std::thread thread_;
};

} // namespace tarvo::backup
