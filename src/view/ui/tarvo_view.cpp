#include "view/ui/tarvo_view.hpp"

#include "platform/linux/qt_text.hpp"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionButton>
#include <QToolTip>

namespace tarvo {

SlotButton::SlotButton(CTarvoView& view, int slot) : QWidget(&view), view_(view), slot_(slot) {
    setAttribute(Qt::WA_Hover);
    hide();
}

void SlotButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool enabled = view_.slotEnabled(slot_);
    QStyleOptionButton frame;
    frame.initFrom(this);
    frame.rect = rect();
    frame.state |= view_.pressedSlot() == slot_ ? QStyle::State_Sunken : QStyle::State_Raised;
    if (!enabled) {
        frame.state &= ~QStyle::State_Enabled;
    }
    style()->drawControl(QStyle::CE_PushButtonBevel, &frame, &painter, this);

    const QIcon icon = view_.iconOf(slot_);
    const int textOnButtons = view_.settings().TextOnButtons;
    const int iconY = textOnButtons > 0 ? iconTop : (height() - iconSize) / 2;
    if (!icon.isNull()) {
        icon.paint(&painter, (width() - iconSize) / 2, iconY, iconSize, iconSize);
    }
    if (!enabled) {
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(rect(), Qt::white);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    const LaunchButton* button = view_.buttonAt(slot_);
    if (!button || textOnButtons <= 0) {
        return;
    }
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(10);
    painter.setFont(font);
    painter.setPen(enabled ? QColor(Qt::black)
                           : palette().color(QPalette::Disabled, QPalette::Text));
    for (const TextBand& band :
         textBands(height(), textOnButtons, button->buttonTextLine1(), button->buttonTextLine2())) {
        painter.drawText(QRect(0, band.top, width(), band.bottom - band.top),
                         Qt::AlignCenter | Qt::TextSingleLine, toQString(band.text));
    }
}

void SlotButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        view_.press(slot_);
    }
}

void SlotButton::mouseMoveEvent(QMouseEvent* event) {
    // Leaving the button, for the margin or a neighbour, abandons the press.
    if (view_.pressedSlot() == slot_ && !rect().contains(event->position().toPoint())) {
        view_.abandonPress();
    }
}

void SlotButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (view_.pressedSlot() == slot_ && rect().contains(event->position().toPoint())) {
        view_.release(slot_);
    } else {
        view_.abandonPress();
    }
}

bool SlotButton::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const QString tip =
            view_.settings().DisplayPopupText
                ? toQString(popupTextFor(view_.buttonAt(slot_), slot_, view_.editAsShown()))
                : QString();
        if (tip.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, this);
        }
        return true;
    }
    return QWidget::event(event);
}

CTarvoView::CTarvoView(AppState& state, Handlers handlers, QWidget* parent)
    : QWidget(parent), state_(state), handlers_(std::move(handlers)) {
    setFocusPolicy(Qt::StrongFocus);
    enabled_.fill(true);
    for (int slot = 0; slot < SLOTS_PER_CATEGORY; ++slot) {
        buttons_[static_cast<std::size_t>(slot)] = new SlotButton(*this, slot);
    }
}

QIcon CTarvoView::iconOf(int slot) {
    const LaunchButton* button = buttonAt(slot);
    return button ? icons_.iconFor(button->icon()) : icons_.emptySlot();
}

