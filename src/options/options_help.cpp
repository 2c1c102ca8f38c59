/*
 * Holds the help texts and help topics of the settings pages as constant tables and looks them up
 * by page number. The number is an index into two parallel arrays, one of control tables and one
 * of topic files, so both must keep the same order. A number outside them is an ordinary case: it
 * gives no controls, no text and the topic of the whole sheet. The views and spans handed out
 * point into constants, so callers may keep them as long as the program runs.
 */
#include "options/options_help.hpp"

#include <array>

namespace tarvo {

namespace {

// A label is the lookup key and has to equal the control's text to the letter, with the "&" that
// marks its access key. The texts repeat rules kept in WindowPlacementPage: press() shows the menu
// bar for top and bottom and hides it for left and right, and enabling() greys the centring that
// would pull a docked window off its edge. A change there needs a change here.
constexpr ControlHelp placementHelp[] = {
    {"&Top", "Docks the window at the top edge of the screen, as wide as the screen. Takes "
             "effect at once."},
    {"&Left", "Docks the window at the left edge of the screen, as high as the screen, and "
              "hides the menu bar. Takes effect at once."},
    {"&Bottom", "Docks the window at the bottom edge of the screen, as wide as the screen. "
                "Takes effect at once."},
    {"&Right", "Docks the window at the right edge of the screen, as high as the screen, and "
               "hides the menu bar. Takes effect at once."},
    {"Center Horizontally in Screen",
     "Moves the window to the middle of the screen from left to right. Not for a window docked "
     "at the left or right edge."},
    {"Center Vertically in Screen", "Moves the window to the middle of the screen from top to "
                                    "bottom. Not for a window docked at the top or bottom edge."},
    {"Set Width to Screen Width", "Makes a window docked at the top or bottom as wide as the "
                                  "screen."},
    {"Set Height to Screen Height", "Makes a window docked at the left or right as high as the "
                                    "screen."},
    {"&Customize...", "Opens the Customize Button Layout dialog: how many rows of buttons the "
                      "window shows and how many buttons each row holds."},
    {"Lock Position", "Keeps the window where it is: it cannot be moved or sized with the "
                      "mouse while locked."},
};

// Neighbouring string literals are joined with nothing between them, so a text split over two
// lines needs its blank inside the quotes, at the end of the first piece.
constexpr ControlHelp windowOptionsHelp[] = {
    {"Auto-Hide", "Rolls the window up when the mouse leaves it, and brings it back when the "
                  "mouse returns to its edge."},
    {"Show Caption Bar on Auto-Hide", "Leaves the caption bar on the screen while the window is "
                                      "rolled up."},
    {"Make Invisible on Auto-Hide", "Hides the rolled-up window completely; it comes back when "
                                    "the mouse reaches the screen edge it was docked at."},
    {"Keep on Top", "Keeps the window above the other windows."},
};

// These boxes say what is shown on the bar, except for the first, which takes the bar away. The
// backslash in the diskette label just escapes the quote: the key to match is 3.5" Diskette Drive.
// The greyed screen saver box follows MenuBarPage, which asks the shell whether there is a screen
// saver to start.
constexpr ControlHelp menuBarHelp[] = {
    {"Hide", "Takes the menu bar off the window; its menus stay on the window's menu."},
    {"Short (Abbreviated) Captions", "Shows short titles on the menu bar, so that it takes "
                                     "less room."},
    {"Color Graphics", "Shows the menu bar's buttons in colour instead of grey."},
    {"Push-Pin for Auto-Hide Control", "Shows the push-pin button, which switches auto-hide on "
                                       "and off."},
    {"Lock Window Position", "Shows the lock button, which locks and unlocks the window's "
                             "position."},
    {"Home (category on start-up)", "Shows the home button, which goes back to the category "
                                    "shown at start-up."},
    {"3.5\" Diskette Drive", "Shows the button that opens the diskette drive."},
    {"Screen Saver", "Shows the button that starts the screen saver. Greyed when the desktop "
                     "has no screen saver to start."},
    {"Category Up-Down Controls", "Shows the buttons that step to the previous and the next "
                                  "category."},
};

// The first two entries explain switches that wait for the page to be applied; the last explains a
// button that opens its dialog straight away.
constexpr ControlHelp soundsHelp[] = {
    {"Play Action Sounds", "Plays a sound for launches, edits and the other button actions."},
    {"Play Chimes", "Chimes every quarter hour, half hour and hour."},
    {"&Set Sounds...", "Opens the Default Sounds dialog, where each action gets its sound "
                       "file."},
};

// The pixel ranges here are words for the user and limit nothing. ButtonPropertiesPage::step()
// checks against the minimum and maximum it is passed, so those and these sentences have to be
// changed together. The three choices for lines of text are the values 0, 1 and 2 that
// setTextLines() accepts.
constexpr ControlHelp buttonHelp[] = {
    {"Button Width", "The width of every button, from 32 to 100 pixels. Takes effect at once."},
    {"Button Height", "The height of every button, from 32 to 100 pixels. Takes effect at "
                      "once."},
    {"Spacing Between Buttons", "The gap between buttons, from 1 to 20 pixels. Takes effect at "
                                "once."},
    {"Text on Buttons", "How many lines of each button's name show under its picture: none, "
                        "one or two."},
    {"Display Popup Text when Cursor is on a Button", "Shows a button's name and target in a "
                                                      "small box while the mouse rests on it."},
    {"Use &Defaults", "Gives the buttons the standard size for the chosen lines of text, with "
                      "a gap of 1."},
};

// One entry for each of the three values that DateAndTimePage stores together.
constexpr ControlHelp dateTimeHelp[] = {
    {"Weekday", "How the caption shows the day of the week."},
    {"Date", "How the caption shows the date."},
    {"Time", "How the caption shows the time: 12-hour, 24-hour or not at all."},
};

// The two name switches and the format are stored together by CategoryNameFormatPage, which
// refreshes the caption once for the three.
constexpr ControlHelp categoryNameHelp[] = {
    {"Category Name Format", "How the caption shows the current category: its name, its "
                             "number and the number of categories."},
    {"Show Configuration Name", "Shows the name of the configuration in the caption."},
    {"Show Category Name", "Shows the name of the current category in the caption."},
};

// "Cleared, Tarvo takes no key" rests on MiscellaneousPage, which stores an empty key when the box
// is not ticked. The greyed state comes from its toggleKeyEnabled().
constexpr ControlHelp miscellaneousHelp[] = {
    {"Start Tarvo when I log in", "Starts Tarvo whenever you log in, from an entry in your "
                                  "session's autostart folder."},
    {"Show and hide Tarvo with a key",
     "Lets one key show Tarvo in front, and hide it, whichever program you are working in. "
     "Cleared, Tarvo takes no key. Greyed where the desktop gives no program such a key "
     "(Wayland): bind \"tarvo-start --toggle\" in the desktop's keyboard settings instead."},
    {"Key", "The key that shows and hides Tarvo: click here and press it, with Ctrl, Alt or "
            "Super for a letter, digit or other typing key; a function key may stand alone. "
            "If another program already holds the key, Tarvo says so when you apply."},
    {"Clear", "Empties the Key field, so that you can press another key or leave none."},
};

// The position is the page number: 0 is window placement, 3 sounds, 7 miscellaneous. Inserting a
// page in the middle renumbers those after it, here and in pageTopics.
constexpr std::array<std::span<const ControlHelp>, 8> pages = {
    placementHelp, windowOptionsHelp, menuBarHelp,      soundsHelp,
    buttonHelp,    dateTimeHelp,      categoryNameHelp, miscellaneousHelp,
};

// Same order and length as pages, so that page 4 gives both the button controls and
// "settings-buttons.html".
constexpr std::array<std::string_view, 8> pageTopics = {
    "settings-placement.html", "settings-window.html",  "settings-menubar.html",
    "settings-sounds.html",    "settings-buttons.html", "settings-datetime.html",
    "settings-catname.html",   "settings-misc.html",
};
// The sheet's topic, by the number of its command (0x10000 + 32888).
constexpr std::string_view sheetTopic = "18078.html";

} // namespace

std::string_view optionsPageTopic(int page) {
    // The test for a negative number must come before the cast to size_t, which would turn -1 into
    // a huge index. With eight topics, 7 is the last page and 8 gets the sheet's topic.
    if (page < 0 || page >= static_cast<int>(pageTopics.size())) {
        return sheetTopic;
    }
    return pageTopics[static_cast<std::size_t>(page)];
}

std::span<const ControlHelp> optionsPageHelp(int page) {
    if (page < 0 || page >= static_cast<int>(pages.size())) {
        return {};
    }
    return pages[static_cast<std::size_t>(page)];
}

// The comparison is exact, case and "&" included: on page 0 "&Top" finds its text and "Top" finds
// none. For a page out of range the span is empty, so the loop does not run and the answer is
// empty too.
std::string_view optionsHelpText(int page, std::string_view label) {
    for (const ControlHelp& help : optionsPageHelp(page)) {
        if (help.label == label) {
            return help.text;
        }
    }
    return {};
}

} // namespace tarvo
