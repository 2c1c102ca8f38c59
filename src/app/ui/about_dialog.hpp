#pragma once

#include <QDialog>

namespace tarvo {

// The About box, with the button that opens the maker's web site.
class CAboutDlg final : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent);

Q_SIGNALS:
    // "Norvane Software &Website" was pressed.
    void siteRequested();
};

} // namespace tarvo
