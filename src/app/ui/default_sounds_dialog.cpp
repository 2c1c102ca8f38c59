/*
 * Shows a table of actions with their sound files and passes each button press on to a
 * DefaultSoundsForm, which holds the table and the selected row. The widgets keep no data of their
 * own: after a change, refresh() copies the file names from the form and showRow() the file field
 * and button states. The form is held by reference and must outlive the dialog.
 */
#include "app/ui/default_sounds_dialog.hpp"

#include "platform/help.hpp"
#include "qt/app_icon.hpp"
#include "qt/dialog_fit.hpp"
#include "qt/qt_text.hpp"
#include "state/commands.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarvo {

namespace {
// The help topic of this dialog.
constexpr int defaultSoundsHelpId = 235;
} // namespace

CDefaultSoundsDlg::CDefaultSoundsDlg(DefaultSoundsForm& form, Help* help,
                                     std::string_view actionName, QWidget* parent)
    : QDialog(parent), form_(form), list_(new QTreeWidget(this)), file_(new QLineEdit(this)),
      browse_(new QPushButton(QStringLiteral("&Browse..."), this)),
      play_(new QPushButton(QStringLiteral("&Play"), this)),
      remove_(new QPushButton(QStringLiteral("&Remove"), this)),
      useDefault_(new QPushButton(QStringLiteral("Use &Default"), this)) {
    setWindowTitle(toQString(DefaultSoundsForm::title));
    setWindowIcon(appIcon());
    fitToTitle(this);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);

    list_->setColumnCount(2);
    list_->setHeaderLabels(
        {toQString(DefaultSoundsForm::actionColumn), toQString(DefaultSoundsForm::fileColumn)});
    list_->setRootIsDecorated(false);
    list_->setColumnWidth(0, 150);
    list_->setColumnWidth(1, 365);
    // The columns take 150 + 365 = 515 pixels, so this minimum leaves 25 for the list's frame and
    // a scroll bar.
    list_->setMinimumWidth(540);
    file_->setReadOnly(true);

    auto* help_button = new QPushButton(QStringLiteral("&Help"), this);
    auto* exit = new QPushButton(QStringLiteral("E&xit"), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {browse_, play_, remove_, useDefault_, help_button, exit}) {
        buttons->addWidget(b);
    }
    auto* fileRow = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Sound File:"), this);
    label->setBuddy(file_);
    fileRow->addWidget(label);
    fileRow->addWidget(file_, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(fileRow);
    layout->addLayout(buttons);

    refresh();
    // The list has to be filled by now, as the row the form returns is used as an item index. A
    // negative row leaves no item chosen.
    const int row = form_.start(actionName);
    if (row >= 0) {
        list_->setCurrentItem(list_->topLevelItem(row));
        list_->scrollToItem(list_->topLevelItem(row));
    }
    showRow(row);

    // Connected only after the first selection, so that setting it does not select the row in the
    // form a second time. The form must select before showRow(), which reads the form's state.
    connect(list_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        const int row = item ? list_->indexOfTopLevelItem(item) : -1;
        form_.select(row);
        showRow(row);
    });
    connect(play_, &QPushButton::clicked, this, [this] {
        form_.play();
        list_->setFocus();
    });
    connect(browse_, &QPushButton::clicked, this, [this] {
        if (form_.browse()) {
            refresh();
        }
        showRow(form_.selected());
    });
    connect(remove_, &QPushButton::clicked, this, [this] {
        form_.remove();
        refresh();
        showRow(form_.selected());
    });
    connect(useDefault_, &QPushButton::clicked, this, [this] {
        form_.useDefault();
        refresh();
        showRow(form_.selected());
    });
    connect(help_button, &QPushButton::clicked, this, [help] {
        if (help) {
            help->showTopic(helpContext(defaultSoundsHelpId));
        }
    });
    // Exit has nothing to save, as each button has already acted on the form.
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
}

void CDefaultSoundsDlg::refresh() {
    const ActionSoundTable& sounds = form_.table();
    if (list_->topLevelItemCount() == 0) {
        for (const ActionSound& row : sounds.rows()) {
            list_->addTopLevelItem(
                new QTreeWidgetItem({toQString(row.name), toQString(row.currentFile)}));
        }
        return;
    }
    // Later calls rewrite only the file column. The items stay, and with them the current row and
    // scroll position; item i must remain table row i.
    for (int i = 0; i < ActionSoundTable::rowCount; ++i) {
        list_->topLevelItem(i)->setText(1, toQString(sounds.row(i).currentFile));
    }
}

void CDefaultSoundsDlg::showRow(int) {
    // What is shown comes from the form's own selection, so the form must be up to date before
    // this call.
    file_->setText(toQString(form_.shownFile()));
    const DefaultSoundsForm::Enabling e = form_.enabling();
    browse_->setEnabled(e.browse);
    play_->setEnabled(e.play);
    remove_->setEnabled(e.remove);
    useDefault_->setEnabled(e.useDefault);
}

} // namespace tarvo
