/*
 * Builds the settings sheet's pages over one command context and one set of hooks, passes
 * index-based calls on to them and ends the sheet. The settings command makes the hooks, shows the
 * form and comes back here once the form is gone. OK and Cancel both end in close(), which stores
 * the active page and sets the flag that showOptionsSheet tests.
 */
#include "options/options_sheet.hpp"

#include "state/commands.hpp"

#include <utility>

namespace tarvo {

// Members are built in the order the class declares them: hooks_ first, since each page gets a
// reference to it, and menuBar_ before placement_, which takes it as an argument. The pages must
// get hooks_, not the moved-from parameter.
OptionsForm::OptionsForm(CommandContext& c, OptionsHooks hooks)
    : Form("options"), c_(c), hooks_(std::move(hooks)), menuBar_(c, hooks_),
      placement_(c, hooks_, menuBar_), windowOptions_(c, hooks_), sounds_(c, hooks_),
      buttons_(c, hooks_), dateAndTime_(c, hooks_), categoryNameFormat_(c, hooks_),
      miscellaneous_(c, hooks_), active_(startPage()) {}

int OptionsForm::startPage() const {
    // The stored index may be out of range: 8 or -1 opens page 0.
    const int stored = c_.state().settings.ActiveOptionsPropPage;
    return stored >= 0 && stored < pageCount ? stored : 0;
}

void OptionsForm::setActivePage(int page) {
    if (page >= 0 && page < pageCount) {
        active_ = page;
    }
}

OptionsPage& OptionsForm::page(int index) {
    return const_cast<OptionsPage&>(std::as_const(*this).page(index));
}

const OptionsPage& OptionsForm::page(int index) const {
    switch (index) {
    case WindowPlacement:
        return placement_;
    case WindowOptions:
        return windowOptions_;
    case MenuBar:
        return menuBar_;
    case Sounds:
        return sounds_;
    case ButtonProperties:
        return buttons_;
    case DateAndTime:
        return dateAndTime_;
    case CategoryNameFormat:
        return categoryNameFormat_;
    // Takes an index outside the enum too, so pageModified checks the range first: 9 gives false
    // there, not the state of Miscellaneous.
    default:
        return miscellaneous_;
    }
}

bool OptionsForm::pageModified(int index) const {
    return index >= 0 && index < pageCount && page(index).modified();
}

bool OptionsForm::applyEnabled() const {
    for (int index = 0; index < pageCount; ++index) {
        if (page(index).modified()) {
            return true;
        }
    }
    return false;
}

void OptionsForm::apply() {
    for (int index = 0; index < pageCount; ++index) {
        page(index).apply();
    }
}

void OptionsForm::ok() {
    apply();
    close();
}

void OptionsForm::cancel() {
    close();
}

void OptionsForm::close() {
    // Where the user was is no change of the configuration.
    c_.state().settings.ActiveOptionsPropPage = active_;
    closed_ = true;
}

void showOptionsSheet(CommandContext& c, OptionsHooks hooks) {
    OptionsForm form(c, std::move(hooks));
    c.showForm(form);
    if (!form.closed()) {
        // Closed by the window's own close box: as Cancel.
        form.cancel();
    }
}

CommandRows optionsSheetCommands(CommandContext& c, std::function<OptionsHooks()> hooks) {
    CommandRows rows;
    rows.commands = {
        {.id = command::settings,
         .run = [&c, hooks = std::move(
                         hooks)] { showOptionsSheet(c, hooks ? hooks() : OptionsHooks{}); }},
    };
    return rows;
}

} // namespace tarvo
