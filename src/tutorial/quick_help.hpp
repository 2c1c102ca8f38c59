/*
 * Holds the wording of the Quick Help notes as compile-time constants and declares the function
 * that wraps one of them in a message. A menu command passes its topic to that function and shows
 * the result, so a new note needs a topic, a caption and text pair, a case in the function and a
 * command row.
 */
#pragma once

#include "model/ui.hpp"

#include <string_view>

namespace tarvo {

// The four short notes of Help > Quick Help, each an information box.
enum class QuickHelp { Configurations, Buttons, Categories, TrayIcon };

namespace quickHelp {

inline constexpr std::string_view configurationsCaption = "TARVO CONFIGURATIONS";
// Adjacent literals are joined with nothing between them, so each piece must carry its own space
// at the break. A doubled CR LF makes the blank line between paragraphs.
inline constexpr std::string_view configurationsText =
    "A \"configuration\" is a set of data that TARVO loads to launch applications and open "
    "folders and documents. It includes the button definitions, the scheduled launch data, the "
    "alarms and your custom settings.\r\n\r\n"
    "With configurations, different users of one computer (or one user for different kinds of "
    "work) can each keep a set of their own and switch to it at any time; TARVO opens the one "
    "used last when it starts.\r\n\r\n"
    "All of the configuration functions are in the \"Configurations\" menu.";

inline constexpr std::string_view buttonsCaption = "BRIEF INSTRUCTIONS for CREATING BUTTONS";
// A single CR LF ties a menu path to its explanation, and a doubled one ends the entry. The two
// applications folders are written out here and again in the tutorial's lessons, so a change to
// either belongs in both.
inline constexpr std::string_view buttonsText =
    "Drag-and-Drop\r\n"
    "Drag a file, a folder, a program or a desktop entry (a \".desktop\" file) from the file "
    "manager or the desktop and drop it onto an empty button.\r\n\r\n"
    "Setup->Buttons->View Apps In->Start Menu Folder\r\n"
    "Setup->Buttons->View Apps In->Start Menu/Programs Folder\r\n"
    "Either opens your own applications folder (~/.local/share/applications) in the file "
    "manager: drag its desktop entries onto empty buttons.\r\n\r\n"
    "Setup->Buttons->View Apps In->Windows Folder\r\n"
    "Opens a file selection box in the folder of the installed applications "
    "(/usr/share/applications): each desktop entry selected becomes a button.\r\n\r\n"
    "Setup->Buttons->Add Application or Document\r\n"
    "Opens a file selection box: each program, document or desktop entry selected becomes a "
    "button. A left click on an empty button does the same for that button.\r\n\r\n"
    "Setup->Buttons->Add Folder\r\n"
    "Opens a folder selection box: the folder chosen becomes a button.\r\n\r\n"
    "Setup->Buttons->Add Internet Address...\r\n"
    "Asks for an address (such as https://www.example.org) that the new button opens in the web "
    "browser.\r\n\r\n"
    "A right click on an empty button offers the same \"Add\" commands for that button.";

inline constexpr std::string_view categoriesCaption = "HOW to DISPLAY and CHANGE CATEGORIES";
// The tutorial's two lessons on changing categories describe the same menus, keys and arrows, so
// the wording has to change together.
inline constexpr std::string_view categoriesText =
    "TARVO's buttons are grouped into \"categories\". The buttons of the current category are "
    "shown in the window, and its name is in the window's caption.\r\n\r\n"
    "To show another category, choose it from the \"Categories\" menu; or right-click the window "
    "between the buttons (or the empty part of the menu bar) and pick it from the list of "
    "categories that pops up; or press the Up and Down arrow keys or the Page Up and Page Down "
    "keys; or click the arrows in the menu bar.";

inline constexpr std::string_view trayIconCaption = "HOW to USE the TRAY ICON";
inline constexpr std::string_view trayIconText =
    "The TARVO icon appears in the \"tray\" (the notification area) of the desktop's panel.\r\n\r\n"
    "A left click on the icon alternates between showing and hiding the TARVO window.\r\n\r\n"
    "A right click on the icon offers a copy of TARVO's menus and a command for exiting the "
    "program.";

} // namespace quickHelp

// Only builds the message; showing it is left to the caller.
Message quickHelpMessage(QuickHelp topic);

} // namespace tarvo
