#pragma once

#include "categories/startup_category_form.hpp"

#include <QDialog>

class QListWidget;

namespace tarvo {

// " Category Displayed at StartUp": the category list, OK and Cancel.
class CStartupCategoryDlg final : public QDialog {
    Q_OBJECT
public:
    CStartupCategoryDlg(StartupCategoryForm& form, QWidget* parent);

    void accept() override;
    // Escape and the window's close button count as Cancel.
    void reject() override;

private:
    StartupCategoryForm& form_;
    QListWidget* list_;
};

} // namespace tarvo
