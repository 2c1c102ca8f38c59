/*
 * Carries out what a user does with whole configurations: opening one at the start, switching,
 * saving, copying, creating, renaming and deleting. A name is first locked through claim() or
 * lockFor(); adopt() then makes it the one in use and stamps its file, and replaceModel() or a
 * ConfigurationLoad fills the model. lock_, readOnly_, loadedStamp_ and the current name describe
 * one and the same configuration, so they have to change together. saveCurrent() compares the file
 * with loadedStamp_ before it writes, so that another program's changes are not overwritten
 * unasked.
 */
#include "config/configuration_manager.hpp"

#include "config/configuration_file.hpp"
#include "model/files.hpp"
#include "model/path.hpp"
#include "model/text.hpp"

#include <algorithm>
#include <filesystem>
#include <future>

namespace tarvo {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view configurationFilter = "Tarvo Configuration Files (*.cfg)|*.cfg|";
constexpr std::string_view configurationExtension = "cfg";
// Used when the profile records no configuration that can still be opened. Its file need not
// exist: a missing file loads as an empty configuration.
constexpr std::string_view defaultConfigurationName = "Buttons";
// The profile value that names the configuration used last. It is rewritten whenever another one
// comes into use or the current one is renamed, and chooseStartupConfiguration() reads it back.
constexpr std::string_view lastConfigValue = "TarvoLastConfig";

constexpr const char* notExistText = "The specified configuration (%s) does not exist";
constexpr std::string_view notExistCaption = "Configuration Doesn't Exist";
constexpr const char* alreadyExistsText = "A configuration named \"%s\" already exists.";
constexpr std::string_view alreadyExistsCaption = "Configuration Already Exists";
constexpr std::string_view useCurrentSettingsText =
    "Would you like the new configuration to use the same settings "
    "(button layout, options, etc.) as the current configuration, or "
    "would you like the default settings used?\r\n\r\n"
    "Press \"Yes\" if you want the same settings used, "
    "or \"No\" to use the default settings.";
constexpr std::string_view useCurrentSettingsCaption = "Use Current Settings?";
constexpr const char* overwriteText =
    "The specified configuration - \"%s\" - already exists.\r\n\r\n"
    "Renaming the configuration will overwrite the existing one. "
    "Do you want to continue with the rename operation?";
constexpr std::string_view overwriteCaption = "Overwrite Existing Configuration?";
constexpr std::string_view cannotDeleteCurrentText = "You cannot delete the current configuration";
constexpr std::string_view cannotDeleteCurrentCaption = "Illegal Operation";
constexpr const char* deleteText = "Are you sure that you want to delete configuration \"%s\"";
constexpr std::string_view deleteCaption = "Delete Configuration?";
constexpr const char* deletedText = "Configuration \"%s\" has been deleted";
constexpr std::string_view deletedCaption = "Configuration Deleted";
#if defined(_WIN32)
// Windows takes fewer names for files: the device names are no files, with
// any extension, and a trailing dot or blank is dropped from a name.
constexpr const char* badNameText =
    "\"%s\" cannot be the name of a configuration.\r\n\r\n"
    "A name must not be empty, must not be \".\" or \"..\", must not contain \"%c\", \"/\", "
    "\":\", \"*\", \"?\", \"\"\", \"<\", \">\", \"|\" or a control character, must not end in a "
    "dot or a blank, must not be a device name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to "
    "LPT9) and must not be longer than %d bytes.";
#else
// Takes the name, the path separator as a character and the longest length as an int, in this
// order. The Windows text above takes the same three, as refuseName() formats either one.
constexpr const char* badNameText =
    "\"%s\" cannot be the name of a configuration.\r\n\r\n"
    "A name must not be empty, must not be \".\" or \"..\", must not contain \"%c\" and "
    "must not be longer than %d bytes.";
#endif
constexpr std::string_view badNameCaption = "Invalid Configuration Name";
// Followed by the names of programs found on this machine, as
// " (Mines, Calculator, etc.)", and the question mark.
constexpr std::string_view starterText =
    "Would you like TARVO to attempt to create some categories "
    "which will contain buttons for launching several of the standard "
    "Linux games and utility programs installed on this computer";
constexpr std::string_view starterCaption = "Want Some Buttons?";
constexpr const char* unreadableSaveText =
    "The configuration file\r\n\r\n%s\r\n\r\ncannot be read (%s). It is left as it is, and "
    "the configuration is not saved over it.\r\n\r\n"
    "Do you want to save the configuration under another name?";
constexpr std::string_view unreadableSaveCaption = "Save Under Another Name?";
constexpr const char* quitUnsavedText =
    "The configuration \"%s\" has not been saved: the changes made to it will be lost if "
    "TARVO closes now.\r\n\r\n"
    "Press \"Yes\" to close without saving, or \"No\" to keep TARVO open.";
constexpr std::string_view quitUnsavedCaption = "Close Without Saving?";
constexpr const char* copyFailedText = "Unable to copy the configuration file %s to %s: %s.";
constexpr std::string_view copyFailedCaption = "Save Failed";
constexpr const char* deleteFailedText = "Unable to delete the file %s: %s.";
constexpr std::string_view deleteFailedCaption = "Delete Failed";

// No blank stands before the second %s: it takes holderText(), which brings its own leading blank
// or is empty.
constexpr const char* inUseText =
    "The configuration \"%s\" is in use by another TARVO%s. What either of you saves would "
    "undo the other's changes.\r\n\r\n"
    "You can open it read-only (TARVO then never saves over it, and offers to save your "
    "changes under another name), or choose another configuration.";
constexpr std::string_view inUseCaption = "Configuration In Use";
constexpr std::string_view openReadOnlyAnswer = "Open Read-Only";
constexpr std::string_view chooseAnotherAnswer = "Choose Another...";
constexpr std::string_view cancelAnswer = "Cancel";
constexpr const char* inUseRefusedText =
    "The configuration \"%s\" is in use by another TARVO%s, so it is left as it is.\r\n\r\n"
    "Close it in that TARVO first, or choose another name.";
constexpr const char* holderProcessHostText = " (process %ld on %s)";
constexpr const char* holderProcessText = " (process %ld)";
constexpr const char* holderHostText = " (on %s)";
constexpr const char* readOnlySaveText =
    "The configuration \"%s\" is open read-only: another TARVO had it in use when it was "
    "opened, and saving over it would undo that program's changes.\r\n\r\n"
    "Do you want to save your configuration under another name?";
constexpr std::string_view readOnlySaveCaption = "Configuration Is Read-Only";
constexpr const char* saveAsFreeNameAnswer = "Save as \"%s\"";
constexpr std::string_view saveAsAnswer = "Save As...";
constexpr const char* changedText =
    "The configuration file\r\n\r\n%s\r\n\r\nhas been changed by another program since "
    "TARVO loaded it. Saving over it now would undo those changes.\r\n\r\n"
    "You can save yours under another name and keep both, save yours over the file, or load "
    "the file as the other program saved it, losing the changes made here.";
constexpr std::string_view changedCaption = "Configuration Changed Elsewhere";
constexpr const char* keepBothAnswer = "Save Mine as \"%s\"";
constexpr std::string_view writeOverAnswer = "Save Mine Over It";
constexpr std::string_view takeFileAnswer = "Load the File (Lose My Changes)";
constexpr const char* changedUnsavedText =
    "The configuration file\r\n\r\n%s\r\n\r\nhas been changed by another program, and the "
    "changes made here since TARVO loaded it are not saved yet.\r\n\r\n"
    "You can save yours under another name and keep both, save yours over the file, or load "
    "the file as the other program saved it, losing the changes made here.";
constexpr const char* reloadUnreadableText =
    "The configuration file\r\n\r\n%s\r\n\r\nhas been changed by another program, but it "
    "cannot be read (%s).\r\n\r\nTARVO keeps the configuration as it was, and asks before it "
    "saves over the file.";
constexpr std::string_view reloadUnreadableCaption = "Configuration Not Reloaded";
constexpr std::string_view notConfigurationReason = "it is not a TARVO configuration file";
constexpr const char* savedAsText =
    "Your configuration has been saved as \"%s\" in\r\n\r\n%s\r\n\r\nand is the "
    "configuration in use from now on. \"%s\" is left as it is.";
constexpr std::string_view savedAsCaption = "Saved Under Another Name";
// Takes the configuration's name three times and then the highest copy number.
constexpr const char* noFreeNameText =
    "The configuration \"%s\" cannot be saved under another name: \"%s (2)\" to \"%s "
    "(%d)\" are all taken. It has not been saved.";
constexpr std::string_view noFreeNameCaption = "Save Failed";
// The copies a configuration is saved as go up to "<name> (999)".
constexpr int lastCopyNumber = 999;

// The configuration's own file has to come first: renameConfigurationFiles() gives up when that
// copy fails, and must not have copied any companion by then.
constexpr ConfigurationKind allKinds[] = {ConfigurationKind::Configuration,
                                          ConfigurationKind::Recent, ConfigurationKind::Backup,
                                          ConfigurationKind::Saved};

// One file under both names (on a file system that ignores letter case),
// by its identity: the device and the file's number on it.
bool sameFile(const std::string& a, const std::string& b) {
    // Both files must be present, as a missing one has no identity to compare.
    const files::FileStamp first = files::stampOf(a);
    const files::FileStamp second = files::stampOf(b);
    return first.present && second.present && first.device == second.device &&
           first.inode == second.inode;
}

// "%m%d%y" of a date.
std::string shortDate(const LocalTime& t) {
    // 5 March 2024 gives "030524".
    return formatText("%02d%02d%02d", t.month, t.day, t.year % 100);
}

} // namespace

