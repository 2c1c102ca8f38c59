#pragma once

#include <QDialog>

namespace tarvo {

class Shell;
class Ui;

// The About box, with the button that opens the maker's web site.
class CAboutDlg final : public QDialog {
    Q_OBJECT
public:
    CAboutDlg(Shell& shell, Ui& ui, QWidget* parent);
};

// Opens the maker's web site, telling the user when it cannot be opened.
void openMakersSite(Shell& shell, Ui& ui);

} // namespace tarvo
