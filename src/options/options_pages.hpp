#pragma once

#include "model/settings.hpp"
#include "state/command_context.hpp"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace tarvo {

// What the settings pages need of the window and the controller beyond the
// command context. An unset hook is skipped, except the two menu rebuilds,
// which then rebuild the whole menu bar.
struct OptionsHooks {
    // Places and sizes the window by its settings now: docking side,
    // centring, full width or height.
    std::function<void()> placeWindow;
    // Attaches or takes off the menu bar by `MenuVisible` and lays out again.
    std::function<void()> showMenuBar;
    // The menu bar's popup titles, by `ShortMenuCaptions`.
    std::function<void()> rebuildMenuCaptions;
    // The menu bar's picture buttons, by their switches and
    // `MenuColorBitmaps`.
    std::function<void()> rebuildMenuPictures;
    // The window manager's above state, by `TopMost`.
    std::function<void()> applyTopMost;
    // Auto-hide's rolled-up window, by `InvisibleOnAutoHide`.
    std::function<void()> applyInvisibleMode;
    // The caption again, by the current settings.
    std::function<void()> refreshCaption;
    // The caption's date and time for a weekday, date and time choice.
    std::function<std::string(int weekday, int date, int time)> dateTimePreview;

    // The "start when I log in" link: whether it is there, and making or
    // removing it (each asks the user first and reports what it did).
    std::function<bool()> startupLinkExists;
    std::function<void()> createStartupLink;
    std::function<void()> deleteStartupLink;

    // Whether this session can take a key from every program (X11 can;
    // Wayland and the offscreen platform cannot): unset, it cannot.
    std::function<bool()> toggleKeyGrabbable;
    // Takes the key `GlobalToggleKey` names now, giving back the one before,
    // and tells the user when it cannot be taken.
    std::function<void()> applyToggleKey;
};

// One page of the sheet: a copy of the values it edits and whether a control
// changed since the last apply.
class OptionsPage {
public:
    virtual ~OptionsPage() = default;
    bool modified() const { return modified_; }
    // Writes the page back when it has changes.
    void apply() {
        if (modified_) {
            modified_ = false;
            applyChanges();
        }
    }

protected:
    OptionsPage(CommandContext& c, const OptionsHooks& hooks) : c_(c), hooks_(hooks) {}
    OptionsPage(const OptionsPage&) = delete;
    OptionsPage& operator=(const OptionsPage&) = delete;

    virtual void applyChanges() = 0;
    void changed() { modified_ = true; }
    AppSettings& settings() { return c_.state().settings; }
    const AppSettings& settings() const { return c_.state().settings; }
    void markConfigurationModified() { c_.state().model.markModified(); }
    static void run(const std::function<void()>& hook) {
        if (hook) {
            hook();
        }
    }

    CommandContext& c_;
    const OptionsHooks& hooks_;

private:
    bool modified_ = false;
};

class MenuBarPage;

class WindowPlacementPage final : public OptionsPage {
public:
    enum class Button {
        Top,
        Left,
        Bottom,
        Right,
        CenterHorizontally,
        CenterVertically,
        WidthToScreen,
        HeightToScreen
    };
    struct Enabling {
        bool centerHorizontally = false;
        bool centerVertically = false;
        bool widthToScreen = false;
        bool heightToScreen = false;
        friend bool operator==(const Enabling&, const Enabling&) = default;
    };

    WindowPlacementPage(CommandContext& c, const OptionsHooks& hooks, MenuBarPage& menuBar);

    // By the docking side: none, top, left, bottom or right.
    Enabling enabling() const;
    // A placement button acts at once.
    void press(Button button);
    // "&Customize...": the layout dialog, modal.
    void customize();

    bool lockPosition() const { return lock_; }
    void setLockPosition(bool on);

private:
    void applyChanges() override;
    // The menu bar as a docking side has it, at once; the Menu Bar page's
    // "Hide" box follows.
    void showMenuBarNow(bool shown);

    MenuBarPage& menuBar_;
    bool lock_;
};

