#pragma once

#include "starter/installed_applications_form.hpp"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tarvo {

class Help;
class IconProvider;

// Add Installed Applications: a search field over the list of installed
// applications (picture, name, the comment as a tip), several chosen with
// Ctrl and Shift, and Add. The pictures are the grid's, so an application
// shows here as its button will.
class CInstalledApplicationsDlg final : public QDialog {
    Q_OBJECT
public:
    CInstalledApplicationsDlg(InstalledApplicationsForm& form, IconProvider& icons, Help* help,
                              QWidget* parent);

private:
    void fillList();
    void takeSelection();
    void refresh();

    InstalledApplicationsForm& form_;
    IconProvider& icons_;
    QLineEdit* search_;
    QListWidget* list_;
    QLabel* status_;
    QPlainTextEdit* unlisted_;
    QPushButton* add_;
};

} // namespace tarvo
