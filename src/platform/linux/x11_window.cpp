#include "platform/linux/x11_window.hpp"

#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <xcb/xcb.h>

namespace tarvo::x11 {

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The atoms of the names asked for so far on the connection: each costs a
// round trip to the server the first time only, and a window shown from the
// tray asks for its states at every show.
xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    static xcb_connection_t* known = nullptr;
    static std::vector<std::pair<std::string, xcb_atom_t>> atoms;
    if (known != c) {
        known = c;
        atoms.clear();
    }
    for (const auto& [cached, value] : atoms) {
        if (cached == name) {
            return value;
        }
    }
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    if (value != XCB_ATOM_NONE) {
        atoms.emplace_back(name, value);
    }
    return value;
}

// Adds or takes off one of the window manager's states of the window (its
// pair, when `second` names one).
void changeState(QWindow* window, const char* first, const char* second, bool on) {
    xcb_connection_t* c = connection();
    if (!c || !window) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    const xcb_atom_t one = atom(c, first);
    const xcb_atom_t two = second ? atom(c, second) : xcb_atom_t{XCB_ATOM_NONE};
    // The three questions go out together: one round trip for all.
    const xcb_get_window_attributes_cookie_t askAttributes = xcb_get_window_attributes(c, id);
    const xcb_get_geometry_cookie_t askGeometry = xcb_get_geometry(c, id);
    const xcb_get_property_cookie_t askStates =
        xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 1024);
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, askAttributes, nullptr));
    const Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, askGeometry, nullptr));
    const Reply<xcb_get_property_reply_t> current(xcb_get_property_reply(c, askStates, nullptr));
    if (state == XCB_ATOM_NONE || one == XCB_ATOM_NONE || !attributes || !geometry) {
        return;
    }
    if (attributes->map_state == XCB_MAP_STATE_UNMAPPED) {
        // The window manager reads the states when it maps the window; the
        // others set there stay.
        std::vector<xcb_atom_t> states;
        if (current && current->type == XCB_ATOM_ATOM && current->format == 32) {
            const auto* values =
                static_cast<const xcb_atom_t*>(xcb_get_property_value(current.get()));
            states.assign(values, values + xcb_get_property_value_length(current.get()) / 4);
        }
        std::vector<xcb_atom_t> wanted = states;
        for (const xcb_atom_t changed : {one, two}) {
            if (changed == XCB_ATOM_NONE) {
                continue;
            }
            const auto found = std::find(wanted.begin(), wanted.end(), changed);
            if (on && found == wanted.end()) {
                wanted.push_back(changed);
            } else if (!on && found != wanted.end()) {
                wanted.erase(found);
            }
        }
        if (wanted != states) {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                                static_cast<std::uint32_t>(wanted.size()), wanted.data());
        }
    }
    // A mapped window's states are the window manager's: it takes a
    // change as a message to the root window. An unmapped one gets the
    // message too, for a window manager that is taking it on just now
    // and has read its states already.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = state;
    message.data.data32[0] = on ? 1 : 0; // _NET_WM_STATE_ADD or _REMOVE
    message.data.data32[1] = one;
    message.data.data32[2] = two;
    message.data.data32[3] = 1; // from a normal application
    xcb_send_event(c, 0, geometry->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
}

} // namespace

void skipTaskbar(QWindow* window) {
    changeState(window, "_NET_WM_STATE_SKIP_TASKBAR", nullptr, true);
}

void keepAbove(QWindow* window, bool on) {
    // The older name of the same state too, for window managers that know
    // only that one.
    changeState(window, "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_STAYS_ON_TOP", on);
}

std::optional<QMargins> frameExtents(QWindow* window) {
    xcb_connection_t* c = connection();
    if (!c || !window) {
        return std::nullopt;
    }
    const xcb_atom_t extents = atom(c, "_NET_FRAME_EXTENTS");
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c,
                               xcb_get_property(c, 0, static_cast<xcb_window_t>(window->winId()),
                                                extents, XCB_ATOM_CARDINAL, 0, 4),
                               nullptr));
    if (extents == XCB_ATOM_NONE || !reply || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) != 16) {
        return std::nullopt;
    }
    const auto* sides = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // Left, right, top, bottom.
    return QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]),
                    static_cast<int>(sides[1]), static_cast<int>(sides[3]));
}

void sync() {
    if (xcb_connection_t* c = connection()) {
        // A request of xcb's sends Xlib's waiting ones first; its answer
        // comes once the server has all of them.
        const Reply<xcb_get_input_focus_reply_t> focus(
            xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    }
}

} // namespace tarvo::x11
