// The baseline of the start-up benchmark: a Qt Widgets program that shows
// one main window of the program's first size and ends once it is painted,
// the way the program ends under the benchmark's switch.

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

namespace {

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

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(640, 160);
    window.show();
    new QuitAfterNextPaint;
    return QApplication::exec();
}
