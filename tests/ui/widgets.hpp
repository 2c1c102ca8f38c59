#pragma once

// Finding a dialog's controls in the Qt tests.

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

} // namespace tarvo::test
