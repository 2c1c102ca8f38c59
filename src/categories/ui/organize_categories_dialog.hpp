#pragma once

#include "categories/organize_categories_form.hpp"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace tarvo {

class Help;

// " Organize Categories": the category list with moving, deleting and
// sorting; every change is made at once.
class COrganizeCategoriesDlg final : public QDialog {
    Q_OBJECT
public:
    COrganizeCategoriesDlg(OrganizeCategoriesForm& form, Help* help, QWidget* parent);

private:
    // The list as the form has it, then the buttons' enabling.
    void refill();
    void enable();

    OrganizeCategoriesForm& form_;
    QListWidget* list_;
    QPushButton* moveUp_;
    QPushButton* moveDown_;
    QPushButton* delete_;
    QPushButton* sort_;
};

} // namespace tarvo
