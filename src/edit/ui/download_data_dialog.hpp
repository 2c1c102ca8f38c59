#pragma once

#include "edit/download_data_form.hpp"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tarvo {

class Help;

// "Application/File Download Data": the notes on where a button's program
// or file came from, with the two addresses one click from the browser.
class CDownloadDataDlg final : public QDialog {
    Q_OBJECT
public:
    CDownloadDataDlg(DownloadDataForm& form, Help* help, QWidget* parent);

private:
    void refresh();

    DownloadDataForm& form_;
    QPushButton* save_;
    QPushButton* goAuthorUrl_;
    QPushButton* goDownloadUrl_;
};

} // namespace tarvo
