#pragma once

#include "model/key_chord.hpp"
#include "model/launch_button.hpp"
#include "model/settings.hpp"
#include "state/form.hpp"
#include "state/menu_items.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

struct AlarmMessage;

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
    // What a screen reader says of the slot.
    std::string name;
    std::string description;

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
    // A rolled-up window as the auto-hide settings have it now: hidden in
    // invisible mode, else its strip shown, with the caption or without.
    // Nothing for a window that is not rolled up.
    virtual void applyRollUpSettings() {}
    // The window above the others while `TopMost` is on; off, it goes back
    // among them, at their top.
    virtual void applyTopMost() {}
    virtual void closeWindow() = 0;
    // Asked from the command line: the window shown in front (the dialog
    // open over it, if any), hidden in the tray, or the one made the other.
    virtual void showInFront() {}
    virtual void hideToTray() {}
    virtual void toggleShown() {}
    // The window in front with its find-by-typing field open on `text`.
    virtual void showSearch(const std::string& /*text*/) { showInFront(); }
    // Takes the key that shows and hides the window from every program,
    // giving back the one taken before; none gives it back alone.
    virtual KeyGrab grabToggleKey(const std::optional<KeyChord>& chord) {
        return chord ? KeyGrab::Unavailable : KeyGrab::Taken;
    }
    // Whether grabToggleKey can take a key at all in this session.
    virtual bool canGrabToggleKey() const { return false; }

    // A dialog, modal over the main window, on the form: the window picks
    // the dialog by the form's type. The controller has set
    // `modalDialogOpen` while it is up. False when the window has no dialog
    // for it (the benchmarks' window shows none).
    virtual bool showForm(Form& /*form*/) { return false; }

    // The right-clicked slot's menu, at the cursor; its items ask the
    // controller for their enabling as it opens.
    virtual void showSlotMenu(const std::vector<MenuItem>& /*items*/) {}
    // A raised alarm: shown above the other windows without taking the
    // keyboard from them; returns once the user has dismissed it.
    virtual void showAlarmMessage(const AlarmMessage& /*message*/) {}
    // The start's load is over, with what follows it (the caption, the
    // menus, the passed alarms): the window shows what it will show until
    // the user or the clock changes it.
    virtual void startSettled() {}
};

} // namespace tarvo
