/*
 * Runs the tutorial as a step number over a fixed table of lessons, with the help texts for its
 * controls. Opening starts at step 1 and holds auto-hide in the shared application state, so the
 * main window stays put while the user tries a lesson. Next and Previous move the step within its
 * limits, and the title and lesson are worked out from it on request. Closing, or destroying the
 * form, puts the hold back as it was. The state must therefore outlive the form.
 */
#include "tutorial/tutorial_form.hpp"

#include "model/text.hpp"

namespace tarvo {

namespace {

// Each action names the program's commands as its menus spell them.
constexpr std::array<TutorialLesson, TutorialForm::steps> tutorialLessons = {{
    {"Create a Button to Launch an Application",
     "Left-click an empty button in the TARVO window. The \"Select Files for Buttons\" box "
     "opens, in the folder of the applications installed on this computer "
     "(/usr/share/applications) the first time.\r\n\r\n"
     "Pick the desktop entry of an application (a \".desktop\" file, such as the text editor's "
     "or the calculator's), or a program file (for example one in /usr/bin), and click "
     "\"Open\". The button takes the application's name and icon.\r\n\r\n"
     "Then click \"Next\"."},
    {"Go Ahead -- Use that Button!",
     "Left-click the button you have just made: its application starts.\r\n\r\n"
     "(While this tutorial is open the TARVO window stays where it is. Otherwise, with "
     "auto-hide on, it rolls up to a thin strip when the application takes the focus; point "
     "at or click the strip to bring it back.)"},
    {"Create a Button to Open a Document",
     "Left-click another empty button. In the \"Select Files for Buttons\" box, go to a folder "
     "of your own documents. The file type \"Applications and All Files\" shows every file; "
     "\"All Files (*.*)\" shows those with an extension.\r\n\r\n"
     "Pick a document (a text file, a picture, a spreadsheet, a PDF...) and click \"Open\"."},
    {"Open that Document!",
     "Left-click the document's new button: the document opens in the application the desktop "
     "uses for documents of its type."},
    {"Create a Button to Open a Folder",
     "Right-click an empty button and choose \"Add Folder...\" from its menu, then pick a "
     "folder in the folder selection box and confirm it.\r\n\r\n"
     "(\"Add Folder...\" in the \"Setup\" menu's \"Buttons\" submenu, or Ctrl+F, does the same "
     "for the first empty button.)"},
    {"Test it Out!",
     "Left-click the folder's new button: the folder opens in the desktop's file manager."},
    {"Create a Button via Drag-and-Drop",
     "Open the file manager and drag a file, a folder, a program or a desktop entry (a "
     "\".desktop\" file) onto an empty button of the TARVO window, and drop it there: the "
     "button is made at once.\r\n\r\n"
     "(Dropped onto an application's button, a file is opened with that application "
     "instead.)"},
    {"Create Buttons from the Installed Applications",
     "Open the \"Setup\" menu, then \"Buttons\", then \"View Apps In\":\r\n\r\n"
     "\"Windows Folder...\" opens the \"Select Files for Buttons\" box in the folder of the "
     "applications installed on this computer (/usr/share/applications). Select one or more "
     "desktop entries (hold Ctrl to select several) and click \"Open\": each becomes a button, "
     "from the first empty button on.\r\n\r\n"
     "\"Start Menu Folder...\" and \"Start Menu/Programs Folder...\" open your own applications "
     "folder (~/.local/share/applications) in the file manager: drag desktop entries from it "
     "onto empty buttons."},
    {"Create a Button to Open an Internet Address",
     "Right-click an empty button and choose \"Add Internet Address...\". Type the address (for "
     "example https://www.example.org) and click \"OK\". The button opens the address in your "
     "web browser."},
    {"Delete a Button",
     "Right-click the button you want to remove and choose \"Delete\" from its menu, then answer "
     "\"Yes\" to the question.\r\n\r\n"
     "Nothing is lost for good: \"Undo Last Change\" (Ctrl+Z) in the \"Setup\" menu brings the "
     "button back, and \"Undo Changes...\" (Ctrl+U) lists every change since the configuration "
     "was loaded."},
    {"Move a Button",
     "Right-click the button you want to move and choose \"Move\", then left-click the button "
     "where it should go. When that place is taken, the buttons from there on are shifted one "
     "place to the right first.\r\n\r\n"
     "Until the second click the caption says what is under way; press Esc or Home to cancel "
     "the move."},
    {"Copy a Button",
     "Right-click the button you want to copy and choose \"Copy\", then left-click an empty "
     "button: the copy is put there.\r\n\r\n"
     "Press Esc or Home before the second click to cancel the copy."},
    {"Change the Popup Text of a Button",
     "The popup text is the name shown when the mouse pointer rests on a button.\r\n\r\n"
     "Right-click a button and choose \"Popup Text\" from its menu, type the new text and click "
     "\"OK\". (\"Button Text\" changes the two lines written on the button itself.)"},
    {"Create a New Category",
     "Buttons are kept in pages called categories, up to 100 buttons in each.\r\n\r\n"
     "Open the \"Categories\" menu, then its \"Categories\" submenu, and choose \"Create...\" "
     "(or press Shift+C). Type a name for the new category and click \"Create\": the new, "
     "empty category is shown."},
    {"Change Categories",
     "The name of the category shown is in the window's caption.\r\n\r\n"
     "To show another category, choose it from the list at the bottom of the \"Categories\" "
     "menu; or right-click the window between the buttons (or the empty part of the menu bar, "
     "or press the Menu key) and pick it from the list at the top of the menu that pops up."},
    {"Change Categories -- Other Methods",
     "Press the Up or Down arrow key (or Page Up or Page Down) to step to the previous or next "
     "category.\r\n\r\n"
     "Or click the two arrows in the menu bar, after the \"Help\" menu, which show once there "
     "is more than one category."},
    {"Put a Button in the \"Favorites\" Menu",
     "Right-click a button and choose \"Add to Favorites\" from its menu.\r\n\r\n"
     "Now open the \"Favorites\" menu: the button is there, and choosing it launches it from "
     "whichever category is shown. \"Organize...\" in the same menu arranges the favorites in "
     "submenus."},
    {"How to Use the Tray Icon",
     "While TARVO runs, its icon sits in the tray (the notification area of the desktop's "
     "panel).\r\n\r\n"
     "Left-click the icon to hide the TARVO window, and again to show it. Right-click the icon "
     "for a menu with a copy of TARVO's menus and \"Exit\", which ends the program."},
    {"There's More that You Can Do with TARVO",
     "That is the end of the tutorial. TARVO can also schedule launches of its buttons, ring "
     "alarms, play sounds, keep several configurations, dock its window at a screen edge and "
     "much more.\r\n\r\n"
     "Choose \"Help Topics...\" in the \"Help\" menu (or press F1) for the details of every "
     "feature, and \"Quick Help\" there for short notes. Click \"Cancel\" to close the "
     "tutorial."},
}};

} // namespace

// The table is static, so the reference stays good after the form is gone. Its order is the order
// of the steps, and it matters: the second lesson, for example, has the user click the button made
// in the first.
const std::array<TutorialLesson, TutorialForm::steps>& TutorialForm::lessons() {
    return tutorialLessons;
}

TutorialForm::TutorialForm(AppState& state) : Form("tutorial"), state_(state) {}

// Covers a form destroyed while still open, which would otherwise leave auto-hide held for good.
// After an earlier close() this does nothing.
TutorialForm::~TutorialForm() {
    close();
}

// May be called on an open tutorial: the hold is then left alone and only the step goes back to 1.
void TutorialForm::open() {
    if (!open_) {
        open_ = true;
        // The old value is saved only on the change from closed to open. A second save would read
        // the form's own true, and close() would then restore true instead of, say, the false
        // found at first.
        heldBefore_ = state_.autoHideHeld;
        state_.autoHideHeld = true;
    }
    // Steps count from 1, as the title shows them. close() leaves the step where it was, so this
    // is what makes a reopened tutorial begin again.
    step_ = 1;
}

// Restores the saved value instead of clearing the flag: if auto-hide was already held when the
// tutorial opened, it stays held afterwards. The open check makes a repeated call harmless, so a
// stale saved value can't overwrite a later one.
void TutorialForm::close() {
    if (open_) {
        open_ = false;
        state_.autoHideHeld = heldBefore_;
    }
}

// The current step goes in first and the total second; on the third step the values are 3 and the
// number of lessons.
std::string TutorialForm::title() const {
    return formatText(titleFormat, step_, steps);
}

// Turns the step, counted from 1, into a table index counted from 0: step 1 reads entry 0, and
// step 19 reads entry 18. The step must be at least 1 and no more than the table's size, since the
// index isn't checked here.
const TutorialLesson& TutorialForm::lesson() const {
    return tutorialLessons[static_cast<std::size_t>(step_ - 1)];
}

// Tests the same condition that tells whether the button is available, so a call that arrives on
// the last step changes nothing and the lesson index stays within the table.
void TutorialForm::next() {
    if (nextEnabled()) {
        ++step_;
    }
}

// The mirror of next(): on the first step it does nothing, which keeps the step from reaching 0
// and the lesson index from wrapping round.
void TutorialForm::previous() {
    if (previousEnabled()) {
        --step_;
    }
}

// The texts are literals, so the returned view stays valid. They also describe behavior kept
// elsewhere in this class, such as the hold on auto-hide and the restart at step 1, and must
// follow any change to it.
std::string_view TutorialForm::helpText(Control control) {
    switch (control) {
    case Control::Lesson:
        // The 19 is written out here, while the title takes its total from the constant; adding or
        // removing a lesson means changing this text too.
        return "The lesson of this step of the tutorial. The window's title says which step it "
               "is of the 19.";
    case Control::Action:
        return "What to do in the TARVO window for this lesson. The tutorial stays open beside "
               "the window while you try it, and the window does not roll up meanwhile; the "
               "tutorial does not check what you do.";
    case Control::Previous:
        return "Goes back to the previous step. Not available on the first step.";
    case Control::Next:
        return "Goes on to the next step, whether or not you have tried this one. Not available "
               "on the last step.";
    // Leaves the switch for the return below, which also gives a value outside the enum a text.
    case Control::Cancel:
        break;
    }
    return "Closes the tutorial; the window rolls up again as auto-hide says. Help > Tutorial... "
           "starts it again from the first step at any time.";
}

} // namespace tarvo