// Judges the name exactly as it would go into a file name. Trimming serves just the tests for an
// empty name and for the two dot names; length and characters are checked on the untrimmed name.
bool isValidConfigurationName(std::string_view name) {
    const std::string_view trimmed = trim(name);
    // The length counts bytes, not characters. The limit leaves room for the longest suffix a file
    // of the configuration can get: ".cfg.damaged." (13), three digits and ".saving-XXXXXX" (14)
    // make 30, so 255 - 30 = 225 bytes remain for the name.
    if (trimmed.empty() || trimmed == "." || trimmed == ".." ||
        name.size() > maxConfigurationNameLength) {
        return false;
    }
    // A separator would turn the name into a path to another folder, and a null would cut the name
    // short wherever it is passed on as a C string.
    if (std::any_of(name.begin(), name.end(),
                    [](char c) { return c == '\0' || path::isSeparator(c); })) {
        return false;
    }
#if defined(_WIN32)
    // back() needs a name with at least one character, which the test for an empty name above has
    // made sure of.
    if (std::any_of(name.begin(), name.end(),
                    [](char c) {
                        // Without the cast, bytes of 0x80 and above would be negative where char
                        // is signed, and letters outside ASCII would count as control characters.
                        return static_cast<unsigned char>(c) < 0x20 ||
                               std::string_view("<>:\"|?*").find(c) != std::string_view::npos;
                    }) ||
        name.back() == '.' || name.back() == ' ') {
        return false;
    }
    // A device name before the first dot, as "NUL.cfg" and "com1.old.cfg" are.
    std::string_view base = name.substr(0, name.find('.'));
    // Blanks before the dot do not hide a device name: "NUL .txt" gives "NUL " and then "NUL".
    // When the base is nothing but blanks, npos + 1 wraps to 0 and the base becomes empty.
    base = base.substr(0, base.find_last_not_of(' ') + 1);
    constexpr std::string_view devices[] = {"CON", "PRN", "AUX", "NUL"};
    for (const std::string_view device : devices) {
        if (equalsNoCase(base, device)) {
            return false;
        }
    }
    // Just the digits 1 to 9 make a device: "COM1" is refused, while "COM0" fails the digit test
    // and "COM10" the length test, so both may be used.
    if (base.size() == 4 &&
        (equalsNoCase(base.substr(0, 3), "COM") || equalsNoCase(base.substr(0, 3), "LPT")) &&
        base[3] >= '1' && base[3] <= '9') {
        return false;
    }
#endif
    return true;
}

ConfigurationManager::ConfigurationManager(AppState& state, const Services& services,
                                           Profile& profile)
    : state_(state), services_(services), profile_(profile) {}

MessageResult ConfigurationManager::ask(Message m) {
    return showMessage(state_, services_.ui, m);
}

// The model can be without a view, so the events pointer is tested here and at its other uses.
void ConfigurationManager::configurationsChanged() {
    if (ViewEvents* events = state_.model.viewEvents()) {
        events->configurationsChanged();
    }
}

// Mind the sense of the result: true means the name was refused and the user has been told why, so
// callers stop on true.
bool ConfigurationManager::refuseName(std::string_view name) {
    if (isValidConfigurationName(name)) {
        return false;
    }
    // The view is copied to a string because %s needs a terminating null, and the limit is cast
    // because %d takes an int, not a size_t.
    ask(message(formatText(badNameText, std::string(name).c_str(), path::separator(),
                           static_cast<int>(maxConfigurationNameLength)),
                badNameCaption, MessageButtons::Ok, MessageIcon::Stop));
    return true;
}

// Lists the titles of the .cfg files in the program folder, leaving out the companions. A folder
// that cannot be read gives an empty list, and an error on the way ends the list with what was
// found so far.
std::vector<std::string> ConfigurationManager::configurationNames() const {
    std::vector<std::string> names;
    // is_regular_file() below writes to the same code, but increment() sets it anew before the
    // loop condition looks at it. One entry that cannot be examined is therefore skipped and does
    // not end the listing.
    std::error_code ec;
    for (fs::directory_iterator it(files::toPath(state_.programFolder), ec), end; !ec && it != end;
         it.increment(ec)) {
        const std::string file = files::pathText(it->path().filename());
        // Five characters are the shortest name with a title, as "a.cfg"; the length is tested
        // before the index size() - 4 is used. A bare ".cfg" has four and is passed over.
        if (!path::hasExtension(file, configurationExtension) || file.size() < 5 ||
            file[file.size() - 4] != '.' || !it->is_regular_file(ec)) {
            continue;
        }
        const std::string title(path::fileTitle(file));
        // The marks are looked for anywhere in the title, not just at its end: "Work_Backup" and
        // "Work_Backup2" are both left out.
        if (title.find("_Recent") == std::string::npos &&
            title.find("_Backup") == std::string::npos &&
            title.find("_Saved") == std::string::npos) {
            names.push_back(title);
        }
    }
    // The file system gives no useful order; the menu lists them by name.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        // Letter case is ignored for ASCII letters alone. Names that differ in nothing else
        // compare equal and come in no fixed order, since std::sort is not stable.
        return toLowerAscii(a) < toLowerAscii(b);
    });
    return names;
}

