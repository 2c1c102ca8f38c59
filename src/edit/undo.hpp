#pragma once

#include "model/ui.hpp"
#include "state/app_state.hpp"
#include "state/form.hpp"
#include "state/pending_edit.hpp"
#include "state/undo_log.hpp"

#include <functional>
#include <string>
#include <string_view>

namespace tarvo {

// Recording of the edits, and taking them back. Every edit of buttons or
// categories begins one change and records its primitive steps (the slot
// primitives of slot_operations.hpp record theirs themselves); undo replays
// a change's steps backwards, newest change first.

// Whether edits are recorded now: the log's switch is on and no
// configuration is being loaded.
bool undoRecording(const AppState& state);

// Starts a new newest change, to which later steps go. Category -1
// is the current one. A button change with a slot keeps the popup text and
// icon of the button there. Returns the change (for "Rename Category" and
// "Delete Category", whose callers put the name in `savedText`), or null
// while recording is off.
UndoRecord* beginChange(AppState& state, std::string_view description, int category, int slot,
                        bool isButtonChange);
// Adds a step to the newest change. With `requireButton`, nothing is
// recorded for an empty slot, and a step other than "Add Button" and "Copy
// Button" keeps a duplicate of the button: such a step is recorded before
// its primitive changes the slot, the others once the new button is in it.
void recordStep(AppState& state, UndoStepKind kind, int category, int slot, bool requireButton);
// Both in one call, for the add operations: the change and its first step,
// with the same category, slot and flag.
UndoRecord* beginChangeWithStep(AppState& state, std::string_view description, UndoStepKind kind,
                                int category, int slot, bool isButtonChange);

// Takes one change back by its description (see `change::`), whatever the
// recording switch says; nothing it does is recorded.
void undoChange(AppState& state, const UndoRecord& record);

// Takes the newest change back and drops it: its category shown,
// the menus rebuilt, the configuration marked modified. When none is left,
// the message "No More Changes to Undo"; the result is then true (the
// dialog closes).
// `undone` runs once the change is taken back, before any message, so that
// what shows the log is up to date behind it.
bool undoNewest(AppState& state, Ui& ui, const std::function<void()>& undone = {});
// After the question "Undo All Changes?" (No keeps everything and
// returns false), every change taken back, newest first, and the category
// shown when the first of them began shown again.
bool undoAll(AppState& state, Ui& ui);

// The rules of the Undo Changes dialog. While the form lives nothing is
// recorded; closing the dialog, whichever way, switches recording back on.
class UndoChangesForm final : public Form {
public:
    static constexpr std::string_view lastChangeLabel = "Last Change:";
    static constexpr std::string_view categoryLabel = "Category:";
    static constexpr std::string_view buttonNumberLabel = "Button #:";
    static constexpr std::string_view buttonLabel = "Button:";
    static constexpr std::string_view undoButton = "&Undo";
    static constexpr std::string_view undoAllButton = "Undo &All";
    static constexpr std::string_view exitButton = "E&xit";

    // The command opens the dialog only with changes to undo and no
    // two-click edit pending.
    static bool available(const AppState& state, const PendingEdit& edit);

    UndoChangesForm(AppState& state, Ui& ui)
        : Form("undo changes"), state_(state), ui_(ui), paused_(state.undoLog) {}

    // What the dialog shows of the newest change.
    struct Shown {
        std::string caption;
        std::string description;
        std::string category;
        std::string buttonNumber; // empty for none
        std::string buttonText;
        IconSource icon; // the program's blank icon when the change has none
        friend bool operator==(const Shown&, const Shown&) = default;
    };
    Shown shown() const;

    // Runs after each Undo, before its message: the dialog shows the log
    // as it now is behind "No More Changes to Undo".
    std::function<void()> undone;

    // "&Undo" and "Undo &All": true when the dialog closes.
    bool undo() { return undoNewest(state_, ui_, undone); }
    bool undoAll() { return tarvo::undoAll(state_, ui_); }

    // What F1 or a right click on a control of the dialog explains.
    enum class Control { LastChange, Category, ButtonNumber, Button, Undo, UndoAll, Exit };
    static std::string_view helpText(Control control);

private:
    AppState& state_;
    Ui& ui_;
    UndoLog::Paused paused_;
};

} // namespace tarvo
