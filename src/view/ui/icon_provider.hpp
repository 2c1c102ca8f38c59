#pragma once

#include "model/launch_button.hpp"

#include <QHash>
#include <QIcon>
#include <QString>

namespace tarvo {

// The icons buttons are drawn with, looked up once per (file, index) or
// built-in role and kept.
class IconProvider {
public:
    QIcon iconFor(const IconSource& source);
    QIcon emptySlot();
    void clear() { cache_.clear(); }

private:
    QIcon builtIn(BuiltInIcon icon, char driveLetter);
    QIcon fromFile(const QString& file, int index);
    QIcon forDocument(const QString& file);

    QHash<QString, QIcon> cache_;
};

} // namespace tarvo
