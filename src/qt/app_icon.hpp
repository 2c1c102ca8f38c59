#pragma once

// The program's own icon, for its windows and the tray.

#include "qt/prerendered_picture.hpp"

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace tarvo {

// res/icons/tarvo.svg as the pictures rendered from it at the sizes window
// managers and trays ask for, 16-64 pixels (res/icons/app/tarvo-N.png):
// decoding them costs the start a fraction of what rendering the drawing at
// each size does, and the window keeps no larger ones in memory.
inline QIcon appIcon() {
    static const QIcon icon = [] {
        QIcon made;
        for (const int size : {16, 24, 32, 48, 64}) {
            const QImage image = readPng(QStringLiteral(":/icons/app/tarvo-%1.png").arg(size));
            if (!image.isNull()) {
                made.addPixmap(QPixmap::fromImage(image));
            }
        }
        return made;
    }();
    return icon;
}

} // namespace tarvo
