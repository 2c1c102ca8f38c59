/*
 * Shows the tutorial one step at a time in a modeless Qt dialog. The form holds the current step:
 * a click on Previous or Next changes it there first, and showStep then refills the title, texts
 * and buttons from the form. Cancel, Escape and the close box meet in done, which closes the form
 * once and lets the dialog delete itself. Nothing here opens the form, so the caller does that.
 */
#include "tutorial/ui/tutorial_dialog.hpp"

#include "qt/app_icon.hpp"
#include "qt/dialog_fit.hpp"
#include "qt/qt_text.hpp"
#include "qt/whats_this.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

namespace {

// The label's text as a screen reader says the field's name.
QString nameOf(std::string_view label) {
    // The '&' of a button or label text marks its shortcut key and is not to be read out;
    // "Lesson:" gives "Lesson".
    QString name = toQString(label);
    name.remove(QLatin1Char('&'));
    if (name.endsWith(QLatin1Char(':'))) {
        name.chop(1);
    }
    return name;
}

} // namespace

// The form is kept by reference and must outlive the dialog. The widgets have the dialog as their
// parent, so Qt deletes them with it.
CTutorialDlg::CTutorialDlg(TutorialForm& form, QWidget* parent)
    : QDialog(parent), form_(form), lesson_(new QLineEdit(this)), action_(new QPlainTextEdit(this)),
      previous_(new QPushButton(toQString(TutorialForm::previousButton), this)),
      next_(new QPushButton(toQString(TutorialForm::nextButton), this)) {
    setWindowIcon(appIcon());
    setWindowFlag(Qt::WindowContextHelpButtonHint, true);
    fitToTitle(this);

    auto* lessonLabel = new QLabel(toQString(TutorialForm::lessonLabel), this);
    lessonLabel->setBuddy(lesson_);
    lesson_->setObjectName(QStringLiteral("lesson"));
    lesson_->setReadOnly(true);
    lesson_->setAccessibleName(nameOf(TutorialForm::lessonLabel));
    showReadOnly(lesson_);
    auto* actionLabel = new QLabel(toQString(TutorialForm::actionLabel), this);
    actionLabel->setBuddy(action_);
    action_->setObjectName(QStringLiteral("action"));
    action_->setReadOnly(true);
    // A bar that is always there keeps the wrapping width the same from step to step, whether or
    // not the text overflows.
    action_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    action_->setAccessibleName(nameOf(TutorialForm::actionLabel));
    previous_->setObjectName(QStringLiteral("previous"));
    next_->setObjectName(QStringLiteral("next"));
    // Enter presses Next unless another button has the focus, since a dialog's push buttons take
    // over the default while focused.
    next_->setDefault(true);
    auto* cancel = new QPushButton(toQString(TutorialForm::cancelButton), this);
    cancel->setObjectName(QStringLiteral("cancel"));

    auto* fields = new QGridLayout;
    fields->addWidget(lessonLabel, 0, 0);
    fields->addWidget(lesson_, 0, 1);
    fields->addWidget(actionLabel, 1, 0, Qt::AlignTop);
    fields->addWidget(action_, 1, 1);
    fields->setRowStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(previous_);
    buttons->addWidget(next_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);
    resize(460, 260);

    using Control = TutorialForm::Control;
    const auto help = [](Control control) { return toQString(TutorialForm::helpText(control)); };
    // A label carries the same help as its field, so asking on either explains the field.
    installWhatsThis(this, {{lessonLabel, help(Control::Lesson)},
                            {lesson_, help(Control::Lesson)},
                            {actionLabel, help(Control::Action)},
                            {action_, help(Control::Action)},
                            {previous_, help(Control::Previous)},
                            {next_, help(Control::Next)},
                            {cancel, help(Control::Cancel)}});

    connect(previous_, &QPushButton::clicked, this, [this] {
        form_.previous();
        showStep();
    });
    connect(next_, &QPushButton::clicked, this, [this] {
        form_.next();
        showStep();
    });
    // QDialog::reject ends in done, so this button needs no clean-up of its own.
    connect(cancel, &QPushButton::clicked, this, &CTutorialDlg::reject);
    showStep();
}

void CTutorialDlg::showStep() {
    setWindowTitle(toQString(form_.title()));
    const TutorialLesson& lesson = form_.lesson();
    lesson_->setText(toQString(lesson.title));
    // setText leaves the cursor at the end, which would scroll a long title out of view at its
    // start.
    lesson_->setCursorPosition(0);
    QString action = toQString(lesson.action);
    action.remove(QLatin1Char('\r'));
    action_->setPlainText(action);
    // The button that goes greyed hands the keys to the other one.
    const bool focusWasOnStep = previous_->hasFocus() || next_->hasFocus();
    previous_->setEnabled(form_.previousEnabled());
    next_->setEnabled(form_.nextEnabled());
    // Qt moves the focus off a widget that gets disabled, so it was noted before the buttons
    // changed. Reaching step 19 with Next focused disables Next, and Previous gets the focus; back
    // at step 1 it goes to Next.
    if (focusWasOnStep && !previous_->hasFocus() && !next_->hasFocus()) {
        (next_->isEnabled() ? next_ : previous_)->setFocus();
    }
}

void CTutorialDlg::done(int result) {
    if (!ended_) {
        // Set before the calls below, so that a repeated done neither closes the form nor
        // schedules the deletion again.
        ended_ = true;
        form_.close();
        // The deletion waits for the event loop; QDialog::done below still needs the object.
        deleteLater();
    }
    QDialog::done(result);
}

void showTutorialDialog(TutorialForm& form, QWidget* parent) {
    CTutorialDlg* shown = nullptr;
    for (CTutorialDlg* dialog : parent->findChildren<CTutorialDlg*>(Qt::FindDirectChildrenOnly)) {
        // A dialog that has ended stays a hidden child until its deferred deletion runs. It must
        // not be taken up again, as its form is already closed.
        if (dialog->isVisible()) {
            shown = dialog;
        }
    }
    if (!shown) {
        // The parent owns the new dialog. It must not be null, as its children were searched
        // above.
        shown = new CTutorialDlg(form, parent);
    }
    shown->show();
    shown->raise();
    shown->activateWindow();
}

} // namespace tarvo