// The lock is a hidden-style file beside the configuration: "Buttons" gives ".Buttons.cfg.lock" in
// the program folder. A save replaces the .cfg itself by a new file, while this one stays where it
// is. An empty name stands for the configuration in use, as in configurationPath().
std::string ConfigurationManager::lockPath(std::string_view name) const {
    const std::string file = configurationPath(state_, ConfigurationKind::Configuration, name);
    return path::join(path::parentFolder(file), "." + std::string(path::fileName(file)) + ".lock");
}

// Says as much about the holder as its lock tells: process 812 on host "desk" gives " (process 812
// on desk)", and an owner with neither gives an empty text. The leading blank belongs to the
// result because the messages put it directly after "TARVO".
std::string ConfigurationManager::holderText(const files::LockOwner& holder) {
    if (holder.pid > 0 && !holder.host.empty()) {
        return formatText(holderProcessHostText, holder.pid, holder.host.c_str());
    }
    if (holder.pid > 0) {
        return formatText(holderProcessText, holder.pid);
    }
    if (!holder.host.empty()) {
        return formatText(holderHostText, holder.host.c_str());
    }
    return {};
}

// Obtains the right to open a configuration and asks the user for as long as another TARVO holds
// it. It changes none of the manager's members, so a caller can still give up; adopt() puts the
// claim into effect. The name in the result can differ from the one asked for, since the user may
// choose another. Nothing comes back just for Cancel, which is offered only with `mayCancel`.
std::optional<ConfigurationManager::Claim> ConfigurationManager::claim(std::string name,
                                                                       bool mayCancel) {
    for (;;) {
        const std::string wanted = lockPath(name);
        // The lock is held already. The claim then carries no lock, just the `held` mark, which
        // tells adopt() to leave lock_ and readOnly_ as they are.
        if (lock_.held() && lock_.path() == wanted) {
            Claim kept;
            kept.name = std::move(name);
            kept.held = true;
            return kept;
        }
        files::LockAttempt attempt = files::tryLock(wanted);
        if (attempt.outcome != files::LockAttempt::Outcome::HeldElsewhere) {
            // No lock to be had there at all (a read-only folder, a file
            // system without locks): the configuration opens as before, and
            // a save still looks for another program's changes first.
            Claim claimed;
            claimed.name = std::move(name);
            claimed.lock = std::move(attempt.lock);
            return claimed;
        }
        Choice question;
        question.text = formatText(inUseText, name.c_str(), holderText(attempt.holder).c_str());
        question.caption = inUseCaption;
        question.icon = MessageIcon::Exclamation;
        question.answers = {std::string(openReadOnlyAnswer), std::string(chooseAnotherAnswer)};
        if (mayCancel) {
            question.answers.emplace_back(cancelAnswer);
        }
        // The number is a place in `answers`. Without a Cancel answer, Escape opens the
        // configuration read-only, because a caller that passes false for `mayCancel` relies on
        // getting a claim.
        question.escapeAnswer = mayCancel ? 2 : 0;
        question.unattendedAnswer = 0;
        const int answer = choose(state_, services_.ui, question);
        if (answer == 0) {
            Claim readOnly;
            readOnly.name = std::move(name);
            readOnly.readOnly = true;
            return readOnly;
        }
        // This answer exists only when Cancel was added above, so the claim cannot be empty
        // without `mayCancel`.
        if (answer == 2) {
            return std::nullopt;
        }
        FileBox box;
        box.title = "Specify the Name of the Configuration to Load";
        box.fileMustExist = true;
        const std::optional<std::string> other = chooseConfigurationFile(box);
        // The dialog yields a bare name, and the configuration of that name in the program folder
        // is what counts, whatever folder was browsed. A good name replaces the wanted one, and
        // the loop tries its lock next.
        if (other && isValidConfigurationName(*other) &&
            configurationExists(state_, ConfigurationKind::Configuration, *other)) {
            name = *other;
        }
        // Cancelled, or no such configuration: the question comes again.
    }
}

// Makes a claimed configuration the one in use: lock, read-only state, name and file stamp. It
// loads nothing; the caller fills the model afterwards. Changes to the old configuration must be
// saved before this call, as a later save goes to the new name.
void ConfigurationManager::adopt(Claim claimed) {
    // For a claim marked `held`, claimed.lock is empty, and moving it over lock_ would drop the
    // lock that covers this configuration.
    if (!claimed.held) {
        lock_ = std::move(claimed.lock);
        readOnly_ = claimed.readOnly;
    }
    // The path for the stamp below is that of the configuration in use, so the name has to be set
    // first.
    state_.currentConfigurationName = std::move(claimed.name);
    // Taken before the load reads the file: a change in between shows at
    // the next save as one made by another program, never the other way.
    loadedStamp_ = files::stampOf(configurationPath(state_, ConfigurationKind::Configuration));
    // What was noticed about the previous configuration's file says nothing about this one, so
    // fileChangedOnDisk() starts afresh.
    seenStamp_ = {};
}

// Locks a name for work on its files. False means the user has been told that another TARVO uses
// it. True does not promise that `lock` is held: it stays empty when lock_ covers the name already
// or when no lock can be had there. The caller keeps `lock` until its work on the files is done.
bool ConfigurationManager::lockFor(std::string_view name, files::FileLock& lock) {
    const std::string wanted = lockPath(name);
    // The lock held already, under this name or (letter case aside) as the
    // same file.
    if (lock_.held() && (lock_.path() == wanted || sameFile(lock_.path(), wanted))) {
        return true;
    }
    files::LockAttempt attempt = files::tryLock(wanted);
    // A configuration opened read-only stays refused even if the other TARVO has let go of it
    // since: what is in memory here may be older than what that program saved.
    if (attempt.outcome == files::LockAttempt::Outcome::HeldElsewhere ||
        (readOnly_ && equalsNoCase(name, state_.currentConfigurationName))) {
        ask(message(formatText(inUseRefusedText, std::string(name).c_str(),
                               holderText(attempt.holder).c_str()),
                    inUseCaption, MessageButtons::Ok, MessageIcon::Stop));
        return false;
    }
    lock = std::move(attempt.lock);
    return true;
}

