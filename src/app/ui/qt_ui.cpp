/*
 * Turns the core's requests for messages, choices, files, folders and values into Qt dialogs, and
 * their outcomes back into the core's own types. Each request tests the unattended flag before it
 * builds a dialog and again once exec() returns, because setUnattended() can run inside the
 * dialog's own event loop. An outcome that arrives after that is dropped for the unattended
 * answer. Going unattended closes what is open and leaves an event filter behind for what shows
 * later. Paths from the file and folder boxes pass through chosenBytes(), which may raise a
 * message box of its own.
 */
#include "app/ui/qt_ui.hpp"

#include "app/ui/value_input_dialog.hpp"
#include "qt/qt_text.hpp"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace tarvo {

namespace {

QMessageBox::Icon iconOf(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Stop:
        return QMessageBox::Critical;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons buttonsOf(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return QMessageBox::Ok;
    case MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    // Reached by a value that no case names: the box still gets a button to close it with.
    return QMessageBox::Ok;
}

QMessageBox::StandardButton buttonOf(MessageResult result) {
    switch (result) {
    case MessageResult::Ok:
        return QMessageBox::Ok;
    case MessageResult::Cancel:
        return QMessageBox::Cancel;
    case MessageResult::Yes:
        return QMessageBox::Yes;
    case MessageResult::No:
        return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

// Takes what QMessageBox::exec() returns. Any value not named here reads as Ok, even the 0 of a
// dialog ended through reject(), so the caller has to deal with a forced close before asking.
MessageResult resultOf(int button) {
    switch (button) {
    case QMessageBox::Yes:
        return MessageResult::Yes;
    case QMessageBox::No:
        return MessageResult::No;
    case QMessageBox::Cancel:
        return MessageResult::Cancel;
    default:
        return MessageResult::Ok;
    }
}

// Desktop dialogs where there is a desktop; Qt's own under tests, where a
// native one could not be answered.
bool nativeDialogs() {
    // The variable counts as soon as it is set, whatever its value: "0" turns native dialogs off
    // too.
    return QGuiApplication::platformName() != QStringLiteral("offscreen") &&
           !qEnvironmentVariableIsSet("TARVO_NON_NATIVE_DIALOGS");
}

// Closes each modal dialog and popup menu as it shows, from the event loop
// it runs: no one is left to answer it.
class CloseAsShown final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) {
            return false;
        }
        // Modeless dialogs pass: no caller waits in a loop for them.
        if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isModal()) {
            // Show arrives before exec() has entered its loop, so a direct reject() would come too
            // early to end that loop. The queued call runs from inside it.
            QMetaObject::invokeMethod(dialog, &QDialog::reject, Qt::QueuedConnection);
        } else if (auto* menu = qobject_cast<QMenu*>(watched)) {
            QMetaObject::invokeMethod(menu, &QWidget::close, Qt::QueuedConnection);
        }
        // The event is not consumed, so the widget still completes its showing.
        return false;
    }
};

} // namespace

QtUi::QtUi() = default;
QtUi::~QtUi() = default;

void QtUi::setUnattended() {
    // Repeated calls install one filter. Without an application object there is nothing to install
    // it on, but the flag below is set all the same.
    if (!closeAsShown_ && QCoreApplication::instance()) {
        closeAsShown_ = std::make_unique<CloseAsShown>();
        QCoreApplication::instance()->installEventFilter(closeAsShown_.get());
    }
    // Set before the windows close, so that every exec() ended by the closing finds it and its
    // caller gets the unattended answer.
    unattended_ = true;
    closeModalWindows();
}

void QtUi::closeModalWindows() {
    // A popup hides when closed; the bound keeps a popup that will not
    // from holding the program.
    for (int i = 0; i < 16 && QApplication::activePopupWidget(); ++i) {
        QApplication::activePopupWidget()->close();
    }
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QDialog*>(window);
        if (dialog && dialog->isVisible() && dialog->isModal()) {
            // This hides the dialog and tells its loop to stop; the exec() calls themselves return
            // later, the innermost first, once control is back in their loops.
            dialog->reject();
        }
    }
}

MessageResult QtUi::showMessage(const Message& message) {
    if (unattended_) {
        return unattendedAnswer(message.buttons);
    }
    // Texts keep their CR LF pairs; Qt breaks lines at the LF alone.
    QString body = toQString(message.text);
    body.remove(QLatin1Char('\r'));
    QMessageBox box(iconOf(message.icon), toQString(message.caption), body,
                    buttonsOf(message.buttons), parent_);
    if (message.defaultButton) {
        box.setDefaultButton(buttonOf(*message.defaultButton));
    }
    const int button = box.exec();
    // Closed because the program is ending, whatever button that counts as.
    return unattended_ ? unattendedAnswer(message.buttons) : resultOf(button);
}

