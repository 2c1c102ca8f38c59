#include "app/ui/main_frame.hpp"

#include "platform/linux/qt_text.hpp"
#include "view/ui/tarvo_view.hpp"

#include <QAction>
#include <QCloseEvent>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace tarvo {

CMainFrame::CMainFrame(Handlers handlers)
    : handlers_(std::move(handlers)), clock_(new QTimer(this)) {
    clock_->setInterval(1000);
    connect(clock_, &QTimer::timeout, this, &CMainFrame::onTick);
    clock_->start();
    setWindowIcon(QIcon(QStringLiteral(":/icons/tarvo.svg")));
    setCentralWidget(new QWidget(this));
    resize(640, 160);
    const std::array<std::pair<Popup, QString>, 4> titles = {{
        {Popup::Setup, QStringLiteral("&Setup")},
        {Popup::Configurations, QStringLiteral("Confi&gurations")},
        {Popup::Open, QStringLiteral("&Open")},
        {Popup::Help, QStringLiteral("&Help")},
    }};
    for (const auto& [which, title] : titles) {
        QMenu* menu = menuBar()->addMenu(title);
        popups_[static_cast<std::size_t>(which)] = menu;
        // Enabling and check marks are read when the popup opens.
        const Popup popupId = which;
        connect(menu, &QMenu::aboutToShow, this, [this, popupId] { rebuild(popupId); });
        rebuild(which);
    }
    refreshCaption();
}

void CMainFrame::rebuild(Popup which) {
    if (handlers_.menu) {
        fill(popup(which), handlers_.menu(which));
    }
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
        const QStringList parts = toQString(item.text).split(QLatin1Char('\t'));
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

void CMainFrame::setView(CTarvoView* view) {
    view_ = view;
    setCentralWidget(view);
    view->setFocus();
}

void CMainFrame::redrawSlot(int slot) {
    if (view_) {
        view_->refreshSlot(slot);
    }
}

void CMainFrame::showCurrentCategory() {
    if (view_) {
        view_->showCategory(-1);
    }
}

void CMainFrame::categoryLoaded(int loaded, int) {
    categoriesRead_ = loaded;
    refreshCaption();
    if (view_) {
        view_->repaint();
    }
}

void CMainFrame::onTick() {
    const QTime now = QTime::currentTime();
    // Once a minute begins, tick on the minute.
    if (!minuteTimer_ && now.second() == 0) {
        minuteTimer_ = true;
        clock_->setInterval(60000);
    }
    refreshCaption();
    if (handlers_.tick) {
        handlers_.tick(now);
    }
}

void CMainFrame::modelReplaced() {
    showCurrentCategory();
    refreshCaption();
    configurationsChanged();
}

void CMainFrame::configurationsChanged() {
    rebuild(Popup::Configurations);
}

void CMainFrame::rebuildMenus() {
    for (Popup which : {Popup::Setup, Popup::Configurations, Popup::Open, Popup::Help}) {
        rebuild(which);
    }
}

void CMainFrame::refreshCaption() {
    if (!handlers_.caption) {
        return;
    }
    if (const std::optional<std::string> caption = handlers_.caption(categoriesRead_)) {
        setWindowTitle(toQString(*caption));
    }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (handlers_.closing) {
        handlers_.closing();
    }
    event->accept();
}

} // namespace tarvo
