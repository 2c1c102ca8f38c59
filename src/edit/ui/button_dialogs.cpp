/*
 * Builds the Qt windows for three button forms: properties, text and usage. The first two pass
 * each edit to their form, which holds the values and the rules. The properties window then reads
 * the form back in refresh(), so what is enabled or visible follows the form and is not decided in
 * the widgets. The text window has no such step, but its form acts on the text at once, so leaving
 * without OK has to go through reject() to take the typing back. The usage window just displays
 * what it is given. The properties and text forms are held by reference and must outlive their
 * dialogs.
 */
#include "edit/ui/button_dialogs.hpp"

#include "model/ui.hpp"
#include "platform/help.hpp"
#include "qt/app_icon.hpp"
#include "qt/dialog_fit.hpp"
#include "qt/elided_field.hpp"
#include "qt/line_fields.hpp"
#include "qt/qt_text.hpp"
#include "qt/whats_this.hpp"
#include "view/ui/icon_provider.hpp"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {
// The help topic of the properties dialog: that of the Properties command.
constexpr int propertiesHelpId = 32804;
// Edge length of the square icon, shared by the properties and the usage window.
constexpr int largeIcon = 48;

// The parent owns the new edit and deletes it with itself, so callers may drop the pointer.
QLineEdit* readOnlyEdit(const std::string& text, QWidget* parent) {
    auto* edit = new QLineEdit(toQString(text), parent);
    showReadOnly(edit);
    return edit;
}

// The picture comes from the parent's style, so the parent must not be null here, unlike in many
// Qt constructors.
QToolButton* pictureButton(QStyle::StandardPixmap picture, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setIcon(parent->style()->standardIcon(picture));
    return button;
}

// The title goes in first, because fitToTitle() is given just the dialog and has to find the title
// there.
void setupWindow(QDialog* dialog, std::string_view title) {
    dialog->setWindowTitle(toQString(title));
    dialog->setWindowIcon(appIcon());
    fitToTitle(dialog);
}
} // namespace

// --- Button Properties ---

