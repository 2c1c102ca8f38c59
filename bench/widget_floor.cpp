// The second floor of the start-up benchmark: what any window of a category's
// size costs, with none of the program's logic. A main window with a menu bar
// of five menus and 100 tool buttons with text under one shared icon. Under
// the benchmark's switch it ends at its first paint on the screen, the way
// the program does.

#include "floor_widgets.hpp"
#include "qt/quit_after_paint.hpp"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Widget floor"));

    tarvo::bench::addFloorWidgets(window);
    window.show();
    if (qEnvironmentVariableIntValue("TARVO_BENCH_QUIT_AFTER_FIRST_SHOW") == 1) {
        tarvo::endOncePainted(window);
    }
    return QApplication::exec();
}
