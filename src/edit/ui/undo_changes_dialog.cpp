/*
 * Shows the newest recorded change and lets the user take changes back one at a time or all
 * together. The widgets hold no state of their own: refresh() rereads everything from
 * form_.shown(), and the form triggers it through its undone callback. When form_.undo() or
 * form_.undoAll() returns true the dialog closes with accept(), otherwise it stays open for the
 * next change. That callback captures this dialog, so it is set in the constructor and cleared in
 * the destructor, and the form must outlive the dialog.
 */
#include "edit/ui/undo_changes_dialog.hpp"

#include "platform/help.hpp"
#include "qt/app_icon.hpp"
#include "qt/dialog_fit.hpp"
#include "qt/qt_text.hpp"
#include "qt/whats_this.hpp"
#include "state/commands.hpp"
#include "view/ui/icon_provider.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {
// Read-only rather than disabled, so the text can still be selected and copied. The object name
// lets a field be found with findChild().
QLineEdit* readOnlyField(const QString& name, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setReadOnly(true);
    return field;
}
} // namespace

CUndoChangesDlg::CUndoChangesDlg(UndoChangesForm& form, IconProvider& icons, Help* help,
                                 QWidget* parent)
    : QDialog(parent), form_(form), icons_(icons), description_(new QLabel(this)),
      category_(readOnlyField(QStringLiteral("category"), this)),
      buttonNumber_(readOnlyField(QStringLiteral("buttonNumber"), this)),
      buttonIcon_(new QToolButton(this)),
      buttonText_(readOnlyField(QStringLiteral("buttonText"), this)),
      undo_(new QPushButton(toQString(UndoChangesForm::undoButton), this)) {
    setWindowIcon(appIcon());
    fitToTitle(this);
    description_->setObjectName(QStringLiteral("description"));
    // A QLabel left to guess the format would render a description that looks like markup as rich
    // text.
    description_->setTextFormat(Qt::PlainText);
    buttonIcon_->setObjectName(QStringLiteral("buttonIcon"));
    buttonIcon_->setIconSize(QSize(32, 32));
    // The tool button is only a picture, with no click handler, so the keyboard focus passes it
    // by.
    buttonIcon_->setFocusPolicy(Qt::NoFocus);

    auto* lastChangeLabel = new QLabel(toQString(UndoChangesForm::lastChangeLabel), this);
    auto* categoryLabel = new QLabel(toQString(UndoChangesForm::categoryLabel), this);
    auto* buttonNumberLabel = new QLabel(toQString(UndoChangesForm::buttonNumberLabel), this);
    auto* buttonLabel = new QLabel(toQString(UndoChangesForm::buttonLabel), this);
    auto* fields = new QGridLayout;
    fields->addWidget(lastChangeLabel, 0, 0);
    // Spans columns 1 and 2, because the button row below needs them separately for the icon and
    // the text.
    fields->addWidget(description_, 0, 1, 1, 2);
    fields->addWidget(categoryLabel, 1, 0);
    fields->addWidget(category_, 1, 1, 1, 2);
    fields->addWidget(buttonNumberLabel, 2, 0);
    fields->addWidget(buttonNumber_, 2, 1, 1, 2);
    fields->addWidget(buttonLabel, 3, 0);
    fields->addWidget(buttonIcon_, 3, 1);
    fields->addWidget(buttonText_, 3, 2);
    fields->setColumnStretch(2, 1);

    auto* undoAll = new QPushButton(toQString(UndoChangesForm::undoAllButton), this);
    auto* exit = new QPushButton(toQString(UndoChangesForm::exitButton), this);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {undo_, undoAll, exit}) {
        buttons->addWidget(b);
    }
    undo_->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    using Control = UndoChangesForm::Control;
    const auto text = [](Control control) { return toQString(UndoChangesForm::helpText(control)); };
    installWhatsThis(this, {{lastChangeLabel, text(Control::LastChange)},
                            {description_, text(Control::LastChange)},
                            {categoryLabel, text(Control::Category)},
                            {category_, text(Control::Category)},
                            {buttonNumberLabel, text(Control::ButtonNumber)},
                            {buttonNumber_, text(Control::ButtonNumber)},
                            {buttonLabel, text(Control::Button)},
                            {buttonIcon_, text(Control::Button)},
                            {buttonText_, text(Control::Button)},
                            {undo_, text(Control::Undo)},
                            {undoAll, text(Control::UndoAll)},
                            {exit, text(Control::Exit)}});
    // F1 away from the controls opens the dialog's topic.
    auto* topic = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // F1 does nothing when the dialog was opened without a help object.
    connect(topic, &QShortcut::activated, this, [help] {
        if (help) {
            help->showTopic(helpContext(command::undoChanges));
        }
    });

    // Refreshed before a message can show over it.
    form_.undone = [this] { refresh(); };
    // A true result closes the dialog, and nothing after accept() should take the focus back,
    // hence the early return.
    connect(undo_, &QPushButton::clicked, this, [this] {
        if (form_.undo()) {
            accept();
            return;
        }
        // Changes remain, so the dialog comes to the front again with Undo focused, and the next
        // change can be taken back from the keyboard straight away.
        activateWindow();
        undo_->setFocus();
    });
    // On false the dialog stays open with its fields as they are.
    connect(undoAll, &QPushButton::clicked, this, [this] {
        if (form_.undoAll()) {
            accept();
        }
    });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    refresh();
}

// The form lives longer than the dialog. If the callback were left in place, a later undo through
// the same form would call refresh() on a destroyed object.
CUndoChangesDlg::~CUndoChangesDlg() {
    form_.undone = nullptr;
}

// Every field is written each time, also with empty text, so nothing of the previous change stays
// behind when the next one has no button or category to show.
void CUndoChangesDlg::refresh() {
    const UndoChangesForm::Shown shown = form_.shown();
    setWindowTitle(toQString(shown.caption));
    description_->setText(toQString(shown.description));
    category_->setText(toQString(shown.category));
    buttonNumber_->setText(toQString(shown.buttonNumber));
    buttonText_->setText(toQString(shown.buttonText));
    buttonIcon_->setIcon(icons_.iconFor(shown.icon));
}

} // namespace tarvo
