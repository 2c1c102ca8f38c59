// The floor of the show benchmark: a window made once and kept hidden, shown
// and hidden again by the benchmark's click, with none of the program's
// logic. By default the start-up benchmark's widget floor (a main window with
// a menu bar of five menus and 100 tool buttons with text under one shared
// icon); with --bare a bare main window. It reports its shows as the program
// does (src/qt/show_report.hpp).

#include "floor_widgets.hpp"
#include "qt/show_report.hpp"

#include <QApplication>
#include <QMainWindow>
#include <cstring>

int main(int argc, char** argv) {
    const bool bare = argc > 1 && std::strcmp(argv[1], "--bare") == 0;
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Show floor"));
    if (bare) {
        window.resize(640, 160);
    } else {
        tarvo::bench::addFloorWidgets(window);
    }
    // Hidden, as the program waits in the tray; the click shows and hides it.
    tarvo::reportShowsIfAsked(window, [&window] {
        if (window.isVisible()) {
            window.hide();
        } else {
            window.show();
            window.raise();
            window.activateWindow();
        }
    });
    return QApplication::exec();
}
