#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace tarvo {

// The preferences that travel with a configuration. Member names are the
// keys of the configuration file; the initialisers are the defaults.
struct AppSettings {
    int ActiveOptionsPropPage = 0;
    std::string CategoryOnEntry;
    int CatNameFormat = 4;
    bool ShowConfigName = true;
    bool ShowCategoryName = true;
    int TextOnButtons = 2;
    int ButtonWidth = 54;
    int ButtonHeight = 64;
    int ButtonSpacing = 1;
    bool DisplayPopupText = true;
    bool MenuVisible = true;
    bool ShortMenuCaptions = false;
    bool MenuColorBitmaps = false;
    bool MenuShowPushpin = true;
    bool MenuShowLock = true;
    bool MenuShowHome = true;
    bool MenuShowADrive = true;
    bool MenuShowScreenSaver = true;
    bool MenuShowCategoryUpDown = true;
    int NRowsConstant = 0;
    int NColsConstant = 0;
    int LayoutRowType = 1;
    int LayoutColType = 3;
    int SpecialWindowLayout = 1;
    bool CenterWindowHorizontally = false;
    bool CenterWindowVertically = false;
    bool WindowWidthToScreen = true;
    bool WindowHeightToScreen = false;
    int FrameX = 0;
    int FrameY = 0;
    int FrameW = 0;
    int FrameH = 0;
    bool AutoHide = true;
    bool AutoHideShowCaptionBar = false;
    bool InvisibleOnAutoHide = false;
    bool TopMost = false;
    bool LockWindowPosition = true;
    bool EnableScheduledLaunches = true;
    bool Sound = true;
    bool PlayChimes = false;
    int ShowTimeWeekday = 1;
    int ShowTimeDate = 1;
    int ShowTimeTime = 1;
    std::string FileBackupRootDir;
    bool FileBackupEnabled = false;
    // Ours, after the 45: the key that shows and hides the window from any
    // program (X11 only); empty, none.
    std::string GlobalToggleKey;

    friend bool operator==(const AppSettings&, const AppSettings&) = default;
};

enum class SettingForm { Number, Switch, Text };

// One key of the SETTINGS section. A number outside [minimum, maximum] reads
// as `fallback`; a key without a range has minimum > maximum.
struct SettingKey {
    std::string_view key;
    SettingForm form;
    int AppSettings::*number = nullptr;
    bool AppSettings::*flag = nullptr;
    std::string AppSettings::*text = nullptr;
    int minimum = 1;
    int maximum = 0;
    int fallback = 0;

    bool ranged() const { return minimum <= maximum; }
};

// Every key of the SETTINGS section, in the order the writer emits them:
// the 45 of the format, then this program's own. Whatever reads, writes or
// shows the settings walks this one list, so a key added here is everywhere.
std::span<const SettingKey> settingKeys();
// The tail of that list that is this program's own, read and written after
// the 45, each text written only when set: a file without them reads as it
// always has.
std::span<const SettingKey> ownSettingKeys();

// Reads one line of the SETTINGS section; false when its key is unknown.
bool readSettingLine(AppSettings& settings, std::string_view line);
// After reading: at least one grid dimension is fixed.
void applyLayoutRule(AppSettings& settings);
// The SETTINGS lines (without the section name), each ended by `lineEnd`.
void writeSettings(const AppSettings& settings, std::string& out, std::string_view lineEnd);

// What the Customize Button Layout dialog stores: a constant is kept only
// with its user-specified type.
void storeButtonLayout(AppSettings& settings, int rowType, int rows, int colType, int cols);

enum class DockingSide { Top = 1, Left = 2, Bottom = 3, Right = 4 };
void chooseDockingSide(AppSettings& settings, DockingSide side);

struct ButtonSize {
    int width;
    int height;
    int spacing;
    friend bool operator==(const ButtonSize&, const ButtonSize&) = default;
};
// "Use Defaults" of the button properties for 0, 1 or 2 lines of text.
ButtonSize defaultButtonSize(int textLines);

// Caption formats, indexed by the setting's value (index 0 unused).
inline constexpr std::array<std::string_view, 7> categoryNameFormats = {
    "",      " %sCategory = %s", " %sCategory %d = %s", " %sCategory = %s (%d/%d)",
    " %s%s", " %s%d: %s",        " %s%s (%d/%d)",
};
inline constexpr std::array<std::string_view, 7> categoryNameFormatLabels = {
    "",      "Category = xxxxx", "Category n = xxxxx", "Category = xxxxx  (n / nTot)",
    "xxxxx", "n: xxxxx",         "xxxxx (n / nTot)",
};
inline constexpr std::array<std::string_view, 7> dateFormats = {
    "", "%B %d, %Y", "%b %d, %Y", "%B %d", "%b %d", "%m/%d/%y", "%m/%d",
};
inline constexpr std::array<std::string_view, 7> dateFormatLabels = {
    "", "September 21, 1998", "Sept. 21, 1998", "September 21", "Sept. 21", "09/21/98", "09/21",
};
inline constexpr std::array<std::string_view, 3> weekdayFormats = {"", "%A", "%a"};
inline constexpr std::array<std::string_view, 3> timeFormats = {"", "%I:%M %p", "%H:%M"};

} // namespace tarvo
