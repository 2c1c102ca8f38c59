/*
 * Runs a counting pass and then, if wanted and not cancelled, a copying pass on a thread the
 * constructor starts. The thread publishes each step under the mutex, and progress() copies it
 * out. The two results are returned without the lock, so a caller must first see finished or call
 * wait().
 */
#include "backup/backup_run.hpp"

#include <utility>

namespace tarvo::backup {

BackupRun::BackupRun(std::string path, PassOptions options)
    : path_(std::move(path)), options_(std::move(options)) {
    options_.cancel = &cancel_;
    thread_ = std::thread([this] { work(); });
}

BackupRun::~BackupRun() {
    cancel();
    wait();
}

void BackupRun::wait() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

BackupRun::Progress BackupRun::progress() const {
    const std::lock_guard lock(mutex_);
    return progress_;
}

void BackupRun::work() {
    const auto follow = [this](const Step& step) {
        const std::lock_guard lock(mutex_);
        progress_.step = step;
    };
    PassOptions counting = options_;
    counting.copy = false;
    PassResult counted = runPass(path_, counting, follow);
    const bool copy = options_.copy && !counted.cancelled;
    {
        const std::lock_guard lock(mutex_);
        counted_ = std::move(counted);
        // Total, copying and the cleared step change under one lock, so no poll pairs copying with
        // the counting pass's last step.
        progress_.total = counted_.handled;
        progress_.copying = copy;
        progress_.step = {};
        copyingRan_ = copy;
    }
    PassResult copied;
    if (copy) {
        copied = runPass(path_, options_, follow);
    }
    const std::lock_guard lock(mutex_);
    copied_ = std::move(copied);
    progress_.finished = true;
}

} // namespace tarvo::backup
