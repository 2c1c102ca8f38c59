#pragma once

#include "model/ui.hpp"

#include <QPointer>
#include <QWidget>

namespace tarvo {

// The core's user interface as Qt dialogs over the main window.
class QtUi final : public Ui {
public:
    void setParentWindow(QWidget* window) { parent_ = window; }

    MessageResult showMessage(const Message& message) override;
    std::optional<std::string> chooseFile(const FileBox& box) override;
    std::optional<std::string> askValue(const ValueInput& input) override;
    void setWaitCursor(bool waiting) override;

    // "Label (*.a)|*.a|Other (*.b)|*.b|" as Qt's ";;"-separated filters.
    static QString qtFilter(const std::string& filter);

private:
    QPointer<QWidget> parent_;
    int waitDepth_ = 0;
};

} // namespace tarvo