// Picks a name and reads no configuration: the one recorded in the profile if its name is valid
// and its file exists, otherwise the default. It has to run before readStartupFileAhead(), which
// takes the path from the name set here.
void ConfigurationManager::chooseStartupConfiguration() {
    state_.currentConfigurationName.clear();
    const std::string last = profile_.readString(lastConfigValue);
    if (!last.empty() && isValidConfigurationName(last) &&
        configurationExists(state_, ConfigurationKind::Configuration, last)) {
        state_.currentConfigurationName = last;
    }
    if (state_.currentConfigurationName.empty()) {
        state_.currentConfigurationName = defaultConfigurationName;
    }
}

// Both halves of the start in one go. The result is not about success: true means that the
// configuration came out empty and starter categories may be offered.
bool ConfigurationManager::loadStartupConfiguration() {
    std::unique_ptr<ConfigurationLoad> load;
    beginStartupLoad(load);
    return endStartupLoad(*load);
}

// Opens the first half of a start and hands the load back through `load`, with the first category
// filled. The caller may then call step() as it likes, and has to pass the load to
// endStartupLoad().
void ConfigurationManager::beginStartupLoad(std::unique_ptr<ConfigurationLoad>& load) {
    const std::vector<std::string> names = configurationNames();
    // When the folder holds exactly one configuration, that one is opened, whatever the profile
    // recorded. With none or several, the name chosen before stays.
    if (names.size() == 1) {
        state_.currentConfigurationName = names.front();
    }
    // Something is opened at the start, read-only when need be.
    adopt(*claim(state_.currentConfigurationName, false));
    std::string file = configurationPath(state_, ConfigurationKind::Configuration);
    std::optional<FileRead> read;
    // The future is valid only when readStartupFileAhead() could start its thread. get() waits for
    // the thread to end and leaves the future invalid, so the result is taken once.
    if (startupFile_.valid()) {
        read = startupFile_.get();
    }
    // The text read ahead is of use only if it is this file's. The name can have changed since,
    // through the single configuration above or through another one chosen in claim().
    if (read && read->path == file) {
        // adopt() took its stamp after this text may have been read. The stamp taken before the
        // read has to replace it, or a change made between the two would go unnoticed and be
        // overwritten by the next save.
        loadedStamp_ = read->stamp;
        load = std::make_unique<ConfigurationLoad>(state_, services_, std::move(file),
                                                   std::move(read->text), true, lookAheadThreads(),
                                                   read->error);
    } else {
        load = std::make_unique<ConfigurationLoad>(state_, services_, std::move(file), true,
                                                   lookAheadThreads());
    }
    // The window takes the file's settings before it first paints.
    if (ViewEvents* events = state_.model.viewEvents()) {
        events->modelReplaced();
    }
}

// Starts reading the file on a thread of its own while the rest of the start goes on. This step
// may be left out: beginStartupLoad() then reads the file itself. The thread works on its own copy
// of the path and touches no member.
void ConfigurationManager::readStartupFileAhead() {
    std::string file = configurationPath(state_, ConfigurationKind::Configuration);
    try {
        startupFile_ = std::async(std::launch::async, [file = std::move(file)] {
            // The stamp is taken before the text. If the file is written in between, the stamp is
            // older than the text and the next save asks without need; the other way round, a
            // change would be missed.
            FileRead read{file, files::stampOf(file), std::nullopt, {}};
            read.text = ConfigurationText::readFile(read.path, read.error);
            return read;
        });
    } catch (const std::system_error&) {
        // No thread to spare: the load reads the file itself.
    }
}

// Finishes the load that beginStartupLoad() began, and can be called once per load, as finish()
// can. The result tells whether starter categories are to be offered: no button at all, no more
// than one category, and a file that is not merely unreadable.
bool ConfigurationManager::endStartupLoad(ConfigurationLoad& load) {
    load.finish();
    // The one opened is the one used last, also when the start fell back
    // from the recorded one: the next start must open it again.
    profile_.writeString(lastConfigValue, state_.currentConfigurationName);
    // A file that could not be read holds the user's buttons still: starter
    // buttons would only be a change that cannot be saved.
    const std::string file = configurationPath(state_, ConfigurationKind::Configuration);
    return state_.model.totalButtonCount() == 0 && state_.model.categoryCount() <= 1 &&
           !unreadableKeptFile(state_, file);
}

// Fills the model for the configuration in use, which adopt() has to have named before. `settings`
// depends on the mode: for an existing file, true reads the settings from it; for a new
// configuration, true keeps the settings now in memory and false resets them to the defaults.
void ConfigurationManager::replaceModel(bool newConfiguration, bool settings) {
    services_.ui.setWaitCursor(true);
    ViewEvents* events = state_.model.viewEvents();
    const std::string file = configurationPath(state_, ConfigurationKind::Configuration);
    // takeFile() comes here without adopt(), so the stamp is taken here as well, and before the
    // file is read.
    loadedStamp_ = files::stampOf(file);
    if (!newConfiguration) {
        loadConfiguration(state_, services_, file, settings);
        if (events) {
            events->modelReplaced();
        }
    } else {
        state_.model.clear();
        state_.alarms.clear();
        // Left over from an earlier load, this would make the setModified() at the end mark the
        // new configuration as changed.
        state_.pastEntriesDropped = false;
        // Keeps saves and checks of the file out while the model is partly built;
        // fileChangedOnDisk() answers Later meanwhile.
        state_.loadingConfiguration = true;
        if (!settings) {
            resetSettingsToDefaults(state_);
            state_.sounds.reset(state_.programFolder);
        }
        state_.fileDialogs.clear();
        state_.model.newCategory(0, "Untitled");
        state_.model.setCurrentCategoryIndex(0);
        if (events) {
            // As a load does once its first category is filled: the grid
            // shows the old configuration's buttons until told otherwise.
            events->showCurrentCategory();
            events->modelReplaced();
        }
        // Has to be cleared before the starter question: its answer may add categories, and the
        // model may not be edited while a load is under way.
        state_.loadingConfiguration = false;
        state_.favorites.clear();
        offerStarterCategories();
    }
    // The recorded steps belong to the model just replaced and cannot be undone in this one.
    state_.undoLog.restart();
    // The model now equals its file, unless the load dropped entries: then it counts as changed,
    // so that a save is still due. Starter buttons added above do not count here, but
    // createConfiguration() writes the file right after this.
    state_.model.setModified(state_.pastEntriesDropped);
    profile_.writeString(lastConfigValue, state_.currentConfigurationName);
    services_.ui.setWaitCursor(false);
}

// With "Mines" and "Calculator" the question ends in " (Mines, Calculator, etc.)?"; with no
// programs it ends in the question mark alone.
std::string starterQuestion(const std::vector<std::string>& programs) {
    std::string text(starterText);
    if (!programs.empty()) {
        text += " (";
        for (const std::string& program : programs) {
            text += program + ", ";
        }
        text += "etc.)";
    }
    return text + "?";
}

