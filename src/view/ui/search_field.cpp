#include "view/ui/search_field.hpp"

#include "qt/qt_text.hpp"
#include "qt/whats_this.hpp"
#include "view/ui/icon_provider.hpp"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace tarvo {

SearchField::SearchField(QWidget* grid, IconProvider& icons)
    // A popup of its own, so it can be wider than a window docked at a side
    // edge; as a popup it takes the keys without taking the activation from
    // the window, whose deactivation rules (the roll-up) stay quiet.
    : QFrame(grid, Qt::Popup), icons_(icons), text_(new QLineEdit(this)),
      results_(new QTreeWidget(this)) {
    setObjectName(QStringLiteral("search"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);
    text_->setObjectName(QStringLiteral("searchText"));
    text_->setAccessibleName(toQString(searchFieldName));
    text_->setPlaceholderText(toQString(searchFieldName));
    text_->setClearButtonEnabled(false);
    results_->setObjectName(QStringLiteral("searchResults"));
    results_->setAccessibleName(toQString(searchListName));
    results_->setColumnCount(2);
    results_->setHeaderHidden(true);
    results_->setRootIsDecorated(false);
    results_->setUniformRowHeights(true);
    results_->setIconSize(QSize(16, 16));
    // The keys stay in the field: it moves the choice in the list.
    results_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(text_);
    layout->addWidget(results_);
    installWhatsThis(this,
                     {{text_, toQString(searchFieldHelp)}, {results_, toQString(searchListHelp)}});
    text_->installEventFilter(this);
    connect(text_, &QLineEdit::textChanged, this, [this] { refill(); });
    connect(results_, &QTreeWidget::itemActivated, this, [this] { choose(false); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Another control took the focus (a box of the program's own).
        if (isVisible() && now && now != this && !isAncestorOf(now)) {
            close();
        }
    });
    giveBackTimer_.setSingleShot(true);
    giveBackTimer_.setInterval(giveBackMilliseconds);
    connect(&giveBackTimer_, &QTimer::timeout, this, [this] { gaveBack(); });
    hide();
}

bool SearchField::open(const QString& typed) {
    if (!hooks_.allowed || !hooks_.allowed() || !hooks_.find) {
        return false;
    }
    if (results_->header()->stretchLastSection()) {
        // Laid out at the first search, not at the start: sizing the
        // columns to their contents measures the (hidden) header's titles
        // in a bold font the start would otherwise load for nothing.
        results_->header()->setStretchLastSection(false);
        results_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        results_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    }
    // It follows the window it belongs to: moved with it, shut when it hides.
    parentWidget()->window()->installEventFilter(this);
    place();
    show();
    raise();
    text_->setFocus(Qt::OtherFocusReason);
    text_->setText(typed);
    refill();
    return true;
}

void SearchField::close() {
    if (isVisible()) {
        hide();
    }
}

void SearchField::hideEvent(QHideEvent* event) {
    // However it closes (Esc, a choice, a click outside it): the grid has
    // the keys again.
    QFrame::hideEvent(event);
    text_->clear();
    found_.clear();
    results_->clear();
    if (QWidget* grid = parentWidget()) {
        QWidget* window = grid->window();
        // A box of the program's own that took the focus keeps it.
        const QWidget* focus = QApplication::focusWidget();
        const bool focusElsewhere = focus && focus->window() != window && focus->window() != this;
        grid->setFocus(Qt::OtherFocusReason);
        if (focusElsewhere || !window->isVisible() || window->isMinimized()) {
            return;
        }
        if (QGuiApplication::applicationState() == Qt::ApplicationActive) {
            // The activation the platform may have given the field goes
            // back; until the window has it, a loss the platform still
            // reports on the way is the field's.
            givingBack_ = true;
            giveBackTimer_.start();
            window->activateWindow();
        } else {
            // Another program took the activation while the field had the
            // keys: the window is told it lost it, so its rules hold.
            tellLoss();
        }
    }
}

void SearchField::tellLoss() {
    QWidget* window = parentWidget()->window();
    if (QApplication::activeWindow() == window) {
        // Qt kept it active while the field was open.
        QApplication::setActiveWindow(nullptr);
    } else if (!window->isActiveWindow()) {
        // The loss came while the field was open, and was held back.
        QEvent change(QEvent::ActivationChange);
        QCoreApplication::sendEvent(window, &change);
    }
}

void SearchField::gaveBack() {
    if (!std::exchange(givingBack_, false)) {
        return;
    }
    giveBackTimer_.stop();
    // The window did not get it back in time (another program took it): it
    // is told now of the loss it was spared, so its rules (the roll-up) hold.
    if (!isVisible() && !parentWidget()->window()->isActiveWindow()) {
        tellLoss();
    }
}

bool SearchField::holdsActivation() const {
    return isVisible() || givingBack_ || QApplication::activeWindow() == this;
}

QSize SearchField::smallest() const {
    // Room for a name of about 30 characters, a category name and the icon.
    const QFontMetrics metrics = results_->fontMetrics();
    const int chars = metrics.averageCharWidth();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, results_);
    const int width = chars * (30 + 16) + results_->iconSize().width() + scrollBar +
                      2 * results_->frameWidth() + 12 + layout()->contentsMargins().left() +
                      layout()->contentsMargins().right();
    const int rows = 6 * std::max(metrics.height() + 4, results_->iconSize().height() + 4);
    const int height = text_->sizeHint().height() + layout()->spacing() + rows +
                       2 * results_->frameWidth() + layout()->contentsMargins().top() +
                       layout()->contentsMargins().bottom();
    return {width, height};
}

void SearchField::place() {
    // Over the top of the grid and as wide as it, or wider when the grid is
    // narrow (a window docked at a side edge), on the window's screen; when
    // it does not fit to the right it opens toward the left, from the grid's
    // right edge.
    const QWidget* grid = parentWidget();
    const QSize least = smallest();
    const QRect area =
        grid->window()->screen() ? grid->window()->screen()->availableGeometry() : QRect();
    int width = std::max(grid->width() - 4, least.width());
    int height = std::max(std::min(grid->height() - 4, 220), least.height());
    if (area.isValid()) {
        width = std::min(width, area.width());
        height = std::min(height, area.height());
    }
    QPoint at = grid->mapToGlobal(QPoint(2, 2));
    if (area.isValid()) {
        if (at.x() + width > area.x() + area.width()) {
            at.setX(grid->mapToGlobal(QPoint(grid->width() - 2, 0)).x() - width);
        }
        at.setX(std::clamp(at.x(), area.x(), area.x() + area.width() - width));
        at.setY(std::clamp(at.y(), area.y(), area.y() + area.height() - height));
    }
    setGeometry(QRect(at, QSize(width, height)));
}

void SearchField::refill() {
    if (!isVisible()) {
        return;
    }
    found_ = hooks_.find(toBytes(text_->text()));
    results_->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(found_.size()));
    for (const FoundButton& row : found_) {
        auto* item = new QTreeWidgetItem(QStringList{toQString(row.name), toQString(row.category)});
        item->setIcon(0, icons_.iconFor(row.icon));
        item->setToolTip(0, toQString(row.name));
        items.push_back(item);
    }
    results_->addTopLevelItems(items);
    if (!items.isEmpty()) {
        results_->setCurrentItem(items.front());
    }
}

