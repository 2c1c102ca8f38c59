/*
 * Edits the sound file of one action at a time, directly in the sound table of the application
 * state. start() or select() sets the row the other methods work on, with -1 for none; without a
 * row the edits and play() do nothing. browse(), remove() and useDefault() change the row at once
 * and mark the model modified, so nothing is held back for a later confirmation.
 */
#include "options/default_sounds_form.hpp"

#include "model/files.hpp"
#include "model/path.hpp"
#include "model/text.hpp"

namespace tarvo {

int DefaultSoundsForm::start(std::string_view actionName) {
    // select() turns a row outside the table into -1, so the value returned is the row really
    // selected.
    select(actionName.empty() ? -1 : state_.sounds.find(actionName));
    return selected_;
}

ActionSound* DefaultSoundsForm::selectedRow() {
    return selected_ < 0 ? nullptr : &state_.sounds.row(selected_);
}

const ActionSound* DefaultSoundsForm::selectedRow() const {
    return selected_ < 0 ? nullptr : &state_.sounds.row(selected_);
}

std::string DefaultSoundsForm::shownFile() const {
    const ActionSound* row = selectedRow();
    return row ? row->currentFile : std::string();
}

DefaultSoundsForm::Enabling DefaultSoundsForm::enabling() const {
    const ActionSound* row = selectedRow();
    if (row == nullptr) {
        return {};
    }
    Enabling on;
    on.browse = true;
    // A file that has gone missing cannot be played, yet its name can still be removed.
    on.play = !row->currentFile.empty() && files::exists(row->currentFile);
    on.remove = !row->currentFile.empty();
    // Case does not count: with "Ding.WAV" assigned and "ding.wav" as the default there is nothing
    // to restore, and the button stays off.
    on.useDefault =
        !equalsNoCase(row->currentFile, row->defaultFile) && files::exists(row->defaultFile);
    return on;
}

void DefaultSoundsForm::play() {
    if (const ActionSound* row = selectedRow()) {
        sounds_.playSoundFile(row->currentFile, false);
    }
}

FileBox DefaultSoundsForm::browseBox() const {
    FileBox box;
    box.kind = FileBox::Kind::Open;
    const ActionSound* row = selectedRow();
    box.title = "Select the Sound File for \"" + (row ? row->name : std::string()) + "\"";
    box.filter = fileBoxFilter;
    box.defaultExtension = fileBoxExtension;
    box.fileMustExist = true;
    box.pathMustExist = true;
    const std::string_view currentFolder =
        row ? path::parentFolder(row->currentFile) : std::string_view();
    // The folder of the assigned file comes first; the remembered one is asked for when there is
    // no row or no such folder.
    box.startFolder =
        !currentFolder.empty()
            ? std::string(currentFolder)
            : state_.fileDialogs.rememberedFolder(FileDialogRow::Sounds, systemFolder_);
    return box;
}

bool DefaultSoundsForm::browse() {
    ActionSound* row = selectedRow();
    if (row == nullptr) {
        return false;
    }
    sounds_.playActionSound(fileBoxSoundName);
    const FileBox box = browseBox();
    std::optional<std::string> chosen;
    {
        // The inner braces end the modal scope as soon as the box returns, before the row is
        // changed.
        const ModalDialogScope modal(state_);
        chosen = ui_.chooseFile(box);
    }
    if (!chosen || chosen->empty()) {
        return false;
    }
    if (state_.fileDialogs.rememberFolder(FileDialogRow::Sounds, path::parentFolder(*chosen))) {
        state_.model.markModified();
    }
    row->currentFile = *chosen;
    state_.model.markModified();
    return true;
}

void DefaultSoundsForm::remove() {
    if (ActionSound* row = selectedRow()) {
        row->currentFile.clear();
        state_.model.markModified();
    }
}

void DefaultSoundsForm::useDefault() {
    if (ActionSound* row = selectedRow()) {
        row->currentFile = row->defaultFile;
        state_.model.markModified();
    }
}

} // namespace tarvo
