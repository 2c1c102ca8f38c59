#pragma once

#include "icons/select_icons_form.hpp"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace tarvo {

class Help;
class IconProvider;

// Select Icons: the icons of a file, a folder of icon files or the icon
// theme on the left, the buttons of the current category on the right, and
// "----->" between them. The icons are the grid's, so a button shows here as
// it is drawn there. Files dropped on it are taken as by "Files...".
class CSelectIconsDlg final : public QDialog {
    Q_OBJECT
public:
    CSelectIconsDlg(SelectIconsForm& form, IconProvider& icons, Help* help, QWidget* parent);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void fillIcons();
    void fillButtons();
    void refresh();

    SelectIconsForm& form_;
    IconProvider& icons_;
    QLineEdit* source_;
    QLineEdit* search_;
    QListWidget* iconList_;
    QListWidget* buttonList_;
    QToolButton* iconPreview_;
    QToolButton* buttonPreview_;
    QPushButton* apply_;
    QPushButton* previous_;
    QPushButton* next_;
};

} // namespace tarvo
