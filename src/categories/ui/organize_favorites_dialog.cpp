/*
 * Shows the favorites tree as an indented list and passes clicks, selection changes and dropped
 * files on to the form. The form changes the tree and decides the selection; afterwards the list
 * is filled again from its lines and the buttons follow its enabling rules. Closing the dialog
 * first lets the form settle unsaved changes.
 */
#include "categories/ui/organize_favorites_dialog.hpp"

#include "platform/help.hpp"
#include "qt/app_icon.hpp"
#include "qt/dialog_fit.hpp"
#include "qt/qt_text.hpp"
#include "qt/whats_this.hpp"
#include "state/commands.hpp"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>

namespace tarvo {

// Makes a button whose click runs one action of the form and then refills, since an action can
// change the lines, the selection and the enabling together.
QPushButton* COrganizeFavoritesDlg::button(const char* text,
                                           void (OrganizeFavoritesForm::*action)()) {
    auto* b = new QPushButton(QString::fromLatin1(text), this);
    b->setAutoDefault(false);
    // The handler captures this by reference, which refers to the form itself and not to a local
    // object, so it holds after the function returns. The form must outlive the dialog.
    OrganizeFavoritesForm& form = form_;
    connect(b, &QPushButton::clicked, this, [this, &form, action] {
        (form.*action)();
        refill();
    });
    return b;
}

COrganizeFavoritesDlg::COrganizeFavoritesDlg(OrganizeFavoritesForm& form, Help* help,
                                             QWidget* parent)
    : QDialog(parent), form_(form), list_(new QListWidget(this)) {
    using F = OrganizeFavoritesForm;
    setWindowTitle(toQString(F::caption));
    setWindowIcon(appIcon());
    fitToTitle(this);
    // Without this no drag or drop event reaches the dialog.
    setAcceptDrops(true);
    list_->setObjectName(QStringLiteral("favorites"));
    // The indentation of the lines is made of spaces.
    list_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list_->setMinimumWidth(320);

    moveUp_ = button("Move &Up", &F::moveUp);
    moveDown_ = button("Move &Down", &F::moveDown);
    top_ = button("&Top", &F::moveTop);
    bottom_ = button("Botto&m", &F::moveBottom);
    moveUpLevel_ = button("Move U&p <-->", &F::moveUpLevel);
    moveDownLevel_ = button("Move Dow&n <-->", &F::moveDownLevel);
    addAbove_ = button("Add Menu &Above", &F::addMenuAbove);
    addBelow_ = button("Add Menu &Below", &F::addMenuBelow);
    delete_ = button("&Delete", &F::deleteSelected);
    rename_ = button("&Rename", &F::rename);
    properties_ = button("&Properties", &F::properties);
    save_ = button("&Save", &F::save);
    // Help and Cancel are made by hand, as neither is a form action followed by a refill.
    auto* helpButton = new QPushButton(QStringLiteral("&Help"), this);
    helpButton->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setAutoDefault(false);

    auto* buttons = new QGridLayout;
    QPushButton* const column[][2] = {
        {moveUp_, moveDown_},   {top_, bottom_},    {moveUpLevel_, moveDownLevel_},
        {addAbove_, addBelow_}, {delete_, rename_}, {properties_, save_},
        {helpButton, cancel}};
    int row = 0;
    for (const auto& pair : column) {
        buttons->addWidget(pair[0], row, 0);
        buttons->addWidget(pair[1], row, 1);
        ++row;
    }
    // After the seven pairs row is 7, the first one below the buttons. It takes the spare height
    // and keeps the buttons together at the top.
    buttons->setRowStretch(row, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);

    using Control = F::Control;
    const auto text = [](Control control) { return toQString(F::helpText(control)); };
    installWhatsThis(this, {{list_, text(Control::List)},
                            {moveUp_, text(Control::MoveUp)},
                            {moveDown_, text(Control::MoveDown)},
                            {top_, text(Control::Top)},
                            {bottom_, text(Control::Bottom)},
                            {moveUpLevel_, text(Control::MoveUpLevel)},
                            {moveDownLevel_, text(Control::MoveDownLevel)},
                            {addAbove_, text(Control::AddMenuAbove)},
                            {addBelow_, text(Control::AddMenuBelow)},
                            {delete_, text(Control::Delete)},
                            {rename_, text(Control::Rename)},
                            {properties_, text(Control::Properties)},
                            {save_, text(Control::Save)},
                            {helpButton, text(Control::Help)},
                            {cancel, text(Control::Cancel)}});

    // A line of -1 clears the form's selection.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int line) {
        form_.select(line);
        enable();
    });
    connect(helpButton, &QPushButton::clicked, this, [help] {
        if (help) {
            help->showTopic(helpContext(command::organizeFavorites));
        }
    });
    connect(cancel, &QPushButton::clicked, this, &COrganizeFavoritesDlg::reject);
    refill();
}

// QDialog also comes here for Escape and the close box, so these ask about unsaved changes just as
// the Cancel button does.
void COrganizeFavoritesDlg::reject() {
    if (form_.cancel()) {
        QDialog::reject();
    }
}

// A drop is delivered only after its drag was accepted here. Any URL will do at this point;
// whether it is a local file is checked at the drop.
void COrganizeFavoritesDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void COrganizeFavoritesDlg::dropEvent(QDropEvent* event) {
    // Only the first file of a drop counts.
    const QList<QUrl> urls = event->mimeData()->urls();
    // Returns before the form is touched, so a link to a web page, for example, changes nothing.
    if (urls.isEmpty() || !urls.front().isLocalFile()) {
        return;
    }
    event->acceptProposedAction();
    // A URL that yields no path becomes an empty string, which the form ignores.
    form_.fileDropped(droppedPath(urls.front()).value_or(std::string()));
    refill();
}

void COrganizeFavoritesDlg::refill() {
    {
        // The form decides the selection; the list only shows it.
        const QSignalBlocker blocker(list_);
        // Clearing the list loses the scroll position, so it is read first and set again once the
        // lines are back. Otherwise the view would jump with each command.
        const int scrolled = list_->verticalScrollBar()->value();
        list_->clear();
        for (const OrganizeFavoritesForm::Line& line : form_.lines()) {
            list_->addItem(toQString(line.text));
        }
        list_->verticalScrollBar()->setValue(scrolled);
        if (form_.selected() >= 0) {
            // Comes after the scroll position is restored, so that the view can still scroll to a
            // selected line that moved out of sight.
            list_->setCurrentRow(form_.selected());
        } else {
            // Set, though to nothing: the list's focus then selects no line
            // by itself.
            list_->setCurrentIndex(QModelIndex());
            list_->clearSelection();
        }
    }
    // The blocked signals did not run the selection handler, so the buttons are updated here.
    enable();
}

void COrganizeFavoritesDlg::enable() {
    // Taken once, so that all the buttons show the same state of the form.
    const OrganizeFavoritesForm::Enabling e = form_.enabling();
    moveUp_->setEnabled(e.moveUp);
    top_->setEnabled(e.moveUp);
    moveDown_->setEnabled(e.moveDown);
    bottom_->setEnabled(e.moveDown);
    moveUpLevel_->setEnabled(e.moveUpLevel);
    moveDownLevel_->setEnabled(e.moveDownLevel);
    // These need only a selected entry, wherever it stands in its menu.
    for (QPushButton* b : {addAbove_, addBelow_, delete_, rename_, properties_}) {
        b->setEnabled(e.entryCommands);
    }
    save_->setEnabled(e.save);
}

} // namespace tarvo
