/*
 * Builds the table of commands that add, change and undo buttons, tying each command id to an
 * action and to a rule that says when it is available. The rules are small tests on the command
 * context, run anew at each call, so the rows follow the current slot, settings and pending edit.
 * The adding rows go through addButtons(), which hands a single new button to afterAdding(), and
 * that may run the Button Text command from this same table. The rows keep references to the
 * context, the edits, the adding and the launcher, which must all outlive them.
 */
#include "edit/edit_commands.hpp"

#include "edit/button_forms.hpp"
#include "edit/download_data_form.hpp"
#include "edit/undo.hpp"
#include "state/commands.hpp"

#include <string_view>

namespace tarvo {

// The rules the rows share.
namespace {

// The basic test of the button menu; the rules below that look into the button repeat this null
// check first.
bool onButton(const CommandContext& c) {
    return c.menuButton() != nullptr;
}
// The slot number is checked against both ends of the category before the model is asked, so a
// context without a slot never reaches isSlotEmpty().
bool onEmptySlot(const CommandContext& c) {
    const int slot = c.contextSlot();
    return c.noEditPending() && slot >= 0 && slot < SLOTS_PER_CATEGORY &&
           c.state().model.isSlotEmpty(-1, slot);
}
// Copying an icon passes on an icon file and index, so a button whose icon comes from the shell,
// or that names no file, has nothing to give.
bool canCopyIcon(const CommandContext& c) {
    const LaunchButton* b = c.menuButton();
    return b && !b->iconFromShell() && !b->iconFile().empty();
}
// A shift needs an empty slot to move into on the chosen side of the context slot; a negative
// result means there is none.
bool canShift(const CommandContext& c, bool forward) {
    return c.menuButton() && c.state().model.findEmptySlot(-1, c.contextSlot(), forward) >= 0;
}
bool canEditPopupText(const CommandContext& c) {
    const LaunchButton* b = c.menuButton();
    return b && c.state().settings.DisplayPopupText && !b->isSpecialFolder();
}
bool hasIconFile(const CommandContext& c) {
    const LaunchButton* b = c.menuButton();
    return b && !b->iconFile().empty();
}
bool isApplicationOrDocument(const CommandContext& c) {
    const LaunchButton* b = c.menuButton();
    return b && (b->isExe() || b->isDocument());
}
// The search starts at slot 0 and goes forward, so one free slot anywhere in the category is
// enough.
bool canAdd(const CommandContext& c) {
    return c.noEditPending() && c.state().model.findEmptySlot(-1, 0, true) >= 0;
}
// An empty slot is a gap only if a button follows it. With the last button in slot 12, an empty
// slot 7 qualifies and slot 13 does not.
bool beforeLastButton(const CommandContext& c) {
    return onEmptySlot(c) && c.contextSlot() < c.state().model.lastUsedSlot(-1);
}

// A rule as a row's enabling.
template <class Rule> std::function<bool(MenuPlace)> when(const CommandContext& c, Rule rule) {
    // The rule is copied into the function but the context is held by reference, so the answer is
    // worked out at each call and c must outlive the row. The menu's place makes no difference.
    return [&c, rule](MenuPlace) { return rule(c); };
}

// Falls back to the program's own folder when the shell cannot name the system one, so the
// properties form gets a folder either way.
std::string systemFolder(const CommandContext& c) {
    return c.services()
        .shell.specialFolder(SpecialFolder::SystemApplications)
        .value_or(c.state().programFolder);
}

} // namespace

// A negative slot asks for the first empty one, and a full category ends the command before
// anything is chosen. A slot of zero or more is used as given, without a test here; the empty-slot
// menu relies on its rule onEmptySlot for that.
void addButtons(CommandContext& c, ButtonAdding& adding, AddBy by, int slot) {
    if (slot < 0) {
        const std::optional<int> first = adding.firstEmptySlotOrReport();
        if (!first) {
            return;
        }
        slot = *first;
    }
    bool one = false;
    switch (by) {
    case AddBy::Files:
        // The files command can add several buttons, and only a count of exactly 1 goes on to the
        // text dialog: after three files, `one` stays false.
        one = adding.addButtonsFromFiles(slot) == 1;
        break;
    case AddBy::Folder:
        one = adding.addFolderButton(slot);
        break;
    case AddBy::Address:
        one = adding.addInternetAddressButton(slot);
        break;
    }
    if (one) {
        afterAdding(c, slot);
    }
}

void afterAdding(CommandContext& c, int slot) {
    c.refitGrid();
    if (c.state().settings.TextOnButtons > 0 && !c.state().model.isSlotEmpty(-1, slot)) {
        // The Button Text command takes its button from the context slot, so the slot has to be
        // set before the command is run; otherwise the dialog would open on whichever slot was
        // current before.
        c.setContextSlot(slot);
        c.runCommand(command::buttonText);
    }
}

CommandRows editCommands(CommandContext& c, ButtonEdits& edits, ButtonAdding& adding,
                         Launcher& launcher) {
    // A lambda that captures one of these by reference refers to the caller's object and not to
    // the local name, so it stays valid after this function returns.
    ButtonEdits& e = edits;
    ButtonAdding& a = adding;
    Launcher& l = launcher;
    auto noEdit = [&c](MenuPlace) { return c.noEditPending(); };
    auto undoable = [&c](MenuPlace) {
        return UndoChangesForm::available(c.state(), c.pendingEdit());
    };
    // Reads the slot when a command runs, not when the table is built. The rows capture this
    // helper by value, since it is a local and is gone once the rows are returned.
    const auto slot = [&c] { return c.contextSlot(); };
    CommandRows rows;
    rows.commands = {
        {.id = command::addApplication,
         .run = [&c, &a] { addButtons(c, a, AddBy::Files, -1); },
         .enabled = when(c, canAdd)},
        {.id = command::addFolder,
         .run = [&c, &a] { addButtons(c, a, AddBy::Folder, -1); },
         .enabled = when(c, canAdd)},
        // Refuses a full category with a message rather than greyed out.
        {.id = command::addInternetAddress,
         .run = [&c, &a] { addButtons(c, a, AddBy::Address, -1); },
         .enabled = noEdit},
        {.id = command::undoChanges,
         .run =
             [&c] {
                 // The form pauses recording for as long as the dialog is up;
                 // the undos push the grid, caption and menus as they go.
                 UndoChangesForm form(c.state(), c.services().ui);
                 c.showForm(form);
             },
         .enabled = undoable},
        {.id = command::undoLastChange,
         .run = [&c] { undoNewest(c.state(), c.services().ui); },
         .enabled = undoable},

        // The button menu, on the right-clicked button.
        {.id = command::buttonDelete,
         .run = [&e, slot] { e.deleteButton(slot()); },
         .enabled = when(c, onButton)},
        {.id = command::buttonCopy,
         .run = [&e, slot] { e.startEdit(EditMode::Copy, slot()); },
         .enabled = when(c, onButton)},
        {.id = command::buttonCopyIcon,
         .run = [&e, slot] { e.startEdit(EditMode::CopyIcon, slot()); },
         .enabled = when(c, canCopyIcon)},
        {.id = command::buttonMove,
         .run = [&e, slot] { e.startEdit(EditMode::Move, slot()); },
         .enabled = when(c, onButton)},
        {.id = command::buttonShiftRight,
         .run = [&e, slot] { e.shiftRight(slot()); },
         .enabled = [&c](MenuPlace) { return canShift(c, true); }},
        {.id = command::buttonShiftLeft,
         .run = [&e, slot] { e.shiftLeft(slot()); },
         .enabled = [&c](MenuPlace) { return canShift(c, false); }},
        {.id = command::buttonProperties,
         .run =
             [&c, &l] {
                 // The row's rule was checked earlier and through menuButton(), so the button is
                 // fetched and tested again at the time of running.
                 const LaunchButton* button = c.contextButton();
                 if (!button) {
                     return;
                 }
                 c.sounds().playActionSound(propertiesSoundName);
                 ButtonPropertiesForm form(c.state(), c.services(), c.sounds(), l, *button, false,
                                           systemFolder(c));
                 c.showForm(form);
             },
         .enabled = when(c, onButton)},
        {.id = command::buttonIconInfo,
         .run = [&e, slot] { e.showIconInfo(slot()); },
         .enabled = when(c, hasIconFile)},
        {.id = command::buttonPopupText,
         .run = [&e, slot] { e.editPopupText(slot()); },
         .enabled = when(c, canEditPopupText)},
        {.id = command::buttonText,
         .run =
             [&c] {
                 // The form looks up its own button from the slot, and valid() tells whether there
                 // is one to edit; if not, no dialog appears.
                 ButtonTextForm form(c.state(), c.contextSlot());
                 if (form.valid()) {
                     c.showForm(form);
                 }
             },
         .enabled =
             [&c](MenuPlace) { return onButton(c) && c.state().settings.TextOnButtons > 0; }},
        {.id = command::buttonDownloadData,
         .run =
             [&c] {
                 const LaunchButton* button = c.contextButton();
                 if (!button) {
                     return;
                 }
                 c.sounds().playActionSound(propertiesSoundName);
                 // The form keeps a reference to this button and save() finds it in the model by
                 // its address, so the button must stay in place while the dialog is up.
                 DownloadDataForm form(c.state(), c.services(), *button);
                 c.showForm(form);
             },
         .enabled = when(c, isApplicationOrDocument)},
        {.id = command::buttonLaunchMaximized,
         .run = [&e, slot] { e.toggleLaunchMaximized(slot()); },
         .enabled = when(c, onButton),
         .checked =
             [&c] {
                 const LaunchButton* b = c.contextButton();
                 // Mode 2 is Maximized, the second radio button of the properties dialog. Without
                 // a button the item is simply not ticked.
                 return b && b->openMode() == 2;
             }},
        {.id = command::buttonUsage,
         .run =
             [&c] {
                 if (const LaunchButton* button = c.contextButton()) {
                     // The usage is worked out once, on opening, and the form gets the result
                     // rather than the button.
                     ButtonUsageForm form(buttonUsage(*button));
                     c.showForm(form);
                 }
             },
         .enabled = when(c, onButton)},

        // The empty-slot menu, on the right-clicked slot.
        {.id = command::slotAddApplication,
         .run = [&c, &a, slot] { addButtons(c, a, AddBy::Files, slot()); },
         .enabled = when(c, onEmptySlot)},
        {.id = command::slotAddFolder,
         .run = [&c, &a, slot] { addButtons(c, a, AddBy::Folder, slot()); },
         .enabled = when(c, onEmptySlot)},
        {.id = command::slotAddInternetAddress,
         .run = [&c, &a, slot] { addButtons(c, a, AddBy::Address, slot()); },
         .enabled = when(c, onEmptySlot)},
        {.id = command::slotRemoveGap,
         .run = [&e, slot] { e.removeGap(slot()); },
         .enabled = when(c, beforeLastButton)},
    };
    return rows;
}

} // namespace tarvo
