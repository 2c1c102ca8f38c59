/*
 * Builds the About box: the program's icon beside three lines of text, with the two buttons below.
 * The box opens no web page itself; a press of the site button goes out as siteRequested, for
 * whoever connected to it to answer.
 */
#include "app/ui/about_dialog.hpp"

#include "app/startup.hpp"
#include "qt/dialog_fit.hpp"
#include "qt/qt_text.hpp"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarvo {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(toQString(AboutTexts::title));
    const QIcon icon(QStringLiteral(":/icons/tarvo.svg"));
    setWindowIcon(icon);
    fitToTitle(this);

    auto* picture = new QLabel(this);
    picture->setPixmap(icon.pixmap(48, 48));
    auto* lines = new QVBoxLayout;
    for (std::string_view line : {AboutTexts::versionLine, AboutTexts::line1, AboutTexts::line2}) {
        lines->addWidget(new QLabel(toQString(line), this));
    }
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(lines);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok =
        buttons->addButton(toQString(AboutTexts::okButton), QDialogButtonBox::AcceptRole);
    // ActionRole keeps this button out of the button box's accepted signal, so pressing it leaves
    // the box open; only OK, the default button, is wired to close it.
    QPushButton* site =
        buttons->addButton(toQString(AboutTexts::siteButton), QDialogButtonBox::ActionRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(site, &QPushButton::clicked, this, &CAboutDlg::siteRequested);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}

} // namespace tarvo