// Asks whether to create starter categories and has them made. Either function of starterSet may
// be unset: without programNames the question names no programs, and without make nothing is
// created although the result is still true. So true means that the user did not say No.
bool ConfigurationManager::offerStarterCategories() {
    std::vector<std::string> programs;
    if (starterSet.programNames) {
        // Looking through the installed programs can take a moment.
        services_.ui.setWaitCursor(true);
        programs = starterSet.programNames();
        services_.ui.setWaitCursor(false);
    }
    if (ask(message(starterQuestion(programs), starterCaption, MessageButtons::YesNo,
                    MessageIcon::Exclamation)) == MessageResult::No) {
        return false;
    }
    if (starterSet.make) {
        services_.ui.setWaitCursor(true);
        starterSet.make();
        services_.ui.setWaitCursor(false);
    }
    return true;
}

// Goes over to another existing configuration. Claiming and saving come first, and each of them
// can end the switch with the current configuration still in use; from adopt() on there is no way
// back.
bool ConfigurationManager::switchToConfiguration(std::string_view name) {
    if (name.empty() || !isValidConfigurationName(name) ||
        !configurationExists(state_, ConfigurationKind::Configuration, name)) {
        ask(message(formatText(notExistText, std::string(name).c_str()), notExistCaption,
                    MessageButtons::Ok, MessageIcon::Stop));
        return false;
    }
    // Claimed before the save, so that cancelling here leaves both the file and the model
    // untouched. The user may pick another configuration in there, hence claimed->name is used
    // from here on and not `name`.
    std::optional<Claim> claimed = claim(std::string(name), true);
    if (!claimed) {
        return false;
    }
    // Without that save the changes would be lost: the switch waits for it.
    if (state_.model.modified() && !saveCurrent()) {
        return false;
    }
    // The save may have made another configuration the one in use.
    if (claimed->held && lockPath(claimed->name) != lock_.path()) {
        // Say "Work" is reloaded while in use: its claim relies on lock_. If the save then stored
        // the changes as "Work (2)", lock_ belongs to that copy, and "Work" has to be claimed
        // again.
        claimed = claim(claimed->name, true);
        if (!claimed) {
            return false;
        }
    }
    adopt(std::move(*claimed));
    replaceModel(false, true);
    configurationsChanged();
    return true;
}

bool ConfigurationManager::saveConfiguration() {
    return saveCurrent();
}

// Each save of the configuration in use comes through here, and the checks go from the strongest
// obstacle down: read-only, unreadable, changed by another program, then a plain write. True means
// that the changes are stored, under this name or another, or that the user gave them up for the
// file on disk.
bool ConfigurationManager::saveCurrent() {
    if (readOnly_) {
        return saveReadOnly();
    }
    const std::string file = configurationPath(state_, ConfigurationKind::Configuration);
    if (const std::error_code error = unreadableKeptFile(state_, file)) {
        const MessageResult answer =
            ask(message(formatText(unreadableSaveText, file.c_str(), error.message().c_str()),
                        unreadableSaveCaption, MessageButtons::YesNo, MessageIcon::Exclamation));
        // The empty proposal leaves the name field blank, so the user has to enter one. Declining,
        // or cancelling the dialog, counts as not saved.
        return answer == MessageResult::Yes && saveConfigurationAs({});
    }
    // A file gone since is no one's loss: it is written anew; what is not a
    // file is no configuration saved by another program.
    const files::FileStamp now = files::stampOf(file);
    if (now.present && now != loadedStamp_ && files::isRegularFile(file)) {
        return saveOverChangedFile(file);
    }
    return writeCurrent();
}

// Writes without asking about changes made elsewhere and stamps the result, so that the next check
// does not take this save for another program's. After a failure the old stamp stays.
bool ConfigurationManager::writeCurrent() {
    if (!writeConfiguration(state_, services_)) {
        return false;
    }
    loadedStamp_ = files::stampOf(configurationPath(state_, ConfigurationKind::Configuration));
    return true;
}

// Lets the user settle a conflict between the model and a file changed elsewhere. `saving` picks
// the wording alone: true during a save, false when the change was noticed on disk. The result has
// the same meaning as that of saveCurrent().
bool ConfigurationManager::saveOverChangedFile(const std::string& file, bool saving) {
    if (state_.loadingConfiguration || state_.savingConfiguration || state_.closingMainWindow) {
        return false; // refused as any save is then
    }
    // Just the name for the answer's text is used and the claim is not kept. saveUnderFreeName()
    // searches again, so the final name differs if this one is taken meanwhile.
    const std::string copy = freeCopyName().value_or(Claim{}).name;
    Choice question;
    question.text = formatText(saving ? changedText : changedUnsavedText, file.c_str());
    question.caption = changedCaption;
    question.icon = MessageIcon::Exclamation;
    question.answers = {formatText(keepBothAnswer, copy.c_str()), std::string(writeOverAnswer),
                        std::string(takeFileAnswer), std::string(cancelAnswer)};
    question.escapeAnswer = 3;
    question.unattendedAnswer = 0;
    // The cases are places in `answers`, so the two lists have to keep the same order.
    switch (choose(state_, services_.ui, question)) {
    case 0:
        return saveUnderFreeName();
    case 1:
        // Not saveCurrent(): that would find the same change again and ask once more.
        return writeCurrent();
    case 2:
        takeFile();
        // The changes here were given up on purpose, so nothing is left to save and callers may go
        // on.
        return true;
    default:
        return false;
    }
}

// Replaces the model by the file as it is on disk and tries to keep the same category shown. With
// `text` the file was read already and the caller has set loadedStamp_ to match it; without,
// replaceModel() stamps and reads it.
void ConfigurationManager::takeFile(std::optional<ConfigurationText> text) {
    LaunchModel& model = state_.model;
    const int shownIndex = model.currentCategoryIndex();
    const ButtonCategory* shown = model.category(shownIndex);
    // The name is copied because loading replaces the categories. From then on `shown` may be
    // tested for null but not followed.
    const std::string shownName = shown ? shown->name : std::string();
    if (text) {
        services_.ui.setWaitCursor(true);
        const std::string file = configurationPath(state_, ConfigurationKind::Configuration);
        loadConfiguration(state_, services_, file, std::move(text));
        if (ViewEvents* events = model.viewEvents()) {
            events->modelReplaced();
        }
        state_.undoLog.restart();
        model.setModified(state_.pastEntriesDropped);
        services_.ui.setWaitCursor(false);
    } else {
        replaceModel(false, true);
    }
    // Categories added or taken out elsewhere move the one shown: then it
    // is found by its name; one renamed there stays at its place.
    int index = -1;
    // Suppose "Games" was shown at index 1. If a category was inserted before it, index 1 holds
    // another name and the search finds "Games" at 2. If "Games" was renamed, the search gives -1
    // and index 1 stays.
    if (const ButtonCategory* same = model.category(shownIndex)) {
        index = shown && equalsNoCase(same->name, shownName) ? shownIndex : -1;
        if (index < 0) {
            const int named = shown ? model.findCategoryByName(shownName) : -1;
            index = named >= 0 ? named : shownIndex;
        }
    } else if (shown) {
        // The file has fewer categories than the old place needs. If the name is gone too, the
        // index is -1 and the category the load has chosen stays shown.
        index = model.findCategoryByName(shownName);
    }
    ViewEvents* events = model.viewEvents();
    if (index >= 0 && index != model.currentCategoryIndex()) {
        model.setCurrentCategoryIndex(index);
        if (events) {
            events->showCurrentCategory();
        }
    }
    if (events) {
        events->rebuildMenus();
        events->refreshCaption();
    }
}

