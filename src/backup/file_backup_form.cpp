/*
 * Turns a dropped path into a background run, and the run's state into the text and numbers a
 * dialog shows. drop() checks the path against the settings and creates run_; repeated calls of
 * poll() then refresh view_ until the run has finished, when finish() takes run_ away and reports
 * the failures. A non-null run_ is what counts as running, so a further drop is refused until a
 * poll has seen the end. Changes to the settings mark the model as modified.
 */
#include "backup/file_backup_form.hpp"

#include "model/files.hpp"
#include "model/path.hpp"
#include "model/text.hpp"

#include <filesystem>
#include <system_error>

namespace tarvo {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view popSoundName = "Pop";

// The pattern is copied because a string_view need not end in a null; the temporary lives until
// formatText returns.
std::string format(std::string_view pattern, int a) {
    return formatText(std::string(pattern).c_str(), a);
}
std::string format(std::string_view pattern, int a, int b) {
    return formatText(std::string(pattern).c_str(), a, b);
}

// The path with the links of the folders above it resolved (the last
// component as it is: a link dropped is copied as a link).
std::string resolvedPath(const std::string& path) {
    const fs::path p = files::toPath(path);
    std::error_code error;
    // With `/home/me/link` pointing to `/srv/backup`, `/home/me/link/a.txt` becomes
    // `/srv/backup/a.txt`, which drop() can then recognise as lying in that root. On an error the
    // path is returned as given.
    const fs::path parent = fs::weakly_canonical(p.parent_path(), error);
    if (error || !p.has_filename()) {
        return path;
    }
    return files::pathText(parent / p.filename());
}

// Unlike resolvedPath, this follows the last component too: a root that is itself a link stands
// for the folder it points to.
std::string resolvedFolder(const std::string& folder) {
    std::error_code error;
    const fs::path real = fs::weakly_canonical(files::toPath(folder), error);
    return error ? folder : files::pathText(real);
}

// The top of the file system: "/", or on Windows a drive's root (or the
// current drive's, "\\").
bool isWholeFileSystem(const std::string& normal) {
#if defined(_WIN32)
    return normal == "\\" || normal == "/" || path::isDriveRoot(normal);
#else
    // An exact comparison, so the path must have gone through normalPath first; `//` or `/home/..`
    // would not match here.
    return normal == "/";
#endif
}

std::string failureList(const backup::PassResult& result) {
    std::string list;
    const std::size_t shown = std::min(result.failures.size(), FileBackupForm::reportedFailures);
    for (std::size_t i = 0; i < shown; ++i) {
        if (i > 0) {
            list += "\r\n";
        }
        list += escapeUndecodable(result.failures[i].path);
        list += ": ";
        list += result.failures[i].reason;
    }
    // The rest is worked out from failedCount, not from the kept list, which stops at 20. With 30
    // failures, 5 are listed and the line says 25 more; the list's size would give 15.
    if (result.failedCount > static_cast<int>(shown)) {
        list += format(FileBackupForm::moreFormat, result.failedCount - static_cast<int>(shown));
    }
    return list;
}

} // namespace

FileBackupForm::FileBackupForm(AppState& state, Ui& ui, ActionSounds& sounds, std::string startPath,
                               bool closeWhenDone)
    : Form("file backup"), state_(state), ui_(ui), sounds_(sounds),
      startPath_(std::move(startPath)), closeWhenDone_(closeWhenDone) {}

// Destroying run_ cancels a run still going and joins its thread, so this can block until the pass
// stops. No report is shown then.
FileBackupForm::~FileBackupForm() = default;

std::string_view FileBackupForm::enableButtonText() const {
    return state_.settings.FileBackupEnabled ? enabledText : disabledText;
}

void FileBackupForm::toggleEnabled() {
    // Read only when something is dropped, so switching off does not stop a run already going.
    state_.settings.FileBackupEnabled = !state_.settings.FileBackupEnabled;
    state_.model.markModified();
}

