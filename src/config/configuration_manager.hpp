#pragma once

#include "config/configuration_file.hpp"
#include "model/files.hpp"
#include "model/services.hpp"
#include "model/view_events.hpp"
#include "platform/profile.hpp"
#include "state/app_state.hpp"

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// Whether a name can be the file title of a configuration: not empty once
// trimmed, no path separator, not "." or "..", no NUL, and short enough for
// every file of the configuration (maxConfigurationNameLength bytes). On
// Windows also none of <>:"|?* or a control character, no trailing dot or
// blank, and no device name (CON, PRN, AUX, NUL, COM1-9, LPT1-9).
bool isValidConfigurationName(std::string_view name);

// How long the file of the configuration in use must stay unchanged on
// disk before it is looked at again: a sync tool writes it in several steps.
inline constexpr int configurationSettleMilliseconds = 500;

// The text of "Want Some Buttons?", naming these installed programs.
std::string starterQuestion(const std::vector<std::string>& programs);

// The named configurations of the program folder and the commands that
// create, save, load, rename and delete them.
class ConfigurationManager {
public:
    ConfigurationManager(AppState& state, const Services& services, Profile& profile);

    // The configurations of the program folder, without the companion files,
    // in name order.
    std::vector<std::string> configurationNames() const;
    int configurationCount() const { return static_cast<int>(configurationNames().size()); }

    // The name to open at start-up: the one last used when its file is still
    // there, else "Buttons".
    void chooseStartupConfiguration();
    // Loads the start-up configuration (the only one, when there is exactly
    // one). True when the starter categories should be offered.
    bool loadStartupConfiguration();
    // The same in steps (see ConfigurationLoad): begun, the category shown
    // first is in place and the window has the file's settings; each step()
    // of the load fills one more category and is false once none is left;
    // endStartupLoad() reads the rest and tells whether the starter
    // categories should be offered. The load is in `load` by the time the
    // window is told of the new model.
    void beginStartupLoad(std::unique_ptr<ConfigurationLoad>& load);
    // Reads the file of the configuration chosen to start with on a thread
    // of its own while the windows are made; beginStartupLoad() takes the
    // text from there when it loads that file.
    void readStartupFileAhead();
    bool endStartupLoad(ConfigurationLoad& load);

    // The common body of loading (`newConfiguration` false: `settings` says
    // whether the file's settings are read) and creating (`settings` says
    // whether the current settings are kept).
    void replaceModel(bool newConfiguration, bool settings);

    // False when the configuration in use was modified and could not be
    // saved first: then nothing changes.
    bool switchToConfiguration(std::string_view name);
    bool saveConfiguration();
    // True when the copy was written.
    bool saveConfigurationAs(std::string_view proposedName);
    void backupConfiguration();
    void loadConfigurationDialog();
    void createConfiguration();
    void renameConfigurationDialog();
    bool renameConfigurationFiles(std::string_view oldName, std::string_view newName);
    void deleteConfigurationDialog();
    bool deleteConfigurationFiles(std::string_view name);

    // The configuration in use is open read-only: another TARVO had it in
    // use when it was opened. It is never saved over; Save offers another
    // name, which then becomes the configuration in use.
    bool readOnly() const { return readOnly_; }
    // The lock file that says a configuration is in use: ".<name>.cfg.lock"
    // beside its file (hidden, and no ".cfg" the list of configurations
    // would take). The program holds the lock of the configuration in use.
    std::string lockPath(std::string_view name = {}) const;

    // The starter categories, which the features above make: the names of
    // the installed programs the question mentions, and what a Yes makes.
    struct StarterSet {
        std::function<std::vector<std::string>()> programNames;
        std::function<void()> make;
    };
    StarterSet starterSet;
    // "Want Some Buttons?": true on Yes, when the starter set is made.
    bool offerStarterCategories();
    // Save enabled: modified, or a window switch changed since the last save.
    bool canSave() const;
    // What the main window does when it closes: saves a modified
    // configuration. When that fails the user chooses to close without
    // saving or to stay; false when the window is to stay open.
    bool saveBeforeClose();

    // What fileChangedOnDisk() did.
    enum class DiskChange {
        None,     // nothing new of another program's: the program's own save, or no file
        Reloaded, // read again, the same category shown
        Asked,    // changed here too: the user chose as before a save over it
        Kept,     // it cannot be read: the configuration stays as it is, and the user is told
        Later,    // a load, a save or a box is under way: to be looked at again later
    };
    // The file of the configuration in use may have been changed by another
    // program (a folder kept in sync with other machines): with nothing
    // unsaved here it is read again; with unsaved changes the user chooses,
    // before anything is written, as a save over it asks.
    DiskChange fileChangedOnDisk();

private:
    MessageResult ask(Message message);
    bool refuseName(std::string_view name);
    // Saves the configuration in use under its own name; over a file that is
    // kept because it cannot be read, offers Save As instead. True when the
    // configuration was written, there or under the other name.
    bool saveCurrent();
    // Deletes the file, telling the user when it cannot be deleted.
    bool removeFile(const std::string& file);
    std::optional<std::string> chooseConfigurationFile(FileBox box);
    void configurationsChanged();

    // A configuration about to be opened, with its lock.
    struct Claim {
        std::string name;
        files::FileLock lock;
        bool readOnly = false;
        // The configuration in use already, whose lock the program holds.
        bool held = false;
    };
    // Takes the lock of the configuration `name` for opening it. When
    // another TARVO holds it the user opens it read-only or chooses another
    // (whose lock is then asked for in turn), or, with `mayCancel`, cancels:
    // nothing then.
    std::optional<Claim> claim(std::string name, bool mayCancel);
    // The claimed configuration becomes the one in use (the lock of the one
    // before is let go); its file is looked at as the load is about to read it.
    void adopt(Claim claimed);
    // Takes the lock of a configuration about to be written, renamed or
    // deleted. When another TARVO holds it the user is told, and nothing is
    // taken: false.
    bool lockFor(std::string_view name, files::FileLock& lock);
    // What the user is told of the holder of a lock.
    static std::string holderText(const files::LockOwner& holder);
    // Writes the configuration in use to its file and looks at the file as
    // written.
    bool writeCurrent();
    // The other program changed the file since the load: the user keeps
    // theirs under another name, writes over it, or loads the file.
    // `saving` false: asked as the change is seen, not from a save.
    bool saveOverChangedFile(const std::string& file, bool saving = true);
    // Reads the file of the configuration in use again (`text` when it has
    // been read already, as loadedStamp_ says), showing the category shown now: the one at the
    // same place when it is still there, else the one of the same name.
    void takeFile(std::optional<ConfigurationText> text = std::nullopt);
    // Saves a read-only configuration: under another name, never over it.
    bool saveReadOnly();
    // Writes the configuration in use under the first free "<name> (N)"
    // and makes that the configuration in use; tells the user.
    bool saveUnderFreeName();
    // The first "<name> (N)" with no file and no other TARVO holding it, and
    // its lock; nothing when there is none.
    std::optional<Claim> freeCopyName();

    AppState& state_;
    const Services& services_;
    Profile& profile_;
    files::FileLock lock_;
    bool readOnly_ = false;
    // The file of the configuration in use as it was loaded or last saved.
    files::FileStamp loadedStamp_;
    // The file as fileChangedOnDisk() last looked at it, so that one change
    // is reported or asked about once.
    files::FileStamp seenStamp_;
    struct FileRead {
        std::string path;
        files::FileStamp stamp;
        std::optional<ConfigurationText> text;
        std::error_code error;
    };
    std::future<FileRead> startupFile_;
};

} // namespace tarvo
