#pragma once

#include "model/ui.hpp"

#include <QDialog>

class QLineEdit;

namespace tarvo {

// The one-line text input many commands ask with.
class CValueInputDlg final : public QDialog {
    Q_OBJECT
public:
    CValueInputDlg(const ValueInput& input, QWidget* parent);
    QString value() const;

private:
    QLineEdit* edit_;
};

} // namespace tarvo