// Reacts to a possible change of the file in use. None needs nothing more, Later asks the caller
// to come back, Kept means the file was unusable and the model stays, Asked that the user was
// given the choice, and Reloaded that the file was taken without asking, as there were no changes
// to lose.
ConfigurationManager::DiskChange ConfigurationManager::fileChangedOnDisk() {
    if (state_.closingMainWindow) {
        return DiskChange::None;
    }
    // Returns before seenStamp_ is touched, so the change is still new when the caller comes back.
    if (state_.loadingConfiguration || state_.savingConfiguration || state_.modalDialogOpen) {
        return DiskChange::Later;
    }
    const std::string file = configurationPath(state_, ConfigurationKind::Configuration);
    const files::FileStamp now = files::stampOf(file);
    // The program's own saves leave the stamp they wrote. A file gone (or
    // not yet back, in the middle of a sync) is written anew by the next save.
    if (!now.present || now == loadedStamp_ || now == seenStamp_ || !files::isRegularFile(file)) {
        return DiskChange::None;
    }
    // Noted before any question is shown, so that one change is told of once. A further write
    // gives the file another stamp and is told of again.
    seenStamp_ = now;
    // Read-only, nothing is ever saved over it: unsaved changes here wait
    // for the save, which offers another name.
    if (state_.model.modified() && readOnly_) {
        return DiskChange::None;
    }
    std::error_code error;
    std::optional<ConfigurationText> text = ConfigurationText::readFile(file, error);
    // The header is checked before the model is touched: a file that is half written or of another
    // kind must not displace the configuration in memory.
    if (!text || headerVersion(text->firstLine()) < 0) {
        // A text without a proper header, or no text and no error, gives the fixed reason; a
        // failed read gives the system's message.
        const std::string reason =
            text || !error ? std::string(notConfigurationReason) : error.message();
        ask(message(formatText(reloadUnreadableText, file.c_str(), reason.c_str()),
                    reloadUnreadableCaption, MessageButtons::Ok, MessageIcon::Exclamation));
        return DiskChange::Kept;
    }
    if (state_.model.modified()) {
        // The result is not needed. After Cancel, loadedStamp_ still differs from the file, so the
        // next save asks again.
        saveOverChangedFile(file, false);
        return DiskChange::Asked;
    }
    // This stamp was taken before the file was read, so a write during the read still shows up as
    // a change later.
    loadedStamp_ = now;
    takeFile(std::move(text));
    return DiskChange::Reloaded;
}

// A save while the configuration is read-only. It does not write to the current name: both ways of
// saving make the copy the configuration in use and end the read-only state.
bool ConfigurationManager::saveReadOnly() {
    // Tested before the question, because writeConfiguration() would refuse without a word after
    // the user had already answered.
    if (state_.loadingConfiguration || state_.savingConfiguration || state_.closingMainWindow) {
        return false;
    }
    const std::string copy = freeCopyName().value_or(Claim{}).name;
    Choice question;
    question.text = formatText(readOnlySaveText, state_.currentConfigurationName.c_str());
    question.caption = readOnlySaveCaption;
    question.icon = MessageIcon::Exclamation;
    question.answers = {formatText(saveAsFreeNameAnswer, copy.c_str()), std::string(saveAsAnswer),
                        std::string(cancelAnswer)};
    question.escapeAnswer = 2;
    question.unattendedAnswer = 0;
    switch (choose(state_, services_.ui, question)) {
    case 0:
        return saveUnderFreeName();
    case 1:
        return saveConfigurationAs({});
    default:
        return false;
    }
}

// Finds the first of "<base> (2)" to "<base> (999)" that has no file and is not in use elsewhere,
// and returns it with its lock if one could be had. Nothing comes back when all are taken.
std::optional<ConfigurationManager::Claim> ConfigurationManager::freeCopyName() {
    // "Buttons (2)" is followed by "Buttons (3)", not "Buttons (2) (2)".
    std::string base = state_.currentConfigurationName;
    // Strips a number added earlier. In "Buttons (2)" the blank is at 7 and the size is 11, so the
    // digits run from 9 up to 10. The size test asks for at least one character between the
    // parentheses: "A ()" has size 4, which is not above 1 + 3, and stays whole.
    if (const std::size_t open = base.rfind(" (");
        open != std::string::npos && base.size() > open + 3 && base.back() == ')' &&
        std::all_of(base.begin() + static_cast<std::ptrdiff_t>(open) + 2, base.end() - 1,
                    [](char c) { return c >= '0' && c <= '9'; })) {
        base.erase(open);
    }
    // Room for the longest number, without cutting a character in two.
    const std::size_t room = maxConfigurationNameLength - std::string_view(" (999)").size();
    if (base.size() > room) {
        std::size_t end = room;
        // Bytes of the form 10xxxxxx continue a UTF-8 character. If the first byte to be dropped
        // is one, the cut moves back to that character's start: with a two-byte character at 218
        // and 219, the base ends at 218 and loses the whole character.
        while (end > 0 && (static_cast<unsigned char>(base[end]) & 0xC0) == 0x80) {
            --end;
        }
        base.erase(end);
    }
    for (int n = 2; n <= lastCopyNumber; ++n) {
        std::string name = base + " (" + std::to_string(n) + ")";
        if (!isValidConfigurationName(name) ||
            files::exists(configurationPath(state_, ConfigurationKind::Configuration, name))) {
            continue;
        }
        // A name without a file can still be taken: another TARVO may have it open without having
        // saved it yet.
        files::LockAttempt attempt = files::tryLock(lockPath(name));
        if (attempt.outcome == files::LockAttempt::Outcome::HeldElsewhere) {
            continue;
        }
        Claim claimed;
        claimed.name = std::move(name);
        claimed.lock = std::move(attempt.lock);
        return claimed;
    }
    return std::nullopt;
}

// Saves the configuration under the next free name and goes on with that copy; the old file is
// left alone. On failure the old configuration remains in use.
bool ConfigurationManager::saveUnderFreeName() {
    std::optional<Claim> copy = freeCopyName();
    const std::string old = state_.currentConfigurationName;
    if (!copy) {
        ask(message(
            formatText(noFreeNameText, old.c_str(), old.c_str(), old.c_str(), lastCopyNumber),
            noFreeNameCaption, MessageButtons::Ok, MessageIcon::Stop));
        return false;
    }
    // writeConfiguration() without a name writes the configuration in use, so the name is changed
    // before the write and put back if it fails.
    state_.currentConfigurationName = copy->name;
    if (!writeConfiguration(state_, services_)) {
        state_.currentConfigurationName = old;
        return false;
    }
    // lock_ is replaced only once the copy is on disk; until then the old configuration keeps its
    // lock.
    lock_ = std::move(copy->lock);
    readOnly_ = false;
    const std::string file = configurationPath(state_, ConfigurationKind::Configuration);
    loadedStamp_ = files::stampOf(file);
    profile_.writeString(lastConfigValue, state_.currentConfigurationName);
    if (ViewEvents* events = state_.model.viewEvents()) {
        events->rebuildMenus();
        events->refreshCaption();
    }
    configurationsChanged();
    ask(message(
        formatText(savedAsText, state_.currentConfigurationName.c_str(), file.c_str(), old.c_str()),
        savedAsCaption, MessageButtons::Ok, MessageIcon::Information));
    return true;
}

