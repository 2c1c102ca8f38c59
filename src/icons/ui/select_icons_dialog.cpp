/*
 * Shows a SelectIconsForm as a Qt dialog and passes the user's actions to it; the decisions stay
 * in the form. A handler calls the form, copies a list into its widget if the form rebuilt it, and
 * then calls refresh() for the caption, the enabled buttons and the previews. Widget rows and form
 * indexes are the same numbers, so a list must be refilled whenever the form's own list changes.
 * Signals are blocked while the code itself fills or clears a list, because the form has already
 * reset its selection by then.
 */
#include "icons/ui/select_icons_dialog.hpp"

#include "platform/help.hpp"
#include "qt/app_icon.hpp"
#include "qt/qt_text.hpp"
#include "qt/whats_this.hpp"
#include "state/commands.hpp"
#include "view/ui/icon_provider.hpp"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tarvo {

namespace {
// Shared by both lists and the previews: a preview is 32 + 12 = 44 pixels square.
constexpr int listIcon = 32;
// The buttons' list: one button a row, 50 pixels apart.
constexpr int buttonRow = 50;
constexpr int buttonColumn = 72;

// Makes a button that serves as a picture frame: it takes no focus, no click is connected to it,
// and refresh() sets its icon. The name doubles as the object name and the text a screen reader
// reads.
QToolButton* previewButton(const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAccessibleName(name);
    button->setIconSize(QSize(listIcon, listIcon));
    button->setFixedSize(listIcon + 12, listIcon + 12);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
// The row of the list's selected item, or -1.
int selectedRow(const QListWidget* list) {
    // Both lists keep Qt's default of single selection, so the first selected item is the only
    // one.
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.front());
}
} // namespace