void SearchField::step(int rows) {
    const int count = results_->topLevelItemCount();
    if (count == 0) {
        return;
    }
    const int now = results_->indexOfTopLevelItem(results_->currentItem());
    const int next = std::clamp(now + rows, 0, count - 1);
    results_->setCurrentItem(results_->topLevelItem(next));
}

void SearchField::choose(bool showIt) {
    const int row = results_->indexOfTopLevelItem(results_->currentItem());
    if (row < 0 || row >= static_cast<int>(found_.size())) {
        return;
    }
    const ButtonLocation where = found_[static_cast<std::size_t>(row)].where;
    // Closed first: a launch may open a box, a show moves the focus.
    close();
    const auto& hook = showIt ? hooks_.show : hooks_.launch;
    if (hook) {
        hook(where);
    }
}

bool SearchField::eventFilter(QObject* watched, QEvent* event) {
    if (watched != text_) {
        QWidget* window = parentWidget()->window();
        if (watched == window && event->type() == QEvent::ActivationChange &&
            window->isActiveWindow() && givingBack_) {
            givingBack_ = false;
            giveBackTimer_.stop();
        } else if (isVisible() && watched == window) {
            if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
                place();
            } else if (event->type() == QEvent::Hide) {
                close();
            }
        }
        return QFrame::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress) {
        return QFrame::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const int page =
        std::max(1, results_->viewport()->height() / std::max(1, results_->sizeHintForRow(0)));
    switch (key->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Up:
        step(-1);
        return true;
    case Qt::Key_Down:
        step(1);
        return true;
    case Qt::Key_PageUp:
        step(-page);
        return true;
    case Qt::Key_PageDown:
        step(page);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose((key->modifiers() & Qt::AltModifier) != 0);
        return true;
    default:
        return QFrame::eventFilter(watched, event);
    }
}

} // namespace tarvo
