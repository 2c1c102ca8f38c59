#pragma once

#include "model/launch_button.hpp"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The primitive steps an edit performs, as the log replays them.
enum class UndoStepKind {
    AddButton,            // a new button went into (category, slot)
    CopyButton,           // a copy went into (category, slot)
    DeleteButton,         // the button saved with the step left (category, slot)
    DeleteButtonSchedule, // the button saved with the step lost its schedule
    SwitchCategories,     // the entries `category` and `slot` were exchanged
    SortCategories,       // the category now at the step's position came from `category`
};
// "Add Button", "Copy Button", ...
std::string_view stepKindName(UndoStepKind kind);

// The descriptions of the changes; the description also decides how a
// change is undone.
namespace change {
inline constexpr std::string_view addButtonViaFileSelection =
    "Add Button via File Selection Dialog";
inline constexpr std::string_view addFolderViaFolderSelection =
    "Add Folder via Folder Selection Dialog";
inline constexpr std::string_view addButtonForInternetAddress = "Add Button for Internet Address";
inline constexpr std::string_view addButtonViaDragAndDrop = "Add Button via Drag-and-Drop";
// One "Add Button" step for each application chosen.
inline constexpr std::string_view addInstalledApplications = "Add Installed Applications";
inline constexpr std::string_view addControlPanelFolder = "Add Control Panel Folder";
inline constexpr std::string_view addDialUpNetworkingFolder = "Add Dial-Up Networking Folder";
inline constexpr std::string_view addPrintersFolder = "Add Printers Folder";
inline constexpr std::string_view addMyComputerFolder = "Add My Computer Folder";
inline constexpr std::string_view addWindowsFolder = "Add Windows Folder";
inline constexpr std::string_view addStartMenuFolder = "Add Start Menu Folder";
inline constexpr std::string_view addStartUpFolder = "Add Start-Up Folder";
inline constexpr std::string_view copyButton = "Copy Button";
inline constexpr std::string_view copyButtonIcon = "Copy Button Icon";
inline constexpr std::string_view setOpenMode = "Set Open Mode";
inline constexpr std::string_view setButtonIcon = "Set Button Icon";
inline constexpr std::string_view changeButtonProperties = "Change Button Properties";
inline constexpr std::string_view moveButton = "Move Button";
inline constexpr std::string_view shiftButtonsRight = "Shift Buttons Right";
inline constexpr std::string_view shiftButtonsLeft = "Shift Buttons Left";
inline constexpr std::string_view removeGaps = "Remove Gaps";
inline constexpr std::string_view deleteButton = "Delete Button";
inline constexpr std::string_view deleteButtonSchedule = "Delete Button Schedule";
inline constexpr std::string_view deleteAllButtonSchedules = "Delete all Button Schedules";
// Undone as a whole: the schedule of the button at (category, slot) goes.
inline constexpr std::string_view createButtonSchedule = "Create Button Schedule";
// Undone as a whole: the (empty, last) category at `category` goes.
inline constexpr std::string_view createCategory = "Create Category";
// Undone as a whole: the category at `category` gets `savedText` back.
inline constexpr std::string_view renameCategory = "Rename Category";
// The category named `savedText` comes back at `category`, then its
// "Delete Button" steps put its buttons back.
inline constexpr std::string_view deleteCategory = "Delete Category";
// `category` holds the number of categories; step p (one per table
// position, in position order) holds the old index of the category the
// sort put at p.
inline constexpr std::string_view sortCategories = "Sort Categories";
// One "Switch Categories" step each.
inline constexpr std::string_view moveCategoryUp = "Move Category Up";
inline constexpr std::string_view moveCategoryDown = "Move Category Down";
} // namespace change

// One primitive step of a change.
struct UndoStep {
    UndoStepKind kind = UndoStepKind::AddButton;
    int category = -1;
    // The second category for "Switch Categories"; -1 for "Sort Categories".
    int slot = -1;
    // The button as it was before a "Delete Button" or "Delete Button
    // Schedule" step: an exact duplicate, history and schedule included.
    std::unique_ptr<LaunchButton> savedButton;
};

// One change of the log: what the user did, in the steps it took.
struct UndoRecord {
    std::string description;
    bool isButtonChange = false;
    // For "Sort Categories", the number of categories at the time.
    int category = -1;
    int slot = -1;
    // The category shown when the change began; it is shown again after undo.
    int currentCategory = 0;
    // A button change: the button's popup text at the time; "Rename
    // Category": the old name; "Delete Category": the deleted name.
    std::string savedText;
    // A button change: the icon the button showed at the time.
    std::optional<IconSource> buttonIcon;
    std::vector<UndoStep> steps;
};

// The changes made since the configuration was loaded or created, oldest
// first. It is never saved and has no limit.
class UndoLog {
public:
    // The recording switch: off until the first load and while a Paused
    // scope lives (the Undo Changes dialog, an undo itself).
    bool switchedOn() const { return on_ && paused_ == 0; }
    // A configuration was loaded or created: the log starts empty and records.
    void restart() {
        clear();
        on_ = true;
    }
    // The log is emptied (the starter categories were set up).
    void clear() { records_.clear(); }

    bool empty() const { return records_.empty(); }
    int size() const { return static_cast<int>(records_.size()); }
    const std::vector<UndoRecord>& records() const { return records_; }
    // The change later steps go to; null when the log is empty.
    UndoRecord* newest() { return records_.empty() ? nullptr : &records_.back(); }
    const UndoRecord* newest() const { return records_.empty() ? nullptr : &records_.back(); }

    UndoRecord& append(UndoRecord record) {
        records_.push_back(std::move(record));
        return records_.back();
    }
    // Removes the newest change and hands it over; nothing when empty.
    std::optional<UndoRecord> takeNewest();

    // While one lives nothing is recorded.
    class Paused {
    public:
        explicit Paused(UndoLog& log) : log_(log) { ++log_.paused_; }
        ~Paused() { --log_.paused_; }
        Paused(const Paused&) = delete;
        Paused& operator=(const Paused&) = delete;

    private:
        UndoLog& log_;
    };

private:
    std::vector<UndoRecord> records_;
    bool on_ = false;
    int paused_ = 0;
};

} // namespace tarvo
