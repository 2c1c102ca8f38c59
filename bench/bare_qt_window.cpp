// The baseline of the start-up benchmark: a Qt Widgets program that shows
// one main window of the program's first size and ends once it is painted,
// the way the program ends under the benchmark's switch.

#include "qt/quit_after_paint.hpp"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    window.resize(640, 160);
    window.show();
    tarvo::endOncePainted(window);
}
