#pragma once

#include "options/default_sounds_form.hpp"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tarvo {

class Help;

// "Default Sounds for Button Actions": a sound file for every action.
class CDefaultSoundsDlg final : public QDialog {
    Q_OBJECT
public:
    CDefaultSoundsDlg(DefaultSoundsForm& form, Help* help, std::string_view actionName,
                      QWidget* parent);

private:
    void refresh();
    void showRow(int row);

    DefaultSoundsForm& form_;
    QTreeWidget* list_;
    QLineEdit* file_;
    QPushButton* browse_;
    QPushButton* play_;
    QPushButton* remove_;
    QPushButton* useDefault_;
};

} // namespace tarvo
