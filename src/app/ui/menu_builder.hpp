#pragma once

#include "app/menus.hpp"

#include <QObject>
#include <map>
#include <vector>

class QAction;
class QMenu;

namespace tarvo {

// Makes Qt menus from the core's descriptions once, and reads their
// enabling, check marks and lists from the controller each time one opens.
class MenuBuilder final : public QObject {
    Q_OBJECT
public:
    MenuBuilder(const MenuState& state, QObject* parent);

    // Fills `menu` with `items`. Keys are bound in the menu bar only; the
    // copies name them.
    void fill(QMenu* menu, const std::vector<MenuItem>& items, MenuPlace place);
    // Brings a menu up to date, as its opening does.
    void refresh(QMenu* menu);

Q_SIGNALS:
    void commandTriggered(int id);

private:
    struct ListPlace {
        MenuList list = MenuList::None;
        // The list's items go before this action; null: at the end.
        QAction* before = nullptr;
        std::vector<QAction*> shown;
    };
    struct Filled {
        MenuPlace place = MenuPlace::MenuBar;
        std::vector<ListPlace> lists;
        // The popups of the description, which the rules enable by title
        // (those of the lists are the user's names).
        std::vector<QAction*> popups;
    };

    // Enables the actions with keys of a menu that is not shown.
    static void releaseKeys(QMenu* menu);
    QAction* addCommand(QMenu* menu, const MenuItem& item, MenuPlace place, QAction* before);

    const MenuState& state_;
    std::map<QMenu*, Filled> menus_;
};

} // namespace tarvo
