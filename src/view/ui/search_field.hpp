#pragma once

#include "model/launch_model.hpp"
#include "view/button_search.hpp"

#include <QFrame>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QTreeWidget;

namespace tarvo {

class IconProvider;

// Find by typing: a field over the grid that lists the buttons of every
// category matching what is typed. It opens on the letter that started it
// and closes on Esc, on a choice, on a click outside it, or when the focus
// goes elsewhere. It is a popup window of its own, at least wide enough for
// a name, so a narrow window (docked at a side) still shows what it finds.
class SearchField final : public QFrame {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool()> allowed;
        std::function<std::vector<FoundButton>(const std::string&)> find;
        std::function<void(ButtonLocation)> launch;
        std::function<void(ButtonLocation)> show;
    };
    SearchField(QWidget* grid, IconProvider& icons);
    void setHooks(Hooks hooks) { hooks_ = std::move(hooks); }
    // Opens the field with `typed` in it; false when it may not open now.
    bool open(const QString& typed);
    void close();
    bool isOpen() const { return isVisible(); }
    // Open, giving the activation back to the window after closing, or the
    // window the platform made active last: a loss of activation by the
    // window then is the field's doing, not the user's.
    bool holdsActivation() const;
    // Over the top of the grid, as wide as it is and at least smallest(),
    // inside the window's screen.
    void place();
    QSize smallest() const;
    // The list made again: the buttons changed (a load, an edit).
    void refresh() { refill(); }

    QLineEdit* text() const { return text_; }
    QTreeWidget* results() const { return results_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // How long a closed field waits for the window to be active again; a
    // loss it spared the window meanwhile reaches it then.
    static constexpr int giveBackMilliseconds = 250;
    void gaveBack();
    // Tells the window of a loss of activation the field held back.
    void tellLoss();
    void refill();
    void choose(bool show);
    void step(int rows);

    IconProvider& icons_;
    Hooks hooks_;
    QLineEdit* text_;
    QTreeWidget* results_;
    std::vector<FoundButton> found_;
    bool givingBack_ = false;
    QTimer giveBackTimer_;
};

} // namespace tarvo
