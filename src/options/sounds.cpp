/*
 * Decides whether a sound may be heard and which file it uses, and holds the rules of the dialog
 * that assigns files to named sounds. A request by name passes the switches in playActionSound,
 * finds its row in the state's sound table and hands the row's file to playSoundFile, which makes
 * the last checks before the player. The dialog edits the rows of that same table, so a new file
 * is used from the next play on, with no apply step.
 */
#include "options/sounds.hpp"

#include "model/files.hpp"
#include "model/path.hpp"
#include "model/text.hpp"

namespace tarvo {

namespace {

// Goes by the prefix, so the names chimeForMinute returns all match, whatever follows in the
// brackets.
bool isChimeName(std::string_view name) {
    return name.size() >= 5 && equalsNoCase(name.substr(0, 5), "chime");
}

} // namespace

// Minutes 15 and 45 share one sound. Any minute off the quarter hour gives an empty name, which
// playChime takes as silence.
std::string_view chimeForMinute(int minute) {
    switch (minute) {
    case 0:
        return "Chime (1 hr.)";
    case 15:
    case 45:
        return "Chime (1/4 hr.)";
    case 30:
        return "Chime (1/2 hr.)";
    default:
        return {};
    }
}

bool isClickSound(std::string_view actionName) {
    return !equalsNoCase(actionName, alarmSoundName) && !isChimeName(actionName);
}

// `force` overrides only the Sound switch; an empty name, a missing file or a null player still
// ends in silence. The player's second argument is the inverse of `asynchronous`.
void ActionSounds::playSoundFile(const std::string& file, bool force, bool asynchronous,
                                 bool click) {
    if (!force && !state_.settings.Sound) {
        return;
    }
    if (file.empty() || !files::exists(file) || player_ == nullptr) {
        return;
    }
    if (click) {
        player_->playClick(file, !asynchronous);
    } else {
        player_->play(file, !asynchronous);
    }
}

void ActionSounds::playActionSound(std::string_view name, bool asynchronous) {
    // `forced` carries the decision made here past the Sound test in playSoundFile. With Sound off
    // and PlayChimes on, "Chime (1/2 hr.)" passes and must be forced, or it would be dropped
    // there. With both off, only the alarm passes.
    const bool forced = equalsNoCase(name, alarmSoundName) || isChimeName(name);
    const bool passes = equalsNoCase(name, alarmSoundName) || state_.settings.Sound ||
                        (state_.settings.PlayChimes && isChimeName(name));
    if (!passes) {
        return;
    }
    const int row = state_.sounds.find(name);
    if (row < 0) {
        return;
    }
    playSoundFile(state_.sounds.row(row).currentFile, forced, asynchronous, isClickSound(name));
}

void ActionSounds::playLaunchSound(int categoryIndex, int slot) {
    if (!state_.settings.Sound) {
        return;
    }
    const LaunchButton* button = state_.model.buttonAt(categoryIndex, slot);
    if (button == nullptr) {
        return;
    }
    // The button's own sound comes first. If its file is gone, the general launch or open sound
    // below plays instead of nothing.
    if (!button->soundFile().empty() && files::exists(button->soundFile())) {
        playSoundFile(button->soundFile(), false, true, true);
        return;
    }
    // By the button's kind: a program, a desktop entry or an ".exe" is an
    // application, whatever its name ends with.
    playActionSound(button->isExe() ? launchAppSoundName : openDocumentSoundName);
}

void ActionSounds::playChime(int minute) {
    const std::string_view chime = chimeForMinute(minute);
    // PlayChimes is tested here as well because playActionSound lets a chime through on Sound
    // alone.
    if (state_.settings.PlayChimes && !chime.empty()) {
        playActionSound(chime);
    }
}

void ActionSounds::prepare() {
    // Either switch is enough, since chimes can play while Sound is off.
    if (player_ != nullptr && (state_.settings.Sound || state_.settings.PlayChimes)) {
        player_->prepare();
    }
}

int DefaultSoundsForm::start(std::string_view actionName) {
    // An empty name asks for no selection, -1. A negative selection means no row throughout the
    // dialog, and selectedRow() then gives null.
    select(actionName.empty() ? -1 : state_.sounds.find(actionName));
    return selected_;
}

// Points into the state's own table, so writing through it changes the sound at once.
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
    on.play = !row->currentFile.empty() && files::exists(row->currentFile);
    on.remove = !row->currentFile.empty();
    // Offered only when it would change something and the default file exists. Names that differ
    // only in case count as the same file.
    on.useDefault =
        !equalsNoCase(row->currentFile, row->defaultFile) && files::exists(row->defaultFile);
    return on;
}

void DefaultSoundsForm::play() {
    if (const ActionSound* row = selectedRow()) {
        // Not forced, so with the Sound switch off the test play is silent too.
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
    // The folder of the row's current file wins; the remembered Sounds folder serves when there is
    // none, as after remove().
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
        // The scope covers the file box alone and ends before the answer is used.
        const ModalDialogScope modal(state_);
        chosen = ui_.chooseFile(box);
    }
    // A cancelled box or an empty name leaves the row and the modified mark as they were.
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
        // Only the current file is cleared. The row keeps its default, so useDefault() can still
        // bring that back.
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
