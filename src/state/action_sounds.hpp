#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tarvo {

// One action and the sound it plays.
struct ActionSound {
    std::string name;
    std::string defaultFile; // full path in the program folder
    std::string currentFile; // full path; empty: the action is silent
};

struct ActionSoundDefault {
    std::string_view name;
    std::string_view fileName;
};

inline constexpr std::array<ActionSoundDefault, 25> actionSoundDefaults = {{
    {"Launch Application", "Tarvo_Launch_App.wav"},
    {"Open Document or Folder", "Tarvo_Launch_App.wav"},
    {"Open File Selection Box", "Tarvo_Button_Click.wav"},
    {"Change Category", "Tarvo_Beep_High.wav"},
    {"Add", "Tarvo_Add.wav"},
    {"Delete", "Tarvo_Delete.wav"},
    {"Copy (1st click)", "Tarvo_Copy_1.wav"},
    {"Copy (2nd click)", "Tarvo_Copy_2.wav"},
    {"Move (1st click)", "Tarvo_Move_1.wav"},
    {"Move (2nd click)", "Tarvo_Move_2.wav"},
    {"Copy Icon (1st click)", "Tarvo_Copy_Icon_1.wav"},
    {"Copy Icon (2nd click)", "Tarvo_Copy_Icon_2.wav"},
    {"Shift Right", "Tarvo_Shift_Right.wav"},
    {"Shift Left", "Tarvo_Shift_Left.wav"},
    {"Remove Gaps", "Tarvo_Move_2.wav"},
    {"Add to Favorites", "Tarvo_Add_To_Favorites.wav"},
    {"Properties", "Tarvo_Properties.wav"},
    {"Alarm Clock", "Tarvo_Alarm.wav"},
    {"Chime (1/4 hr.)", "Tarvo_Quarter_Hour_Chime.wav"},
    {"Chime (1/2 hr.)", "Tarvo_Quarter_Hour_Chime.wav"},
    {"Chime (1 hr.)", "Tarvo_Hour_Chime.wav"},
    {"Generic Button Click", "Tarvo_Button_Click.wav"},
    {"Pop", "Tarvo_Pop.wav"},
    {"High Beep", "Tarvo_Beep_High.wav"},
    {"Low Beep", "Tarvo_Beep_Low.wav"},
}};

// The action sound table: 25 rows in a fixed order.
class ActionSoundTable {
public:
    static constexpr int rowCount = static_cast<int>(actionSoundDefaults.size());

    // Names and default paths for this program folder; every row back to
    // its default file.
    void reset(std::string_view programFolder);
    // The first row of that name (ASCII case folded), or -1.
    int find(std::string_view name) const;

    const ActionSound& row(int index) const { return rows_[static_cast<std::size_t>(index)]; }
    ActionSound& row(int index) { return rows_[static_cast<std::size_t>(index)]; }
    const std::array<ActionSound, rowCount>& rows() const { return rows_; }

private:
    std::array<ActionSound, rowCount> rows_;
};

} // namespace tarvo
