/*
 * Decides which sound file an event plays and whether the settings let it through. Launches and
 * chimes become action names, whose row in the sound list gives the file; a button's own file
 * skips that lookup. Each sound then goes through playSoundFile, which plays nothing without an
 * existing file and a player.
 */
#include "state/sounds.hpp"

#include "model/files.hpp"
#include "model/path.hpp"
#include "model/text.hpp"

namespace tarvo {

namespace {

bool isChimeName(std::string_view name) {
    return name.size() >= 5 && equalsNoCase(name.substr(0, 5), "chime");
}

} // namespace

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
    // playSoundFile tests the Sound setting again, so alarms and chimes must be forced there: with
    // Sound off and PlayChimes on, "Chime (1/2 hr.)" passes the test below but would still be
    // dropped without this flag.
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
    // A button whose own file is missing is not silent: it falls through to the sound for its
    // kind.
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
    // Minutes other than 0, 15, 30 and 45 give an empty name and play nothing.
    if (state_.settings.PlayChimes && !chime.empty()) {
        playActionSound(chime);
    }
}

void ActionSounds::prepare() {
    if (player_ != nullptr && (state_.settings.Sound || state_.settings.PlayChimes)) {
        player_->prepare();
    }
}

} // namespace tarvo
