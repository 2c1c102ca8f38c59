#pragma once

#include "model/ui.hpp"

#include <QDialog>
#include <QString>
#include <string>

class QLineEdit;

namespace tarvo {

// The one-line text input many commands ask with.
class CValueInputDlg final : public QDialog {
    Q_OBJECT
public:
    CValueInputDlg(const ValueInput& input, QWidget* parent);
    QString value() const;
    // The value as bytes: the given ones while the text is as it was shown
    // (a name that is not text shows escaped, and reads back as itself).
    std::string valueBytes() const;

private:
    QLineEdit* edit_;
    std::string given_;
    QString shown_;
};

} // namespace tarvo
