/*
 * Turns the text of a toggle key into a KeyChord and back, and words the message boxes for a key
 * that is invalid or could not be taken. parseKeyChord splits the text at '+', matches the parts
 * against the modifier table and hands the rest to keyOf, which gives a canonical name and says
 * whether the key types text. keyChordText writes a chord in one fixed order, so different
 * spellings end as the same text. Nothing here takes the key itself: how that went comes in as a
 * KeyGrab.
 */
#include "model/key_chord.hpp"

#include "model/text.hpp"

#include <array>
#include <utility>

namespace tarvo {

namespace {

struct ModifierName {
    std::string_view name;
    unsigned modifier;
};

constexpr std::array<ModifierName, 7> modifierNames{{
    {"Ctrl", KeyChord::Ctrl},
    {"Control", KeyChord::Ctrl},
    {"Alt", KeyChord::Alt},
    {"Shift", KeyChord::Shift},
    {"Super", KeyChord::Super},
    {"Meta", KeyChord::Super},
    {"Win", KeyChord::Super},
}};

struct KeyName {
    std::string_view name;
    // An alias has its own row that points to the main name. Each canonical name needs a row too,
    // or what keyChordText writes would not parse again.
    std::string_view canonical;
    bool typing; // a key the user types text with
};

// The short names are those a key editor writes ("PgUp", "Del").
constexpr std::array<KeyName, 23> keyNames{{
    {"Space", "Space", true},
    {"Tab", "Tab", true},
    {"Return", "Return", true},
    {"Enter", "Return", true},
    {"Escape", "Escape", true},
    {"Esc", "Escape", true},
    {"Insert", "Insert", true},
    {"Ins", "Insert", true},
    {"Delete", "Delete", true},
    {"Del", "Delete", true},
    {"Home", "Home", true},
    {"End", "End", true},
    {"PageUp", "PageUp", true},
    {"PgUp", "PageUp", true},
    {"PageDown", "PageDown", true},
    {"PgDown", "PageDown", true},
    {"Left", "Left", true},
    {"Right", "Right", true},
    {"Up", "Up", true},
    {"Down", "Down", true},
    {"Pause", "Pause", false},
    {"Print", "Print", false},
    {"Backspace", "Backspace", true},
}};

// The key's canonical name and whether it is a typing key; none for no key.
std::optional<std::pair<std::string, bool>> keyOf(std::string_view name) {
    // The name must not be empty, since name[0] is read below; parseKeyChord turns empty parts
    // away first. A letter is upper-cased, so t and T are one key.
    if (name.size() == 1) {
        const char c = name[0];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            return std::pair(
                std::string(1, c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c), true);
        }
        return std::nullopt;
    }
    // A lone F has returned above, so name[1] is there, and at most two digits follow. F12 gives 1
    // * 10 + 2 = 12; F0, F07 and F25 are no keys.
    if ((name[0] == 'F' || name[0] == 'f') && name.size() <= 3) {
        int number = 0;
        for (const char c : name.substr(1)) {
            if (c < '0' || c > '9') {
                return std::nullopt;
            }
            number = number * 10 + (c - '0');
        }
        if (name[1] != '0' && number >= 1 && number <= 24) {
            return std::pair("F" + std::to_string(number), false);
        }
        return std::nullopt;
    }
    for (const KeyName& key : keyNames) {
        if (equalsNoCase(key.name, name)) {
            return std::pair(std::string(key.canonical), key.typing);
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<KeyChord> parseKeyChord(std::string_view text) {
    text = trim(text);
    KeyChord chord;
    // Empty until the key is found, then whether it is a typing key; this is also how a part after
    // the key is noticed.
    std::optional<bool> typing;
    while (!text.empty()) {
        const std::size_t plus = text.find('+', 1);
        const std::string_view part = trim(text.substr(0, plus));
        text = plus == std::string_view::npos ? std::string_view() : text.substr(plus + 1);
        if (part.empty() || typing) {
            return std::nullopt; // an empty part, or anything after the key
        }
        bool modifier = false;
        for (const ModifierName& m : modifierNames) {
            if (equalsNoCase(m.name, part)) {
                // Aliases share a bit, so Ctrl+Control+T is refused just as Ctrl+Ctrl+T is.
                if (chord.modifiers & m.modifier) {
                    return std::nullopt;
                }
                chord.modifiers |= m.modifier;
                modifier = true;
            }
        }
        if (modifier) {
            if (plus == std::string_view::npos) {
                return std::nullopt; // modifiers alone
            }
            continue;
        }
        const auto key = keyOf(part);
        if (!key) {
            return std::nullopt;
        }
        chord.key = key->first;
        typing = key->second;
    }
    if (!typing) {
        return std::nullopt;
    }
    // Shift does not count, as Shift+T is still ordinary typing: it is refused, while Shift+F5 and
    // a bare Pause pass.
    if (*typing && (chord.modifiers & (KeyChord::Ctrl | KeyChord::Alt | KeyChord::Super)) == 0) {
        return std::nullopt;
    }
    return chord;
}

// The order here is fixed, not the one typed: shift+ctrl+t comes back as Ctrl+Shift+T.
std::string keyChordText(const KeyChord& chord) {
    std::string text;
    for (const auto& [modifier, name] :
         {std::pair{KeyChord::Ctrl, "Ctrl"}, std::pair{KeyChord::Alt, "Alt"},
          std::pair{KeyChord::Shift, "Shift"}, std::pair{KeyChord::Super, "Super"}}) {
        if (chord.modifiers & modifier) {
            text += name;
            text += '+';
        }
    }
    return text + chord.key;
}

Message invalidToggleKeyMessage(std::string_view text) {
    // A string_view promises no terminating zero, so a std::string copy supplies the C string; it
    // lives until the full expression ends.
    return message(
        formatText(std::string(toggleKeyInvalidText).c_str(), escapeUndecodable(text).c_str()),
        toggleKeyCaption, MessageButtons::Ok, MessageIcon::Exclamation);
}

std::optional<Message> toggleKeyMessage(std::string_view text, KeyGrab grab) {
    const std::string shown = escapeUndecodable(text);
    switch (grab) {
    case KeyGrab::Taken:
        return std::nullopt;
    case KeyGrab::HeldByAnother:
        return message(formatText(std::string(toggleKeyHeldText).c_str(), shown.c_str()),
                       toggleKeyCaption, MessageButtons::Ok, MessageIcon::Exclamation);
    case KeyGrab::NotOnKeyboard:
        return message(formatText(std::string(toggleKeyMissingText).c_str(), shown.c_str()),
                       toggleKeyCaption, MessageButtons::Ok, MessageIcon::Exclamation);
    case KeyGrab::Unavailable:
        return message(formatText(std::string(toggleKeyUnavailableText).c_str(), shown.c_str()),
                       toggleKeyCaption, MessageButtons::Ok, MessageIcon::Information);
    }
    // Reached only by a value outside the enumerators. With no default above, a compiler can warn
    // of a new KeyGrab without a case.
    return std::nullopt;
}

} // namespace tarvo