// Asks for a file and returns just its title. Callers set the kind, the title and the overwrite or
// must-exist flags; what is common to all is filled in here. No value means cancelled, while an
// empty string means a path without a file name.
std::optional<std::string> ConfigurationManager::chooseConfigurationFile(FileBox box) {
    box.filter = configurationFilter;
    box.defaultExtension = configurationExtension;
    box.startFolder = state_.programFolder;
    box.pathMustExist = true;
    std::optional<std::string> chosen;
    {
        const ModalDialogScope modal(state_);
        chosen = services_.ui.chooseFile(box);
    }
    if (!chosen) {
        return std::nullopt;
    }
    // Configurations live in the program folder whatever folder was browsed.
    std::string title(path::fileTitle(*chosen));
    if (path::fileName(*chosen).empty()) {
        title.clear();
    }
    return title;
}

// Normally writes a copy and stays with the current configuration. Two cases differ: the current
// name leads to an ordinary save, and a read-only configuration moves over to the copy.
bool ConfigurationManager::saveConfigurationAs(std::string_view proposedName) {
    FileBox box;
    box.kind = FileBox::Kind::Save;
    box.title = "Specify a Name for Saving the Current Configuration";
    box.initialName = proposedName;
    box.confirmOverwrite = true;
    const std::optional<std::string> name = chooseConfigurationFile(box);
    if (!name || name->empty() || refuseName(*name)) {
        return false;
    }
    files::FileLock copyLock;
    if (!lockFor(*name, copyLock)) {
        return false;
    }
    if (lockPath(*name) == lockPath()) {
        // The configuration in use itself: a save as any other.
        return saveCurrent();
    }
    if (readOnly_) {
        // The copy becomes the configuration in use, so that later saves
        // go there and never over the one another TARVO has.
        const std::string old = state_.currentConfigurationName;
        // writeCurrent() saves and stamps the configuration in use, so the new name has to be in
        // place first; a failed write puts the old one back.
        state_.currentConfigurationName = *name;
        if (!writeCurrent()) {
            state_.currentConfigurationName = old;
            return false;
        }
        lock_ = std::move(copyLock);
        readOnly_ = false;
        profile_.writeString(lastConfigValue, state_.currentConfigurationName);
        if (ViewEvents* events = state_.model.viewEvents()) {
            events->rebuildMenus();
            events->refreshCaption();
        }
        configurationsChanged();
        return true;
    }
    // A copy does not save the configuration in use, so its modified state is put back to what it
    // was before the write.
    const bool modified = state_.model.modified();
    const bool written = writeConfiguration(state_, services_, *name);
    state_.model.setModified(modified);
    configurationsChanged();
    return written;
}

// Merely proposes a name and leaves the rest to the dialog: "Buttons" on 5 March 2024 gives
// "Buttons030524".
void ConfigurationManager::backupConfiguration() {
    saveConfigurationAs(state_.currentConfigurationName + shortDate(services_.clock.now()));
}

void ConfigurationManager::loadConfigurationDialog() {
    FileBox box;
    box.title = "Specify the Name of the Configuration to Load";
    box.fileMustExist = true;
    const std::optional<std::string> name = chooseConfigurationFile(box);
    if (name && !name->empty()) {
        switchToConfiguration(*name);
    }
}

// Sets up a new configuration and makes it the one in use. The name is checked and locked and the
// old configuration saved before adopt(), so that each early return leaves the old one in use.
void ConfigurationManager::createConfiguration() {
    FileBox box;
    box.kind = FileBox::Kind::Save;
    box.title = "Specify a Name for the New Configuration";
    const std::optional<std::string> name = chooseConfigurationFile(box);
    if (!name || name->empty() || refuseName(*name)) {
        return;
    }
    // Without this test, the write at the end would replace the existing configuration by the new
    // one.
    if (configurationExists(state_, ConfigurationKind::Configuration, *name)) {
        ask(message(formatText(alreadyExistsText, name->c_str()), alreadyExistsCaption,
                    MessageButtons::Ok, MessageIcon::Stop));
        return;
    }
    files::FileLock newLock;
    if (!lockFor(*name, newLock)) {
        return;
    }
    // Has to happen while the old name is still current; after adopt() the same save would write
    // the old buttons to the new file.
    if (state_.model.modified() && !saveCurrent()) {
        return;
    }
    Claim created;
    created.name = *name;
    created.lock = std::move(newLock);
    adopt(std::move(created));
    const bool keepSettings =
        ask(message(std::string(useCurrentSettingsText), useCurrentSettingsCaption,
                    MessageButtons::YesNo, MessageIcon::Information)) == MessageResult::Yes;
    replaceModel(true, keepSettings);
    if (!writeCurrent()) {
        // Only in memory: Save, and the save on close, are still due.
        state_.model.markModified();
    }
    configurationsChanged();
}

void ConfigurationManager::renameConfigurationDialog() {
    ValueInput input;
    input.title = "Rename the Current Configuration";
    input.message = "Enter a new name for the current configuration";
    input.label = "New Name";
    input.value = state_.currentConfigurationName;
    input.okText = "Rename";
    std::optional<std::string> entered;
    {
        const ModalDialogScope modal(state_);
        entered = services_.ui.askValue(input);
    }
    if (!entered || entered->empty() || refuseName(*entered)) {
        return;
    }
    renameConfigurationFiles(state_.currentConfigurationName, *entered);
    configurationsChanged();
}

