/*
 * Small steps on the shared application state, such as marking the model modified once a button
 * has its new date.
 */
#include "app/app_state.hpp"

namespace tarvo {

AppState::AppState(std::string folder) : programFolder(std::move(folder)) {
    // Done in the body because `sounds` is declared, and so constructed, before `programFolder`.
    sounds.reset(programFolder);
}

void AppState::recordSavedWindowSwitches() {
    savedAutoHide = settings.AutoHide;
    savedLockWindowPosition = settings.LockWindowPosition;
}

void resetSettingsToDefaults(AppState& state) {
    state.settings = AppSettings{};
    state.model.setCurrentCategoryIndex(0);
}

void stampCreatedToday(AppState& state, const Clock& clock, int categoryIndex, int slot) {
    if (LaunchButton* button = state.model.buttonAt(categoryIndex, slot)) {
        button->setCreatedDate(today(clock));
        state.model.markModified();
    }
}

MessageResult showMessage(AppState& state, Ui& ui, const Message& message) {
    // Puts the earlier value back, so a box shown over an open dialog leaves the flag set.
    const ModalDialogScope modal(state);
    return ui.showMessage(message);
}

} // namespace tarvo
