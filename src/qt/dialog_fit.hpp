#pragma once

class QDialog;
class QLineEdit;
class QString;
class QWidget;

namespace tarvo {

// The width a window needs for its whole title in the title bar: the text in
// a bold title font, with room for the window's icon and buttons beside it.
int titleBarWidth(const QWidget* window, const QString& title);

// Keeps the dialog at least as wide as its title needs, whenever it is shown
// or its title changes, so that the window manager never cuts the title.
void fitToTitle(QDialog* dialog);

// Gives a read-only field the look of one (the window's background behind
// its text), so that it does not invite typing that it ignores.
void showReadOnly(QLineEdit* field);

} // namespace tarvo
