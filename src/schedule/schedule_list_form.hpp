#pragma once

#include "model/services.hpp"
#include "schedule/schedule_form.hpp"
#include "state/app_state.hpp"
#include "state/sounds.hpp"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The rules of the list of scheduled launches or of alarms, sorted by the
// minutes to go. While the form lives it is the open schedule list of the
// state, which the tick and the schedule dialog refill.
class MinuteWork;

class ScheduleListForm {
public:
    static constexpr std::string_view launchTitle = " Schedule of Applications to Launch";
    static constexpr std::string_view alarmTitle = " Schedule of Alarms";
    static constexpr std::array<std::string_view, 5> launchColumns = {
        "Application", "# Min.", "Launch Type", "Details", "Launch Time"};
    static constexpr std::array<std::string_view, 5> alarmColumns = {
        "Alarm Message", "# Min.", "Alarm Type", "Details", "Alarm Time"};
    static constexpr std::array<int, 5> columnWidths = {155, 60, 100, 100, 100};
    static constexpr int rightAlignedColumn = 1;

    static constexpr std::string_view newAlarmButton = "New Alarm";
    static constexpr std::string_view disableButton = "Disable";
    static constexpr std::string_view enableButton = "Enable";
    static constexpr std::string_view alarmNote =
        "Left-click on an alarm message to display the scheduling dialog.";
    static constexpr std::string_view launchNote =
        "Left-click on an application name to display the scheduling dialog.";
    static constexpr std::string_view disabledNote =
        "Scheduled application launches are currently DISABLED!";

    static constexpr std::string_view clearAlarmsText =
        "Are you sure that you want to delete all scheduled alarms?";
    static constexpr std::string_view clearAlarmsCaption = "Delete All Scheduled Alarms?";
    static constexpr std::string_view clearLaunchesText =
        "Are you sure that you want to delete all scheduled application launches?";
    static constexpr std::string_view clearLaunchesCaption = "Delete All Scheduled Launches?";

    struct Row {
        std::array<std::string, 5> columns;
        // The alarm's slot, or category index x slots per category + slot.
        int itemData = 0;
        friend bool operator==(const Row&, const Row&) = default;
    };

    struct Buttons {
        std::string first; // "New Alarm", "Disable" or "Enable"
        bool firstEnabled = true;
        std::string note;
        bool clearEnabled = false;
        friend bool operator==(const Buttons&, const Buttons&) = default;
    };

    // The switch and Clear go through the minute's work, which owns them.
    ScheduleListForm(AppState& state, const Services& services, ActionSounds& sounds,
                     MinuteWork& work, ScheduleMode mode);
    ~ScheduleListForm();
    ScheduleListForm(const ScheduleListForm&) = delete;
    ScheduleListForm& operator=(const ScheduleListForm&) = delete;

    ScheduleMode mode() const { return mode_; }
    std::string_view title() const;
    const std::array<std::string_view, 5>& columns() const;
    const std::vector<Row>& rows() const { return rows_; }
    Buttons buttons() const;

    // Empties the list and fills it again from the entries as they stand now.
    void refill();
    // Told after every refill, so the dialog shows the rows again.
    std::function<void()> refilled;

    // Opens the schedule dialog on a form (the window's dialog; tests script
    // it). Without one, nothing opens.
    std::function<void(ScheduleForm&)> runSchedule;

    // The first button: "New Alarm" opens the schedule dialog on the next free
    // slot; "Disable"/"Enable" flips the scheduled-launch switch.
    void firstButton();
    // A click on a row: the schedule dialog on its entry.
    void clickRow(int row);
    // "&Clear", after its question.
    void clear();
    // The dialog is to close (launch mode, no schedule left).
    bool closeRequested() const { return closeRequested_; }

    enum class Control { List, First, Note, Clear, Help, Exit };
    std::string_view helpText(Control control) const;
    int helpContext() const;

private:
    void runScheduleOn(ScheduleForm& form);
    bool anyEntry() const;

    AppState& state_;
    Services services_;
    ActionSounds& sounds_;
    MinuteWork& work_;
    ScheduleMode mode_;
    std::vector<Row> rows_;
    bool closeRequested_ = false;
    ScheduleListForm* previous_;
};

} // namespace tarvo
