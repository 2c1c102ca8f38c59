#pragma once

// What the floors of the start-up and show benchmarks hold: a menu bar of
// five menus and 100 tool buttons with text under one shared icon, the
// widgets of a category's window with none of the program's logic.

#include <QAction>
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

namespace tarvo::bench {

inline void addFloorWidgets(QMainWindow& window) {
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
}

} // namespace tarvo::bench
