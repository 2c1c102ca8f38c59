#pragma once

#include "model/desktop_entry.hpp"
#include "model/launch_button.hpp"

#include <QHash>
#include <QIcon>
#include <QString>

namespace tarvo {

// The icons buttons are drawn with, looked up once per (file, index) or
// built-in role and kept. Built-in roles take the icon theme's picture when
// it has one and the program's own otherwise, so none of them is ever null;
// a program takes the icon of the desktop entry that runs it, a desktop
// entry the icon it names, and a document the theme's picture of its type,
// else our own page with its extension on it.
class IconProvider {
public:
    QIcon iconFor(const IconSource& source);
    QIcon emptySlot();
    // Where the theme's answers to the built-in roles are kept from one
    // start to the next; none (the default) asks the theme every time.
    static void rememberThemeAnswersIn(const QString& folder);
    void clear() {
        cache_.clear();
        emptySlot_ = QIcon();
    }

private:
    QIcon builtIn(BuiltInIcon icon, char driveLetter);
    QIcon fromFile(const std::string& file, int index);
    QIcon forDocument(const QString& file);
    QIcon forEntry(const std::string& file);
    QIcon programIcon(const std::string& program);

    QHash<QString, QIcon> cache_;
    desktop::ProgramIcons programIcons_;
    QIcon emptySlot_;
    int generation_ = 0;
};

} // namespace tarvo
