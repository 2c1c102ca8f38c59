#pragma once

#include "categories/organize_favorites_form.hpp"

#include <QDialog>

class QDragEnterEvent;
class QDropEvent;
class QListWidget;
class QPushButton;

namespace tarvo {

class Help;

// " Organize Favorites Menu": the favorites tree as an indented list, with
// the buttons that move, add, delete, rename and edit its entries. Files
// dropped onto it become new items.
class COrganizeFavoritesDlg final : public QDialog {
    Q_OBJECT
public:
    COrganizeFavoritesDlg(OrganizeFavoritesForm& form, Help* help, QWidget* parent);

    // Cancel, Escape and the close box ask about unsaved changes first.
    void reject() override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The list as the form has it, its scroll position kept, then the
    // buttons' enabling.
    void refill();
    void enable();
    // A button that runs `action` on the form and shows the result.
    QPushButton* button(const char* text, void (OrganizeFavoritesForm::*action)());

    OrganizeFavoritesForm& form_;
    QListWidget* list_;
    QPushButton* moveUp_;
    QPushButton* moveDown_;
    QPushButton* top_;
    QPushButton* bottom_;
    QPushButton* moveUpLevel_;
    QPushButton* moveDownLevel_;
    QPushButton* addAbove_;
    QPushButton* addBelow_;
    QPushButton* delete_;
    QPushButton* rename_;
    QPushButton* properties_;
    QPushButton* save_;
};

} // namespace tarvo
