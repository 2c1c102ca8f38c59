#pragma once

// The windows as the controller sees them, recording what it pushes, and a
// controller wired to them and to the fake services.

#include "app/controller.hpp"
#include "categories/organize_categories_form.hpp"
#include "categories/organize_favorites_form.hpp"
#include "categories/startup_category_form.hpp"
#include "edit/button_forms.hpp"
#include "schedule/alarm_message.hpp"
#include "schedule/schedule_list_form.hpp"
#include "support/fakes.hpp"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tarvo::test {

class FakeWindow final : public AppWindow {
public:
    void setCaption(const std::string& caption) override { captions.push_back(caption); }
    void showSlots(const std::vector<SlotFace>& shown, const GridState& grid) override {
        faces = shown;
        lastGrid = grid;
        ++categoriesShown;
    }
    void showSlot(int slot, const SlotFace& face) override {
        faces.resize(SLOTS_PER_CATEGORY);
        faces[static_cast<std::size_t>(slot)] = face;
        redrawn.push_back(slot);
    }
    void layoutGrid(const GridState& grid) override {
        lastGrid = grid;
        ++layouts;
    }
    void focusSlot(int slot) override { focused.push_back(slot); }
    void paintNow() override { ++paints; }
    void post(std::function<void()> work) override {
        ++continuations;
        posted.push_back(std::move(work));
    }
    // Runs the oldest work posted, as the event loop would; false when
    // none waits.
    bool runPosted() {
        if (posted.empty()) {
            return false;
        }
        const std::function<void()> work = std::move(posted.front());
        posted.pop_front();
        work();
        return true;
    }
    void setMenuBarPictures(const std::vector<MenuBarPicture>& shown, bool colour) override {
        pictures = shown;
        colourPictures = colour;
        ++picturePushes;
    }
    void setMenuBarPopups(const std::vector<MenuBarPopup>& shown) override { popups = shown; }
    void setMenuBarVisible(bool visible) override { menuBarVisible = visible; }
    void applyWindowSettings() override { ++windowSettingsApplied; }
    void rollUp() override { rolls.push_back("up"); }
    void restoreFromRollUp() override { rolls.push_back("restore"); }
    void applyRollUpSettings() override { rolls.push_back("settings"); }
    void applyTopMost() override { topMost.push_back(settingsNow ? settingsNow->TopMost : false); }
    void closeWindow() override { closed = true; }
    void showInFront() override { shownAs.emplace_back("front"); }
    void hideToTray() override { shownAs.emplace_back("hide"); }
    void toggleShown() override { shownAs.emplace_back("toggle"); }
    void showSearch(const std::string& text) override { shownAs.push_back("search " + text); }
    KeyGrab grabToggleKey(const std::optional<KeyChord>& chord) override {
        keysGrabbed.push_back(chord ? keyChordText(*chord) : "");
        return chord ? grabAnswer : KeyGrab::Taken;
    }
    bool canGrabToggleKey() const override { return grabPossible; }
    void showSlotMenu(const std::vector<MenuItem>& items) override { slotMenus.push_back(items); }
    // Any form: its kind is recorded and the test's script for its type, if
    // any, plays the user in the dialog.
    bool showForm(Form& form) override {
        dialogs.emplace_back(form.kind());
        scripts_.show(form);
        return true;
    }
    // What the user does in the dialog of every form of type F shown from now on.
    template <class F> void script(std::function<void(F&)> play) {
        scripts_.add<F>(std::move(play));
    }
    void showAlarmMessage(const AlarmMessage& message) override {
        alarmMessages.push_back(message);
        alarmsRaised.push_back(message.message);
        if (onAlarm) {
            onAlarm(message.message);
        }
    }
    void startSettled() override {
        ++settled;
        if (onSettled) {
            onSettled();
        }
    }
    int settled = 0;
    std::function<void()> onSettled;

    std::vector<AlarmMessage> alarmMessages;
    std::vector<std::string> alarmsRaised;
    std::function<void(const std::string&)> onAlarm;

    std::vector<std::string> captions;
    std::vector<SlotFace> faces;
    GridState lastGrid;
    int categoriesShown = 0;
    std::vector<int> redrawn;
    int layouts = 0;
    // The paints pushed while a load goes on.
    int paints = 0;
    // How often work was posted to the event loop (the start's load asks
    // so to go on), and the work not yet run.
    int continuations = 0;
    std::deque<std::function<void()>> posted;
    std::vector<int> focused;
    std::vector<MenuBarPicture> pictures;
    bool colourPictures = false;
    int picturePushes = 0;
    std::vector<MenuBarPopup> popups;
    std::optional<bool> menuBarVisible;
    int windowSettingsApplied = 0;
    std::vector<std::string> rolls;
    // Keep on Top as each application of it found it, read from
    // `settingsNow` (the controller's, when a test points it there).
    std::vector<bool> topMost;
    const AppSettings* settingsNow = nullptr;
    bool closed = false;
    // What the command line's requests made of the window, in order.
    std::vector<std::string> shownAs;
    // The toggle keys taken ("" for given back), and what a take answers.
    std::vector<std::string> keysGrabbed;
    KeyGrab grabAnswer = KeyGrab::Taken;
    bool grabPossible = true;
    std::vector<std::string> dialogs;
    std::vector<std::vector<MenuItem>> slotMenus;

private:
    FormRegistry scripts_;
};

// Plays nothing, and keeps the files it was asked to play.
class RecordingPlayer final : public SoundPlayer {
public:
    void play(const std::string& file, bool toItsEnd) override {
        played.push_back(file);
        synchronous.push_back(toItsEnd);
    }
    void prepare() override { ++prepared; }
    std::vector<std::string> played;
    // For each sound played, whether the call waited for its end.
    std::vector<bool> synchronous;
    int prepared = 0;
};

// A controller on a program folder of its own, with the fake services.
struct ControllerFixture {
    TempDir dir;
    FakeClock clock;
    FakeShell shell;
    FakeUi ui;
    FakeProfile profile;
    RecordingPlayer player;
    FakeWindow window;
    AppController controller{dir.path(), Services{shell, clock, ui, &player, &profile}, window};

    ControllerFixture() {
        ui.modalFlag = &controller.state().modalDialogOpen;
        window.settingsNow = &controller.state().settings;
        // Someone who has started the program before: no first-use offers.
        profile.ints["TarvoFirstUse"] = 0;
    }
    // Writes Buttons.cfg and starts the program on it.
    void start(const std::string& configuration) {
        dir.write("Buttons.cfg", configuration);
        controller.begin();
        controller.windowsMade();
        controller.firstDisplay();
        finishStart();
    }
    // Runs the start's load to its end as the event loop would.
    void finishStart() {
        while (controller.loading() && window.runPosted()) {
        }
    }
    AppState& state() { return controller.state(); }
};

} // namespace tarvo::test
