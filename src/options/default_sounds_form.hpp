#pragma once

#include "model/ui.hpp"
#include "state/app_state.hpp"
#include "state/sounds.hpp"

#include <string>
#include <string_view>
#include <utility>

namespace tarvo {

// The rules of the Default Sounds dialog; the widget shows what this says.
class DefaultSoundsForm {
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
        : state_(state), sounds_(sounds), ui_(ui), systemFolder_(std::move(systemFolder)) {}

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
