#pragma once

// Finding a dialog's controls and a menu's items in the Qt tests.

#include <QAction>
#include <QList>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace tarvo::test {

// The `nth` control of type T (from 0, in the order Qt lists the children)
// whose text is `text`; null when there is none.
template <typename T> T* find(QWidget& dialog, const QString& text, int nth = 0) {
    for (T* w : dialog.findChildren<T*>()) {
        if (w->text() == text && nth-- == 0) {
            return w;
        }
    }
    return nullptr;
}

// The push button of a dialog with that text (its "&" included); null when
// it has none.
inline QPushButton* pushButton(QWidget& dialog, const QString& text) {
    return find<QPushButton>(dialog, text);
}
inline QPushButton* pushButton(QWidget* dialog, const QString& text) {
    return pushButton(*dialog, text);
}

// The item with that text (its "&" included) among `actions`, or among a
// menu's or a menu bar's items; null when none has it.
inline QAction* findAction(const QList<QAction*>& actions, const QString& text) {
    for (QAction* action : actions) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}
inline QAction* findAction(const QWidget* menu, const QString& text) {
    return findAction(menu->actions(), text);
}

// The popup of a menu bar by its title; null when there is none.
inline QMenu* popupOf(const QMenuBar* bar, const QString& title) {
    QAction* top = findAction(bar, title);
    return top ? top->menu() : nullptr;
}

} // namespace tarvo::test
