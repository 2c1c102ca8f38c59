#pragma once

#include "app/app_state.hpp"
#include "model/ui.hpp"
#include "platform/sound_player.hpp"
#include "state/form.hpp"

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

// The rules of the Default Sounds dialog; the widget shows what this says.
class DefaultSoundsForm final : public Form {
public:
    static constexpr std::string_view title = " Default Sounds for Button Actions";
    static constexpr std::string_view actionColumn = "Action";
    static constexpr std::string_view fileColumn = "Sound File";
    static constexpr std::string_view fileBoxFilter = "Sound Files (*.wav)|*.wav|";
    static constexpr std::string_view fileBoxExtension = "wav";

    struct Enabling {
        bool browse = false;
        bool play = false;
        bool remove = false;
        bool useDefault = false;
        friend bool operator==(const Enabling&, const Enabling&) = default;
    };

    // `systemFolder` is where the file box starts when nothing better is known.
    DefaultSoundsForm(AppState& state, ActionSounds& sounds, Ui& ui, std::string systemFolder)
        : Form("sounds"), state_(state), sounds_(sounds), ui_(ui),
          systemFolder_(std::move(systemFolder)) {}

    // Selects the row of that action, if there is one; returns the row or -1.
    int start(std::string_view actionName);
    void select(int row) { selected_ = row >= 0 && row < ActionSoundTable::rowCount ? row : -1; }
    int selected() const { return selected_; }
    // The text of the "Sound File:" box.
    std::string shownFile() const;
    Enabling enabling() const;

    void play();
    // The file box "&Browse..." shows for the selected row.
    FileBox browseBox() const;
    // True when a file was chosen and assigned.
    bool browse();
    void remove();
    void useDefault();

    const ActionSoundTable& table() const { return state_.sounds; }

private:
    ActionSound* selectedRow();
    const ActionSound* selectedRow() const;

    AppState& state_;
    ActionSounds& sounds_;
    Ui& ui_;
    std::string systemFolder_;
    int selected_ = -1;
};

} // namespace tarvo
