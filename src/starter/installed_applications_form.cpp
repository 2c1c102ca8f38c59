/*
 * Lets the user pick several installed applications and turns them into program buttons in the
 * current category. The constructor takes one snapshot of the applications, and from then on an
 * application is known by its index in that snapshot. Searching rebuilds the list of visible
 * indexes, while the choices sit in a separate vector of flags as long as the snapshot. Adding
 * walks the flags in snapshot order, fills empty slots and remembers which ones it filled. The
 * free function at the end settles the starting slot, shows the form and then updates the grid
 * from those remembered slots.
 */
#include "starter/installed_applications_form.hpp"

#include "edit/adding.hpp"
#include "edit/edit_commands.hpp"
#include "edit/undo.hpp"
#include "model/files.hpp"
#include "model/text.hpp"
#include "starter/special_buttons.hpp"
#include "state/sounds.hpp"

#include <algorithm>

namespace tarvo {

namespace {

// Whether every blank-separated word of the search is in one of the texts.
bool matches(const InstalledApplication& application, std::string_view search) {
    // The newlines keep a word from matching across two texts: with name "Foo" and comment "bar",
    // the search "foobar" finds nothing.
    const std::string haystack = toLowerAscii(application.name) + '\n' +
                                 toLowerAscii(application.comment) + '\n' +
                                 toLowerAscii(application.id);
    const std::string words = toLowerAscii(search);
    std::size_t start = 0;
    // Doubled blanks give empty words, which are skipped. For "a  b" the words start at 0, 2 and
    // 3, and the one at 2 has end == start. An empty search never enters the loop, so it matches
    // every application.
    while (start < words.size()) {
        const std::size_t blank = words.find(' ', start);
        const std::size_t end = blank == std::string::npos ? words.size() : blank;
        if (end > start && haystack.find(words.substr(start, end - start)) == std::string::npos) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::string reasonOf(const UnlistedEntry& entry) {
    using Why = UnlistedEntry::Why;
    const char* file = entry.entryFile.c_str();
    switch (entry.why) {
    case Why::Unreadable:
        return formatText(InstalledApplicationsForm::unreadableReason, file, entry.detail.c_str());
    case Why::NotAnEntry:
        return formatText(InstalledApplicationsForm::notAnEntryReason, file);
    case Why::NoName:
        return formatText(InstalledApplicationsForm::noNameReason, file);
    case Why::BadExec:
        return formatText(InstalledApplicationsForm::badExecReason, file, entry.detail.c_str());
    }
    // Reached only if the value is none of the enumerators above.
    return {};
}

} // namespace

// chosen_ is sized from installed_, so installed_ must stay declared before it in the class:
// members are initialized in declaration order.
InstalledApplicationsForm::InstalledApplicationsForm(CommandContext& context, int slot)
    : Form("installed applications"), c_(context), slot_(slot),
      installed_(context.services().shell.installedApplications()),
      chosen_(installed_.applications.size(), false) {
    // The empty search fills shown_ with every index, so the list starts complete.
    setSearch({});
}

IconSource InstalledApplicationsForm::iconOf(int application) const {
    IconSource icon;
    if (application >= 0 && application < static_cast<int>(applications().size())) {
        icon.kind = IconSource::Kind::DesktopEntry;
        icon.file = applications()[static_cast<std::size_t>(application)].entryFile;
    }
    return icon;
}

std::string InstalledApplicationsForm::tipOf(int application) const {
    if (application < 0 || application >= static_cast<int>(applications().size())) {
        return {};
    }
    const InstalledApplication& shown = applications()[static_cast<std::size_t>(application)];
    // Trimming only decides whether the comment is blank; the comment itself is returned
    // untrimmed.
    return trim(shown.comment).empty() ? shown.name : shown.comment;
}

// Rebuilds shown_ from scratch in snapshot order. chosen_ is left alone, so an application that
// the search hides stays chosen and is still counted and added.
void InstalledApplicationsForm::setSearch(std::string_view text) {
    search_ = std::string(text);
    shown_.clear();
    for (std::size_t i = 0; i < applications().size(); ++i) {
        if (matches(applications()[i], search_)) {
            shown_.push_back(static_cast<int>(i));
        }
    }
}

void InstalledApplicationsForm::choose(int application, bool chosen) {
    if (application >= 0 && application < static_cast<int>(chosen_.size())) {
        chosen_[static_cast<std::size_t>(application)] = chosen;
    }
}

bool InstalledApplicationsForm::chosen(int application) const {
    return application >= 0 && application < static_cast<int>(chosen_.size()) &&
           chosen_[static_cast<std::size_t>(application)];
}

int InstalledApplicationsForm::chosenCount() const {
    return static_cast<int>(std::count(chosen_.begin(), chosen_.end(), true));
}

int InstalledApplicationsForm::emptySlots() const {
    int empty = 0;
    for (int slot = std::max(slot_, 0); slot < SLOTS_PER_CATEGORY; ++slot) {
        if (c_.state().model.isSlotEmpty(-1, slot)) {
            ++empty;
        }
    }
    // Without a current category there is no room, whatever the loop counted.
    return c_.state().model.currentCategory() ? empty : 0;
}

std::string InstalledApplicationsForm::status() const {
    // Tested before shown_, which is empty in this case too; the other order would blame the
    // search.
    if (applications().empty()) {
        return std::string(noneInstalledText);
    }
    if (shown_.empty()) {
        return std::string(noMatchText);
    }
    return formatText(chosenText, chosenCount(), emptySlots());
}

std::string InstalledApplicationsForm::unlistedNote() const {
    if (installed_.unlisted.empty()) {
        return {};
    }
    std::string note(unlistedText);
    for (const UnlistedEntry& entry : installed_.unlisted) {
        note += '\n';
        note += reasonOf(entry);
    }
    return note;
}

// added_ is not cleared here. A call that returns false leaves it empty, so add() may be tried
// again, but after a true result the form is finished.
bool InstalledApplicationsForm::add() {
    AppState& state = c_.state();
    const int wanted = chosenCount();
    std::vector<std::string> notAdded;
    int slot = slot_ < 0 ? -1 : state.model.findEmptySlot(-1, slot_, true);
    // A negative slot means that no room is left and ends the loop, so the chosen applications
    // after that point land in neither added_ nor notAdded.
    for (std::size_t i = 0; i < applications().size() && slot >= 0; ++i) {
        if (!chosen_[i]) {
            continue;
        }
        const InstalledApplication& application = applications()[i];
        const char* name = application.name.c_str();
        const char* file = application.entryFile.c_str();
        if (findUnstorableCharacter(application.entryFile) != std::string_view::npos) {
            notAdded.push_back(
                formatText(unstorableReason, name,
                           showingUnstorableCharacters(application.entryFile).c_str()));
            // slot is not advanced, so a refused application leaves no gap: the next chosen one
            // gets the same slot.
            continue;
        }
        if (!placeProgramButton(c_, {.target = application.entryFile}, slot)) {
            notAdded.push_back(formatText(goneReason, name, file));
            continue;
        }
        // The first button placed opens the change and later ones only add steps to it, so one
        // undo removes them all. Opening it after a success means that an Add that places nothing
        // records no change. added_ must therefore grow only after this test.
        if (added_.empty()) {
            beginChangeWithStep(state, change::addInstalledApplications, UndoStepKind::AddButton,
                                -1, slot, true);
        } else {
            recordStep(state, UndoStepKind::AddButton, -1, slot, true);
        }
        added_.push_back(slot);
        slot = state.model.findEmptySlot(-1, slot + 1, true);
    }
    if (!added_.empty()) {
        c_.sounds().playActionSound(adding::addSound);
        state.model.markModified();
    }
    if (!notAdded.empty()) {
        std::string lines;
        for (const std::string& line : notAdded) {
            lines += (lines.empty() ? "" : "\r\n") + line;
        }
        showMessage(state, c_.services().ui,
                    message(std::string(notAddedText) + lines, notAddedCaption, MessageButtons::Ok,
                            MessageIcon::Exclamation));
    }
    // Five chosen, three placed and one refused before the slots ran out gives 4 < 5, and the
    // message says 3 of the 5. If the last chosen application takes the last slot, the numbers are
    // equal and nothing is said.
    const int tried = static_cast<int>(added_.size() + notAdded.size());
    if (tried < wanted) {
        showMessage(state, c_.services().ui,
                    message(formatText(fullText, static_cast<int>(added_.size()), wanted),
                            fullCaption, MessageButtons::Ok, MessageIcon::Exclamation));
    }
    return !added_.empty();
}

std::string_view InstalledApplicationsForm::helpText(Control control) {
    switch (control) {
    case Control::Search:
        return "Type part of an application's name or description to list only the applications "
               "that hold it. Several words must each be found. What you chose stays chosen "
               "while the list changes.";
    case Control::List:
        return "The applications installed for you and for the system, as the desktop's menus "
               "list them. Click one to choose it; hold Ctrl to choose several, or Shift for a "
               "run of them.";
    case Control::Chosen:
        return "How many applications you chose, and how many empty slots the category has "
               "for them from the slot the buttons go into on.";
    case Control::Unlisted:
        return "Application entries that could not be used: each with what was wrong with it. "
               "They are left out of the list.";
    case Control::Add:
        return "Makes a button of each chosen application in the next empty slots of the "
               "category, and closes the dialog. Undo Last Change takes all of them back at "
               "once.";
    case Control::Help:
        return "Opens the help topic of this dialog.";
    case Control::Cancel:
        return "Closes the dialog without adding any button.";
    }
    return {};
}

void addInstalledApplications(CommandContext& c, int slot) {
    // A negative slot asks for the first empty one. It is resolved before the form is made,
    // because add() places nothing when the form's slot is negative.
    if (slot < 0) {
        slot = c.state().model.findEmptySlot(-1, 0, true);
        if (slot < 0) {
            showMessage(c.state(), c.services().ui,
                        message(adding::categoryFullText, adding::categoryFullCaption,
                                MessageButtons::Ok, MessageIcon::Stop));
            return;
        }
    }
    InstalledApplicationsForm form(c, slot);
    c.showForm(form);
    // Read after showForm returns, when add() has filled the list. One button gets the follow-up
    // for a single addition, several only refit the grid, and none, as after Cancel, changes
    // nothing.
    if (form.addedSlots().size() == 1) {
        afterAdding(c, form.addedSlots().front());
    } else if (!form.addedSlots().empty()) {
        c.refitGrid();
    }
}

} // namespace tarvo
