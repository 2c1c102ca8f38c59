// The second floor of the start-up benchmark: what any window of a category's
// size costs, with none of the program's logic. A main window with a menu bar
// of five menus and 100 tool buttons with text under one shared icon. Under
// the benchmark's switch it ends at its first paint on the screen, the way
// the program does.

#include "qt/quit_after_paint.hpp"

#include <QAction>
#include <QApplication>
#include <QColor>
#include <QGridLayout>
#include <QIcon>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Widget floor"));

    const QStringList menus = {QStringLiteral("&File"), QStringLiteral("&Edit"),
                               QStringLiteral("&View"), QStringLiteral("&Category"),
                               QStringLiteral("&Help")};
    for (const QString& title : menus) {
        QMenu* menu = window.menuBar()->addMenu(title);
        for (int item = 1; item <= 8; ++item) {
            menu->addAction(QStringLiteral("Item %1").arg(item));
        }
    }

    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(40, 110, 200));
        painter.drawRoundedRect(2, 2, 28, 28, 6, 6);
    }
    const QIcon icon(picture);

    auto* grid = new QWidget;
    auto* layout = new QGridLayout(grid);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int slot = 0; slot < 100; ++slot) {
        auto* button = new QToolButton;
        button->setIcon(icon);
        button->setIconSize(QSize(32, 32));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setText(QStringLiteral("Button %1").arg(slot + 1));
        button->setFixedSize(72, 60);
        layout->addWidget(button, slot / 10, slot % 10);
    }
    window.setCentralWidget(grid);
    window.show();
    if (qEnvironmentVariableIntValue("TARVO_BENCH_QUIT_AFTER_FIRST_SHOW") == 1) {
        tarvo::endOncePainted(window);
    }
    return QApplication::exec();
}
