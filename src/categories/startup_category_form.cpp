/*
 * Lets the user pick the category shown at start-up from a copy of the category names taken on
 * opening. A selection change only records a name; OK writes it to the settings. Both OK and
 * Cancel mark the configuration modified.
 */
#include "categories/startup_category_form.hpp"

#include "model/text.hpp"

namespace tarvo {

StartupCategoryForm::StartupCategoryForm(AppState& state, Ui& ui, ActionSounds& sounds)
    : Form("startup category"), state_(state), ui_(ui), sounds_(sounds) {
    for (int i = 0; i < state.model.categoryCount(); ++i) {
        names_.push_back(state.model.category(i)->name);
    }
    const std::string& startup = state.settings.CategoryOnEntry;
    // Only says which line to show as selected. It does not set the chosen name, so OK without a
    // selection change leaves the setting alone.
    initialLine_ =
        startup.empty() ? (names_.empty() ? -1 : 0) : state.model.findCategoryByName(startup);
}

void StartupCategoryForm::select(int line) {
    // A line outside the list keeps the earlier choice instead of clearing it.
    if (line >= 0 && line < static_cast<int>(names_.size())) {
        chosen_ = names_[static_cast<std::size_t>(line)];
    }
}

bool StartupCategoryForm::accept() {
    const bool set = !chosen_.empty();
    if (set) {
        state_.settings.CategoryOnEntry = chosen_;
        sounds_.playActionSound(buttonClickSoundName);
        // The text is copied into a std::string because formatText takes a C string, and a
        // string_view promises no closing null.
        showMessage(state_, ui_,
                    message(formatText(std::string(chosenText).c_str(), chosen_.c_str()),
                            chosenCaption, MessageButtons::Ok, MessageIcon::Exclamation));
    }
    state_.model.markModified();
    return set;
}

void StartupCategoryForm::cancel() {
    // Opening the dialog counts as a change, as the program always has.
    state_.model.markModified();
}

std::string_view StartupCategoryForm::helpText(Control control) {
    switch (control) {
    case Control::List:
        return "The categories, in their order. Select the one Tarvo is to show whenever it "
               "starts and whenever a configuration is loaded.";
    case Control::Ok:
        return "Makes the selected category the one shown at start-up. When you did not change "
               "the selection, nothing changes.";
    case Control::Cancel:
        break;
    }
    return "Closes the dialog without changing the category shown at start-up.";
}

} // namespace tarvo