bool CTarvoView::showCategory(int index) {
    if (index < -1 || index >= MAX_CATEGORIES) {
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The source of a pending edit is shown disabled in its own category only.
    const bool sourceChosen = edit_.mode != EditMode::None && edit_.source && edit_.sourceSlot >= 0;
    if (sourceChosen && edit_.sourceCategory == state_.model.currentCategoryIndex()) {
        setSlotEnabled(edit_.sourceSlot, true);
    }
    if (index >= 0 && state_.model.category(index)) {
        state_.model.setCurrentCategoryIndex(index);
    }
    for (int slot = 0; slot < SLOTS_PER_CATEGORY; ++slot) {
        refreshSlot(slot);
    }
    if (sourceChosen && edit_.sourceCategory == state_.model.currentCategoryIndex()) {
        setSlotEnabled(edit_.sourceSlot, false);
    }
    layoutGrid();
    QApplication::restoreOverrideCursor();
    if (handlers_.categoryShown) {
        handlers_.categoryShown();
    }
    return true;
}

void CTarvoView::refreshSlot(int slot) {
    if (slot >= 0 && slot < SLOTS_PER_CATEGORY) {
        button(slot)->update();
    }
}

void CTarvoView::setSlotEnabled(int slot, bool enabled) {
    if (slot >= 0 && slot < SLOTS_PER_CATEGORY) {
        enabled_[static_cast<std::size_t>(slot)] = enabled;
        refreshSlot(slot);
    }
}

void CTarvoView::layoutGrid() {
    auto* frame = qobject_cast<QMainWindow*>(window());
    if (layingOut_ || state_.closingMainWindow || !frame) {
        return;
    }
    layingOut_ = true;
    // The main window's own size counts; the window manager's frame is its own.
    WindowMetrics metrics;
    const QScreen* screen = frame->screen();
    const int decoration = frame->frameGeometry().height() - frame->height();
    metrics.maximizedHeight = (screen ? screen->availableGeometry().height() : 10000) - decoration;
    metrics.menuHeight =
        frame->menuBar() && frame->menuBar()->isVisible() ? frame->menuBar()->height() : 0;
    const int slots = slotsInUse(state_.model);
    for (int pass = 0; pass < layoutPasses(state_.settings); ++pass) {
        layout_.frameWidth = frame->width();
        layout_.frameHeight = frame->height();
        const LayoutPass result = layoutPass(layout_, state_.settings, slots, metrics);
        if (result.outerWidth && result.outerHeight &&
            (frame->width() != *result.outerWidth || frame->height() != *result.outerHeight)) {
            requestedWindowSize_ = QSize(*result.outerWidth, *result.outerHeight);
            frame->resize(requestedWindowSize_);
        }
    }
    for (int slot = 0; slot < SLOTS_PER_CATEGORY; ++slot) {
        const std::optional<CellRect> cell = cellOf(layout_, state_.settings, slot);
        SlotButton* b = button(slot);
        if (cell) {
            b->setGeometry(cell->x, cell->y, cell->width, cell->height);
            b->show();
        } else {
            b->hide();
        }
    }
    layingOut_ = false;
}

void CTarvoView::refitRows() {
    if (rowsNeedRefit(layout_, state_.settings, state_.model.lastUsedSlot(-1))) {
        layoutGrid();
    }
}

int CTarvoView::slotAt(const QPoint& point) const {
    for (int slot = 0; slot < SLOTS_PER_CATEGORY; ++slot) {
        const SlotButton* b = button(slot);
        if (b->isVisible() && b->geometry().contains(point)) {
            return slot;
        }
    }
    return -1;
}

void CTarvoView::press(int slot) {
    pressedSlot_ = slot;
    refreshSlot(slot);
}

void CTarvoView::release(int slot) {
    pressedSlot_ = -1;
    refreshSlot(slot);
    if (handlers_.click) {
        handlers_.click(slot);
    }
}

void CTarvoView::abandonPress() {
    const int slot = pressedSlot_;
    pressedSlot_ = -1;
    refreshSlot(slot);
}

void CTarvoView::stepCategory(int step) {
    const int count = state_.model.categoryCount();
    const int next = (state_.model.currentCategoryIndex() + step + count) % count;
    showCategory(next);
    if (handlers_.sound) {
        handlers_.sound("Change Category");
    }
}

PendingEdit CTarvoView::editAsShown() const {
    PendingEdit shown = edit_;
    if (shown.sourceCategory != state_.model.currentCategoryIndex()) {
        shown.sourceSlot = -1; // the source lies in another category
    }
    return shown;
}

bool CTarvoView::cancelPendingEdit() {
    const std::optional<int> enable = cancelEdit(edit_, state_.model.currentCategoryIndex());
    if (!enable) {
        return false;
    }
    setSlotEnabled(*enable, true);
    for (int slot = 0; slot < SLOTS_PER_CATEGORY; ++slot) {
        refreshSlot(slot);
    }
    if (handlers_.editCancelled) {
        handlers_.editCancelled();
    }
    return true;
}

void CTarvoView::keyPressEvent(QKeyEvent* event) {
    const bool several = state_.model.categoryCount() > 1;
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Home:
        if (cancelPendingEdit()) {
            return;
        }
        break;
    case Qt::Key_Up:
    case Qt::Key_PageUp:
        if (several) {
            stepCategory(-1);
            return;
        }
        break;
    case Qt::Key_Down:
    case Qt::Key_PageDown:
        if (several) {
            stepCategory(1);
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void CTarvoView::mousePressEvent(QMouseEvent* event) {
    // The buttons take their own presses; what reaches the view is the
    // background between and around them.
    if (event->button() == Qt::RightButton && handlers_.backgroundMenu) {
        handlers_.backgroundMenu(event->globalPosition().toPoint());
        return;
    }
    QWidget::mousePressEvent(event);
}

void CTarvoView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layout_.clientWidth = width();
    layout_.clientHeight = height();
}

} // namespace tarvo
