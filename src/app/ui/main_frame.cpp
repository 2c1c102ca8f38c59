#include "app/ui/main_frame.hpp"

#include <QAction>
#include <QCloseEvent>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace tarvo {

namespace {
QString text(const std::string& value) {
    return QString::fromLocal8Bit(value.data(), static_cast<qsizetype>(value.size()));
}
} // namespace

CMainFrame::CMainFrame(Handlers handlers)
    : handlers_(std::move(handlers)),
      configurations_(menuBar()->addMenu(QStringLiteral("Confi&gurations"))),
      help_(menuBar()->addMenu(QStringLiteral("&Help"))) {
    setWindowIcon(QIcon(QStringLiteral(":/icons/tarvo.svg")));
    setCentralWidget(new QWidget(this));
    resize(640, 160);
    // The enabling of Save and Delete is read when the popup opens.
    connect(configurations_, &QMenu::aboutToShow, this, &CMainFrame::configurationsChanged);
    fill(help_, helpMenu());
    configurationsChanged();
    refreshCaption();
}

bool CMainFrame::takeSkipNextActivation() {
    const bool skip = skipNextActivation_;
    skipNextActivation_ = false;
    return skip;
}

void CMainFrame::fill(QMenu* menu, const std::vector<MenuItem>& items) {
    menu->clear();
    for (const MenuItem& item : items) {
        if (item.separator) {
            menu->addSeparator();
            continue;
        }
        // The text may name its key after a tab; the key itself is set apart.
        const QStringList parts = text(item.text).split(QLatin1Char('\t'));
        if (!item.submenu.empty()) {
            fill(menu->addMenu(parts.front()), item.submenu);
            continue;
        }
        QAction* action = menu->addAction(parts.front());
        if (parts.size() > 1) {
            action->setShortcut(QKeySequence(parts[1]));
        }
        action->setEnabled(item.enabled);
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
        const int id = item.id;
        connect(action, &QAction::triggered, this, [this, id] {
            if (handlers_.command) {
                handlers_.command(id);
            }
        });
    }
}

void CMainFrame::modelReplaced() {
    refreshCaption();
    configurationsChanged();
}

void CMainFrame::configurationsChanged() {
    if (handlers_.configurationsMenu) {
        fill(configurations_, handlers_.configurationsMenu());
    }
}

void CMainFrame::rebuildMenus() {
    configurationsChanged();
}

void CMainFrame::refreshCaption() {
    setWindowTitle(handlers_.caption ? text(handlers_.caption()) : QStringLiteral("TARVO"));
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (handlers_.closing) {
        handlers_.closing();
    }
    event->accept();
}

} // namespace tarvo
