#pragma once

#include "model/file_dialog_memory.hpp"
#include "model/launch_model.hpp"
#include "model/launch_schedule.hpp"
#include "model/settings.hpp"
#include "model/ui.hpp"
#include "platform/clock.hpp"
#include "state/action_sounds.hpp"
#include "state/favorites_menu.hpp"
#include "state/undo_log.hpp"

#include <string>
#include <string_view>

namespace tarvo {

class ScheduleListForm;

// Everything the program keeps for the whole run: the loaded configuration
// and the flags around it. The application makes one; tests make one per case.
class AppState {
public:
    explicit AppState(std::string programFolder);
    AppState(const AppState&) = delete;
    AppState& operator=(const AppState&) = delete;

    LaunchModel model;
    AppSettings settings;
    AlarmTable alarms;
    FavoritesTree favorites;
    ActionSoundTable sounds;
    FileDialogMemory fileDialogs;
    // The edits since the configuration was loaded or created.
    UndoLog undoLog;

    std::string programFolder;
    std::string currentConfigurationName;

    bool loadingConfiguration = false;
    bool savingConfiguration = false;
    bool closingMainWindow = false;
    bool pastEntriesDropped = false;
    bool modalDialogOpen = false;
    // The schedule list while its dialog is open: the tick and the schedule
    // dialog refill it.
    ScheduleListForm* openScheduleList = nullptr;
    // A window the user works beside (the tutorial) is open: the main
    // window does not roll up meanwhile, whatever AutoHide says.
    bool autoHideHeld = false;

    // The configuration file whose load showed messages, until a copy of it
    // is kept before it is first overwritten.
    std::string damagedFile;

    // AutoHide and LockWindowPosition as last saved or loaded.
    bool savedAutoHide = true;
    bool savedLockWindowPosition = true;

    void recordSavedWindowSwitches();
};

// Every setting back to its default; the first category becomes current.
void resetSettingsToDefaults(AppState& state);

// Gives the button in that slot today's creation date.
void stampCreatedToday(AppState& state, const Clock& clock, int categoryIndex, int slot);

// Keeps `modalDialogOpen` set while a modal box or dialog is up.
class ModalDialogScope {
public:
    explicit ModalDialogScope(AppState& state) : state_(state), wasOpen_(state.modalDialogOpen) {
        state_.modalDialogOpen = true;
    }
    ~ModalDialogScope() { state_.modalDialogOpen = wasOpen_; }
    ModalDialogScope(const ModalDialogScope&) = delete;
    ModalDialogScope& operator=(const ModalDialogScope&) = delete;

private:
    AppState& state_;
    bool wasOpen_;
};

// One line for the log of what a box said: "tarvo: CAPTION: TEXT", the
// line breaks as spaces; a question with the answer it got, in brackets.
std::string unattendedLine(std::string_view caption, std::string_view text,
                           std::string_view answer = {});

// Shows a message box with `modalDialogOpen` set while it is up. A report
// no one can see (the program is ending) is written to the Ui's log, so
// that what it says, a failed save above all, is not lost.
MessageResult showMessage(AppState& state, Ui& ui, const Message& message);
// The same for a question of several answers: the index of the chosen one.
// Unattended, the question and the answer taken are logged: the answers
// say what the program does.
int choose(AppState& state, Ui& ui, const Choice& choice);

} // namespace tarvo
