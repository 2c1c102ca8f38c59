/*
 * Keeps the choices of the button layout dialog apart from the settings until they are applied.
 * The constructor copies the two rules and counts out of the settings, the setters and spin steps
 * change only these copies, and apply writes them back and has the grid laid out. Rule 1 is
 * variable, 2 uses the given count and 3 follows the window's size.
 */
#include "view/button_layout_form.hpp"

#include "model/settings.hpp"

#include <algorithm>

namespace tarvo {

namespace {
constexpr std::string_view defaultsText = "Are you sure that you want to use the default button "
                                          "layout?\r\n\r\n"
                                          "Number of Rows:  Variable\r\n"
                                          "Number of Columns: Set for current main window width";
constexpr std::string_view defaultsCaption = "Use Default Button Layout?";

// A stored value other than 1 or 2, such as 0 or 7, counts as rule 3.
int ruleOf(int value) {
    return value == 1 || value == 2 ? value : 3;
}
} // namespace

// The state and the Ui are held by reference and must outlive the form. A stored count below 1
// starts as 1. Later changes to the settings are not picked up.
ButtonLayoutForm::ButtonLayoutForm(AppState& state, Ui& ui,
                                   std::function<void(std::string_view)> sound,
                                   std::function<void()> layout)
    : Form("layout"), state_(state), ui_(ui), sound_(std::move(sound)), layout_(std::move(layout)),
      rowRule_(ruleOf(state.settings.LayoutRowType)),
      columnRule_(ruleOf(state.settings.LayoutColType)),
      rows_(std::max(1, state.settings.NRowsConstant)),
      columns_(std::max(1, state.settings.NColsConstant)) {}

void ButtonLayoutForm::play(std::string_view name) const {
    // Calling an empty std::function throws, so a form made without a sound stays silent instead.
    if (sound_) {
        sound_(name);
    }
}

// Only reports what the dialog may offer; the setters do not enforce it. With rows variable (1)
// and columns by window width (3), variable columns are off and so are both counts.
ButtonLayoutForm::Enabling ButtonLayoutForm::enabling() const {
    // Both counts may not follow from each other.
    return Enabling{columnRule_ != 1, rowRule_ != 1, rowRule_ == 2, columnRule_ == 2};
}

bool ButtonLayoutForm::step(int& value, int delta) {
    // Worked out apart from the value, so a refused step leaves it as it was: 30 plus 1 gives 31,
    // which plays the refusal sound and returns false.
    const int next = value + delta;
    if (next < minimum || next > maximum) {
        play("Remove Gaps");
        return false;
    }
    value = next;
    play(delta < 0 ? "Low Beep" : "High Beep");
    return true;
}

void ButtonLayoutForm::apply() {
    play("Generic Button Click");
    // The settings come before the layout call: the callback takes no arguments, so the new
    // choices can reach it only through them.
    storeButtonLayout(state_.settings, rowRule_, rows_, columnRule_, columns_);
    state_.settings.SpecialWindowLayout = 0;
    if (layout_) {
        layout_();
    }
    state_.model.markModified();
}

void ButtonLayoutForm::useDefaults() {
    play("Generic Button Click");
    const MessageResult answer =
        showMessage(state_, ui_,
                    Message{std::string(defaultsText), std::string(defaultsCaption),
                            MessageButtons::YesNo, MessageIcon::Stop});
    if (answer == MessageResult::Yes) {
        // Rows variable, columns by the window's width. The counts are left alone, as neither rule
        // uses them.
        rowRule_ = 1;
        columnRule_ = 3;
    }
    apply();
}

std::string_view ButtonLayoutForm::helpText(Control control) {
    switch (control) {
    case Control::RowRules:
        return "How many rows of buttons the window shows. Variable: as many as the buttons in "
               "use need. Set for Current Main Window Height: as many as fit in the window as it "
               "is now. User-Specified: the number you give.";
    case Control::RowsNumber:
        return "The number of rows, from 1 to 30, used while the rows are user-specified.";
    case Control::ColumnRules:
        return "How many buttons each row holds. Variable: as many as the buttons in use need. "
               "Set for Current Main Window Width: as many as fit in the window as it is now. "
               "User-Specified: the number you give. Rows and buttons per row cannot both be "
               "variable.";
    case Control::ColumnsNumber:
        return "The number of buttons per row, from 1 to 30, used while it is user-specified.";
    case Control::Apply:
        return "Lays the buttons out by these choices now. The dialog stays open.";
    case Control::UseDefaults:
        return "Goes back to the standard layout: rows variable, buttons per row set for the "
               "current window width.";
    case Control::Cancel:
        return "Closes the dialog. What was applied stays.";
    // Help takes the text after the switch, which also gives the function a value on every path.
    // Without a default label, compilers that check enum switches can report a control added
    // later.
    case Control::Help:
        break;
    }
    return "Opens the help topic of the button layout.";
}

} // namespace tarvo
