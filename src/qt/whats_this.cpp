#include "qt/whats_this.hpp"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QWidget>

namespace tarvo {

namespace {

// The control a help request is about: the widget itself or the nearest of
// its parents inside the dialog that has a help text, so a radio button can
// share the text of its group.
QWidget* helpTarget(QWidget* widget, const QWidget* dialog) {
    for (QWidget* w = widget; w != nullptr && w != dialog; w = w->parentWidget()) {
        if (!w->whatsThis().isEmpty()) {
            return w;
        }
    }
    return nullptr;
}

bool isPlainF1(const QEvent* event) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    return key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier;
}

QPoint middleOf(const QWidget* control) {
    return control->mapToGlobal(control->rect().center());
}

// Asks the control to show its own text, so it goes the same way as Qt's
// What's This mode.
void showHelpOf(QWidget* control, const QPoint& globalPos) {
    QHelpEvent request(QEvent::WhatsThis, control->mapFromGlobal(globalPos), globalPos);
    QCoreApplication::sendEvent(control, &request);
}

// Sits on the dialog and sees the F1 presses and context-menu requests that
// no control took for itself: a line edit keeps its own edit menu.
class WhatsThisFilter final : public QObject {
public:
    explicit WhatsThisFilter(QWidget* dialog) : QObject(dialog), dialog_(dialog) {
        setObjectName(name());
    }

    static QString name() { return QStringLiteral("tarvoWhatsThis"); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != dialog_) {
            return false;
        }
        switch (event->type()) {
        case QEvent::ShortcutOverride:
            // F1 belongs to the control here, not to the program's Help
            // Topics shortcut.
            if (isPlainF1(event) && helpTarget(dialog_->focusWidget(), dialog_) != nullptr) {
                event->accept();
                return true;
            }
            return false;
        case QEvent::KeyPress:
            if (isPlainF1(event)) {
                if (QWidget* control = helpTarget(dialog_->focusWidget(), dialog_)) {
                    showHelpOf(control, middleOf(control));
                    return true;
                }
            }
            return false;
        case QEvent::ContextMenu: {
            const auto* request = static_cast<const QContextMenuEvent*>(event);
            const bool byKey = request->reason() == QContextMenuEvent::Keyboard;
            QWidget* origin = byKey
                                  ? dialog_->focusWidget()
                                  : dialog_->childAt(dialog_->mapFromGlobal(request->globalPos()));
            if (QWidget* control = helpTarget(origin, dialog_)) {
                showHelpOf(control, byKey ? middleOf(control) : request->globalPos());
                return true;
            }
            return false;
        }
        default:
            return false;
        }
    }

private:
    QWidget* dialog_;
};

} // namespace

void installWhatsThis(QWidget* dialog, std::initializer_list<std::pair<QWidget*, QString>> table) {
    for (const auto& [control, text] : table) {
        control->setWhatsThis(text);
    }
    if (dialog->findChild<QObject*>(WhatsThisFilter::name(), Qt::FindDirectChildrenOnly) ==
        nullptr) {
        dialog->installEventFilter(new WhatsThisFilter(dialog));
    }
}

} // namespace tarvo
