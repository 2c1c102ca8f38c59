/*
 * Sets up the run's shared state and wraps the message boxes that interrupt it. The box functions
 * hold `modalDialogOpen` through a scope object while the `Ui` waits for the user, then log what
 * was said if no one is there to see it.
 */
#include "state/app_state.hpp"

namespace tarvo {

AppState::AppState(std::string folder) : programFolder(std::move(folder)) {
    // Reads the member, since `folder` has been moved from by now.
    sounds.reset(programFolder);
}

void AppState::recordSavedWindowSwitches() {
    savedAutoHide = settings.AutoHide;
    savedLockWindowPosition = settings.LockWindowPosition;
}

void resetSettingsToDefaults(AppState& state) {
    // `savedAutoHide` and `savedLockWindowPosition` keep their values.
    state.settings = AppSettings{};
    state.model.setCurrentCategoryIndex(0);
}

void stampCreatedToday(AppState& state, const Clock& clock, int categoryIndex, int slot) {
    // An empty slot changes nothing and leaves the model unmarked.
    if (LaunchButton* button = state.model.buttonAt(categoryIndex, slot)) {
        button->setCreatedDate(today(clock));
        state.model.markModified();
    }
}

std::string unattendedLine(std::string_view caption, std::string_view text,
                           std::string_view answer) {
    std::string line = "tarvo: ";
    line += caption;
    line += ": ";
    bool space = false;
    for (const char c : text) {
        if (c == '\r' || c == '\n') {
            // A break only notes that a space is due, so "a\r\n\r\nb" gives "a b" and breaks at
            // the end add nothing.
            space = true;
            continue;
        }
        if (space && !line.empty() && line.back() != ' ') {
            line += ' ';
        }
        space = false;
        line += c;
    }
    if (!answer.empty()) {
        line += " [";
        line += answer;
        line += ']';
    }
    return line;
}

MessageResult showMessage(AppState& state, Ui& ui, const Message& message) {
    MessageResult result;
    {
        // The inner block puts the flag back before anything is logged.
        const ModalDialogScope modal(state);
        result = ui.showMessage(message);
    }
    // Also a box that was up when the program was asked to end. What a
    // report says is logged; a question's text would speak of a choice no
    // one made (the program ends whatever its answer).
    if (ui.unattended() && message.buttons == MessageButtons::Ok) {
        ui.logUnattended(unattendedLine(message.caption, message.text));
    }
    return result;
}

int choose(AppState& state, Ui& ui, const Choice& choice) {
    int result;
    {
        const ModalDialogScope modal(state);
        result = ui.choose(choice);
    }
    // A result such as -1 names no answer. `escapeAnswer` must be a valid index itself, as the log
    // line looks it up.
    if (result < 0 || static_cast<std::size_t>(result) >= choice.answers.size()) {
        result = choice.escapeAnswer;
    }
    if (ui.unattended()) {
        ui.logUnattended(unattendedLine(choice.caption, choice.text,
                                        choice.answers[static_cast<std::size_t>(result)]));
    }
    return result;
}

} // namespace tarvo