class WindowOptionsPage final : public OptionsPage {
public:
    WindowOptionsPage(CommandContext& c, const OptionsHooks& hooks);

    bool autoHide() const { return autoHide_; }
    bool captionBarOnAutoHide() const { return captionBar_; }
    bool invisibleOnAutoHide() const { return invisible_; }
    bool keepOnTop() const { return topMost_; }
    void setAutoHide(bool on) { set(autoHide_, on); }
    void setCaptionBarOnAutoHide(bool on) { set(captionBar_, on); }
    void setInvisibleOnAutoHide(bool on) { set(invisible_, on); }
    void setKeepOnTop(bool on) { set(topMost_, on); }

private:
    void set(bool& box, bool on) {
        box = on;
        changed();
    }
    void applyChanges() override;

    bool autoHide_;
    bool captionBar_;
    bool invisible_;
    bool topMost_;
};

class MenuBarPage final : public OptionsPage {
public:
    static constexpr std::string_view buttonsLabel = "Display the Following Menu Bar Buttons:";
    struct Boxes {
        bool hide = false;
        bool shortCaptions = false;
        bool colourGraphics = false;
        bool pushpin = false;
        bool lock = false;
        bool home = false;
        bool aDrive = false;
        bool screenSaver = false;
        bool categoryUpDown = false;
        friend bool operator==(const Boxes&, const Boxes&) = default;
    };

    MenuBarPage(CommandContext& c, const OptionsHooks& hooks);

    const Boxes& boxes() const { return boxes_; }
    // Any box: the widget writes the boxes back whole.
    void setBoxes(const Boxes& boxes);
    // The docking buttons set "Hide": a side dock hides the bar.
    void setHide(bool hide);
    // "Screen Saver" only where the desktop has one to start.
    bool screenSaverEnabled() const { return screenSaverEnabled_; }

private:
    void applyChanges() override;

    Boxes boxes_;
    bool screenSaverEnabled_;
};

class SoundsPage final : public OptionsPage {
public:
    SoundsPage(CommandContext& c, const OptionsHooks& hooks);

    bool actionSounds() const { return sound_; }
    bool chimes() const { return chimes_; }
    void setActionSounds(bool on) {
        sound_ = on;
        changed();
    }
    void setChimes(bool on) {
        chimes_ = on;
        changed();
    }
    // "&Set Sounds...": the Default Sounds dialog, at once.
    void setSounds();

private:
    void applyChanges() override;

    bool sound_;
    bool chimes_;
};

// Every change here takes effect at once.
class ButtonPropertiesPage final : public OptionsPage {
public:
    static constexpr int minimumSize = 32;
    static constexpr int maximumSize = 100;
    static constexpr int minimumSpacing = 1;
    static constexpr int maximumSpacing = 20;
    // A step outside a spin's range is refused with this sound.
    static constexpr std::string_view refusedStepSound = "Remove Gaps";
    static constexpr std::string_view stepDownSound = "Low Beep";
    static constexpr std::string_view stepUpSound = "High Beep";

    ButtonPropertiesPage(CommandContext& c, const OptionsHooks& hooks);

    int width() const { return width_; }
    int height() const { return height_; }
    int spacing() const { return spacing_; }
    int textLines() const { return textLines_; }
    bool popupText() const { return popupText_; }

    // A spin step; false when refused.
    bool stepWidth(int step) { return this->step(width_, step, minimumSize, maximumSize); }
    bool stepHeight(int step) { return this->step(height_, step, minimumSize, maximumSize); }
    bool stepSpacing(int step) {
        return this->step(spacing_, step, minimumSpacing, maximumSpacing);
    }
    // "None", "One Line" or "Two Lines".
    void setTextLines(int lines);
    void setPopupText(bool on);
    // The default size for the selected text lines, spacing 1.
    void useDefaults();

private:
    bool step(int& value, int step, int minimum, int maximum);
    void changedNow() {
        changed();
        apply();
    }
    void applyChanges() override;

    int width_;
    int height_;
    int spacing_;
    int textLines_;
    bool popupText_;
};

