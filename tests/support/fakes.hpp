/*
 * Lets core code run without starting a program, opening a dialog or touching a real profile. A
 * test fills the public fields, maps and queues with answers, runs the code, then reads the public
 * records of what was asked. Fixture joins the clock, shell and user interface to a state in a
 * folder of its own; FakeProfile is not among them and has to be made separately. ScopedVariable
 * and TempDir do change the machine, and undo it in their destructors.
 */
#pragma once

// Fakes of the platform services and the user interface for core tests.

#include "model/services.hpp"
#include "platform/profile.hpp"
#include "state/app_state.hpp"

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tarvo::test {

// Time stands still: now() gives the same value until the test assigns `time`, so results that
// depend on the time can be compared exactly.
class FakeClock final : public Clock {
public:
    LocalTime now() const override { return time; }
    LocalTime time{2026, 12, 18, 9, 30, 15};
};

// Records what it was asked to open, by intent, and answers as told.
class FakeShell final : public Shell {
public:
    enum class Intent { Program, Document, Address };
    // One request to open something. Documents and addresses leave `arguments` and `directory`
    // empty, and an address, which comes without a ShowCommand, is recorded as Normal.
    struct Opened {
        Intent intent;
        std::string target;
        std::vector<std::string> arguments;
        std::string directory;
        ShowCommand show;
    };

    // The request is recorded whatever `answer` says, so a test of a failed start still finds it
    // in `opened`. Documents and addresses share the same `answer`.
    OpenResult startProgram(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& directory, ShowCommand show) override {
        opened.push_back({Intent::Program, program, arguments, directory, show});
        return answer;
    }
    OpenResult openDocument(const std::string& path, ShowCommand show) override {
        opened.push_back({Intent::Document, path, {}, {}, show});
        return answer;
    }
    OpenResult openAddress(const std::string& address) override {
        opened.push_back({Intent::Address, address, {}, {}, ShowCommand::Normal});
        return answer;
    }
    // Like the other lookups by key here, this finds nothing until the test adds an entry to its
    // map; the key must match exactly.
    std::optional<std::string> findExecutable(const std::string& document) override {
        const auto found = programs.find(document);
        return found == programs.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<std::string> specialFolder(SpecialFolder folder) override {
        const auto found = folders.find(folder);
        return found == folders.end() ? std::nullopt : std::optional(found->second);
    }
    // A folder set only in `folders` answers both lookups. One set only in `folderPaths` answers
    // this one but not specialFolder, as a folder whose place is known though it does not exist.
    // Set in both, `folderPaths` wins here.
    std::optional<std::string> specialFolderPath(SpecialFolder folder) override {
        const auto found = folderPaths.find(folder);
        return found == folderPaths.end() ? specialFolder(folder) : std::optional(found->second);
    }
    std::optional<std::string> runningProgramFolder() override { return programFolder; }
    OpenResult showItem(const std::string& item) override {
        shown.push_back(item);
        return showAnswer;
    }
    bool openShellFolder(ShellFolder folder) override {
        shellFolders.push_back(folder);
        return shellFolderOpens;
    }
    std::optional<std::string> shellFolderTool(ShellFolder folder) override {
        const auto found = tools.find(folder);
        return found == tools.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<std::string> fileManager() override { return fileManagerProgram; }
    std::optional<std::string> installedEntry(std::string_view id) override {
        const auto found = entries.find(std::string(id));
        return found == entries.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<std::string> entryRunning(std::string_view program) override {
        const auto found = entriesRunning.find(std::string(program));
        return found == entriesRunning.end() ? std::nullopt : std::optional(found->second);
    }
    InstalledApplications installedApplications() override { return installed; }
    bool screenSaverAvailable() override { return screenSaver; }
    // Counts each request, including one that fails. `screenSaverAnswer` matters only while
    // `screenSaver` is false; otherwise the answer is Started.
    OpenResult startScreenSaver() override {
        ++screenSaversStarted;
        return screenSaver ? OpenResult::Started : screenSaverAnswer;
    }
    std::optional<std::string> removableMedium() override { return medium; }

    std::map<std::string, std::string> programs;
    std::map<SpecialFolder, std::string> folders;
    // Where folders that need not exist yet are (the others: `folders`).
    std::map<SpecialFolder, std::string> folderPaths;
    std::optional<std::string> programFolder;
    // The desktop's tools and installed entries: shell folder -> its tool,
    // desktop file id -> entry file, program name -> the entry running it.
    std::map<ShellFolder, std::string> tools;
    std::optional<std::string> fileManagerProgram;
    std::map<std::string, std::string> entries;
    std::map<std::string, std::string> entriesRunning;
    // What the desktop's menus list.
    InstalledApplications installed;
    std::vector<std::string> shown;
    std::vector<ShellFolder> shellFolders;
    std::vector<Opened> opened;
    OpenResult answer = OpenResult::Started;
    bool shellFolderOpens = true;
    bool screenSaver = false;
    // What a start answers while the screen saver is unavailable.
    OpenResult screenSaverAnswer{OpenResult::NoTool, "xdg-screensaver"};
    OpenResult showAnswer = OpenResult::Started;
    int screenSaversStarted = 0;
    std::optional<std::string> medium;
};

// Records every message and box, with whether the modal flag was up while
// it showed, and answers from scripts (then with the defaults).
class FakeUi final : public Ui {
public:
    // The flag is copied while the message shows, because it may be down again by the time the
    // test looks.
    struct Shown {
        Message message;
        bool modalFlagSet;
    };

    // A null modalFlag counts as a flag that is down, so a FakeUi also works without a state
    // behind it.
    MessageResult showMessage(const Message& message) override {
        shown.push_back({message, modalFlag && *modalFlag});
        return next(answers, answer);
    }
    std::optional<std::string> chooseFile(const FileBox& box) override {
        fileBoxes.push_back(box);
        boxesModal.push_back(modalFlag && *modalFlag);
        return next(files, std::optional<std::string>());
    }
    FilesChoice chooseFiles(const FileBox& box) override {
        fileBoxes.push_back(box);
        boxesModal.push_back(modalFlag && *modalFlag);
        // An unscripted box returns no files but keeps the filter index it was opened with.
        return next(fileChoices, FilesChoice{{}, box.filterIndex});
    }
    std::optional<std::string> chooseFolder(const FolderBox& box) override {
        folderBoxes.push_back(box);
        boxesModal.push_back(modalFlag && *modalFlag);
        return next(folders, std::optional<std::string>());
    }
    std::optional<std::string> askValue(const ValueInput& input) override {
        valueInputs.push_back(input);
        return next(values, std::optional<std::string>());
    }
    void setWaitCursor(bool waiting) override { waitCursor = waiting; }
    // Unscripted, a question gets the answer a program with no one to ask takes.
    int choose(const Choice& choice) override {
        choices.push_back(choice);
        return next(choiceAnswers, choice.unattendedAnswer);
    }
    bool unattended() const override { return isUnattended; }
    void logUnattended(std::string_view line) override { logged.emplace_back(line); }

    std::vector<Shown> shown;
    std::vector<FileBox> fileBoxes;
    // One entry for each file or folder box, in the order of the calls. After a file, a folder and
    // a file box, the last file box is entry 2 here but entry 1 in `fileBoxes`. Value inputs and
    // choices add none.
    std::vector<bool> boxesModal;
    std::vector<ValueInput> valueInputs;
    // Not owned: the flag must outlive the calls that read it.
    const bool* modalFlag = nullptr;
    MessageResult answer = MessageResult::Ok;
    std::deque<MessageResult> answers;
    std::deque<std::optional<std::string>> files;
    std::deque<std::optional<std::string>> values;
    std::vector<FolderBox> folderBoxes;
    std::deque<FilesChoice> fileChoices;
    std::deque<std::optional<std::string>> folders;
    bool waitCursor = false;
    std::vector<Choice> choices;
    std::deque<int> choiceAnswers;
    bool isUnattended = false;
    std::vector<std::string> logged;

private:
    // Takes the oldest scripted answer, or the fallback once none is left: with two entries in
    // `answers`, a third message gets `answer`. The value is copied out first because pop_front
    // destroys the element.
    template <typename T> static T next(std::deque<T>& queue, T fallback) {
        if (queue.empty()) {
            return fallback;
        }
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

// A profile in memory.
class FakeProfile final : public Profile {
public:
    // Text and numbers live in separate maps, so a name written with writeInt still gives the
    // fallback here. A stored empty string counts as found and is returned instead of the
    // fallback.
    std::string readString(std::string_view name, std::string_view fallback) override {
        const auto found = strings.find(std::string(name));
        return found == strings.end() ? std::string(fallback) : found->second;
    }
    void writeString(std::string_view name, std::string_view value) override {
        strings[std::string(name)] = value;
    }
    int readInt(std::string_view name, int fallback) override {
        const auto found = ints.find(std::string(name));
        return found == ints.end() ? fallback : found->second;
    }
    void writeInt(std::string_view name, int value) override { ints[std::string(name)] = value; }
    // Version and name together form the key. A missing entry gives empty text, as the caller
    // passes no fallback.
    std::string readOlderString(int version, std::string_view name) override {
        const auto found = older.find({version, std::string(name)});
        return found == older.end() ? std::string() : found->second;
    }

    // Setting `failure` changes only this report; writes still reach the maps.
    std::optional<ProfileFailure> checkWrites() override { return failure; }

    std::map<std::string, std::string> strings;
    std::map<std::string, int> ints;
    std::map<std::pair<int, std::string>, std::string> older;
    std::optional<ProfileFailure> failure;
};

// An environment variable set (or, with no value, unset) for as long as the
// object lives, and put back after.
class ScopedVariable {
public:
    // The old value is copied before put() runs, since the text getenv points to may not survive a
    // change of the environment.
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        put(name, value);
    }
    // No old value means that the variable was unset, and null unsets it again. Objects for the
    // same name may nest if the inner one is destroyed first, as it then puts back the outer one's
    // value.
    ~ScopedVariable() { put(name_, old_ ? old_->c_str() : nullptr); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    static void put(const char* name, const char* value) {
#if defined(_WIN32)
        _putenv_s(name, value ? value : ""); // an empty value unsets it there
#else
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
#endif
    }

    // Only the pointer is kept, and the destructor uses it again, so the text must outlive the
    // object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

// A temporary folder, removed with everything in it.
class TempDir {
public:
    // The folder exists once this returns; if none can be made it throws std::runtime_error.
    TempDir();
    ~TempDir();
    // Two objects with one path would both remove the folder, the first while the second still
    // needs it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    // Only builds the path; nothing is created, so it also serves for files that are meant to be
    // missing.
    std::string file(const std::string& name) const;
    // Writes a file (folders made as needed) and returns its path.
    std::string write(const std::string& name, const std::string& bytes) const;
    std::string makeFolder(const std::string& name) const;

private:
    std::filesystem::path in(const std::string& name) const;

    std::string path_;
};

// Returns the bytes unchanged. A file that cannot be opened gives empty text, just as an empty
// file does.
std::string readFile(const std::string& path);

// A state in a temporary program folder, with fake services wired to it.
struct Fixture {
    // The order of the members matters: `state` needs the folder's path, and `services` needs the
    // fakes above it. Destruction runs backwards, so the folder is removed after the state built
    // on it is gone.
    TempDir dir;
    FakeClock clock;
    FakeShell shell;
    FakeUi ui;
    AppState state{dir.path()};
    Services services{shell, clock, ui};

    // The state already exists when this body runs, so the address is valid. It stays so because
    // TempDir cannot be copied, and therefore neither can a Fixture.
    Fixture() { ui.modalFlag = &state.modalDialogOpen; }

    // The captions of the messages in `ui.shown`, oldest first; file boxes, folder boxes and
    // choices are not among them.
    std::vector<std::string> captions() const;
};

} // namespace tarvo::test
