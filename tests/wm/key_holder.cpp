// Another X client that holds a key, as a program with a global shortcut
// does: grabs KEYCODE with MODIFIERS (X modifier mask) on the root window,
// prints "holding", and keeps the grab until it is ended.
//
//   key_holder KEYSYM_HEX MODIFIERS

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>
#include <xcb/xcb.h>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: key_holder KEYSYM_HEX MODIFIERS\n", stderr);
        return 2;
    }
    const auto keysym = static_cast<xcb_keysym_t>(std::strtoul(argv[1], nullptr, 16));
    const auto modifiers = static_cast<std::uint16_t>(std::strtoul(argv[2], nullptr, 10));
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fputs("key_holder: no X server\n", stderr);
        return 2;
    }
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int first = setup->min_keycode;
    const int count = setup->max_keycode - first + 1;
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, static_cast<std::uint8_t>(count)),
        nullptr);
    xcb_keycode_t keycode = 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping);
    for (int code = 0; code < count && keycode == 0; ++code) {
        if (syms[code * mapping->keysyms_per_keycode] == keysym) {
            keycode = static_cast<xcb_keycode_t>(first + code);
        }
    }
    std::free(mapping);
    const xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
    xcb_generic_error_t* error =
        xcb_request_check(c, xcb_grab_key_checked(c, 1, root, modifiers, keycode,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    if (keycode == 0 || error) {
        std::fputs("key_holder: cannot grab the key\n", stderr);
        return 1;
    }
    std::puts("holding");
    std::fflush(stdout);
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        std::free(event);
    }
    return 0;
}
