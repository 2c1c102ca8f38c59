/*
 * Takes a key chord from the whole X server and turns its presses into a Qt signal. The chord's
 * key name becomes a keysym, the keysym a key code, and the code is grabbed on the root window
 * once per lock state. The accepted grabs are kept in one list, which the event filter compares
 * presses with and release() walks to give them back. Everything goes through the connection Qt
 * owns, so a Qt application has to exist before the object is made.
 */
#include "platform/linux/global_key.hpp"

#include <QCoreApplication>
#include <QGuiApplication>
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <xcb/xcb.h>

namespace tarvo {

namespace {

// XCB hands out replies and errors as malloc'd blocks that the caller frees, so plain delete would
// be wrong for them.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

// Null when no application exists or Qt runs on another platform than X11. The connection is
// borrowed and must not be closed here.
xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The X keysym of a key by its name (see KeyChord); 0 for none.
std::uint32_t keysymOf(const std::string& key) {
    if (key.size() == 1) {
        const char c = key[0];
        // Letters by their small keysym, which the keyboard's first level has.
        return static_cast<std::uint32_t>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    // A plain "F" was answered above as a letter, so a digit part is expected here. "F5" gives
    // 0xffbe + 4 = 0xffc2.
    if (key[0] == 'F' && key.size() <= 3) {
        return 0xffbe + static_cast<std::uint32_t>(std::stoi(key.substr(1)) - 1);
    }
    struct Named {
        const char* name;
        std::uint32_t keysym;
    };
    static constexpr std::array<Named, 17> named{{
        {"Space", 0x0020},
        {"Tab", 0xff09},
        {"Return", 0xff0d},
        {"Escape", 0xff1b},
        {"Insert", 0xff63},
        {"Delete", 0xffff},
        {"Home", 0xff50},
        {"End", 0xff57},
        {"PageUp", 0xff55},
        {"PageDown", 0xff56},
        {"Left", 0xff51},
        {"Right", 0xff53},
        {"Up", 0xff52},
        {"Down", 0xff54},
        {"Pause", 0xff13},
        {"Print", 0xff61},
        {"Backspace", 0xff08},
    }};
    for (const Named& n : named) {
        if (key == n.name) {
            return n.keysym;
        }
    }
    return 0;
}

// The first key code whose keys include the keysym; 0 for none.
std::uint8_t keycodeOf(xcb_connection_t* c, std::uint32_t keysym) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - first + 1;
    const std::unique_ptr<xcb_get_keyboard_mapping_reply_t, FreeReply> mapping(
        xcb_get_keyboard_mapping_reply(c,
                                       xcb_get_keyboard_mapping(c,
                                                                static_cast<xcb_keycode_t>(first),
                                                                static_cast<std::uint8_t>(count)),
                                       nullptr));
    if (!mapping) {
        return 0;
    }
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int perCode = mapping->keysyms_per_keycode;
    // The table is flat, perCode keysyms for each code from the lowest one up. With first 8 and
    // perCode 7, code 38 has its row at (38 - 8) * 7 = 210. Only the first two levels, plain and
    // shifted, are looked at.
    for (int code = 0; code < count; ++code) {
        for (int level = 0; level < perCode && level < 2; ++level) {
            if (syms[code * perCode + level] == keysym) {
                return static_cast<std::uint8_t>(first + code);
            }
        }
    }
    return 0;
}

std::uint16_t xModifiers(unsigned modifiers) {
    std::uint16_t mask = 0;
    if (modifiers & KeyChord::Shift) {
        mask |= XCB_MOD_MASK_SHIFT;
    }
    if (modifiers & KeyChord::Ctrl) {
        mask |= XCB_MOD_MASK_CONTROL;
    }
    if (modifiers & KeyChord::Alt) {
        mask |= XCB_MOD_MASK_1;
    }
    if (modifiers & KeyChord::Super) {
        mask |= XCB_MOD_MASK_4;
    }
    return mask;
}

// Caps Lock and Num Lock (Mod2 on the usual keyboards) change nothing.
constexpr std::uint16_t lockMasks = XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2;

} // namespace

GlobalKey::GlobalKey(QObject* parent) : QObject(parent) {
    QCoreApplication::instance()->installNativeEventFilter(this);
}

GlobalKey::~GlobalKey() {
    release();
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->removeNativeEventFilter(this);
    }
}

KeyGrab GlobalKey::grab(const KeyChord& chord) {
    // The old chord goes first, so it is lost even when the new one cannot be taken.
    release();
    xcb_connection_t* c = connection();
    if (!c) {
        return KeyGrab::Unavailable;
    }
    const std::uint8_t keycode = keycodeOf(c, keysymOf(chord.key));
    if (keycode == 0) {
        return KeyGrab::NotOnKeyboard;
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const std::uint16_t modifiers = xModifiers(chord.modifiers);
    bool refused = false;
    // X matches a grab's modifiers exactly, so each lock state needs its own grab. Ctrl+Alt is 4 |
    // 8 = 12, and the loop asks for 12, 14, 28 and 30.
    for (const std::uint16_t locks : {std::uint16_t{0}, std::uint16_t{XCB_MOD_MASK_LOCK},
                                      std::uint16_t{XCB_MOD_MASK_2}, std::uint16_t{lockMasks}}) {
        const xcb_void_cookie_t cookie =
            xcb_grab_key_checked(c, 1, root_, static_cast<std::uint16_t>(modifiers | locks),
                                 keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // BadAccess: another client has the key with these modifiers.
        if (const std::unique_ptr<xcb_generic_error_t, FreeReply> error{
                xcb_request_check(c, cookie)}) {
            refused = true;
            continue;
        }
        grabs_.push_back({keycode, static_cast<std::uint16_t>(modifiers | locks)});
    }
    // The variants that did succeed are in grabs_, so release() undoes them and the chord never
    // works in some lock states only.
    if (refused) {
        release();
        return KeyGrab::HeldByAnother;
    }
    xcb_flush(c);
    return KeyGrab::Taken;
}

// Harmless when nothing is held. root_ still names the window of the last grab, and the flush
// sends the ungrab requests that are otherwise only queued.
void GlobalKey::release() {
    xcb_connection_t* c = connection();
    if (c) {
        for (const Grab& g : grabs_) {
            xcb_ungrab_key(c, g.keycode, root_, g.modifiers);
        }
        xcb_flush(c);
    }
    grabs_.clear();
}

bool GlobalKey::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (grabs_.empty() || eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit only marks events made by SendEvent; the rest is the event type.
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS) {
        return false;
    }
    const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
    // The low byte holds the modifiers and locks, the bits above it the mouse buttons. A state of
    // 0x11c, with the first button down, becomes 0x1c = 28 and still matches the Num Lock grab of
    // Ctrl+Alt.
    const auto state = static_cast<std::uint16_t>(press->state & 0xff);
    for (const Grab& g : grabs_) {
        if (press->detail == g.keycode && state == g.modifiers) {
            Q_EMIT pressed();
            // True ends the event's handling, so Qt does not also deliver it as an ordinary key
            // press.
            return true;
        }
    }
    return false;
}

} // namespace tarvo
