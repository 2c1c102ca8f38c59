/*
 * Shows the installed applications in a searchable list and lets the user choose several to add.
 * The form holds the search, the choices and the status, while the widgets only display them.
 * Typing passes the search to the form and refills the list from it; changing the selection writes
 * the visible rows back to the form. After either, the status text and the Add button are brought
 * up to date. Choices therefore survive a refill, because they are read back from the form.
 */
#include "starter/ui/installed_applications_dialog.hpp"

#include "platform/help.hpp"
#include "qt/app_icon.hpp"
#include "qt/qt_text.hpp"
#include "qt/whats_this.hpp"
#include "state/commands.hpp"
#include "view/ui/icon_provider.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tarvo {

namespace {
constexpr int listIcon = 24;
// The item's application: its index in the form's applications().
constexpr int applicationRole = Qt::UserRole;
} // namespace

// Builds the widgets, connects them, and only then fills the list for the first time. The form and
// the icon provider are kept by reference and must outlive the dialog; the widgets belong to it
// through Qt's parent ownership.
CInstalledApplicationsDlg::CInstalledApplicationsDlg(InstalledApplicationsForm& form,
                                                     IconProvider& icons, Help* help,
                                                     QWidget* parent)
    : QDialog(parent), form_(form), icons_(icons) {
    using Form = InstalledApplicationsForm;
    setWindowIcon(appIcon());
    setWindowTitle(toQString(Form::title));

    auto* searchLabel = new QLabel(toQString(Form::searchLabel), this);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("search"));
    search_->setAccessibleName(QStringLiteral("Search"));
    search_->setClearButtonEnabled(true);
    searchLabel->setBuddy(search_);

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("applications"));
    list_->setAccessibleName(toQString(Form::listName));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setIconSize(QSize(listIcon, listIcon));
    // Lets Qt measure one row and use its size for all, which keeps long lists quick to lay out.
    list_->setUniformItemSizes(true);
    list_->setMinimumSize(360, 300);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("chosen"));
    status_->setAccessibleName(toQString(Form::chosenName));

    unlisted_ = new QPlainTextEdit(this);
    unlisted_->setObjectName(QStringLiteral("unlisted"));
    unlisted_->setAccessibleName(toQString(Form::unlistedName));
    unlisted_->setReadOnly(true);
    unlisted_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Leaves room for about five lines of text; a longer note scrolls.
    unlisted_->setMaximumHeight(fontMetrics().lineSpacing() * 5);
    unlisted_->setPlainText(toQString(form_.unlistedNote()));
    // Without a note the box is hidden and takes no room in the layout.
    unlisted_->setVisible(!form_.unlistedNote().empty());

    add_ = new QPushButton(toQString(Form::addText), this);
    add_->setObjectName(QStringLiteral("add"));
    // Return presses Add. The other two buttons turn autoDefault off, since in a QDialog a focused
    // autoDefault button would otherwise take over as the default.
    add_->setDefault(true);
    auto* helpButton = new QPushButton(toQString(Form::helpButtonText), this);
    helpButton->setAutoDefault(false);
    auto* cancel = new QPushButton(toQString(Form::cancelText), this);
    cancel->setAutoDefault(false);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(search_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(status_, 1);
    buttons->addWidget(add_);
    buttons->addWidget(helpButton);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(list_, 1);
    layout->addWidget(unlisted_);
    layout->addLayout(buttons);

    using Control = Form::Control;
    const auto text = [](Control control) { return toQString(Form::helpText(control)); };
    installWhatsThis(this, {{searchLabel, text(Control::Search)},
                            {search_, text(Control::Search)},
                            {list_, text(Control::List)},
                            {status_, text(Control::Chosen)},
                            {unlisted_, text(Control::Unlisted)},
                            {add_, text(Control::Add)},
                            {helpButton, text(Control::Help)},
                            {cancel, text(Control::Cancel)}});

    // The form needs the new search before the list is refilled from it. The refresh is called
    // here because fillList blocks the selection signal that would otherwise lead to it.
    connect(search_, &QLineEdit::textChanged, this, [this](const QString& value) {
        form_.setSearch(toBytes(value));
        fillList();
        refresh();
    });
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        takeSelection();
        refresh();
    });
    connect(add_, &QPushButton::clicked, this, [this] {
        // The dialog closes only when the form reports success; otherwise it stays open and shows
        // the form's current status.
        if (form_.add()) {
            accept();
        } else {
            refresh();
        }
    });
    connect(helpButton, &QPushButton::clicked, this, [help] {
        // The help object may be null, and the button then does nothing.
        if (help) {
            help->showTopic(helpContext(command::addInstalledApplications));
        }
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    fillList();
    refresh();
    search_->setFocus();
    // Opens at the layout's preferred size but no smaller than 440 by 460.
    resize(sizeHint().expandedTo(QSize(440, 460)));
}

void CInstalledApplicationsDlg::fillList() {
    // Clearing and reselecting could otherwise send itemSelectionChanged and run takeSelection on
    // a half-filled list, writing that state back to the form as the user's choice.
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (const int application : form_.shown()) {
        const InstalledApplication& shown =
            form_.applications()[static_cast<std::size_t>(application)];
        // Passing the list to the constructor inserts the item at once and gives the list
        // ownership. The setSelected call below relies on this, as an item outside a list can't be
        // selected.
        auto* item = new QListWidgetItem(icons_.iconFor(form_.iconOf(application)),
                                         toQString(shown.name), list_);
        // Rows follow the search result, so a row number doesn't identify an application;
        // takeSelection reads this index instead.
        item->setData(applicationRole, application);
        item->setToolTip(toQString(form_.tipOf(application)));
        item->setData(Qt::AccessibleDescriptionRole, toQString(shown.comment));
        item->setSelected(form_.chosen(application));
    }
}

// Only the rows shown change: what the search hides stays as chosen.
void CInstalledApplicationsDlg::takeSelection() {
    // With two applications chosen and one of them hidden by the search, deselecting the visible
    // one calls choose for that row, while the hidden one is never touched.
    for (int row = 0; row < list_->count(); ++row) {
        const QListWidgetItem* item = list_->item(row);
        form_.choose(item->data(applicationRole).toInt(), item->isSelected());
    }
}

// Has to follow every change to the form's search or choices, since the form doesn't notify the
// dialog here.
void CInstalledApplicationsDlg::refresh() {
    status_->setText(toQString(form_.status()));
    add_->setEnabled(form_.canAdd());
}

} // namespace tarvo