// The form and the icon provider are held by reference and must outlive the dialog. `help` may be
// null; the Help button then does nothing.
CSelectIconsDlg::CSelectIconsDlg(SelectIconsForm& form, IconProvider& icons, Help* help,
                                 QWidget* parent)
    : QDialog(parent), form_(form), icons_(icons) {
    setWindowIcon(appIcon());
    setAcceptDrops(true);
    // Qt knows the desktop's theme, the form does not. The name has to be set before "Theme..."
    // can be pressed, and it replaces the one the form was built with.
    form_.setThemeName(toBytes(QIcon::themeName()));

    auto* sourceLabel = new QLabel(QStringLiteral("Icon In:"), this);
    source_ = new QLineEdit(this);
    source_->setObjectName(QStringLiteral("source"));
    source_->setReadOnly(true);
    sourceLabel->setBuddy(source_);
    auto* files = new QPushButton(QStringLiteral("Files..."), this);
    auto* folders = new QPushButton(QStringLiteral("Folders..."), this);
    auto* theme = new QPushButton(QStringLiteral("&Theme..."), this);
    auto* searchLabel = new QLabel(QStringLiteral("&Search:"), this);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("search"));
    search_->setClearButtonEnabled(true);
    searchLabel->setBuddy(search_);

    iconList_ = new QListWidget(this);
    iconList_->setObjectName(QStringLiteral("icons"));
    iconList_->setAccessibleName(toQString(SelectIconsForm::iconListTitle));
    iconList_->setToolTip(toQString(SelectIconsForm::iconListTitle));
    iconList_->setViewMode(QListView::IconMode);
    iconList_->setFlow(QListView::LeftToRight);
    iconList_->setWrapping(true);
    iconList_->setResizeMode(QListView::Adjust);
    // Static keeps the user from dragging icons about, which icon mode would otherwise allow.
    iconList_->setMovement(QListView::Static);
    iconList_->setIconSize(QSize(listIcon, listIcon));
    // A cell is 80 by 60 pixels, which leaves room for a label under the 32 pixel icon.
    iconList_->setGridSize(QSize(listIcon + 48, listIcon + 28));
    iconList_->setUniformItemSizes(true);
    iconList_->setMinimumSize(360, 260);
    iconPreview_ = previewButton(QStringLiteral("Selected Icon"), this);

    apply_ = new QPushButton(QStringLiteral("----->"), this);
    apply_->setObjectName(QStringLiteral("apply"));
    apply_->setAccessibleName(QStringLiteral("Give the Icon to the Button"));

    buttonList_ = new QListWidget(this);
    buttonList_->setObjectName(QStringLiteral("buttons"));
    buttonList_->setAccessibleName(toQString(SelectIconsForm::buttonListTitle));
    buttonList_->setToolTip(toQString(SelectIconsForm::buttonListTitle));
    buttonList_->setIconSize(QSize(listIcon, listIcon));
    buttonList_->setGridSize(QSize(buttonColumn, buttonRow));
    buttonList_->setViewMode(QListView::IconMode);
    buttonList_->setFlow(QListView::TopToBottom);
    // Without wrapping the buttons stay in one column, so a long category scrolls instead of
    // starting a second column.
    buttonList_->setWrapping(false);
    buttonList_->setMovement(QListView::Static);
    // One column, a few pixels for the frame and the style's scroll bar: with a bar of 16 pixels
    // that is 72 + 4 + 16 = 92.
    buttonList_->setFixedWidth(buttonColumn + 4 +
                               buttonList_->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    buttonPreview_ = previewButton(QStringLiteral("Selected Button's Icon"), this);
    previous_ = new QPushButton(QStringLiteral("<--"), this);
    previous_->setAccessibleName(QStringLiteral("Previous Category"));
    next_ = new QPushButton(QStringLiteral("-->"), this);
    next_->setAccessibleName(QStringLiteral("Next Category"));

    auto* helpButton = new QPushButton(QStringLiteral("&Help"), this);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the search
    // field would then press one of them.
    for (QPushButton* b : {files, folders, theme, apply_, previous_, next_, helpButton, cancel}) {
        b->setAutoDefault(false);
    }

    auto* top = new QHBoxLayout;
    top->addWidget(sourceLabel);
    top->addWidget(source_, 1);
    top->addWidget(files);
    top->addWidget(folders);
    top->addWidget(theme);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(search_, 1);
    auto* left = new QVBoxLayout;
    left->addLayout(searchRow);
    left->addWidget(iconList_, 1);
    left->addWidget(iconPreview_, 0, Qt::AlignHCenter);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(apply_);
    middle->addStretch();
    auto* arrows = new QHBoxLayout;
    arrows->addWidget(previous_);
    arrows->addWidget(next_);
    auto* right = new QVBoxLayout;
    right->addWidget(buttonList_, 1);
    right->addWidget(buttonPreview_, 0, Qt::AlignHCenter);
    right->addLayout(arrows);
    auto* lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(middle);
    lists->addLayout(right);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(helpButton);
    bottom->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(lists, 1);
    layout->addLayout(bottom);

    using Control = SelectIconsForm::Control;
    const auto text = [](Control control) { return toQString(SelectIconsForm::helpText(control)); };
    // A label and its field get the same text, so asking about either gives the same answer.
    installWhatsThis(this, {{sourceLabel, text(Control::Source)},
                            {source_, text(Control::Source)},
                            {files, text(Control::Files)},
                            {folders, text(Control::Folders)},
                            {theme, text(Control::Theme)},
                            {searchLabel, text(Control::Search)},
                            {search_, text(Control::Search)},
                            {iconList_, text(Control::IconList)},
                            {iconPreview_, text(Control::IconPreview)},
                            {apply_, text(Control::Apply)},
                            {buttonList_, text(Control::ButtonList)},
                            {buttonPreview_, text(Control::ButtonPreview)},
                            {previous_, text(Control::Previous)},
                            {next_, text(Control::Next)},
                            {helpButton, text(Control::Help)},
                            {cancel, text(Control::Cancel)}});

    // On false the form has kept its old icons, so the list and its selection are left alone.
    // refresh() runs in both cases.
    connect(files, &QPushButton::clicked, this, [this] {
        if (form_.browseFiles()) {
            fillIcons();
        }
        refresh();
    });
    connect(folders, &QPushButton::clicked, this, [this] {
        if (form_.browseFolder()) {
            fillIcons();
        }
        refresh();
    });
    connect(theme, &QPushButton::clicked, this, [this] {
        if (form_.showTheme()) {
            fillIcons();
            search_->setFocus();
        }
        refresh();
    });
    // textEdited reports the user's edits and not setText(). Each edit rebuilds the rows, so a
    // selected icon is dropped while typing.
    connect(search_, &QLineEdit::textEdited, this, [this](const QString& value) {
        form_.setThemeFilter(toBytes(value));
        fillIcons();
        refresh();
    });
    // By the selection, not the current item: a list that takes the focus
    // makes an item current without choosing it.
    connect(iconList_, &QListWidget::itemSelectionChanged, this, [this] {
        // With nothing selected the row is -1, which clears the form's selection too.
        form_.selectIcon(selectedRow(iconList_));
        refresh();
    });
    connect(buttonList_, &QListWidget::itemSelectionChanged, this, [this] {
        // The form may refuse the row, so its answer is read back, and the highlight is taken away
        // if the slot holds no button.
        form_.selectSlot(selectedRow(buttonList_));
        if (form_.selectedSlot() < 0) {
            // An empty slot is not a choice.
            const QSignalBlocker quiet(buttonList_);
            buttonList_->clearSelection();
        }
        refresh();
    });
    connect(apply_, &QPushButton::clicked, this, [this] {
        // Read before apply(), which resets the form's selected slot to -1 when it succeeds.
        const int slot = form_.selectedSlot();
        if (form_.apply()) {
            if (QListWidgetItem* item = buttonList_->item(slot)) {
                // Only the changed row gets a new icon, so the list keeps its scroll position. The
                // row's tip needs no change, since it names the slot and the button.
                item->setIcon(icons_.iconFor(form_.buttons()[static_cast<std::size_t>(slot)].icon));
            }
            // The form has already dropped both selections; unblocked, each clearSelection() would
            // call back into it and refresh the dialog in between.
            const QSignalBlocker quietIcons(iconList_);
            const QSignalBlocker quietButtons(buttonList_);
            iconList_->clearSelection();
            buttonList_->clearSelection();
        }
        refresh();
    });
    // Only the buttons are listed again. The icon list and its selection stay, ready for a button
    // of the new category.
    connect(previous_, &QPushButton::clicked, this, [this] {
        form_.previousCategory();
        fillButtons();
        refresh();
    });
    connect(next_, &QPushButton::clicked, this, [this] {
        form_.nextCategory();
        fillButtons();
        refresh();
    });
    connect(helpButton, &QPushButton::clicked, this, [help] {
        if (help) {
            help->showTopic(helpContext(command::setIcons));
        }
    });
    // Closes the dialog and undoes nothing: each icon given is already in the model.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Fills the buttons only; the icon list gets its rows once a source is chosen.
    fillButtons();
    refresh();
    // Takes the larger value in each direction: a hint of 700 by 380 opens at 700 by 420.
    resize(sizeHint().expandedTo(QSize(620, 420)));
}

