#pragma once

// A loaded configuration to edit: the state on fake services with its undo
// log recording, the button edits on it, the sounds they play and what the
// view is told.

#include "config/configuration_file.hpp"
#include "edit/button_edits.hpp"
#include "edit/undo.hpp"
#include "support/fake_window.hpp"
#include "support/fakes.hpp"
#include "support/platform.hpp"

#include <memory>
#include <string>
#include <vector>

namespace tarvo::test {

class RecordingEvents final : public ViewEvents {
public:
    void redrawSlot(int slot) override { redrawn.push_back(slot); }
    void showCurrentCategory() override { ++categoriesShown; }
    void rebuildMenus() override { ++menusRebuilt; }
    void refreshCaption() override { ++captionsRefreshed; }

    std::vector<int> redrawn;
    int categoriesShown = 0;
    int menusRebuilt = 0;
    int captionsRefreshed = 0;
};

struct EditFixture : Fixture {
    RecordingPlayer player;
    ActionSounds sounds{state, &player};
    PendingEdit edit;
    ButtonEdits edits{state, services, sounds, edit};
    RecordingEvents events;
    std::vector<int> focused;
    std::string icon = dir.write("icons/tools.ico", "ico");
    std::string otherIcon = dir.write("icons/other.ico", "ico");

    // Categories "One", "Two" and "Three", "One" current; recording on, as
    // after a load.
    EditFixture() {
        for (const char* name : {"One", "Two", "Three"}) {
            state.model.newCategory(-1, name);
        }
        state.model.setCurrentCategoryIndex(0);
        state.model.setViewEvents(&events);
        edits.moveFocus = [this](int slot) { focused.push_back(slot); };
        // A file of its own for each action, so what played names its action.
        for (int i = 0; i < ActionSoundTable::rowCount; ++i) {
            state.sounds.row(i).currentFile =
                dir.write("sounds/action_" + std::to_string(i) + ".wav", "RIFF");
        }
        state.undoLog.restart();
        state.model.setModified(false);
    }
    ~EditFixture() { state.model.setViewEvents(nullptr); }

    // A button named `name` with a history: made long ago, launched, and
    // with whatever else `n` picks (icon, open mode, schedule, notes).
    LaunchButton* put(int category, int slot, const std::string& name, int n = 0) {
        auto button = LaunchButton::create(services, name, test::shellProgram, n % 2 ? icon : "",
                                           n % 3, 1 + n % 3);
        button->setCreatedDate("0" + std::to_string(1 + n % 9) + "/15/2024");
        button->setUsage(3 + n, "11/0" + std::to_string(1 + n % 9) + "/2026");
        button->setButtonText(name + "\\nline");
        if (n % 4 == 1) {
            auto schedule = std::make_unique<LaunchSchedule>();
            schedule->kind = ScheduleKind::Weekly;
            schedule->weekday = 1 + n % 7;
            schedule->hour = 1 + n % 12;
            button->setSchedule(std::move(schedule));
        }
        if (n % 5 == 2) {
            DownloadInfo info;
            info.version = "1." + std::to_string(n);
            button->setDownloadInfo(info);
        }
        return state.model.placeButton(category, slot, std::move(button));
    }
    // Buttons named by the letters of `names` from slot `first` on; a "."
    // leaves its slot empty.
    void fill(int category, int first, const std::string& names) {
        for (std::size_t k = 0; k < names.size(); ++k) {
            if (names[k] != '.') {
                put(category, first + static_cast<int>(k), std::string(1, names[k]),
                    static_cast<int>(k));
            }
        }
    }
    // Slots first .. last of a category: each button's first letter, "." for
    // an empty slot.
    std::string row(int category, int first, int last) const {
        std::string out;
        for (int slot = first; slot <= last; ++slot) {
            const LaunchButton* b = state.model.buttonAt(category, slot);
            out += b ? (b->popupText().empty() ? '?' : b->popupText()[0]) : '.';
        }
        return out;
    }
    // The configuration as it would be written.
    std::string text() const { return serializeConfiguration(state, clock.now()); }
    // The actions whose sounds played, in order.
    std::vector<std::string> playedNames() const {
        std::vector<std::string> out;
        for (const std::string& file : player.played) {
            for (const ActionSound& row : state.sounds.rows()) {
                if (row.currentFile == file) {
                    out.push_back(row.name);
                    break;
                }
            }
        }
        return out;
    }
};

} // namespace tarvo::test