void FileBackupForm::setRootFolder() {
    const std::optional<std::string> chosen =
        ui_.chooseFolder({std::string(rootBoxTitle), state_.settings.FileBackupRootDir});
    if (!chosen) {
        return;
    }
    std::string root = *chosen;
    // Trailing separators go, so `/srv/backup//` is stored as `/srv/backup`. The size test keeps
    // `/` from becoming empty, which would mean no root, and a drive's root keeps its separator.
    while (root.size() > 1 && path::isSeparator(root.back()) && !path::isDriveRoot(root)) {
        root.pop_back();
    }
    // The root is kept with the configuration, so a new one is a change of
    // it, or closing would forget it.
    if (root != state_.settings.FileBackupRootDir) {
        state_.settings.FileBackupRootDir = root;
        state_.model.markModified();
    }
    showMessage(state_, ui_,
                message(std::string(rootSetText) + escapeUndecodable(root), rootSetCaption,
                        MessageButtons::Ok, MessageIcon::Exclamation));
}

void FileBackupForm::showRootFolder() {
    const std::string& root = state_.settings.FileBackupRootDir;
    showMessage(state_, ui_,
                message(root.empty() ? std::string(rootUnsetText) : escapeUndecodable(root),
                        rootCaption, MessageButtons::Ok, MessageIcon::Exclamation));
}

void FileBackupForm::showHelp() {
    showMessage(state_, ui_,
                message(helpText, helpCaption, MessageButtons::Ok, MessageIcon::Information));
}

bool FileBackupForm::drop(const std::string& dropped, bool copyFiles, bool copySubFolders) {
    // Refused without a message, unlike the checks below.
    if (running()) {
        return false;
    }
    const auto refuse = [this](std::string_view text, std::string_view caption,
                               MessageIcon icon = MessageIcon::Stop) {
        showMessage(state_, ui_, message(text, caption, MessageButtons::Ok, icon));
        return false;
    };
    if (!state_.settings.FileBackupEnabled) {
        return refuse(offText, offCaption, MessageIcon::Exclamation);
    }
    // A reference to the setting itself, so clearing it below changes the configuration.
    std::string& root = state_.settings.FileBackupRootDir;
    if (root.empty()) {
        return refuse(noRootText, noRootCaption);
    }
    const std::string path = backup::normalPath(dropped);
    if (isWholeFileSystem(path)) {
        return refuse(wholeSystemText, notAllowedCaption);
    }
    // Both spellings are compared: the first test takes the paths as written, the second finds a
    // root reached through a link. Without them a run could copy the backup into itself.
    if (backup::isWithin(path, root) ||
        backup::isWithin(resolvedPath(path), resolvedFolder(root))) {
        return refuse(inRootText, notAllowedCaption);
    }
    std::error_code error;
    // is_directory with an error code returns false on failure instead of throwing, so a root that
    // cannot be examined counts as missing. The setting is then emptied, and the next drop stops
    // at the noRootText check.
    if (!files::toPath(root).is_absolute() || !fs::is_directory(files::toPath(root), error)) {
        root.clear();
        state_.model.markModified();
        return refuse(missingRootText, noRootCaption);
    }
    if (copyFiles) {
        sounds_.playActionSound(popSoundName);
    }
    // Clears the last run's paths and bar, so the dialog starts at "0 Files" before the first
    // poll.
    view_ = {};
    view_.counter = format(countedFormat, 0);
    // The fields are given by position: the two flags are copy, then recurse, and swapping them
    // would still compile. The null cancel pointer is replaced by BackupRun's own flag. The root
    // is copied, so choosing another one during the run does not redirect it.
    run_ = std::make_unique<backup::BackupRun>(
        path, backup::PassOptions{root, copyFiles, copySubFolders, nullptr});
    return true;
}

