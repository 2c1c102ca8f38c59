/*
 * Shows the category list and passes each click on to the form, which holds the rules and the
 * selection. After a command the list is filled again from the form's lines, and the buttons are
 * enabled by what the form then allows. A row the user picks goes the other way, from the list
 * into the form.
 */
#include "categories/ui/organize_categories_dialog.hpp"

#include "platform/help.hpp"
#include "qt/app_icon.hpp"
#include "qt/dialog_fit.hpp"
#include "qt/qt_text.hpp"
#include "qt/whats_this.hpp"
#include "state/commands.hpp"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tarvo {

COrganizeCategoriesDlg::COrganizeCategoriesDlg(OrganizeCategoriesForm& form, Help* help,
                                               QWidget* parent)
    : QDialog(parent), form_(form), list_(new QListWidget(this)),
      moveUp_(new QPushButton(QStringLiteral("Move &Up"), this)),
      moveDown_(new QPushButton(QStringLiteral("Move &Down"), this)),
      delete_(new QPushButton(QStringLiteral("&Delete"), this)),
      sort_(new QPushButton(QStringLiteral("&Sort"), this)) {
    setWindowTitle(toQString(OrganizeCategoriesForm::caption));
    setWindowIcon(appIcon());
    fitToTitle(this);
    list_->setObjectName(QStringLiteral("categories"));
    auto* helpButton = new QPushButton(QStringLiteral("&Help"), this);
    auto* exit = new QPushButton(QStringLiteral("E&xit"), this);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {moveUp_, moveDown_, delete_, sort_, helpButton, exit}) {
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter would then press
        // one of them, such as Delete.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(buttons);

    using Control = OrganizeCategoriesForm::Control;
    const auto text = [](Control control) {
        return toQString(OrganizeCategoriesForm::helpText(control));
    };
    installWhatsThis(this, {{list_, text(Control::List)},
                            {moveUp_, text(Control::MoveUp)},
                            {moveDown_, text(Control::MoveDown)},
                            {delete_, text(Control::Delete)},
                            {sort_, text(Control::Sort)},
                            {helpButton, text(Control::Help)},
                            {exit, text(Control::Exit)}});

    // A row of -1, when the list has no current one, reaches the form as well. Only the buttons
    // are updated, as the lines are unchanged.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        form_.select(row);
        enable();
    });
    // A double click runs no command; it only brings the buttons up to date.
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { enable(); });
    connect(moveUp_, &QPushButton::clicked, this, [this] {
        form_.moveUp();
        refill();
    });
    connect(moveDown_, &QPushButton::clicked, this, [this] {
        form_.moveDown();
        refill();
    });
    connect(delete_, &QPushButton::clicked, this, [this] {
        form_.deleteSelected();
        refill();
    });
    connect(sort_, &QPushButton::clicked, this, [this] {
        form_.sort();
        refill();
    });
    // Help may be null, and the button then does nothing. The pointer is kept in the handler, so a
    // Help object given here must live as long as the dialog.
    connect(helpButton, &QPushButton::clicked, this, [help] {
        if (help) {
            help->showTopic(helpContext(command::categoryOrganize));
        }
    });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    refill();
}

void COrganizeCategoriesDlg::refill() {
    {
        // The form decides the selection; the list only shows it.
        const QSignalBlocker blocker(list_);
        // With signals on, clearing and filling would emit currentRowChanged, and the handler
        // would overwrite the form's selection before it is read below.
        list_->clear();
        for (const std::string& line : form_.lines()) {
            list_->addItem(toQString(line));
        }
        list_->setCurrentRow(form_.selected());
        if (form_.selected() < 0) {
            list_->clearSelection();
        }
    }
    // Needed here because the blocked signals did not reach the handler that normally updates the
    // buttons.
    enable();
}

void COrganizeCategoriesDlg::enable() {
    moveUp_->setEnabled(form_.canMoveUp());
    moveDown_->setEnabled(form_.canMoveDown());
    delete_->setEnabled(form_.canDelete());
    sort_->setEnabled(form_.canSort());
}

} // namespace tarvo