class DateAndTimePage final : public OptionsPage {
public:
    struct Choice {
        int weekday = 0;
        int date = 0;
        int time = 0;
        friend bool operator==(const Choice&, const Choice&) = default;
    };
    // The radios' texts; each group's value is its index, 0 "none".
    static constexpr std::array<std::string_view, 3> weekdayLabels = {"none", "Full Name",
                                                                      "Abbreviation"};
    static constexpr std::array<std::string_view, 3> timeLabels = {"none", "12-hour time",
                                                                   "24-hour time"};
    // The "none" of every group, the dates' among them.
    static constexpr std::string_view noneLabel = "none";
    // What a screen reader calls the preview field at the top of the page.
    static constexpr std::string_view previewName = "Date and time in the caption";

    DateAndTimePage(CommandContext& c, const OptionsHooks& hooks);

    const Choice& choice() const { return choice_; }
    void setWeekday(int value) { choose(choice_.weekday, value, 2); }
    void setDate(int value) { choose(choice_.date, value, 6); }
    void setTime(int value) { choose(choice_.time, value, 2); }
    // The caption's date and time for the current choices.
    const std::string& preview() const { return preview_; }

private:
    void choose(int& part, int value, int maximum);
    void applyChanges() override;

    Choice choice_;
    Choice applied_;
    std::string preview_;
};

class CategoryNameFormatPage final : public OptionsPage {
public:
    CategoryNameFormatPage(CommandContext& c, const OptionsHooks& hooks);

    // 1-6, the labels of categoryNameFormatLabels.
    int format() const { return format_; }
    bool showConfigurationName() const { return configName_; }
    bool showCategoryName() const { return categoryName_; }
    void setFormat(int format);
    void setShowConfigurationName(bool on) {
        configName_ = on;
        changed();
    }
    void setShowCategoryName(bool on) {
        categoryName_ = on;
        changed();
    }

private:
    void applyChanges() override;

    int format_;
    bool configName_;
    bool categoryName_;
};

class MiscellaneousPage final : public OptionsPage {
public:
    static constexpr std::string_view startBox = "Start Tarvo when I log in";
    static constexpr std::string_view toggleBox = "Show and hide Tarvo with a key";
    // The key editor's label, and its name for a screen reader.
    static constexpr std::string_view keyLabel = "Key";
    static constexpr std::string_view keyName = "Key that shows and hides Tarvo";
    static constexpr std::string_view clearButton = "Clear";
    // Under the greyed box where no key can be taken from every program.
    static constexpr std::string_view noGrabNote =
        "This session cannot give Tarvo a key of its own (that needs X11). Bind the command "
        "\"tarvo-start --toggle\" to a key in the desktop's keyboard settings instead, as "
        "the README shows.";
    static constexpr std::string_view refusedKeyText =
        "\"%s\" cannot show and hide Tarvo: it would take that key from your typing in "
        "every program. Press it with Ctrl, Alt or Super, or choose a function key.";

    MiscellaneousPage(CommandContext& c, const OptionsHooks& hooks);

    bool startWithSession() const { return start_; }
    void setStartWithSession(bool on) {
        start_ = on;
        changed();
    }

    // The toggle key: the box (off: no key) and the key as the setting
    // keeps it ("Ctrl+Alt+T"), empty while none is chosen.
    bool toggleKeyOn() const { return toggleOn_; }
    const std::string& toggleKey() const { return toggleKey_; }
    // Both greyed, with the note, where the session cannot take the key.
    bool toggleKeyEnabled() const;
    std::string_view toggleKeyNote() const;
    void setToggleKeyOn(bool on);
    // A key the user pressed, as text ("ctrl+alt+k", "Meta+F9"); empty
    // clears it. A key that would take the user's typing is refused with a
    // box, the key before kept; false then.
    bool setToggleKey(std::string_view text);

private:
    bool linkExists() const { return hooks_.startupLinkExists && hooks_.startupLinkExists(); }
    void applyChanges() override;

    bool start_;
    bool atStart_;
    bool toggleOn_;
    std::string toggleKey_;
};

} // namespace tarvo