FileBackupForm::View FileBackupForm::poll(bool* ended) {
    if (ended) {
        *ended = false;
    }
    if (!run_) {
        return view_;
    }
    const backup::BackupRun::Progress progress = run_->progress();
    // Tested before the view is refreshed, so after the end source and destination keep what the
    // last earlier poll showed.
    if (progress.finished) {
        finish();
        if (ended) {
            *ended = true;
        }
        return view_;
    }
    view_.source = escapeUndecodable(progress.step.source);
    view_.destination = escapeUndecodable(progress.step.destination);
    view_.progressShown = progress.copying;
    view_.progressMaximum = progress.total;
    // The total is unknown while counting, so the bar stays at 0 until copying starts.
    view_.progressValue = progress.copying ? progress.step.handled : 0;
    view_.counter = progress.copying
                        ? format(countedFormat, progress.step.handled) + std::string(copiedSuffix)
                        : format(countedFormat, progress.step.handled);
    return view_;
}

void FileBackupForm::finish() {
    run_->wait();
    // Emptying run_ before any message is shown means a poll() or drop() made while the box is
    // open finds no run, and the failures are reported once. The local pointer keeps the run
    // alive, because `result` refers into it.
    const std::unique_ptr<backup::BackupRun> run = std::move(run_);
    const bool copying = run->copyingRan();
    const backup::PassResult& result = copying ? run->copied() : run->counted();
    // A cancel during counting leaves copying false and shows in counted(); one during copying
    // shows only in the copying pass's result.
    const bool stopped = run->counted().cancelled || result.cancelled;
    view_.progressShown = false;
    view_.progressValue = 0;
    if (stopped) {
        view_.counter = copying ? format(stoppedFormat, result.succeeded(), run->counted().handled)
                                : format(stoppedCountFormat, result.handled);
    } else if (result.failedCount > 0) {
        // handled includes failed items. With 10 handled and 2 failed, a copy reads "8 Files
        // Copied, 2 Failed", while a count reads "10 Files, 2 Not Read".
        view_.counter = format(copying ? failedFormat : unreadFormat,
                               copying ? result.succeeded() : result.handled, result.failedCount);
    } else {
        view_.counter = format(countedFormat, result.handled) +
                        (copying ? std::string(copiedSuffix) : std::string());
    }
    // Tested apart from the counter's cases, so a stopped run still reports the failures it met.
    if (result.failedCount > 0) {
        std::string text = stopped ? std::string(stoppedText) : std::string();
        text += format(copying ? failedFormatText : unreadFormatText, result.failedCount,
                       result.handled);
        text += failureList(result);
        showMessage(state_, ui_,
                    message(text, copying ? failedCaption : unreadCaption, MessageButtons::Ok,
                            MessageIcon::Stop));
    }
}

void FileBackupForm::cancel() {
    if (run_) {
        // Only sets the flag. run_ stays until a poll finds the run finished, so running() remains
        // true for a while.
        run_->cancel();
    }
}

void FileBackupForm::waitForRun() {
    if (run_) {
        // Does not report or release the run; the next poll() does both.
        run_->wait();
    }
}

std::string_view FileBackupForm::controlHelp(Control control) {
    switch (control) {
    case Control::Picture:
        return "Drop a file or a folder here to copy it into the root folder, in the same "
               "folders as it is in now.";
    case Control::Counter:
        return "The number of files and folders counted, and then copied. When some could "
               "not be copied, it says how many.";
    case Control::Source:
        return "The file or folder being handled.";
    case Control::Destination:
        return "Where the file or folder being handled is copied to, below the root folder.";
    case Control::CopyFiles:
        return "Check to copy the files. Clear it to only count and show what a drop would "
               "copy.";
    case Control::SubFolders:
        return "Check to copy a dropped folder with all its sub-folders and theirs. Clear it "
               "to copy only the files directly in the dropped folder.";
    case Control::Progress:
        return "How much of the backup is done.";
    case Control::Enable:
        return "Turns file backup on or off. While it is off, nothing dropped is copied, "
               "here or onto the rolled-up main window.";
    case Control::Help:
        return "Explains how the file backup utility works.";
    // Leaves the switch for the return below it, which also gives the function a result for a
    // value outside the enumeration.
    case Control::Cancel:
        break;
    }
    return "Stops a running backup (a file being copied at that moment keeps its older "
           "copy); when no backup is running, closes the dialog.";
}

} // namespace tarvo
