#pragma once

#include "view/button_layout_form.hpp"

#include <QDialog>

class QRadioButton;
class QSpinBox;

namespace tarvo {

class Help;

// " Customize Button Layout": the rules for rows and buttons per row.
class CButtonLayoutDlg final : public QDialog {
    Q_OBJECT
public:
    CButtonLayoutDlg(ButtonLayoutForm& form, Help* help, QWidget* parent);

private:
    void refresh();

    ButtonLayoutForm& form_;
    QRadioButton* rowsVariable_;
    QRadioButton* rowsFitted_;
    QRadioButton* rowsUser_;
    QRadioButton* columnsVariable_;
    QRadioButton* columnsFitted_;
    QRadioButton* columnsUser_;
    QSpinBox* rows_;
    QSpinBox* columns_;
};

} // namespace tarvo
