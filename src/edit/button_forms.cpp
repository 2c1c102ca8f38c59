/*
 * Keeps the state and rules behind three button dialogs, with no window code of its own.
 * ButtonPropertiesForm mirrors each edit into its fields and into a duplicate of the button, and
 * apply either puts that duplicate in the slot as an undoable change or keeps it for the caller of
 * a favorites item. ButtonTextForm works the other way round: it writes to the button in the model
 * as the user types and remembers the starting lines so that cancel can write them back.
 * buttonUsage just takes a snapshot of the button for display.
 */
#include "edit/button_forms.hpp"

#include "edit/slot_operations.hpp"
#include "edit/undo.hpp"
#include "model/files.hpp"
#include "model/path.hpp"
#include "model/view_events.hpp"
#include "view/launching.hpp"

namespace tarvo {

namespace {
constexpr std::string_view applySound = buttonClickSoundName;

// The tests run in order and the first match decides, so their order matters for a button that
// answers yes to more than one. Whatever matches none is labelled as a program.
std::string targetLabelOf(const LaunchButton& button) {
    if (button.isFolder()) {
        return "Folder:";
    }
    if (button.isDrive()) {
        return "Drive:";
    }
    if (button.isDocument()) {
        return "Document:";
    }
    if (button.isUrl()) {
        return "Address:";
    }
    if (button.isDesktopEntry()) {
        return "Desktop Entry:";
    }
    return "Exe File:";
}

// Limits the mode to the three radio buttons: 2 and 3 pass through, and anything else, such as 0
// or 7, becomes 1, so one of them is always checked.
int radioOf(int openMode) {
    return openMode == 2 || openMode == 3 ? openMode : 1;
}
} // namespace

// The result does not tell which line a single text came from: an empty first line with "Home"
// gives the same string as "Home" with an empty second line. That is why both forms keep the two
// lines separately and join them anew on each edit.
std::string joinedButtonText(std::string_view line1, std::string_view line2) {
    if (line2.empty()) {
        return std::string(line1);
    }
    if (line1.empty()) {
        return std::string(line2);
    }
    std::string text(line1);
    // Two characters are added, not a line break: "Mail" and "Home" join to a text of 10
    // characters.
    text += "\\n";
    text += line2;
    return text;
}

// --- Button Properties ---

ButtonPropertiesForm::ButtonPropertiesForm(AppState& state, const Services& services,
                                           ActionSounds& sounds, Launcher& launcher,
                                           const LaunchButton& edited, bool favoritesMode,
                                           std::string systemFolder)
    : Form("properties"), state_(state), services_(services), sounds_(sounds), launcher_(launcher),
      edited_(edited), favoritesMode_(favoritesMode), systemFolder_(std::move(systemFolder)),
      // The user's button: the copy keeps its history, so Apply changes
      // only what the user changed.
      copy_(edited.duplicate()) {
    // The fields are filled directly and not through the setters, so opening the dialog does not
    // count as a change.
    fields_.targetLabel = targetLabelOf(edited);
    fields_.target = edited.target();
    fields_.popupText = edited.popupText();
    fields_.line1 = edited.buttonTextLine1();
    fields_.line2 = edited.buttonTextLine2();
    fields_.parameters = edited.parameters();
    fields_.directory = edited.directory();
    fields_.soundFile = edited.soundFile();
    // A mode outside 1 to 3 shows as 1, while the copy keeps its own value until the user picks a
    // radio button.
    fields_.openMode = radioOf(edited.openMode());
    fields_.createdShown = !edited.createdDate().empty();
    fields_.created = edited.createdDate();
}

// Worked out afresh on each call from the fields and the copy, so the dialog has to ask again
// after an edit.
ButtonPropertiesForm::Enabling ButtonPropertiesForm::enabling() const {
    Enabling e;
    e.apply = changed_;
    // The copy is null once apply has run, and this can still be asked then. The name of a special
    // folder is locked.
    e.popupText = !copy_ || !copy_->isSpecialFolder();
    e.directoryClear = !fields_.directory.empty();
    e.soundClear = !fields_.soundFile.empty();
    // The extension is tested first, so the disk is asked only for a .wav name. A file deleted
    // while the dialog is open disables the button at the next call.
    e.play =
        path::hasExtension(fields_.soundFile, "wav") && files::isRegularFile(fields_.soundFile);
    return e;
}

IconSource ButtonPropertiesForm::icon() const {
    // After apply the copy has been moved out, so a blank picture stands in for it.
    if (!copy_) {
        return IconSource{IconSource::Kind::BuiltIn, BuiltInIcon::Blank, 0, {}, 0};
    }
    // A favorites item too: a blank picture would leave the box empty.
    return copy_->icon();
}

// The flag is set and not taken back: typing the original text again still counts as a change,
// unlike in ButtonTextForm, which compares the lines.
void ButtonPropertiesForm::edited() {
    changed_ = true;
}

// Like the other setters, this writes through the working copy and so may be called only before
// apply, which moves the copy out.
void ButtonPropertiesForm::setPopupText(std::string_view text) {
    fields_.popupText = text;
    copy_->setPopupText(text);
    edited();
}

void ButtonPropertiesForm::setLine1(std::string_view text) {
    fields_.line1 = text;
    // The button takes its text as one string, so a change of either line joins both again.
    copy_->setButtonText(joinedButtonText(fields_.line1, fields_.line2));
    edited();
}

void ButtonPropertiesForm::setLine2(std::string_view text) {
    fields_.line2 = text;
    copy_->setButtonText(joinedButtonText(fields_.line1, fields_.line2));
    edited();
}

void ButtonPropertiesForm::setParameters(std::string_view text) {
    fields_.parameters = text;
    copy_->setParameters(text);
    edited();
}

void ButtonPropertiesForm::setOpenMode(int mode) {
    // The limited value goes to both places, so the checked radio button and the copy agree from
    // here on.
    fields_.openMode = radioOf(mode);
    copy_->setOpenMode(fields_.openMode);
    edited();
}

std::string ButtonPropertiesForm::startDirectoryBrowse() {
    sounds_.playActionSound(fileBoxSoundName);
    return copy_->directory();
}

void ButtonPropertiesForm::directoryChosen(std::string_view folder) {
    // An empty folder means none was chosen; the present directory stays and nothing counts as
    // changed.
    if (folder.empty()) {
        return;
    }
    // The field takes the folder as chosen, whatever the copy makes of it in setDirectory.
    fields_.directory = folder;
    copy_->setDirectory(folder);
    edited();
}

void ButtonPropertiesForm::clearDirectory() {
    fields_.directory.clear();
    copy_->setDirectory({});
    edited();
}

FileBox ButtonPropertiesForm::soundBox() const {
    FileBox box;
    box.kind = FileBox::Kind::Open;
    box.title = soundBoxTitle;
    box.filter = soundBoxFilter;
    box.defaultExtension = soundBoxExtension;
    box.fileMustExist = true;
    box.pathMustExist = true;
    // Looks at the sound held by the copy, not at the field. Without one the box opens in the
    // folder remembered for this dialog, with systemFolder_ as the fallback.
    const std::string_view current = path::parentFolder(copy_->soundFile());
    box.startFolder =
        !current.empty()
            ? std::string(current)
            : state_.fileDialogs.rememberedFolder(FileDialogRow::PropsSound, systemFolder_);
    return box;
}

bool ButtonPropertiesForm::browseSound() {
    sounds_.playActionSound(fileBoxSoundName);
    std::optional<std::string> chosen;
    {
        // The modal scope covers just the file box and has ended before the choice is stored.
        const ModalDialogScope modal(state_);
        chosen = services_.ui.chooseFile(soundBox());
    }
    if (!chosen || chosen->empty()) {
        return false;
    }
    fields_.soundFile = *chosen;
    copy_->setSoundFile(*chosen);
    // The remembered folder belongs to the application's state and not to the button, so it marks
    // the configuration modified at once, even if the user then leaves the dialog without Apply.
    if (state_.fileDialogs.rememberFolder(FileDialogRow::PropsSound, path::parentFolder(*chosen))) {
        state_.model.markModified();
    }
    edited();
    return true;
}

void ButtonPropertiesForm::clearSound() {
    fields_.soundFile.clear();
    copy_->setSoundFile({});
    edited();
}

void ButtonPropertiesForm::playSound() {
    // Not forced: with action sounds off the button plays nothing either.
    sounds_.playSoundFile(fields_.soundFile, false);
}

void ButtonPropertiesForm::showTarget() {
    // The copy is passed, so changes not yet applied are taken into account.
    launcher_.findFromProperties(*copy_);
}

// Taking the copy out first makes this a one-time step: each way out drops the copy unless it is
// handed on, and a second call finds null and does nothing. Without changes no undo entry appears
// and the button keeps its place.
void ButtonPropertiesForm::apply() {
    std::unique_ptr<LaunchButton> copy = std::move(copy_);
    if (!copy || !changed_) {
        return;
    }
    // A new popup text works the kind out again from the target; an
    // Internet-address button stays one.
    if (edited_.isUrl()) {
        copy->setKind("url");
    }
    // Nothing is recorded for undo or marked modified here; the caller gets the item from
    // takeNewItem and sees to the rest.
    if (favoritesMode_) {
        // The caller puts it in the item's place, under the item's command.
        newItem_ = std::move(copy);
        return;
    }
    // The slot is looked up now by the button's address, because the form was given no slot and
    // the button may have moved since. If it is no longer in the model, the edits are dropped
    // without a message.
    const std::optional<ButtonLocation> where = state_.model.locateButton(&edited_);
    if (!where) {
        return;
    }
    // Recorded while the old button is still in its slot, since the next call puts the copy in its
    // place.
    beginChange(state_, change::changeButtonProperties, where->category, where->slot, true);
    replaceButton(state_, where->category, where->slot, std::move(copy));
    state_.model.markModified();
    sounds_.playActionSound(applySound);
}

// The texts are string literals, so the returned views stay valid for as long as the program runs.
std::string_view ButtonPropertiesForm::helpText(Control control) {
    switch (control) {
    case Control::Target:
        return "The program, document, folder or drive the button opens. It cannot be changed "
               "here: add a new button for another target.";
    case Control::PopupText:
        return "The button's name, shown in the tip when the pointer rests on the button. Left "
               "empty, the name follows from the target. The names of the special folders "
               "cannot be changed.";
    case Control::Line1:
        return "The first line of text drawn on the button.";
    case Control::Line2:
        return "The second line of text drawn on the button, below the first.";
    case Control::Parameters:
        return "What is passed to the program when the button is launched, such as the file it "
               "should open.";
    case Control::Directory:
        return "The working folder the target is opened in. Empty: the target's own folder.";
    case Control::DirectoryBrowse:
        return "Chooses the working folder from the folders on your computer.";
    case Control::DirectoryClear:
        return "Empties the working folder.";
    case Control::SoundFile:
        return "The sound played when the button is launched, in place of the Launch "
               "Application sound. Only an existing .wav file is kept.";
    case Control::SoundPlay:
        return "Plays the sound, unless action sounds are switched off.";
    case Control::SoundBrowse:
        return "Chooses the sound file played when the button is launched.";
    case Control::SoundClear:
        return "Removes the button's own sound: the Launch Application sound plays instead.";
    case Control::OpenMode:
        return "Whether the target opens in a normal, a maximized or a minimized window.";
    case Control::Icon:
        return "The button's icon. Press it to see the target in the file manager.";
    case Control::Created:
        return "The date the button was made.";
    case Control::Apply:
        return "Puts the changes on the button and closes the dialog. Setup > Undo Changes... "
               "takes them back.";
    case Control::Help:
        return "Opens the help topic of the button properties.";
    // Cancel leaves the switch for the last return, which also gives the function a result for a
    // value outside the list.
    case Control::Cancel:
        break;
    }
    return "Closes the dialog without changing the button.";
}

// --- Button Text ---

ButtonTextForm::ButtonTextForm(AppState& state, int slot)
    : Form("text"), state_(state), slot_(slot) {
    // With an empty slot the four lines stay empty, valid() is false and later edits do nothing to
    // the model.
    if (const LaunchButton* b = button()) {
        startLine1_ = b->buttonTextLine1();
        startLine2_ = b->buttonTextLine2();
    }
    line1_ = startLine1_;
    line2_ = startLine2_;
}

// The new text is stored before applyLines, which reads both lines from the members.
void ButtonTextForm::setLine1(std::string_view text) {
    line1_ = text;
    applyLines();
}

void ButtonTextForm::setLine2(std::string_view text) {
    line2_ = text;
    applyLines();
}

// Goes through applyLines so that the button in the model gets its old text back and is redrawn.
// changed() is false by then, so this adds no modified mark, but one set by earlier typing stays.
void ButtonTextForm::cancel() {
    line1_ = startLine1_;
    line2_ = startLine2_;
    applyLines();
}

void ButtonTextForm::applyLines() {
    // The button is looked up on each call instead of being kept as a pointer, so a slot emptied
    // in the meantime is noticed and one with a new button gets the text.
    LaunchButton* b = button();
    if (!b) {
        return;
    }
    b->setButtonText(joinedButtonText(line1_, line2_));
    if (ViewEvents* events = state_.model.viewEvents()) {
        events->redrawSlot(slot_);
    }
    // Typed back to what it was, the text leaves the modified flag as it is.
    if (changed()) {
        state_.model.markModified();
    }
}

std::string_view ButtonTextForm::helpText(Control control) {
    switch (control) {
    case Control::Line1:
        return "The first line of text drawn on the button. The button shows what you type at "
               "once.";
    case Control::Line2:
        return "The second line of text drawn on the button. It is available while the "
               "settings show two lines of text on the buttons.";
    case Control::Ok:
        return "Keeps the text on the button as it stands and closes the dialog.";
    // Cancel shares the last return, as in the properties form.
    case Control::Cancel:
        break;
    }
    return "Puts back the text the button had and closes the dialog.";
}

// --- Button Usage ---

ButtonUsage buttonUsage(const LaunchButton& button) {
    ButtonUsage usage;
    usage.icon = button.icon();
    // The explicit std::string gives both branches a text type, since unknownDate is only a view.
    // An empty date becomes "unknown" here, whereas an empty last launch is passed on as it is.
    usage.created =
        button.createdDate().empty() ? std::string(ButtonUsage::unknownDate) : button.createdDate();
    usage.lastLaunch = button.lastLaunchDate();
    // A button that was never launched shows "0", not an empty field.
    usage.launches = std::to_string(button.launchCount());
    return usage;
}

std::string_view ButtonUsage::helpText(Control control) {
    switch (control) {
    case Control::Icon:
        return "The button's icon.";
    case Control::Created:
        return "The date the button was made; unknown for buttons from before dates were kept.";
    case Control::LastLaunch:
        return "The date the button was last launched; empty while it has never been.";
    case Control::Launches:
        return "How many times the button has been launched.";
    case Control::Ok:
        break;
    }
    return "Closes the dialog.";
}

} // namespace tarvo
