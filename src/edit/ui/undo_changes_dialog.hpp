#pragma once

#include "edit/undo.hpp"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tarvo {

class Help;
class IconProvider;

// Undo Changes: the newest change of the log, taken back one at a time or
// all at once. The icons are the grid's, so a button's picture is the one
// it is drawn with.
class CUndoChangesDlg final : public QDialog {
    Q_OBJECT
public:
    CUndoChangesDlg(UndoChangesForm& form, IconProvider& icons, Help* help, QWidget* parent);
    ~CUndoChangesDlg() override;

private:
    void refresh();

    UndoChangesForm& form_;
    IconProvider& icons_;
    QLabel* description_;
    QLineEdit* category_;
    QLineEdit* buttonNumber_;
    QToolButton* buttonIcon_;
    QLineEdit* buttonText_;
    QPushButton* undo_;
};

} // namespace tarvo
