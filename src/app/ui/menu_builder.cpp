#include "app/ui/menu_builder.hpp"

#include "qt/qt_text.hpp"

#include <QAction>
#include <QKeySequence>
#include <QMenu>

namespace tarvo {

namespace {
// An item the description greys whatever its command's state.
constexpr const char* greyedProperty = "tarvoGreyed";
} // namespace

MenuBuilder::MenuBuilder(const MenuState& state, QObject* parent)
    : QObject(parent), state_(state) {}

QAction* MenuBuilder::addCommand(QMenu* menu, const MenuItem& item, MenuPlace place,
                                 QAction* before) {
    QString text = toQString(item.text);
    // The menu bar binds the keys, the first of which its items show; the
    // copies only name the key.
    if (!item.shortcut.empty() && place != MenuPlace::MenuBar) {
        text += QLatin1Char('\t') + toQString(item.shortcut);
    }
    auto* action = new QAction(text, menu);
    if (place == MenuPlace::MenuBar) {
        QList<QKeySequence> keys;
        for (std::string_view key : boundKeys(item)) {
            keys.push_back(QKeySequence(toQString(key)));
        }
        action->setShortcuts(keys);
    }
    action->setData(item.id);
    action->setProperty(greyedProperty, item.greyed);
    const int id = item.id;
    connect(action, &QAction::triggered, this, [this, id] { Q_EMIT commandTriggered(id); });
    menu->insertAction(before, action);
    return action;
}

void MenuBuilder::fill(QMenu* menu, const std::vector<MenuItem>& items, MenuPlace place) {
    if (menus_.find(menu) == menus_.end()) {
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { refresh(menu); });
        connect(menu, &QMenu::aboutToHide, this, [menu] { releaseKeys(menu); });
        // Dropping the entry with its menu lets a later menu at the same address be connected and
        // filled afresh.
        connect(menu, &QObject::destroyed, this, [this, menu] { menus_.erase(menu); });
    }
    // A reference into a std::map stays valid while the recursive fill() below inserts entries for
    // submenus.
    Filled& filled = menus_[menu];
    filled.place = place;
    // Lists wait for the entry after them, which they are shown before.
    std::size_t waiting = filled.lists.size();
    for (const MenuItem& item : items) {
        if (item.list != MenuList::None) {
            filled.lists.push_back({item.list, nullptr, {}});
            continue;
        }
        QAction* added = nullptr;
        if (item.separator) {
            added = menu->addSeparator();
        } else if (item.isPopup()) {
            QMenu* submenu = menu->addMenu(toQString(item.text));
            fill(submenu, item.submenu, place);
            added = submenu->menuAction();
            filled.popups.push_back(added);
        } else {
            added = addCommand(menu, item, place, nullptr);
        }
        // For A, list, B the list is anchored to B. Two lists in a row share one anchor and keep
        // their order, as each item is inserted directly before it. A list with nothing after it
        // keeps null, which appends.
        for (; waiting < filled.lists.size(); ++waiting) {
            filled.lists[waiting].before = added;
        }
    }
    refresh(menu);
    // The menu is still closed here, and a disabled action would ignore its shortcut until the
    // first opening.
    releaseKeys(menu);
}

void MenuBuilder::releaseKeys(QMenu* menu) {
    // A closed menu's keys always reach the controller, which refuses what
    // its rules disable then: the state read when the menu last opened may
    // be old by the time a key is pressed.
    for (QAction* action : menu->actions()) {
        if (!action->shortcut().isEmpty()) {
            action->setEnabled(true);
        }
    }
}

void MenuBuilder::refresh(QMenu* menu) {
    const auto found = menus_.find(menu);
    if (found == menus_.end()) {
        return;
    }
    Filled& filled = found->second;
    for (ListPlace& list : filled.lists) {
        for (QAction* old : list.shown) {
            menu->removeAction(old);
            // A listed popup goes with its menu, which owns its action.
            if (QMenu* submenu = old->menu()) {
                submenu->deleteLater();
            } else {
                old->deleteLater();
            }
        }
        list.shown.clear();
        for (const MenuItem& item : state_.listItems(list.list)) {
            if (item.isPopup()) {
                auto* submenu = new QMenu(toQString(item.text), menu);
                fill(submenu, item.submenu, filled.place);
                list.shown.push_back(menu->insertMenu(list.before, submenu));
            } else {
                list.shown.push_back(addCommand(menu, item, filled.place, list.before));
            }
        }
    }
    for (QAction* popup : filled.popups) {
        popup->setEnabled(state_.popupEnabled(toBytes(popup->text()), filled.place));
    }
    for (QAction* action : menu->actions()) {
        if (action->isSeparator() || action->menu() || !action->data().isValid()) {
            continue;
        }
        const int id = action->data().toInt();
        action->setEnabled(state_.enabled(id, filled.place) &&
                           !action->property(greyedProperty).toBool());
        const std::optional<bool> checked = state_.checked(id);
        action->setCheckable(checked.value_or(false));
        action->setChecked(checked.value_or(false));
    }
}

} // namespace tarvo