// Call it after the form has rebuilt its icons, and follow it with refresh(). Rows are added in
// the form's order, because the selected row goes back to the form as an index.
void CSelectIconsDlg::fillIcons() {
    const QSignalBlocker quiet(iconList_);
    iconList_->clear();
    for (const SelectIconsForm::Item& item : form_.icons()) {
        auto* entry = new QListWidgetItem(icons_.iconFor(item.icon), toQString(item.label));
        entry->setToolTip(toQString(item.label));
        iconList_->addItem(entry);
    }
    // Leaves no item current, to match the form, which has no icon selected after a rebuild.
    iconList_->setCurrentRow(-1);
}

void CSelectIconsDlg::fillButtons() {
    const QSignalBlocker quiet(buttonList_);
    buttonList_->clear();
    int slot = 0;
    for (const SelectIconsForm::Item& item : form_.buttons()) {
        auto* entry = new QListWidgetItem(icons_.iconFor(item.icon), QString());
        // Counted up before the name is made, so people read numbers from 1: slot 0 is "Button 1".
        // The label is filled in last, so a "%1" within a button's name is not taken for a
        // placeholder.
        ++slot;
        // Read by a screen reader and shown as a tip: the slot and the button's name.
        const QString name =
            item.label.empty()
                ? QStringLiteral("Button %1").arg(slot)
                : QStringLiteral("Button %1: %2").arg(slot).arg(toQString(item.label));
        entry->setToolTip(name);
        entry->setData(Qt::AccessibleTextRole, name);
        // The whole row, so the icon stands in its middle.
        entry->setSizeHint(QSize(buttonColumn, buttonRow));
        buttonList_->addItem(entry);
    }
    buttonList_->setCurrentRow(-1);
}

// Copies the form's state to everything except the rows of the two lists, so it can follow any
// action, even one that failed. It changes nothing in the form.
void CSelectIconsDlg::refresh() {
    setWindowTitle(toQString(form_.caption()));
    source_->setText(toQString(form_.source()));
    const SelectIconsForm::Enabling e = form_.enabling();
    apply_->setEnabled(e.apply);
    previous_->setEnabled(e.previous);
    next_->setEnabled(e.next);
    search_->setEnabled(e.search);
    const auto preview = [this](QToolButton* button, const std::optional<IconSource>& icon) {
        // Without a selection the preview is set to a null icon, which empties the frame.
        button->setIcon(icon ? icons_.iconFor(*icon) : QIcon());
    };
    preview(iconPreview_, form_.iconPreview());
    preview(buttonPreview_, form_.buttonPreview());
}

// Accepts whatever carries URLs; whether the file is of use is decided at the drop. Without this
// acceptance Qt would send no drop event.
void CSelectIconsDlg::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void CSelectIconsDlg::dropEvent(QDropEvent* event) {
    // Only the first file of a drop counts.
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile()) {
        return;
    }
    // Accepted before the form examines the file, so the drop counts as taken even if the file
    // turns out to hold no icons.
    event->acceptProposedAction();
    if (const std::optional<std::string> path = droppedPath(urls.front())) {
        // On false the form's lists and selections are unchanged, so there is nothing to redraw.
        if (form_.dropFile(*path)) {
            fillIcons();
            refresh();
        }
    }
}

} // namespace tarvo
