/*
 * Shows the form's category names in a list, passes the picked row on to the form as it changes,
 * and tells the form whether the dialog ended with OK or Cancel. The form is held by reference and
 * must outlive the dialog.
 */
#include "categories/ui/startup_category_dialog.hpp"

#include "qt/app_icon.hpp"
#include "qt/dialog_fit.hpp"
#include "qt/qt_text.hpp"
#include "qt/whats_this.hpp"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

CStartupCategoryDlg::CStartupCategoryDlg(StartupCategoryForm& form, QWidget* parent)
    : QDialog(parent), form_(form), list_(new QListWidget(this)) {
    setWindowTitle(toQString(StartupCategoryForm::caption));
    setWindowIcon(appIcon());
    fitToTitle(this);
    list_->setObjectName(QStringLiteral("categories"));
    for (const std::string& name : form_.names()) {
        list_->addItem(toQString(name));
    }
    // Set before the selection is followed: the chosen name stays empty
    // until the user picks a line.
    if (form_.initialLine() >= 0) {
        list_->setCurrentRow(form_.initialLine());
    }
    // Qt sends -1 here when the list has no current row, and that goes to the form as it is.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) { form_.select(row); });

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(buttons);

    using Control = StartupCategoryForm::Control;
    const auto text = [](Control control) {
        return toQString(StartupCategoryForm::helpText(control));
    };
    installWhatsThis(
        this,
        {{list_, text(Control::List)}, {ok, text(Control::Ok)}, {cancel, text(Control::Cancel)}});

    connect(ok, &QPushButton::clicked, this, &CStartupCategoryDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CStartupCategoryDlg::reject);
}

// The form is told before QDialog ends the dialog, so code that runs on the finished signal finds
// the form already settled. reject() keeps the same order.
void CStartupCategoryDlg::accept() {
    form_.accept();
    QDialog::accept();
}

void CStartupCategoryDlg::reject() {
    form_.cancel();
    QDialog::reject();
}

} // namespace tarvo
