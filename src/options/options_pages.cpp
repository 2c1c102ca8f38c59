/*
 * Keeps the edits of the settings sheet in members of its pages and carries them into the settings
 * when applyChanges() runs. Constructors copy the settings, setters change the copies, and
 * applying stores them, mostly where they differ, then runs the hook or command that makes the
 * change visible. WindowPlacementPage::press() is the exception: it writes to the settings at once
 * and also moves the menu bar page's Hide box, so that a later apply of that page does not undo
 * it. Auto-hide and the position lock go through commands that flip them, which is why they are
 * compared first.
 */
#include "options/options_pages.hpp"

#include "model/key_chord.hpp"
#include "model/text.hpp"
#include "options/default_sounds_form.hpp"
#include "state/commands.hpp"
#include "state/sounds.hpp"
#include "view/button_layout_form.hpp"

namespace tarvo {

namespace {

// A hook replaces the full menu rebuild; it does not run in addition to it.
void rebuildOr(CommandContext& c, const std::function<void()>& hook) {
    if (hook) {
        hook();
    } else {
        c.rebuildMenus();
    }
}

} // namespace

// --- Window Placement ---

WindowPlacementPage::WindowPlacementPage(CommandContext& c, const OptionsHooks& hooks,
                                         MenuBarPage& menuBar)
    : OptionsPage(c, hooks), menuBar_(menuBar), lock_(settings().LockWindowPosition) {}

// An undocked window (0) can be centred both ways but not stretched. Sides 1 and 3 allow
// horizontal centring and full width, 2 and 4 vertical centring and full height: side 1 gives
// true, false, true, false. For another number everything is off.
WindowPlacementPage::Enabling WindowPlacementPage::enabling() const {
    const int side = settings().SpecialWindowLayout;
    const bool across = side == 1 || side == 3;
    const bool upright = side == 2 || side == 4;
    return {.centerHorizontally = side == 0 || across,
            .centerVertically = side == 0 || upright,
            .widthToScreen = across,
            .heightToScreen = upright};
}

void WindowPlacementPage::press(Button button) {
    AppSettings& s = settings();
    switch (button) {
    case Button::Top:
    case Button::Bottom:
        chooseDockingSide(s, button == Button::Top ? DockingSide::Top : DockingSide::Bottom);
        showMenuBarNow(true);
        break;
    case Button::Left:
    case Button::Right:
        chooseDockingSide(s, button == Button::Left ? DockingSide::Left : DockingSide::Right);
        showMenuBarNow(false);
        break;
    case Button::CenterHorizontally:
        // Like the next three cases, this just sets a flag; the window is placed by the hook after
        // the switch.
        s.CenterWindowHorizontally = true;
        break;
    case Button::CenterVertically:
        s.CenterWindowVertically = true;
        break;
    case Button::WidthToScreen:
        s.WindowWidthToScreen = true;
        break;
    case Button::HeightToScreen:
        s.WindowHeightToScreen = true;
        break;
    }
    markConfigurationModified();
    // The settings are complete by now, which the hook relies on since it is given no arguments.
    // The category is shown after the window has been placed.
    run(hooks_.placeWindow);
    c_.showCategory(-1);
}

void WindowPlacementPage::showMenuBarNow(bool shown) {
    // Docking shows the bar along an edge and hides it at a side, before
    // the window is placed: the grid is laid out for the room it leaves.
    if (settings().MenuVisible != shown) {
        settings().MenuVisible = shown;
        run(hooks_.showMenuBar);
    }
    // Outside the test on purpose: the box may hold an edit not yet applied. If the bar is
    // visible, Hide is ticked and Top is pressed, the setting already agrees and the block is
    // skipped, but the tick must still go, or the next apply would hide the bar.
    menuBar_.setHide(!shown);
}

void WindowPlacementPage::customize() {
    ButtonLayoutForm form(
        c_.state(), c_.services().ui,
        [this](std::string_view name) { c_.sounds().playActionSound(name); },
        [this] { c_.layoutGrid(); });
    c_.showForm(form);
}

void WindowPlacementPage::setLockPosition(bool on) {
    lock_ = on;
    changed();
}

void WindowPlacementPage::applyChanges() {
    // The command flips the switch without looking at the wanted value, so running it when both
    // agree would turn the lock the wrong way.
    if (lock_ != settings().LockWindowPosition) {
        // The lock's own switch, as the menu bar's picture flips it.
        c_.runCommand(command::lockPicture);
        c_.showCategory(-1);
    }
}

// --- Window Options ---

WindowOptionsPage::WindowOptionsPage(CommandContext& c, const OptionsHooks& hooks)
    : OptionsPage(c, hooks), autoHide_(settings().AutoHide),
      captionBar_(settings().AutoHideShowCaptionBar), invisible_(settings().InvisibleOnAutoHide),
      topMost_(settings().TopMost) {}

void WindowOptionsPage::applyChanges() {
    AppSettings& s = settings();
    if (autoHide_ != s.AutoHide) {
        // As the push-pin does it: saving compares the switch itself.
        c_.runCommand(command::autoHidePicture);
    }
    if (captionBar_ != s.AutoHideShowCaptionBar) {
        s.AutoHideShowCaptionBar = captionBar_;
        markConfigurationModified();
    }
    if (invisible_ != s.InvisibleOnAutoHide) {
        s.InvisibleOnAutoHide = invisible_;
        // The hook is passed no value, so the setting has to be stored before it runs; the same
        // goes for keeping the window on top.
        run(hooks_.applyInvisibleMode);
        markConfigurationModified();
    }
    if (topMost_ != s.TopMost) {
        s.TopMost = topMost_;
        run(hooks_.applyTopMost);
        markConfigurationModified();
    }
}

// --- Menu Bar ---

MenuBarPage::MenuBarPage(CommandContext& c, const OptionsHooks& hooks)
    : OptionsPage(c, hooks), screenSaverEnabled_(c.services().shell.screenSaverAvailable()) {
    const AppSettings& s = settings();
    // Hide is the opposite of the stored MenuVisible; the other boxes copy their settings
    // directly.
    boxes_ = {.hide = !s.MenuVisible,
              .shortCaptions = s.ShortMenuCaptions,
              .colourGraphics = s.MenuColorBitmaps,
              .pushpin = s.MenuShowPushpin,
              .lock = s.MenuShowLock,
              .home = s.MenuShowHome,
              .aDrive = s.MenuShowADrive,
              .screenSaver = s.MenuShowScreenSaver,
              .categoryUpDown = s.MenuShowCategoryUpDown};
}

void MenuBarPage::setBoxes(const Boxes& boxes) {
    boxes_ = boxes;
    changed();
}

void MenuBarPage::setHide(bool hide) {
    // A change the next Apply carries, like a click on the box.
    if (boxes_.hide != hide) {
        boxes_.hide = hide;
        changed();
    }
}

void MenuBarPage::applyChanges() {
    AppSettings& s = settings();
    // Equal values mean a difference here, because the two have opposite senses: hide true with
    // MenuVisible true is a bar still shown that should go.
    if (boxes_.hide == s.MenuVisible) {
        s.MenuVisible = !boxes_.hide;
        run(hooks_.showMenuBar);
        markConfigurationModified();
    }
    if (boxes_.shortCaptions != s.ShortMenuCaptions) {
        s.ShortMenuCaptions = boxes_.shortCaptions;
        rebuildOr(c_, hooks_.rebuildMenuCaptions);
        markConfigurationModified();
    }
    // Set by store() when a box differs, so that several changed boxes cost one rebuild of the
    // pictures, after the last of them is stored.
    bool pictures = false;
    const auto store = [&](bool box, bool& key) {
        if (box != key) {
            key = box;
            pictures = true;
            markConfigurationModified();
        }
    };
    store(boxes_.colourGraphics, s.MenuColorBitmaps);
    store(boxes_.pushpin, s.MenuShowPushpin);
    store(boxes_.lock, s.MenuShowLock);
    store(boxes_.aDrive, s.MenuShowADrive);
    store(boxes_.home, s.MenuShowHome);
    // Without a screen saver to start the box is greyed and the key kept.
    screenSaverEnabled_ = c_.services().shell.screenSaverAvailable();
    if (screenSaverEnabled_) {
        store(boxes_.screenSaver, s.MenuShowScreenSaver);
    } else {
        // The greyed box goes back to the stored value, so an earlier edit is dropped and cannot
        // surface when a screen saver becomes available.
        boxes_.screenSaver = s.MenuShowScreenSaver;
    }
    store(boxes_.categoryUpDown, s.MenuShowCategoryUpDown);
    if (pictures) {
        rebuildOr(c_, hooks_.rebuildMenuPictures);
    }
}

// --- Sounds ---

SoundsPage::SoundsPage(CommandContext& c, const OptionsHooks& hooks)
    : OptionsPage(c, hooks), sound_(settings().Sound), chimes_(settings().PlayChimes) {}

void SoundsPage::setSounds() {
    c_.runCommand(command::actionSounds);
}

void SoundsPage::applyChanges() {
    AppSettings& s = settings();
    // Has to be read before the settings are overwritten below. With both off and Sound ticked it
    // is true and the player is prepared; with the chimes already on it is false, and ticking
    // Sound prepares nothing.
    const bool silent = !s.Sound && !s.PlayChimes;
    if (sound_ != s.Sound) {
        s.Sound = sound_;
        markConfigurationModified();
    }
    if (chimes_ != s.PlayChimes) {
        s.PlayChimes = chimes_;
        markConfigurationModified();
    }
    if (silent && (sound_ || chimes_)) {
        // The player gets ready now, so the first sound is not late.
        c_.sounds().prepare();
    }
}

// --- Button Properties ---

ButtonPropertiesPage::ButtonPropertiesPage(CommandContext& c, const OptionsHooks& hooks)
    : OptionsPage(c, hooks), width_(settings().ButtonWidth), height_(settings().ButtonHeight),
      spacing_(settings().ButtonSpacing), textLines_(settings().TextOnButtons),
      popupText_(settings().DisplayPopupText) {}

// A step past a limit is refused whole, not cut to fit: 98 plus 5 with a maximum of 100 leaves 98
// and returns false. The limits themselves can be reached.
bool ButtonPropertiesPage::step(int& value, int step, int minimum, int maximum) {
    const int next = value + step;
    if (next < minimum || next > maximum) {
        c_.sounds().playActionSound(refusedStepSound);
        return false;
    }
    value = next;
    c_.sounds().playActionSound(step < 0 ? stepDownSound : stepUpSound);
    changedNow();
    return true;
}

void ButtonPropertiesPage::setTextLines(int lines) {
    // A number outside 0 to 2 is ignored without a sound or a message.
    if (lines >= 0 && lines <= 2) {
        textLines_ = lines;
        changedNow();
    }
}

void ButtonPropertiesPage::setPopupText(bool on) {
    popupText_ = on;
    changedNow();
}

void ButtonPropertiesPage::useDefaults() {
    // The size follows the lines of text chosen on the page, which may not be stored yet. The
    // lines themselves and the popup switch stay as they are.
    const ButtonSize size = defaultButtonSize(textLines_);
    width_ = size.width;
    height_ = size.height;
    spacing_ = size.spacing;
    changedNow();
}

void ButtonPropertiesPage::applyChanges() {
    c_.sounds().playActionSound(buttonClickSoundName);
    AppSettings& s = settings();
    // Stored without comparing, so each call marks the configuration modified even when the
    // numbers are the same.
    s.ButtonWidth = width_;
    s.ButtonHeight = height_;
    s.ButtonSpacing = spacing_;
    s.DisplayPopupText = popupText_;
    markConfigurationModified();
    if (textLines_ != s.TextOnButtons) {
        // Every face is drawn again with its new lines of text, and laid out.
        s.TextOnButtons = textLines_;
        c_.showCategory(-1);
    } else {
        c_.layoutGrid();
    }
}

// --- Date and Time ---

DateAndTimePage::DateAndTimePage(CommandContext& c, const OptionsHooks& hooks)
    : OptionsPage(c, hooks), choice_{settings().ShowTimeWeekday, settings().ShowTimeDate,
                                     settings().ShowTimeTime},
      applied_(choice_) {
    // The hook is optional; without it the page has no preview text to compute.
    if (hooks_.dateTimePreview) {
        preview_ = hooks_.dateTimePreview(choice_.weekday, choice_.date, choice_.time);
    }
}

void DateAndTimePage::choose(int& part, int value, int maximum) {
    // Both 0 and the maximum are accepted. A value outside leaves the choice and the preview
    // untouched.
    if (value < 0 || value > maximum) {
        return;
    }
    part = value;
    // Comes after the new value is stored, so that the preview is made from the current choice.
    if (hooks_.dateTimePreview) {
        preview_ = hooks_.dateTimePreview(choice_.weekday, choice_.date, choice_.time);
    }
    changed();
}

void DateAndTimePage::applyChanges() {
    // Compared with what the page last applied, not with the settings: changing the weekday and
    // changing it back leaves nothing to do, so there is no click and no modified mark.
    if (choice_ == applied_) {
        return;
    }
    applied_ = choice_;
    AppSettings& s = settings();
    s.ShowTimeWeekday = choice_.weekday;
    s.ShowTimeDate = choice_.date;
    s.ShowTimeTime = choice_.time;
    c_.sounds().playActionSound(buttonClickSoundName);
    run(hooks_.refreshCaption);
    markConfigurationModified();
}

// --- Cat. Name Format ---

CategoryNameFormatPage::CategoryNameFormatPage(CommandContext& c, const OptionsHooks& hooks)
    : OptionsPage(c, hooks), format_(settings().CatNameFormat),
      configName_(settings().ShowConfigName), categoryName_(settings().ShowCategoryName) {}

void CategoryNameFormatPage::setFormat(int format) {
    // Entry 0 of the formats cannot be chosen here; with a table of five entries, 1 to 4 would
    // pass.
    if (format >= 1 && format < static_cast<int>(categoryNameFormats.size())) {
        format_ = format;
        changed();
    }
}

void CategoryNameFormatPage::applyChanges() {
    AppSettings& s = settings();
    // One difference is enough to store the three together, with one caption refresh and one
    // click.
    if (format_ == s.CatNameFormat && configName_ == s.ShowConfigName &&
        categoryName_ == s.ShowCategoryName) {
        return;
    }
    s.CatNameFormat = format_;
    s.ShowConfigName = configName_;
    s.ShowCategoryName = categoryName_;
    run(hooks_.refreshCaption);
    c_.sounds().playActionSound(buttonClickSoundName);
    markConfigurationModified();
}

// --- Miscellaneous ---

namespace {

// The setting's key as the editor shows it: a text the rule cannot read
// (written by hand) shown as it is, so that nothing the user had is lost.
std::string shownKey(const std::string& setting) {
    const std::optional<KeyChord> chord = parseKeyChord(setting);
    return chord ? keyChordText(*chord) : setting;
}

} // namespace

MiscellaneousPage::MiscellaneousPage(CommandContext& c, const OptionsHooks& hooks)
    : OptionsPage(c, hooks), start_(linkExists()), atStart_(start_),
      toggleOn_(!settings().GlobalToggleKey.empty()),
      toggleKey_(shownKey(settings().GlobalToggleKey)) {}

// With no hook to ask, the key counts as unavailable.
bool MiscellaneousPage::toggleKeyEnabled() const {
    return hooks_.toggleKeyGrabbable && hooks_.toggleKeyGrabbable();
}

std::string_view MiscellaneousPage::toggleKeyNote() const {
    return toggleKeyEnabled() ? std::string_view() : noGrabNote;
}

void MiscellaneousPage::setToggleKeyOn(bool on) {
    toggleOn_ = on;
    changed();
}

bool MiscellaneousPage::setToggleKey(std::string_view text) {
    // Trimming comes first, so a field of blanks counts as empty, which is a valid answer that
    // clears the key.
    text = trim(text);
    if (text.empty()) {
        toggleKey_.clear();
        changed();
        return true;
    }
    const std::optional<KeyChord> chord = parseKeyChord(text);
    if (!chord) {
        // The refused text is shown with undecodable bytes as "\xHH", and the key held before
        // stays in place. The format is copied into a std::string because formatText() needs a
        // terminated string, which a string_view does not promise.
        showMessage(c_.state(), c_.services().ui,
                    message(formatText(std::string(refusedKeyText).c_str(),
                                       escapeUndecodable(text).c_str()),
                            toggleKeyCaption, MessageButtons::Ok, MessageIcon::Exclamation));
        return false;
    }
    // Kept in the spelling keyChordText() gives, the same form applyChanges() compares with.
    toggleKey_ = keyChordText(*chord);
    changed();
    return true;
}

void MiscellaneousPage::applyChanges() {
    if (start_ != atStart_) {
        // Asked again because the link may have come or gone since the page read it; a link
        // already in the wanted state is left alone.
        const bool exists = linkExists();
        if (!start_ && exists) {
            run(hooks_.deleteStartupLink);
        } else if (start_ && !exists) {
            run(hooks_.createStartupLink);
        }
    }
    // The box says what is there, whatever the user answered.
    start_ = linkExists();
    atStart_ = start_;

    // An unticked box stores an empty key, but toggleKey_ keeps its text, so ticking the box again
    // brings the key back. A ticked box with no key ends up unticked by the next line.
    const std::string key = toggleOn_ ? toggleKey_ : std::string();
    toggleOn_ = !key.empty();
    // Compared in the form the editor shows, so a setting that differs from it in spelling alone
    // is not rewritten or marked as a change.
    if (key != shownKey(settings().GlobalToggleKey)) {
        settings().GlobalToggleKey = key;
        markConfigurationModified();
        // Runs after the setting is stored, as the hook is passed no key.
        run(hooks_.applyToggleKey);
    }
}

} // namespace tarvo
