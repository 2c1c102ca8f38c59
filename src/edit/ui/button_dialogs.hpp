#pragma once

#include "edit/button_forms.hpp"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace tarvo {

class Help;

// " Button Properties": everything the user can set on one button.
class CButtonPropertiesDlg final : public QDialog {
    Q_OBJECT
public:
    CButtonPropertiesDlg(ButtonPropertiesForm& form, Help* help, QWidget* parent);

private:
    // What the user types in the field goes to the form (textEdited: not the
    // field's own filling).
    void bindTyped(QLineEdit* edit, std::function<void(std::string_view)> set);
    void refresh();
    void browseDirectory();

    ButtonPropertiesForm& form_;
    QLineEdit* popupText_;
    QLineEdit* directory_;
    QToolButton* directoryClear_;
    QLineEdit* soundFile_;
    QToolButton* play_;
    QToolButton* soundClear_;
    QToolButton* icon_;
    QPushButton* apply_;
};

// " Button Text": the two lines drawn on a button, applied as they are typed.
class CButtonTextDlg final : public QDialog {
    Q_OBJECT
public:
    CButtonTextDlg(ButtonTextForm& form, QWidget* parent);

    // Cancel, Esc and closing the window put the text back.
    void reject() override;

private:
    ButtonTextForm& form_;
};

// " Button Usage": when the button was made, last launched, and how often.
class CButtonUsageDlg final : public QDialog {
    Q_OBJECT
public:
    CButtonUsageDlg(const ButtonUsage& usage, QWidget* parent);
};

} // namespace tarvo
