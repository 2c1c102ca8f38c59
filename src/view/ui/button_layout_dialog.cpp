/*
 * Shows the row and column rules of a ButtonLayoutForm as two boxes of radio buttons, each with a
 * number, and passes the user's edits to that form. The form holds the state: a click or a spin
 * step goes to it first, and the widgets are then set from what it answers. The constructor fills
 * the widgets before connecting their signals, so the first fill is not taken for an edit.
 */
#include "view/ui/button_layout_dialog.hpp"

#include "platform/help.hpp"
#include "qt/app_icon.hpp"
#include "qt/dialog_fit.hpp"
#include "qt/qt_text.hpp"
#include "qt/whats_this.hpp"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tarvo {

namespace {
// The help topic of the layout command.
constexpr int buttonLayoutHelpId = 32782;

QGroupBox* group(const QString& title, QRadioButton* variable, QRadioButton* fitted,
                 QRadioButton* user, QSpinBox* number, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QGridLayout(box);
    // The widgets arrive as children of the dialog, and the layout moves them into this box. Radio
    // buttons exclude one another among siblings, so without a box each, a choice of rows would
    // uncheck the choice of columns.
    layout->addWidget(variable, 0, 0, 1, 2);
    layout->addWidget(fitted, 1, 0, 1, 2);
    layout->addWidget(user, 2, 0);
    layout->addWidget(number, 2, 1);
    // One past each end, so a step beyond the range reaches the form, which
    // refuses it with its sound.
    number->setRange(ButtonLayoutForm::minimum - 1, ButtonLayoutForm::maximum + 1);
    return box;
}
} // namespace

// The form is held by reference and the help by pointer, so both must outlive the dialog.
CButtonLayoutDlg::CButtonLayoutDlg(ButtonLayoutForm& form, Help* help, QWidget* parent)
    : QDialog(parent), form_(form),
      rowsVariable_(new QRadioButton(QStringLiteral("Variable (Automatically Adjusted)"), this)),
      rowsFitted_(new QRadioButton(QStringLiteral("Set for Current Main Window Height"), this)),
      rowsUser_(new QRadioButton(QStringLiteral("User-Specified"), this)),
      columnsVariable_(new QRadioButton(QStringLiteral("Variable (Automatically Adjusted)"), this)),
      columnsFitted_(new QRadioButton(QStringLiteral("Set for Current Main Window Width"), this)),
      columnsUser_(new QRadioButton(QStringLiteral("User-Specified"), this)),
      rows_(new QSpinBox(this)), columns_(new QSpinBox(this)) {
    setWindowTitle(QString::fromLatin1(ButtonLayoutForm::title.data(),
                                       static_cast<qsizetype>(ButtonLayoutForm::title.size())));
    setWindowIcon(appIcon());
    fitToTitle(this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group(QStringLiteral("Number of Rows of Buttons"), rowsVariable_, rowsFitted_,
                            rowsUser_, rows_, this));
    layout->addWidget(group(QStringLiteral("Number of Buttons per Row"), columnsVariable_,
                            columnsFitted_, columnsUser_, columns_, this));
    auto* buttons = new QHBoxLayout;
    auto* apply = new QPushButton(QStringLiteral("&Apply"), this);
    auto* defaults = new QPushButton(QStringLiteral("Use &Defaults"), this);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    auto* helpButton = new QPushButton(QStringLiteral("&Help"), this);
    for (QPushButton* b : {apply, defaults, cancel, helpButton}) {
        buttons->addWidget(b);
    }
    // Enter presses Apply unless another push button has the focus.
    apply->setDefault(true);
    layout->addLayout(buttons);

    using Control = ButtonLayoutForm::Control;
    const auto text = [](Control control) {
        return toQString(ButtonLayoutForm::helpText(control));
    };
    installWhatsThis(this, {{rowsVariable_, text(Control::RowRules)},
                            {rowsFitted_, text(Control::RowRules)},
                            {rowsUser_, text(Control::RowRules)},
                            {rows_, text(Control::RowsNumber)},
                            {columnsVariable_, text(Control::ColumnRules)},
                            {columnsFitted_, text(Control::ColumnRules)},
                            {columnsUser_, text(Control::ColumnRules)},
                            {columns_, text(Control::ColumnsNumber)},
                            {apply, text(Control::Apply)},
                            {defaults, text(Control::UseDefaults)},
                            {cancel, text(Control::Cancel)},
                            {helpButton, text(Control::Help)}});

    // The ranges set in group() must already be in place here, because a spin box clamps its value
    // to the range it has.
    rows_->setValue(form_.rows());
    columns_->setValue(form_.columns());
    refresh();

    // A radio button emits clicked for the user's clicks but not for setChecked, so refresh() can
    // run from this handler without calling it again. The values are those refresh() compares
    // with; the fitted rule is 3 although it stands second in the box.
    const auto rule = [this](QRadioButton* radio, bool rowsGroup, int value) {
        connect(radio, &QRadioButton::clicked, this, [this, rowsGroup, value] {
            if (rowsGroup) {
                form_.setRowRule(value);
            } else {
                form_.setColumnRule(value);
            }
            refresh();
        });
    };
    rule(rowsVariable_, true, 1);
    rule(rowsUser_, true, 2);
    rule(rowsFitted_, true, 3);
    rule(columnsVariable_, false, 1);
    rule(columnsUser_, false, 2);
    rule(columnsFitted_, false, 3);
    // The spin steps go through the form, which refuses them out of range.
    connect(rows_, &QSpinBox::valueChanged, this, [this](int value) {
        // Ends the echo of the setValue below. With the form at 5, a step to 6 calls stepRows(1);
        // if refused, rows() is still 5, setValue(5) emits again, and 5 equals 5. A typed 7
        // arrives as a step of 2.
        if (value != form_.rows()) {
            form_.stepRows(value - form_.rows());
            rows_->setValue(form_.rows());
        }
    });
    connect(columns_, &QSpinBox::valueChanged, this, [this](int value) {
        if (value != form_.columns()) {
            form_.stepColumns(value - form_.columns());
            columns_->setValue(form_.columns());
        }
    });
    connect(apply, &QPushButton::clicked, this, [this] { form_.apply(); });
    connect(defaults, &QPushButton::clicked, this, [this] {
        form_.useDefaults();
        refresh();
    });
    // Earlier clicks and steps have already reached the form; this closes the dialog and does not
    // take them back.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpButton, &QPushButton::clicked, this, [help] {
        // Without a help object the button stays enabled and a click does nothing.
        if (help) {
            help->showTopic(helpContext(buttonLayoutHelpId));
        }
    });
}

// Qt ignores unchecking the checked button of an exclusive set, so checking the new one does the
// work: going from rule 1 to 3, the first call changes nothing and the third moves the mark. A
// rule outside 1 to 3 would leave the old mark.
void CButtonLayoutDlg::refresh() {
    rowsVariable_->setChecked(form_.rowRule() == 1);
    rowsUser_->setChecked(form_.rowRule() == 2);
    rowsFitted_->setChecked(form_.rowRule() == 3);
    columnsVariable_->setChecked(form_.columnRule() == 1);
    columnsUser_->setChecked(form_.columnRule() == 2);
    columnsFitted_->setChecked(form_.columnRule() == 3);
    const ButtonLayoutForm::Enabling e = form_.enabling();
    rowsVariable_->setEnabled(e.rowsVariable);
    columnsVariable_->setEnabled(e.columnsVariable);
    rows_->setEnabled(e.rowsNumber);
    columns_->setEnabled(e.columnsNumber);
}

} // namespace tarvo
