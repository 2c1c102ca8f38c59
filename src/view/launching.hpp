#pragma once

#include "model/command_line.hpp"
#include "model/services.hpp"
#include "state/app_state.hpp"
#include "state/sounds.hpp"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace tarvo {

// Who asked for a launch: the user, or a schedule (whose failures say so).
enum class LaunchOrigin { Click, Schedule };

// What a launch came to: the shell's answer and the file a failure names
// (the target, or what a desktop entry runs).
struct LaunchOutcome {
    // What the launcher itself found wrong before asking the shell.
    enum class Trouble {
        None,
        NoTerminal,       // a terminal entry found no terminal emulator to run in
        Unreadable,       // the desktop entry could not be read: readError says why
        UnclosedQuote,    // its Exec opens a double quote it does not close
        FieldCodeProgram, // its Exec has a field code where the program belongs
        NoProgram,        // its Exec is empty or missing
    };

    OpenResult result = OpenResult::Started;
    std::string subject;
    Trouble trouble = Trouble::None;
    // The subject is a folder: the reason speaks of folders, not file types.
    bool folder = false;
    std::error_code readError{};
};

// The sentence that says why the shell opened or started nothing, to follow
// the subject of a message; empty for the failures whose first line says it.
std::string openFailureReason(const OpenResult& result, bool folder);

// Opens what buttons stand for, and the Open menu's commands.
class Launcher {
public:
    Launcher(AppState& state, const Services& services, ActionSounds& sounds);

    // The add-buttons file box, starting in a folder.
    std::function<void(const std::string& folder)> addButtonsFrom;

    // A click on an occupied slot of the current category: checks that the
    // target still exists ("Bad Button" otherwise), then launches.
    bool pressCheck(int slot) { return pressCheck(-1, slot); }
    // The same for a slot of any category (a button found by typing).
    bool pressCheck(int category, int slot);
    void launch(int category, int slot, LaunchOrigin origin);
    // A favorites item, without a sound; a missing target or a failed start
    // is told like a click's.
    void launchItem(LaunchButton& item, LaunchOrigin origin = LaunchOrigin::Click);
    // Opens a dropped file with an application button.
    bool openWith(int category, int slot, const std::string& droppedPath);
    bool resultCheck(const OpenResult& result, const LaunchButton& button) const;

    void findFileOrFolder(const LaunchButton& button);
    void findFromProperties(const LaunchButton& button);

    std::optional<std::string> webBrowser() const;
    void openWebBrowser();
    void openEmailUtility();
    bool screenSaverAvailable() const;
    void startScreenSaver();
    // Opens a folder in the file manager; a failure is reported.
    void openFolder(const std::string& folder);
    void viewStartMenuFolder();
    void viewProgramsFolder();
    void viewWindowsFolder();

    // The folder a program starts in: its button's, else the target's own.
    static std::string startFolder(const LaunchButton& button);

private:
    bool targetPresent(const LaunchButton& button) const;
    void run(LaunchButton& button, int category, int slot, bool direct, LaunchOrigin origin);
    void sound(int category, int slot, bool direct);
    void recordUsage(LaunchButton& button);
    void reportFailure(const LaunchOutcome& outcome, std::string_view caption);
    void reportAddressFailure(const OpenResult& result, const std::string& address);
    void viewFolder(SpecialFolder folder, std::string_view name);
    void showItem(const std::string& item);

    AppState& state_;
    const Services& services_;
    ActionSounds& sounds_;
};

} // namespace tarvo
