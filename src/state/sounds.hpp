#pragma once

#include "model/ui.hpp"
#include "platform/sound_player.hpp"
#include "state/app_state.hpp"

#include <string>
#include <string_view>

namespace tarvo {

inline constexpr std::string_view alarmSoundName = "Alarm Clock";
inline constexpr std::string_view launchAppSoundName = "Launch Application";
inline constexpr std::string_view openDocumentSoundName = "Open Document or Folder";
inline constexpr std::string_view fileBoxSoundName = "Open File Selection Box";
inline constexpr std::string_view buttonClickSoundName = "Generic Button Click";
inline constexpr std::string_view changeCategorySoundName = "Change Category";
inline constexpr std::string_view propertiesSoundName = "Properties";

// The chime row for a minute of the hour, or empty when that minute has none.
std::string_view chimeForMinute(int minute);

// Whether the action's sound answers a click (a button, a menu command, a
// key), so that it is worth hearing only with it: all but the alarm and the
// chimes, which mark a time.
bool isClickSound(std::string_view actionName);

// Decides whether a sound plays and hands it to the player. Without a player
// every request is silent.
class ActionSounds {
public:
    ActionSounds(AppState& state, SoundPlayer* player) : state_(state), player_(player) {}

    // Plays when forced or while action sounds are on, and only an existing
    // file: a missing sound is never an error. `click`: the sound answers a
    // click (see isClickSound).
    void playSoundFile(const std::string& file, bool force, bool asynchronous = true,
                       bool click = false);
    // The alarm and the chimes are forced, so they sound with action sounds off.
    void playActionSound(std::string_view name, bool asynchronous = true);
    // The button's own sound, else the launch row that fits its target.
    void playLaunchSound(int categoryIndex, int slot);
    // Called every minute; plays the minute's chime when chimes are on.
    void playChime(int minute);
    // Once the window is up: has the player get ready while sounds are on,
    // so the first one comes without a wait.
    void prepare();

private:
    AppState& state_;
    SoundPlayer* player_;
};

} // namespace tarvo
