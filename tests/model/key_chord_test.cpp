/*
 * Checks the toggle key from its text to its saved setting. A text is parsed into a chord, and the
 * chord is written back in one canonical form that must parse to the same chord again. The message
 * functions turn a key and the result of grabbing it into a box for the user, or into nothing when
 * the grab succeeded. The settings hold the key as text, write a line for it only when it is set,
 * and read that line back.
 */
#include "model/key_chord.hpp"
#include "model/settings.hpp"

#include <gtest/gtest.h>

namespace tarvo {
namespace {

TEST(ToggleKey, ReadsAndWritesTheKeysText) {
    struct Case {
        std::string_view text;
        // Empty when the text must be refused; otherwise the exact text the chord is written as.
        // Modifiers come out in the order Ctrl, Alt, Shift, Super, so "alt+ctrl+t" gives
        // "Ctrl+Alt+T".
        std::optional<std::string_view> canonical;
    };
    const std::vector<Case> cases = {
        {"Ctrl+Alt+T", "Ctrl+Alt+T"},
        {"alt+ctrl+t", "Ctrl+Alt+T"},
        {" Control + Shift + space ", "Ctrl+Shift+Space"},
        {"Super+Return", "Super+Return"},
        {"meta+enter", "Super+Return"},
        {"Win+Esc", "Super+Escape"},
        {"Ctrl+Alt+Super+Shift+9", "Ctrl+Alt+Shift+Super+9"},
        {"F12", "F12"},
        {"shift+f1", "Shift+F1"},
        {"Ctrl+F24", "Ctrl+F24"},
        {"Pause", "Pause"},
        {"Print", "Print"},
        {"Alt+PageDown", "Alt+PageDown"},
        // The short names a key editor writes.
        {"Ctrl+PgUp", "Ctrl+PageUp"},
        {"Alt+PgDown", "Alt+PageDown"},
        {"Ctrl+Alt+Del", "Ctrl+Alt+Delete"},
        {"Super+Ins", "Super+Insert"},
        // Keys that would take the user's typing, and texts that name no key.
        {"T", std::nullopt},
        {"Shift+T", std::nullopt},
        {"Space", std::nullopt},
        {"Shift+Return", std::nullopt},
        {"", std::nullopt},
        {"Ctrl", std::nullopt},
        {"Ctrl+Alt", std::nullopt},
        {"Ctrl+", std::nullopt},
        {"+T", std::nullopt},
        {"Ctrl++T", std::nullopt},
        {"Ctrl+Ctrl+T", std::nullopt},
        {"Ctrl+T+U", std::nullopt},
        {"Ctrl+T+Alt", std::nullopt},
        {"Ctrl+F25", std::nullopt},
        {"Ctrl+F0", std::nullopt},
        {"Ctrl+F01", std::nullopt},
        {"Ctrl+Hyper", std::nullopt},
        {"Ctrl+\xe9", std::nullopt},
        {"Ctrl+AB", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        const std::optional<KeyChord> chord = parseKeyChord(c.text);
        // Ends the test on a mismatch, because the block below dereferences c.canonical as soon as
        // there is a chord.
        ASSERT_EQ(chord.has_value(), c.canonical.has_value());
        if (chord) {
            EXPECT_EQ(keyChordText(*chord), *c.canonical);
            EXPECT_EQ(parseKeyChord(keyChordText(*chord)), chord);
        }
    }
}

TEST(ToggleKey, TheBoxesNameTheKey) {
    EXPECT_EQ(toggleKeyMessage("Ctrl+Alt+T", KeyGrab::Taken), std::nullopt);
    const std::optional<Message> held = toggleKeyMessage("Ctrl+Alt+T", KeyGrab::HeldByAnother);
    ASSERT_TRUE(held);
    EXPECT_EQ(held->caption, toggleKeyCaption);
    // With 0 as its second argument rfind can match only at the start, so this checks a prefix and
    // lets the message go on after it.
    EXPECT_EQ(held->text.rfind("The key Ctrl+Alt+T cannot show and hide TARVO: another program "
                               "holds it.",
                               0),
              0u);
    const std::optional<Message> elsewhere = toggleKeyMessage("F12", KeyGrab::Unavailable);
    ASSERT_TRUE(elsewhere);
    EXPECT_NE(elsewhere->text.find("\"tarvo-start --toggle\" to F12"), std::string::npos);
    EXPECT_EQ(invalidToggleKeyMessage("Q").text.rfind("\"Q\" is no key", 0), 0u);
}

TEST(ToggleKey, TheSettingIsWrittenOnlyWhenSet) {
    AppSettings settings;
    std::string out;
    writeSettings(settings, out, "\r\n");
    EXPECT_EQ(out.find("GlobalToggleKey"), std::string::npos);
    settings.GlobalToggleKey = "Ctrl+Alt+T";
    // Emptied so that the positions below come from the second writing alone.
    out.clear();
    writeSettings(settings, out, "\r\n");
    // After the 45 keys.
    const std::size_t at = out.find("GlobalToggleKey Ctrl+Alt+T\r\n");
    ASSERT_NE(at, std::string::npos);
    // A missing FileBackupEnabled line fails here too: find then gives npos, and no position is
    // greater than that.
    EXPECT_GT(at, out.find("FileBackupEnabled 0\r\n"));
    AppSettings back;
    // The setting's name is matched whatever its case, while its value keeps the case it was
    // written in.
    EXPECT_TRUE(readSettingLine(back, "globaltogglekey Ctrl+Alt+T"));
    EXPECT_EQ(back.GlobalToggleKey, "Ctrl+Alt+T");
}

} // namespace
} // namespace tarvo
