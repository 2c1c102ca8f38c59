#pragma once

#include "app/menus.hpp"
#include "model/launch_button.hpp"
#include "model/settings.hpp"

#include <functional>
#include <string>
#include <vector>

namespace tarvo {

struct AlarmMessage;
class ButtonLayoutForm;
class ButtonPropertiesForm;
class ButtonTextForm;
struct ButtonUsage;
class DefaultSoundsForm;
class OrganizeCategoriesForm;
class OrganizeFavoritesForm;
class ScheduleForm;
class ScheduleListForm;
class StartupCategoryForm;
class UndoChangesForm;

// Keys the grid passes on.
enum class NavigationKey { Up, Down, PageUp, PageDown, Escape, Home };

// How a slot of the grid looks: what the view draws and the tip it shows.
struct SlotFace {
    bool occupied = false;
    IconSource icon; // of an occupied slot
    std::string line1;
    std::string line2;
    std::string tip; // empty: no tip
    bool enabled = true;

    friend bool operator==(const SlotFace&, const SlotFace&) = default;
};

// What the grid is laid out by: the settings and the slots in use.
struct GridState {
    AppSettings settings;
    int slotsInUse = 0;
};

// What the controller tells the windows. The Qt side passes it on to the
// main window, the grid and the dialogs; tests record it.
class AppWindow {
public:
    virtual ~AppWindow() = default;

    virtual void setCaption(const std::string& caption) = 0;
    // The category shown: every slot's face, then the grid laid out.
    virtual void showSlots(const std::vector<SlotFace>& faces, const GridState& grid) = 0;
    virtual void showSlot(int slot, const SlotFace& face) = 0;
    virtual void layoutGrid(const GridState& grid) = 0;
    // The keyboard focus goes to the button of that slot.
    virtual void focusSlot(int /*slot*/) {}
    // A load has shown the category it filled first: that is painted now,
    // while the load reads the others.
    virtual void paintNow() {}
    // Runs `work` from the event loop once what is waiting there (the
    // first paint among it) is done: the start's load goes on so, a
    // category at a turn.
    virtual void post(std::function<void()> work) = 0;
    // Something the menus show changed: the pictures of the menu bar, the
    // lists (which menus also read again as they open).
    virtual void setMenuBarPictures(const std::vector<MenuBarPicture>& pictures, bool colour) = 0;
    // The menu bar's popups, in their order: the titles they show and
    // whether they are enabled.
    virtual void setMenuBarPopups(const std::vector<MenuBarPopup>& /*popups*/) {}
    // The menu bar is attached to the window, or taken off it.
    virtual void setMenuBarVisible(bool /*visible*/) {}
    // Places and sizes the window by the configuration's window settings.
    virtual void applyWindowSettings() = 0;
    // Auto-hide: the window rolls up to its strip, and comes back.
    virtual void rollUp() {}
    virtual void restoreFromRollUp() {}
    virtual void closeWindow() = 0;

    // The dialogs, each modal over the main window; the controller has set
    // `modalDialogOpen` while one is up.
    virtual void runAboutBox() = 0;
    virtual void runDefaultSounds(DefaultSoundsForm& form) = 0;
    virtual void runButtonLayout(ButtonLayoutForm& form) = 0;

    // The right-clicked slot's menu, at the cursor; its items ask the
    // controller for their enabling as it opens.
    virtual void showSlotMenu(const std::vector<MenuItem>& /*items*/) {}
    virtual void runUndoChanges(UndoChangesForm& /*form*/) {}
    // The button dialogs, on the right-clicked button. Windows without
    // them (the benchmarks') show nothing.
    virtual void runButtonProperties(ButtonPropertiesForm& /*form*/) {}
    virtual void runButtonText(ButtonTextForm& /*form*/) {}
    virtual void runButtonUsage(const ButtonUsage& /*usage*/) {}
    // The category dialogs of the Categories menu.
    virtual void runStartupCategory(StartupCategoryForm& /*form*/) {}
    virtual void runOrganizeCategories(OrganizeCategoriesForm& /*form*/) {}
    // Organize Favorites; its Properties opens runButtonProperties on top.
    virtual void runOrganizeFavorites(OrganizeFavoritesForm& /*form*/) {}
    // The schedule dialog (a button's launch or an alarm) and the list of
    // launches or alarms, which opens the schedule dialog itself.
    virtual void runSchedule(ScheduleForm& /*form*/) {}
    virtual void runScheduleList(ScheduleListForm& /*form*/) {}
    // A raised alarm: shown above the other windows without taking the
    // keyboard from them; returns once the user has dismissed it.
    virtual void showAlarmMessage(const AlarmMessage& /*message*/) {}
};

} // namespace tarvo
