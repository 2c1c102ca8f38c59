#pragma once

#include "tutorial/tutorial_form.hpp"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tarvo {

// " TARVO Tutorial -- Step %d of %d": the lesson, what to do for it, and
// Previous, Next and Cancel. Modeless, beside the main window: the user
// tries each step there while it stays open.
class CTutorialDlg final : public QDialog {
    Q_OBJECT
public:
    CTutorialDlg(TutorialForm& form, QWidget* parent);

    // Cancel, Escape and the window's close box: the tutorial ends and the
    // window goes.
    void done(int result) override;

private:
    void showStep();

    TutorialForm& form_;
    QLineEdit* lesson_;
    QPlainTextEdit* action_;
    QPushButton* previous_;
    QPushButton* next_;
    bool ended_ = false;
};

// Shows the open tutorial's window over `parent`, making it when there is
// none yet, and brings it to the front; returns at once.
void showTutorialDialog(TutorialForm& form, QWidget* parent);

} // namespace tarvo
