/*
 * Asks for one line of text in a dialog whose title, message, label and button texts all come from
 * the ValueInput. The constructor keeps both the given bytes and the text the field first showed,
 * and valueBytes() compares against that text to choose which bytes to hand back.
 */
#include "app/ui/value_input_dialog.hpp"

#include "qt/app_icon.hpp"
#include "qt/dialog_fit.hpp"
#include "qt/line_fields.hpp"
#include "qt/qt_text.hpp"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

// The initializers rely on edit_ being declared before shown_, since shown_ is read back from the
// finished field.
CValueInputDlg::CValueInputDlg(const ValueInput& input, QWidget* parent)
    : QDialog(parent), edit_(new QLineEdit(toQString(input.value), this)), given_(input.value),
      shown_(edit_->text()) {
    takeNoControlCharacters(edit_);
    setWindowTitle(toQString(input.title));
    setWindowIcon(appIcon());
    fitToTitle(this);
    auto* layout = new QVBoxLayout(this);
    auto* message = new QLabel(toQString(input.message), this);
    message->setWordWrap(true);
    layout->addWidget(message);
    auto* label = new QLabel(toQString(input.label), this);
    label->setBuddy(edit_);
    layout->addWidget(label);
    layout->addWidget(edit_);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(toQString(input.okText), QDialogButtonBox::AcceptRole);
    buttons->addButton(toQString(input.cancelText), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    if (input.selectAll) {
        edit_->selectAll();
    } else {
        // With nothing selected, typing adds to the end of the value instead of replacing it.
        edit_->setCursorPosition(static_cast<int>(edit_->text().size()));
    }
    edit_->setFocus();
}

QString CValueInputDlg::value() const {
    return edit_->text();
}

// Only the final text counts: "a" changed to "b" and back to "a" still returns given_, not a fresh
// conversion.
std::string CValueInputDlg::valueBytes() const {
    const QString typed = edit_->text();
    return typed == shown_ ? given_ : toBytes(typed);
}

} // namespace tarvo
