#pragma once

#include "app/menus.hpp"
#include "model/view_events.hpp"

#include <QMainWindow>
#include <functional>

class QMenu;

namespace tarvo {

// The main window: the menu bar and, in the middle, the button grid.
class CMainFrame final : public QMainWindow, public ViewEvents {
    Q_OBJECT
public:
    // What the window asks of the application.
    struct Handlers {
        std::function<void(int)> command;
        std::function<std::vector<MenuItem>()> configurationsMenu;
        std::function<std::string()> caption;
        std::function<void()> closing;
    };

    explicit CMainFrame(Handlers handlers);

    // Set by help calls so the activation change they cause is not taken
    // as the user's.
    void skipNextActivation() { skipNextActivation_ = true; }
    bool takeSkipNextActivation();

    void modelReplaced() override;
    void configurationsChanged() override;
    void refreshCaption() override;
    void rebuildMenus() override;

    QMenu* configurationsPopup() const { return configurations_; }
    QMenu* helpPopup() const { return help_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void fill(QMenu* menu, const std::vector<MenuItem>& items);

    Handlers handlers_;
    QMenu* configurations_;
    QMenu* help_;
    bool skipNextActivation_ = false;
};

} // namespace tarvo