// Renames a configuration with its companions by copying each file and then deleting the sources,
// and moves the manager's own state along if it is the one in use. True means that the main file
// has its new name; a companion may have stayed behind, with the user told.
bool ConfigurationManager::renameConfigurationFiles(std::string_view oldName,
                                                    std::string_view newName) {
    if (!isValidConfigurationName(oldName) || !isValidConfigurationName(newName) ||
        !configurationExists(state_, ConfigurationKind::Configuration, oldName)) {
        return false;
    }
    const std::string oldFile =
        configurationPath(state_, ConfigurationKind::Configuration, oldName);
    const std::string newFile =
        configurationPath(state_, ConfigurationKind::Configuration, newName);
    // Neither name may be in use by another TARVO. Only the letter case
    // changing: the new lock file is the old one on a file system that
    // ignores case.
    files::FileLock oldLock;
    files::FileLock newLock;
    // newLock stays empty when only the letter case changes. The held() tests further down rely on
    // this to keep the old lock and its file.
    if (!lockFor(oldName, oldLock) ||
        (!equalsNoCase(oldName, newName) && !lockFor(newName, newLock))) {
        return false;
    }
    // On a file system that ignores case, "buttons.cfg" exists while "Buttons" is being renamed to
    // it. That is the same file, so there is nothing to ask about.
    if (files::isRegularFile(newFile) && !sameFile(oldFile, newFile) &&
        ask(message(formatText(overwriteText, std::string(newName).c_str()), overwriteCaption,
                    MessageButtons::YesNo, MessageIcon::Exclamation)) == MessageResult::No) {
        return false;
    }
    // The configuration's own file goes first: when its copy cannot be
    // written nothing is renamed. A companion that cannot be copied stays
    // under the old name.
    std::vector<std::string> copied;
    for (ConfigurationKind kind : allKinds) {
        const std::string from = configurationPath(state_, kind, oldName);
        const std::string to = configurationPath(state_, kind, newName);
        // Companions need not exist, and with the same name on both sides there is nothing to do.
        if (!files::isRegularFile(from) || from == to) {
            continue;
        }
        std::error_code error;
        if (sameFile(from, to)) {
            // Only the letter case changes on a file system that ignores it:
            // copying the file onto itself and deleting it would lose it.
            fs::rename(files::toPath(from), files::toPath(to), error);
        } else if (const std::optional<std::string> bytes = readConfigurationBytes(from, error)) {
            error = files::replaceAtomically(to, *bytes, from);
            if (!error) {
                copied.push_back(from);
            }
        } else if (!error) {
            continue; // gone meanwhile
        }
        if (error) {
            ask(message(
                formatText(copyFailedText, from.c_str(), to.c_str(), error.message().c_str()),
                copyFailedCaption, MessageButtons::Ok, MessageIcon::Stop));
            // Nothing has been deleted at this point, so the configuration is whole under its old
            // name. For a companion the loop goes on after the message.
            if (kind == ConfigurationKind::Configuration) {
                return false;
            }
        }
    }
    // Sources go after the copying loop, and just those whose copy was written, so no file is lost
    // to a failed copy.
    for (const std::string& from : copied) {
        removeFile(from);
    }
    // The damaged file is remembered by its path, which has to follow the rename or it would point
    // to a file that is gone.
    if (path::samePath(state_.damagedFile, oldFile)) {
        state_.damagedFile = newFile;
    }
    // With a lock of its own for the new name, the old lock file has no further use. Failing to
    // remove it is no reason to fail the rename.
    if (newLock.held()) {
        std::error_code ignored;
        fs::remove(files::toPath(lockPath(oldName)), ignored);
    }
    if (equalsNoCase(oldName, state_.currentConfigurationName)) {
        if (newLock.held()) {
            lock_ = std::move(newLock);
        }
        state_.currentConfigurationName = newName;
        // The rename made or moved the file, so its stamp may differ from the loaded one. Without
        // a fresh stamp the next save would report a change by another program.
        loadedStamp_ = files::stampOf(newFile);
        profile_.writeString(lastConfigValue, state_.currentConfigurationName);
        if (ViewEvents* events = state_.model.viewEvents()) {
            events->rebuildMenus();
            events->refreshCaption();
        }
    }
    return true;
}

// Asks for a configuration and deletes it after a confirmation. The success message follows only
// if the main file is gone; failures have already been shown by lockFor() or removeFile().
void ConfigurationManager::deleteConfigurationDialog() {
    FileBox box;
    box.title = "Specify the Name of the Configuration to Delete";
    box.fileMustExist = true;
    const std::optional<std::string> name = chooseConfigurationFile(box);
    if (!name) {
        configurationsChanged();
        return;
    }
    if (name->empty() || refuseName(*name)) {
        return;
    }
    // deleteConfigurationFiles() makes no such test itself, so callers have to rule out the
    // configuration in use first. Letter case is ignored, since both spellings may mean one file.
    if (equalsNoCase(*name, state_.currentConfigurationName)) {
        ask(message(std::string(cannotDeleteCurrentText), cannotDeleteCurrentCaption,
                    MessageButtons::Ok, MessageIcon::Stop));
        return;
    }
    if (ask(message(formatText(deleteText, name->c_str()), deleteCaption, MessageButtons::YesNo,
                    MessageIcon::Exclamation)) == MessageResult::Yes &&
        deleteConfigurationFiles(*name)) {
        ask(message(formatText(deletedText, name->c_str()), deletedCaption, MessageButtons::Ok,
                    MessageIcon::Exclamation));
    }
    configurationsChanged();
}

// Deletes the main file and its companions. The result depends on the main file alone: a companion
// that cannot be deleted is reported, and the others are still tried.
bool ConfigurationManager::deleteConfigurationFiles(std::string_view name) {
    if (!isValidConfigurationName(name) ||
        !configurationExists(state_, ConfigurationKind::Configuration, name)) {
        return false;
    }
    files::FileLock lock;
    if (!lockFor(name, lock)) {
        return false;
    }
    bool removed = true;
    for (ConfigurationKind kind : allKinds) {
        const std::string file = configurationPath(state_, kind, name);
        if (!removeFile(file) && kind == ConfigurationKind::Configuration) {
            removed = false;
        }
    }
    // The lock file is removed only when this call took the lock and the configuration is really
    // gone; otherwise it still has something to guard.
    if (removed && lock.held()) {
        std::error_code ignored;
        fs::remove(files::toPath(lockPath(name)), ignored);
    }
    return removed;
}

bool ConfigurationManager::removeFile(const std::string& file) {
    std::error_code error;
    // A file that does not exist is no error for fs::remove(), so missing companions count as
    // removed and show no message.
    fs::remove(files::toPath(file), error);
    if (error) {
        ask(message(formatText(deleteFailedText, file.c_str(), error.message().c_str()),
                    deleteFailedCaption, MessageButtons::Ok, MessageIcon::Stop));
        return false;
    }
    return true;
}

// The two window settings are compared with their saved values because a change to them counts as
// something to save even when the model is not marked as modified.
bool ConfigurationManager::canSave() const {
    return state_.model.modified() || state_.settings.AutoHide != state_.savedAutoHide ||
           state_.settings.LockWindowPosition != state_.savedLockWindowPosition;
}

// Decides whether the program may close: true lets it go on. Unsaved changes are saved first, and
// the user is asked only if that save failed or was cancelled.
bool ConfigurationManager::saveBeforeClose() {
    // The closing was agreed to earlier, so a further call neither saves nor asks again.
    if (state_.closingMainWindow) {
        return true;
    }
    if (state_.model.modified() && !saveCurrent() &&
        // Return keeps the program open, with the changes.
        ask(message(formatText(quitUnsavedText, state_.currentConfigurationName.c_str()),
                    quitUnsavedCaption, MessageButtons::YesNo, MessageIcon::Exclamation,
                    MessageResult::No)) != MessageResult::Yes) {
        return false;
    }
    // From here on saves are refused, so this may be set only after the save above.
    state_.closingMainWindow = true;
    // Changed after the save, so that a file written above still holds the user's own setting.
    state_.settings.LockWindowPosition = false;
    return true;
}

} // namespace tarvo