// Returns a position in choice.answers: with three answers, a click on the second gives 1.
int QtUi::choose(const Choice& choice) {
    if (unattended_) {
        return choice.unattendedAnswer;
    }
    QString body = toQString(choice.text);
    body.remove(QLatin1Char('\r'));
    QMessageBox box(iconOf(choice.icon), toQString(choice.caption), body, QMessageBox::NoButton,
                    parent_);
    std::vector<QPushButton*> buttons;
    for (const std::string& answer : choice.answers) {
        // A name in an answer may hold "&", which Qt would take for a shortcut mark.
        QString text = toQString(answer);
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Pushed in the order of the answers, which makes a button's index its answer's. Among
        // several buttons of this role Qt picks no escape button by itself, so Escape works only
        // if one is set below.
        buttons.push_back(box.addButton(text, QMessageBox::ActionRole));
    }
    if (!buttons.empty()) {
        box.setDefaultButton(buttons.front());
        if (choice.escapeAnswer >= 0 &&
            static_cast<std::size_t>(choice.escapeAnswer) < buttons.size()) {
            box.setEscapeButton(buttons[static_cast<std::size_t>(choice.escapeAnswer)]);
        }
    }
    box.exec();
    if (unattended_) {
        return choice.unattendedAnswer;
    }
    // No match is found when the box ended without a click on one of these buttons; escapeAnswer
    // is then returned as it stands, even if it is out of range.
    const auto chosen = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    return chosen == buttons.end() ? choice.escapeAnswer
                                   : static_cast<int>(chosen - buttons.begin());
}

void QtUi::logUnattended(std::string_view line) {
    // A string_view need not end in a null, so the length is passed as the precision.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    std::fflush(stderr);
}

QString QtUi::qtFilter(const std::string& filter) {
    const QStringList parts = toQString(filter).split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts[i];
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        // Qt takes the patterns from the parentheses, so a label that has them keeps its own and
        // the pattern part goes unused.
        if (!label.contains(QLatin1Char('('))) {
            label += QStringLiteral(" (") + patterns + QLatin1Char(')');
        }
        filters.push_back(label);
    }
    return filters.join(QStringLiteral(";;"));
}

std::optional<std::string> QtUi::chooseFile(const FileBox& box) {
    if (unattended_) {
        return std::nullopt;
    }
    QFileDialog dialog(parent_, toQString(box.title), toQString(box.startFolder),
                       qtFilter(box.filter));
    const bool save = box.kind == FileBox::Kind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(box.fileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(toQString(box.defaultExtension));
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !box.confirmOverwrite);
    dialog.setOption(QFileDialog::DontUseNativeDialog, !nativeDialogs());
    if (!box.initialName.empty()) {
        dialog.selectFile(toQString(box.initialName));
    }
    if (dialog.exec() != QDialog::Accepted || unattended_ || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return chosenBytes(dialog.selectedFiles().front());
}

std::optional<std::string> QtUi::chosenBytes(const QString& path) {
    std::optional<std::string> bytes = chosenPath(path);
    // The caller gets the same empty result as from a cancelled box, so the message is the user's
    // only sign of the difference.
    if (!bytes) {
        showMessage(unclearNameMessage(toBytes(path)));
    }
    return bytes;
}

FilesChoice QtUi::chooseFiles(const FileBox& box) {
    FilesChoice choice{{}, box.filterIndex};
    if (unattended_) {
        return choice;
    }
    const QString filter = qtFilter(box.filter);
    QFileDialog dialog(parent_, toQString(box.title), toQString(box.startFolder), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(box.oneFile ? QFileDialog::ExistingFile : QFileDialog::ExistingFiles);
    dialog.setDefaultSuffix(toQString(box.defaultExtension));
    dialog.setOption(QFileDialog::DontUseNativeDialog, !nativeDialogs());
    const QStringList filters = filter.split(QStringLiteral(";;"));
    // filterIndex counts from 1: of three filters, 2 selects filters[1]. Anything outside 1 to 3
    // leaves Qt's own selection.
    if (box.filterIndex >= 1 && box.filterIndex <= filters.size()) {
        dialog.selectNameFilter(filters[box.filterIndex - 1]);
    }
    const bool accepted = dialog.exec() == QDialog::Accepted && !unattended_;
    // Read whether or not the box was accepted, so a cancelled one reports its filter as well. If
    // the name is not found, the index passed in stays.
    const qsizetype shown = filters.indexOf(dialog.selectedNameFilter());
    if (shown >= 0) {
        choice.filterIndex = static_cast<int>(shown) + 1;
    }
    if (accepted) {
        for (const QString& file : dialog.selectedFiles()) {
            // A file whose path gives no bytes is left out after its message; the others are still
            // returned.
            if (std::optional<std::string> bytes = chosenBytes(file)) {
                choice.files.push_back(std::move(*bytes));
            }
        }
    }
    return choice;
}

std::optional<std::string> QtUi::chooseFolder(const FolderBox& box) {
    if (unattended_) {
        return std::nullopt;
    }
    QFileDialog dialog(parent_, toQString(box.title), toQString(box.startFolder));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, !nativeDialogs());
    if (dialog.exec() != QDialog::Accepted || unattended_ || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return chosenBytes(dialog.selectedFiles().front());
}

std::optional<std::string> QtUi::askValue(const ValueInput& input) {
    if (unattended_) {
        return std::nullopt;
    }
    CValueInputDlg dialog(input, parent_);
    if (dialog.exec() != QDialog::Accepted || unattended_) {
        return std::nullopt;
    }
    return dialog.valueBytes();
}

// Calls nest: after true, true, false the depth is 1 and the wait cursor stays. A false without
// its true is ignored, as restoring then could remove an override cursor set elsewhere.
void QtUi::setWaitCursor(bool waiting) {
    if (waiting) {
        ++waitDepth_;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (waitDepth_ > 0) {
        --waitDepth_;
        QApplication::restoreOverrideCursor();
    }
}

} // namespace tarvo
