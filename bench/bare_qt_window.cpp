// The first floor of the start-up benchmark: a Qt Widgets program that shows
// one main window of the program's first size. Under the benchmark's switch
// it ends at its first paint on the screen, the way the program does.

#include "qt/quit_after_paint.hpp"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(640, 160);
    window.show();
    if (qEnvironmentVariableIntValue("TARVO_BENCH_QUIT_AFTER_FIRST_SHOW") == 1) {
        tarvo::endOncePainted(window);
    }
    return QApplication::exec();
}