CButtonPropertiesDlg::CButtonPropertiesDlg(ButtonPropertiesForm& form, Help* help, QWidget* parent)
    : QDialog(parent), form_(form) {
    setupWindow(this, ButtonPropertiesForm::title);
    // These values fill the widgets once. Later, refresh() writes back the directory and the sound
    // file, but not the typed texts.
    const ButtonPropertiesForm::Fields& f = form_.fields();

    auto* targetLabel = new QLabel(toQString(f.targetLabel), this);
    // A long path keeps its file name in sight.
    auto* target = new ElidedField(toQString(f.target), this);
    auto* popupLabel = new QLabel(QStringLiteral("Popup Text"), this);
    // Widgets that are needed again after the constructor are members; the others are locals that
    // live on through their Qt parent.
    popupText_ = new QLineEdit(toQString(f.popupText), this);

    auto* textBox = new QGroupBox(QStringLiteral("Button Text"), this);
    auto* line1Label = new QLabel(QStringLiteral("Line 1"), textBox);
    auto* line1 = new QLineEdit(toQString(f.line1), textBox);
    auto* line2Label = new QLabel(QStringLiteral("Line 2"), textBox);
    auto* line2 = new QLineEdit(toQString(f.line2), textBox);
    auto* textLayout = new QGridLayout(textBox);
    textLayout->addWidget(line1Label, 0, 0);
    textLayout->addWidget(line1, 0, 1);
    textLayout->addWidget(line2Label, 1, 0);
    textLayout->addWidget(line2, 1, 1);

    auto* parametersLabel = new QLabel(QStringLiteral("Parameters"), this);
    auto* parameters = new QLineEdit(toQString(f.parameters), this);
    // The four edits that take typing. The directory and sound edits are read-only and change
    // through their buttons, so they are not in this list.
    for (QLineEdit* field : {popupText_, line1, line2, parameters}) {
        takeNoControlCharacters(field);
    }

    auto* directoryBox = new QGroupBox(QStringLiteral("Directory"), this);
    directory_ = readOnlyEdit(f.directory, directoryBox);
    auto* directoryBrowse = new QPushButton(QStringLiteral("Browse..."), directoryBox);
    // Created without regard to whether there is a directory to clear; refresh() at the end of the
    // constructor shows or hides it. The sound's clear button works the same way.
    directoryClear_ = pictureButton(QStyle::SP_LineEditClearButton, directoryBox);
    auto* directoryLayout = new QHBoxLayout(directoryBox);
    // The stretch of 1 gives the path the spare width, while the buttons keep their natural size.
    directoryLayout->addWidget(directory_, 1);
    directoryLayout->addWidget(directoryClear_);
    directoryLayout->addWidget(directoryBrowse);

    auto* soundBox = new QGroupBox(QStringLiteral("Sound"), this);
    soundFile_ = readOnlyEdit(f.soundFile, soundBox);
    play_ = pictureButton(QStyle::SP_MediaPlay, soundBox);
    auto* soundBrowse = new QPushButton(QStringLiteral("Browse..."), soundBox);
    soundClear_ = pictureButton(QStyle::SP_LineEditClearButton, soundBox);
    auto* soundLayout = new QHBoxLayout(soundBox);
    soundLayout->addWidget(soundFile_, 1);
    soundLayout->addWidget(soundClear_);
    soundLayout->addWidget(play_);
    soundLayout->addWidget(soundBrowse);

    auto* modeBox = new QGroupBox(QStringLiteral("Open Mode"), this);
    // The three radio buttons share modeBox as parent, which is what makes Qt treat them as one
    // exclusive group.
    auto* normal = new QRadioButton(QStringLiteral("Normal"), modeBox);
    auto* maximized = new QRadioButton(QStringLiteral("Maximized"), modeBox);
    auto* minimized = new QRadioButton(QStringLiteral("Minimized"), modeBox);
    auto* modeLayout = new QVBoxLayout(modeBox);
    // The order is that of the form's open modes, which count from 1: mode 3 is modes[2],
    // Minimized. Reordering the array would store the wrong mode.
    QRadioButton* modes[] = {normal, maximized, minimized};
    for (int mode = 1; mode <= 3; ++mode) {
        QRadioButton* radio = modes[mode - 1];
        modeLayout->addWidget(radio);
        // setChecked() does not emit clicked, so filling the dialog does not write to the form. A
        // mode outside 1 to 3 would leave the three unchecked.
        radio->setChecked(f.openMode == mode);
        // The mode is captured by value, as the loop variable is gone by the time of a click.
        connect(radio, &QRadioButton::clicked, this, [this, mode] {
            form_.setOpenMode(mode);
            refresh();
        });
    }

    icon_ = new QToolButton(this);
    icon_->setIconSize(QSize(largeIcon, largeIcon));
    IconProvider icons;
    icon_->setIcon(icons.iconFor(form_.icon()));
    auto* createdLabel = new QLabel(toQString(ButtonPropertiesForm::createdLabel), this);
    auto* created = new QLabel(toQString(f.created), this);
    // The label and the date are shown or hidden together. They are created in both cases, so the
    // layout and the help list below can name them, and a hidden widget takes no room in the
    // layout.
    createdLabel->setVisible(f.createdShown);
    created->setVisible(f.createdShown);

    apply_ = new QPushButton(QStringLiteral("&Apply"), this);
    auto* helpButton = new QPushButton(QStringLiteral("&Help"), this);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    // Return presses Apply while it is enabled, which refresh() decides.
    apply_->setDefault(true);

    auto* fields = new QGridLayout;
    fields->addWidget(targetLabel, 0, 0);
    fields->addWidget(target, 0, 1);
    fields->addWidget(popupLabel, 1, 0);
    fields->addWidget(popupText_, 1, 1);
    // The last two numbers are the row and column span: the group boxes cover both the label and
    // the edit column.
    fields->addWidget(textBox, 2, 0, 1, 2);
    fields->addWidget(parametersLabel, 3, 0);
    fields->addWidget(parameters, 3, 1);
    fields->addWidget(directoryBox, 4, 0, 1, 2);
    fields->addWidget(soundBox, 5, 0, 1, 2);
    auto* side = new QVBoxLayout;
    side->addWidget(icon_, 0, Qt::AlignHCenter);
    side->addWidget(modeBox);
    side->addWidget(createdLabel);
    side->addWidget(created);
    side->addStretch();
    auto* top = new QHBoxLayout;
    // Extra width goes to the fields; the column with the icon and the open mode keeps its size.
    top->addLayout(fields, 1);
    top->addLayout(side);
    auto* buttons = new QHBoxLayout;
    // A stretch ahead of the buttons pushes them to the right edge.
    buttons->addStretch();
    for (QPushButton* b : {apply_, helpButton, cancel}) {
        buttons->addWidget(b);
    }
    // The one layout created with the dialog as parent. The nested ones get their owner when they
    // are added, so none has to be deleted by hand.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    using Control = ButtonPropertiesForm::Control;
    const auto text = [](Control control) {
        return toQString(ButtonPropertiesForm::helpText(control));
    };
    // A label and its edit get the same text, so help appears whichever of them is asked about.
    // The three open modes share one text as well.
    installWhatsThis(this, {{targetLabel, text(Control::Target)},
                            {target, text(Control::Target)},
                            {popupLabel, text(Control::PopupText)},
                            {popupText_, text(Control::PopupText)},
                            {line1Label, text(Control::Line1)},
                            {line1, text(Control::Line1)},
                            {line2Label, text(Control::Line2)},
                            {line2, text(Control::Line2)},
                            {parametersLabel, text(Control::Parameters)},
                            {parameters, text(Control::Parameters)},
                            {directory_, text(Control::Directory)},
                            {directoryBrowse, text(Control::DirectoryBrowse)},
                            {directoryClear_, text(Control::DirectoryClear)},
                            {soundFile_, text(Control::SoundFile)},
                            {play_, text(Control::SoundPlay)},
                            {soundBrowse, text(Control::SoundBrowse)},
                            {soundClear_, text(Control::SoundClear)},
                            {normal, text(Control::OpenMode)},
                            {maximized, text(Control::OpenMode)},
                            {minimized, text(Control::OpenMode)},
                            {icon_, text(Control::Icon)},
                            {createdLabel, text(Control::Created)},
                            {created, text(Control::Created)},
                            {apply_, text(Control::Apply)},
                            {helpButton, text(Control::Help)},
                            {cancel, text(Control::Cancel)}});

    // Connected through textEdited, so filling the edits above has not reached the form.
    bindTyped(popupText_, [this](std::string_view text) { form_.setPopupText(text); });
    bindTyped(line1, [this](std::string_view text) { form_.setLine1(text); });
    bindTyped(line2, [this](std::string_view text) { form_.setLine2(text); });
    bindTyped(parameters, [this](std::string_view text) { form_.setParameters(text); });

    connect(directoryBrowse, &QPushButton::clicked, this, &CButtonPropertiesDlg::browseDirectory);
    connect(directoryClear_, &QToolButton::clicked, this, [this] {
        form_.clearDirectory();
        refresh();
    });
    // The form runs the whole sound choice itself, unlike the directory, whose browser is opened
    // by this dialog. The refresh follows whether or not a file was chosen.
    connect(soundBrowse, &QPushButton::clicked, this, [this] {
        form_.browseSound();
        refresh();
    });
    connect(soundClear_, &QToolButton::clicked, this, [this] {
        form_.clearSound();
        refresh();
    });
    connect(play_, &QToolButton::clicked, this, [this] { form_.playSound(); });
    connect(icon_, &QToolButton::clicked, this, [this] { form_.showTarget(); });
    // The form applies its changes before the dialog closes, so they are in place when the caller
    // sees the accepted result.
    connect(apply_, &QPushButton::clicked, this, [this] {
        form_.apply();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Help may be null, and then the button does nothing. The pointer is captured by value, and
    // the object it points to must outlive the dialog.
    connect(helpButton, &QPushButton::clicked, this, [help] {
        if (help) {
            help->showTopic(helpContext(propertiesHelpId));
        }
    });
    // Comes last because it uses members set throughout the constructor. Without it, the clear
    // buttons would show beside empty edits, and Apply would be enabled before there is anything
    // to apply, until the first edit.
    refresh();
}

// The form supplies the starting folder and takes the chosen one; the dialog in between belongs to
// this class.
void CButtonPropertiesDlg::browseDirectory() {
    const std::string start = form_.startDirectoryBrowse();
    // The folder browser belongs to the main window, as the file boxes do.
    QWidget* owner = parentWidget() ? parentWidget() : this;
    const QString chosen = QFileDialog::getExistingDirectory(
        owner, toQString(ButtonPropertiesForm::directoryBrowserTitle), toQString(start));
    // Qt returns an empty string when the browser is cancelled, and the form's directory is then
    // left alone.
    if (!chosen.isEmpty()) {
        // A chosen name that cannot be turned into the program's bytes gives no value. The user
        // gets a message naming it, and the directory stays as it was.
        if (const std::optional<std::string> bytes = chosenPath(chosen)) {
            form_.directoryChosen(*bytes);
        } else {
            const Message refused = unclearNameMessage(toBytes(chosen));
            QMessageBox::warning(owner, toQString(refused.caption), toQString(refused.text));
        }
    }
    // Runs on every path, including a cancelled or refused choice, so the edit shows what the form
    // holds.
    refresh();
}

// textEdited reports the user's typing but not setText(), so a text set by code does not come back
// here. The setter runs before the refresh, which would otherwise work out the buttons from the
// previous text.
void CButtonPropertiesDlg::bindTyped(QLineEdit* edit, std::function<void(std::string_view)> set) {
    connect(edit, &QLineEdit::textEdited, this, [this, set](const QString& value) {
        set(toBytes(value));
        refresh();
    });
}

// Copies the form's state to the widgets and changes nothing in the form, so it can be called
// after any action. The typed edits are not set again, because setText() would move the cursor to
// the end at each key. Clear buttons disappear when not available, while Apply and play are greyed
// out.
void CButtonPropertiesDlg::refresh() {
    const ButtonPropertiesForm::Enabling e = form_.enabling();
    const ButtonPropertiesForm::Fields& f = form_.fields();
    apply_->setEnabled(e.apply);
    popupText_->setEnabled(e.popupText);
    directory_->setText(toQString(f.directory));
    directoryClear_->setVisible(e.directoryClear);
    soundFile_->setText(toQString(f.soundFile));
    soundClear_->setVisible(e.soundClear);
    play_->setEnabled(e.play);
    // A new popup text can make the button another kind with another icon.
    IconProvider icons;
    icon_->setIcon(icons.iconFor(form_.icon()));
}

// --- Button Text ---

CButtonTextDlg::CButtonTextDlg(ButtonTextForm& form, QWidget* parent)
    : QDialog(parent), form_(form) {
    setupWindow(this, ButtonTextForm::title);
    auto* line1Label = new QLabel(QStringLiteral("Line 1"), this);
    // Starts with the text the form holds, which the form has taken from the button's slot.
    auto* line1 = new QLineEdit(toQString(form_.line1()), this);
    auto* line2Label = new QLabel(QStringLiteral("Line 2"), this);
    auto* line2 = new QLineEdit(toQString(form_.line2()), this);
    takeNoControlCharacters(line1);
    takeNoControlCharacters(line2);
    // Asked once, since this dialog has no refresh: the second line stays enabled or disabled for
    // as long as the dialog is open.
    line2Label->setEnabled(form_.line2Enabled());
    line2->setEnabled(form_.line2Enabled());
    // The text is on the button as it is typed: OK keeps it as it stands,
    // changed or not, and Return presses it.
    auto* ok = new QPushButton(toQString(ButtonTextForm::okButton), this);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    ok->setDefault(true);

    auto* fields = new QGridLayout;
    fields->addWidget(line1Label, 0, 0);
    fields->addWidget(line1, 0, 1);
    fields->addWidget(line2Label, 1, 0);
    fields->addWidget(line2, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    using Control = ButtonTextForm::Control;
    const auto text = [](Control control) { return toQString(ButtonTextForm::helpText(control)); };
    installWhatsThis(this, {{line1Label, text(Control::Line1)},
                            {line1, text(Control::Line1)},
                            {line2Label, text(Control::Line2)},
                            {line2, text(Control::Line2)},
                            {ok, text(Control::Ok)},
                            {cancel, text(Control::Cancel)}});

    // Each change reaches the form at once, which is why OK has nothing left to hand over and
    // Cancel has something to undo.
    connect(line1, &QLineEdit::textEdited, this,
            [this](const QString& value) { form_.setLine1(toBytes(value)); });
    connect(line2, &QLineEdit::textEdited, this,
            [this](const QString& value) { form_.setLine2(toBytes(value)); });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Goes to this class's reject(), the same function Qt calls for Escape and for closing the
    // window, so those ways out also restore the text.
    connect(cancel, &QPushButton::clicked, this, &CButtonTextDlg::reject);
    line1->setFocus();
    // With the first line selected, typing replaces the old text straight away.
    line1->selectAll();
}

// The form takes the typed text back before the base class closes the dialog, so the old text is
// in place when the caller goes on. Calling QDialog::reject() alone would leave the typing on the
// button.
void CButtonTextDlg::reject() {
    form_.cancel();
    QDialog::reject();
}

// --- Button Usage ---

CButtonUsageDlg::CButtonUsageDlg(const ButtonUsage& usage, QWidget* parent) : QDialog(parent) {
    // The usage is not kept: its values are copied into the widgets here, so it need not outlive
    // the constructor.
    setupWindow(this, ButtonUsage::title);
    auto* icon = new QLabel(this);
    IconProvider icons;
    // A label shows a pixmap and not an icon, so the icon is rendered once, at the fixed size.
    icon->setPixmap(icons.iconFor(usage.icon).pixmap(largeIcon, largeIcon));
    auto* createdLabel = new QLabel(QStringLiteral("Creation Date"), this);
    auto* created = readOnlyEdit(usage.created, this);
    auto* lastLabel = new QLabel(QStringLiteral("Last Launch Date"), this);
    auto* last = readOnlyEdit(usage.lastLaunch, this);
    auto* launchesLabel = new QLabel(QStringLiteral("Number of Launches"), this);
    auto* launches = readOnlyEdit(usage.launches, this);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setDefault(true);

    auto* fields = new QGridLayout;
    // The icon spans the three rows of dates and launches and is aligned to the top, so it stays
    // level with the first row.
    fields->addWidget(icon, 0, 0, 3, 1, Qt::AlignTop);
    fields->addWidget(createdLabel, 0, 1);
    fields->addWidget(created, 0, 2);
    fields->addWidget(lastLabel, 1, 1);
    fields->addWidget(last, 1, 2);
    fields->addWidget(launchesLabel, 2, 1);
    fields->addWidget(launches, 2, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(ok, 0, Qt::AlignRight);

    using Control = ButtonUsage::Control;
    const auto text = [](Control control) { return toQString(ButtonUsage::helpText(control)); };
    installWhatsThis(this, {{icon, text(Control::Icon)},
                            {createdLabel, text(Control::Created)},
                            {created, text(Control::Created)},
                            {lastLabel, text(Control::LastLaunch)},
                            {last, text(Control::LastLaunch)},
                            {launchesLabel, text(Control::Launches)},
                            {launches, text(Control::Launches)},
                            {ok, text(Control::Ok)}});
    // Nothing can be edited here, so OK merely closes the window.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

} // namespace tarvo
