/*
 * Reads and writes the settings of a configuration by walking one table, in which each key names
 * the AppSettings member it fills through a member pointer. readSettingLine looks up the key of a
 * line and stores the value in the key's form; writeSettings goes through the same table in order.
 * applyLayoutRule looks at two settings that arrive on separate lines, so it belongs after the
 * last line has been read. The remaining functions set groups of members that must agree with each
 * other.
 */
#include "model/settings.hpp"

#include "model/text.hpp"

namespace tarvo {

namespace {

using S = AppSettings;

// The minimum of 1 above the maximum of 0 marks a key without a range, so the number is stored as
// it was read.
constexpr SettingKey number(std::string_view key, int S::*member) {
    return SettingKey{key, SettingForm::Number, member, nullptr, nullptr, 1, 0, 0};
}
// The fallback is for a value that is present but out of range; a key that is absent leaves the
// member as it was. With fresh settings a missing ButtonWidth gives 54, and a ButtonWidth of 500
// gives 42.
constexpr SettingKey ranged(std::string_view key, int S::*member, int minimum, int maximum,
                            int fallback) {
    return SettingKey{key,     SettingForm::Number, member, nullptr, nullptr, minimum, maximum,
                      fallback};
}
// Each of these builders fills the one member pointer that fits its form and leaves the others
// null. Reader and writer pick the pointer by form without testing it, so the two must match.
constexpr SettingKey flag(std::string_view key, bool S::*member) {
    return SettingKey{key, SettingForm::Switch, nullptr, member, nullptr, 1, 0, 0};
}
constexpr SettingKey text(std::string_view key, std::string S::*member) {
    return SettingKey{key, SettingForm::Text, nullptr, nullptr, member, 1, 0, 0};
}

// The size must equal the number of rows: with a larger one the spare rows would be blank keys
// with a null member pointer, which the writer would follow. The order of the rows is the order of
// the lines written.
constexpr std::array<SettingKey, 45> keys = {{
    number("ActiveOptionsPropPage", &S::ActiveOptionsPropPage),
    text("CategoryOnEntry", &S::CategoryOnEntry),
    ranged("CatNameFormat", &S::CatNameFormat, 1, 6, 4),
    flag("ShowConfigName", &S::ShowConfigName),
    flag("ShowCategoryName", &S::ShowCategoryName),
    number("TextOnButtons", &S::TextOnButtons),
    ranged("ButtonWidth", &S::ButtonWidth, 32, 100, 42),
    ranged("ButtonHeight", &S::ButtonHeight, 32, 100, 42),
    ranged("ButtonSpacing", &S::ButtonSpacing, 1, 20, 1),
    flag("DisplayPopupText", &S::DisplayPopupText),
    flag("MenuVisible", &S::MenuVisible),
    flag("ShortMenuCaptions", &S::ShortMenuCaptions),
    flag("MenuColorBitmaps", &S::MenuColorBitmaps),
    flag("MenuShowPushpin", &S::MenuShowPushpin),
    flag("MenuShowLock", &S::MenuShowLock),
    flag("MenuShowHome", &S::MenuShowHome),
    flag("MenuShowADrive", &S::MenuShowADrive),
    flag("MenuShowScreenSaver", &S::MenuShowScreenSaver),
    flag("MenuShowCategoryUpDown", &S::MenuShowCategoryUpDown),
    ranged("NRowsConstant", &S::NRowsConstant, 0, 30, 0),
    ranged("NColsConstant", &S::NColsConstant, 0, 30, 0),
    ranged("LayoutRowType", &S::LayoutRowType, 1, 3, 1),
    ranged("LayoutColType", &S::LayoutColType, 1, 3, 1),
    ranged("SpecialWindowLayout", &S::SpecialWindowLayout, 0, 4, 1),
    flag("CenterWindowHorizontally", &S::CenterWindowHorizontally),
    flag("CenterWindowVertically", &S::CenterWindowVertically),
    flag("WindowWidthToScreen", &S::WindowWidthToScreen),
    flag("WindowHeightToScreen", &S::WindowHeightToScreen),
    number("FrameX", &S::FrameX),
    number("FrameY", &S::FrameY),
    number("FrameW", &S::FrameW),
    number("FrameH", &S::FrameH),
    flag("AutoHide", &S::AutoHide),
    flag("AutoHideShowCaptionBar", &S::AutoHideShowCaptionBar),
    flag("InvisibleOnAutoHide", &S::InvisibleOnAutoHide),
    flag("TopMost", &S::TopMost),
    flag("LockWindowPosition", &S::LockWindowPosition),
    flag("EnableScheduledLaunches", &S::EnableScheduledLaunches),
    flag("Sound", &S::Sound),
    flag("PlayChimes", &S::PlayChimes),
    ranged("ShowTimeWeekday", &S::ShowTimeWeekday, 0, 6, 1),
    ranged("ShowTimeDate", &S::ShowTimeDate, 0, 6, 1),
    ranged("ShowTimeTime", &S::ShowTimeTime, 0, 3, 1),
    text("FileBackupRootDir", &S::FileBackupRootDir),
    flag("FileBackupEnabled", &S::FileBackupEnabled),
}};

// A key added here needs the array size raised as well; allKeys takes its length from both arrays.
constexpr std::array<SettingKey, 1> ownKeys = {{
    text("GlobalToggleKey", &S::GlobalToggleKey),
}};

// The 45 and then ours, in writing order: the one list the reader, the
// writer and anything that shows a configuration walk.
constexpr std::array<SettingKey, keys.size() + ownKeys.size()> allKeys = [] {
    // The 45 go in first because ownSettingKeys finds its part by skipping keys.size() entries.
    std::array<SettingKey, keys.size() + ownKeys.size()> joined{};
    std::size_t i = 0;
    for (const SettingKey& k : keys) {
        joined[i++] = k;
    }
    for (const SettingKey& k : ownKeys) {
        joined[i++] = k;
    }
    return joined;
}();

// Read, never written: sets width and height together.
constexpr int buttonSizeMinimum = 32;
// These limits repeat those in the ButtonWidth and ButtonHeight rows; change them together, or the
// same size would be accepted by one key and replaced under another.
constexpr int buttonSizeMaximum = 100;
constexpr int buttonSizeFallback = 42;

int inRange(int value, int minimum, int maximum, int fallback) {
    // Both bounds are allowed, and a value outside them is replaced, not clamped: a ButtonWidth of
    // 120 becomes 42, not 100.
    return (value < minimum || value > maximum) ? fallback : value;
}

} // namespace

std::span<const SettingKey> settingKeys() {
    return allKeys;
}

std::span<const SettingKey> ownSettingKeys() {
    return std::span<const SettingKey>(allKeys).subspan(keys.size());
}

bool readSettingLine(AppSettings& settings, std::string_view line) {
    LineScanner scanner(line);
    const std::string_view key = scanner.nextToken();
    // Tested ahead of the table because it has no row there, which also keeps the writer from
    // emitting it. It overwrites both members, so among ButtonSize, ButtonWidth and ButtonHeight
    // the line read last decides.
    if (equalsNoCase(key, "ButtonSize")) {
        const int size =
            inRange(scanner.nextNumber(), buttonSizeMinimum, buttonSizeMaximum, buttonSizeFallback);
        settings.ButtonWidth = size;
        settings.ButtonHeight = size;
        return true;
    }
    for (const SettingKey& k : allKeys) {
        if (!equalsNoCase(key, k.key)) {
            continue;
        }
        switch (k.form) {
        case SettingForm::Number: {
            const int value = scanner.nextNumber();
            settings.*k.number =
                k.ranged() ? inRange(value, k.minimum, k.maximum, k.fallback) : value;
            break;
        }
        case SettingForm::Switch:
            // Only 1 switches a setting on; 0, 2 or -1 switch it off.
            settings.*k.flag = scanner.nextNumber() == 1;
            break;
        case SettingForm::Text:
            // The whole remainder is taken, so a folder or category name may contain blanks. The
            // member is a string with its own characters and does not depend on `line` afterwards.
            settings.*k.text = scanner.restOfLine();
            break;
        }
        return true;
    }
    // An unknown key leaves the settings untouched; the caller decides what to do with the line.
    return false;
}

void applyLayoutRule(AppSettings& settings) {
    // With both types at 1 neither dimension would be fixed. The row type is kept and the column
    // type becomes 3, the pair that AppSettings starts with.
    if (settings.LayoutRowType == 1 && settings.LayoutColType == 1) {
        settings.LayoutColType = 3;
    }
}

void writeSettings(const AppSettings& settings, std::string& out, std::string_view lineEnd) {
    for (const SettingKey& k : allKeys) {
        switch (k.form) {
        case SettingForm::Number:
            out += k.key;
            out += ' ';
            // The number goes out without a range check; one outside the key's range comes back as
            // its fallback at the next load.
            out += std::to_string(settings.*k.number);
            break;
        case SettingForm::Switch:
            out += k.key;
            out += settings.*k.flag ? " 1" : " 0";
            break;
        case SettingForm::Text:
            if ((settings.*k.text).empty()) {
                // Leaves out the line end too, so an unset text produces no blank line. On
                // reading, the missing key keeps the member's initial value.
                continue;
            }
            out += k.key;
            out += ' ';
            out += settings.*k.text;
            break;
        }
        out += lineEnd;
    }
}

void storeButtonLayout(AppSettings& settings, int rowType, int rows, int colType, int cols) {
    settings.LayoutRowType = rowType;
    settings.LayoutColType = colType;
    // Type 2 is the one that carries a count. Row type 2 with 4 rows and column type 3 with 9
    // columns stores 4 and 0.
    settings.NRowsConstant = rowType == 2 ? rows : 0;
    settings.NColsConstant = colType == 2 ? cols : 0;
}

void chooseDockingSide(AppSettings& settings, DockingSide side) {
    // The enumerators are the stored numbers, so Left is written as 2; renumbering them would
    // change the meaning of saved files.
    settings.SpecialWindowLayout = static_cast<int>(side);
    if (side == DockingSide::Top || side == DockingSide::Bottom) {
        // The window spans the screen along its docked edge. Centering across that edge is
        // cleared, as it would pull the window away from it; centering along the edge keeps its
        // value.
        settings.WindowWidthToScreen = true;
        settings.WindowHeightToScreen = false;
        settings.CenterWindowVertically = false;
    } else {
        settings.WindowHeightToScreen = true;
        settings.WindowWidthToScreen = false;
        settings.CenterWindowHorizontally = false;
    }
}

ButtonSize defaultButtonSize(int textLines) {
    switch (textLines) {
    case 0:
        return {42, 42, 1};
    case 1:
        return {54, 54, 1};
    // Takes 2 and any other count. The result equals the initial button size and spacing in
    // AppSettings, whose TextOnButtons is 2.
    default:
        return {54, 64, 1};
    }
}

} // namespace tarvo
