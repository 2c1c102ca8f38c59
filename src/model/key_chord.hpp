#pragma once

// The key that shows and hides the window from whatever program has the
// keyboard (`GlobalToggleKey`): its text, as the setting keeps it and the
// user types it ("Ctrl+Alt+T"), and the messages about taking it.

#include "model/ui.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

struct KeyChord {
    enum Modifier : unsigned { Shift = 1, Ctrl = 2, Alt = 4, Super = 8 };
    unsigned modifiers = 0;
    // The key by its name: "A"-"Z", "0"-"9", "F1"-"F24", or one of "Space",
    // "Tab", "Return", "Escape", "Insert", "Delete", "Home", "End",
    // "PageUp", "PageDown", "Left", "Right", "Up", "Down", "Pause", "Print".
    std::string key;

    friend bool operator==(const KeyChord&, const KeyChord&) = default;
};

// The chord a text names: modifiers and the key joined by '+', in any
// order and case ("Control", "Meta" and "Win" stand for Ctrl and Super,
// "Enter" and "Esc" for Return and Escape). None for a text that names no
// key, or a key that would take the user's typing from every program: a
// letter, digit or other typing key needs Ctrl, Alt or Super with it.
std::optional<KeyChord> parseKeyChord(std::string_view text);
// The chord as the setting keeps it: "Ctrl+Alt+Shift+Super+Key" in that order.
std::string keyChordText(const KeyChord& chord);

// How taking the key went.
enum class KeyGrab { Taken, HeldByAnother, NotOnKeyboard, Unavailable };

inline constexpr std::string_view toggleKeyCaption = "Toggle Key";
inline constexpr std::string_view toggleKeyHeldText =
    "The key %s cannot show and hide TARVO: another program holds it. Choose another key "
    "on the Miscellaneous page of the settings.";
inline constexpr std::string_view toggleKeyInvalidText =
    "\"%s\" is no key TARVO can use to show and hide itself. Choose a key with Ctrl, Alt or "
    "Super, or a function key, on the Miscellaneous page of the settings.";
inline constexpr std::string_view toggleKeyMissingText =
    "The key %s is not on this keyboard. Choose another key on the Miscellaneous page of the "
    "settings.";
inline constexpr std::string_view toggleKeyUnavailableText =
    "A key of its own shows and hides TARVO on X11 only. Here, bind the command "
    "\"tarvo-start --toggle\" to %s in the desktop's keyboard settings.";
// The box for a key that could not be taken, none when it was.
std::optional<Message> toggleKeyMessage(std::string_view text, KeyGrab grab);
Message invalidToggleKeyMessage(std::string_view text);

} // namespace tarvo
