#pragma once

#include "backup/backup_run.hpp"
#include "model/ui.hpp"
#include "state/app_state.hpp"
#include "state/form.hpp"
#include "state/sounds.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace tarvo {

// The rules of the " File Backup" dialog: what a drop starts, the run's
// counter and progress, the report at its end, the enable button and the
// root folder commands. The widget shows what this says.
class FileBackupForm final : public Form {
public:
    static constexpr std::string_view title = " File Backup";

    static constexpr std::string_view enabledText = "File Backup Enabled";
    static constexpr std::string_view disabledText = "File Backup Disabled";

    static constexpr std::string_view noRootText = "The root folder has not been defined";
    static constexpr std::string_view noRootCaption = "No root folder";
    static constexpr std::string_view missingRootText = "The root folder does not exist";
    static constexpr std::string_view inRootText = "Can't copy files from the root folder";
    static constexpr std::string_view notAllowedCaption = "Operation Not Allowed";
    static constexpr std::string_view wholeSystemText =
        "Can't copy the whole file system: drop the files and folders to back up";
    static constexpr std::string_view offText =
        "File backup is disabled. Press \"File Backup Disabled\" to enable it, then drop the "
        "file again.";
    static constexpr std::string_view offCaption = "File Backup Disabled";

    static constexpr std::string_view rootBoxTitle = "Select the Root Folder";
    static constexpr std::string_view rootSetText = "The root folder is now:\r\n   ";
    static constexpr std::string_view rootSetCaption = "Root Folder Has Been Defined";
    static constexpr std::string_view rootUnsetText =
        "The root folder for file backups has not been defined";
    static constexpr std::string_view rootCaption = "Root Folder";

    // The counter: "%d Files" while counting, "%d Files Copied" while copying.
    static constexpr std::string_view countedFormat = "%d Files";
    static constexpr std::string_view copiedSuffix = " Copied";
    static constexpr std::string_view failedFormat = "%d Files Copied, %d Failed";
    static constexpr std::string_view unreadFormat = "%d Files, %d Not Read";
    static constexpr std::string_view stoppedFormat = "Stopped: %d of %d Files Copied";
    static constexpr std::string_view stoppedCountFormat = "Stopped: %d Files Counted";

    // The report of a run that met failures: how many, then the first few
    // with the system's reason.
    static constexpr std::string_view failedCaption = "Backup Incomplete";
    static constexpr std::string_view failedFormatText =
        "%d of the %d items were not backed up:\r\n\r\n";
    static constexpr std::string_view unreadCaption = "Files Not Read";
    static constexpr std::string_view unreadFormatText =
        "%d of the %d items could not be read:\r\n\r\n";
    static constexpr std::string_view stoppedText = "The backup was stopped before its end. ";
    static constexpr std::string_view moreFormat = "\r\n... and %d more.";
    static constexpr std::size_t reportedFailures = 5;

    static constexpr std::string_view helpCaption = "File Backup Utility";
    static constexpr std::string_view helpText =
        "Drop any file into the basketball net, and it will be copied to the ROOT folder, "
        "which you set with File->Set Root Folder.\r\n\r\n"
        "The folder structure in which the file resides is reproduced in the root folder. "
        "For example, the file /home/me/Documents/A/B/C/MyFile.dat with the root folder "
        "/media/me/MyBackup is copied to "
        "/media/me/MyBackup/home/me/Documents/A/B/C/MyFile.dat.\r\n\r\n"
        "Folders that are missing in the root folder are created automatically.\r\n\r\n"
        "Drop a folder, and all of its files are copied; check \"Copy Everything in Sub "
        "Folders\" to copy its whole contents, sub-folders and all. Symbolic links are "
        "copied as links. Each file keeps its permissions and modification time, and an "
        "older copy is replaced only once the new one is complete.\r\n\r\n"
        "The utility is most useful with a root folder on another drive (a second disk, a "
        "USB stick or a network share). This enables you to maintain an identical set of "
        "files on the other drive.";

    // What the dialog shows of a run.
    struct View {
        std::string counter;
        std::string source;
        std::string destination;
        bool progressShown = false;
        int progressMaximum = 0;
        int progressValue = 0;
    };

    // `startPath`: what to back up as the dialog opens (empty: nothing);
    // `closeWhenDone`: the dialog closes after that run.
    FileBackupForm(AppState& state, Ui& ui, ActionSounds& sounds, std::string startPath = {},
                   bool closeWhenDone = false);
    ~FileBackupForm() override;
    FileBackupForm(const FileBackupForm&) = delete;
    FileBackupForm& operator=(const FileBackupForm&) = delete;

    const std::string& startPath() const { return startPath_; }
    bool closeWhenDone() const { return closeWhenDone_; }

    std::string_view enableButtonText() const;
    // Backup on or off; a change of the configuration.
    void toggleEnabled();

    void setRootFolder();
    void showRootFolder();
    void showHelp();

    // A dropped path (or the one given at the start): the checks, then the
    // run on its own thread. False when it was refused (and said why).
    bool drop(const std::string& path, bool copyFiles, bool copySubFolders);

    bool running() const { return run_ != nullptr; }
    // The run's state now. The poll that finds it ended reports its
    // failures and sets `ended`.
    View poll(bool* ended = nullptr);
    // Asks the run to stop before its next item.
    void cancel();
    // Blocks until the run ends (the tests' way of waiting).
    void waitForRun();

    // What F1 or a right click on a control of the dialog explains.
    enum class Control {
        Picture,
        Counter,
        Source,
        Destination,
        CopyFiles,
        SubFolders,
        Progress,
        Enable,
        Help,
        Cancel
    };
    static std::string_view controlHelp(Control control);

private:
    void finish();

    AppState& state_;
    Ui& ui_;
    ActionSounds& sounds_;
    std::string startPath_;
    bool closeWhenDone_;
    std::unique_ptr<backup::BackupRun> run_;
    View view_;
};

} // namespace tarvo
