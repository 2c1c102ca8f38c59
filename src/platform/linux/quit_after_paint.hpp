#pragma once

// For the start-up benchmark: ends the program (exit code 0) once the next
// paint of any widget has finished, so that a start can be timed as a whole
// process. Header only, so the benchmark's bare Qt program uses it without
// linking anything of ours.

#include <QApplication>
#include <QEvent>
#include <QTimer>

namespace tarvo {

class QuitAfterNextPaint final : public QObject {
public:
    QuitAfterNextPaint() : QObject(qApp) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            qApp->removeEventFilter(this);
            // Queued, so the paint under way finishes first.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace tarvo
