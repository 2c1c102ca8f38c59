#include "view/ui/tarvo_view.hpp"

#include "qt/qt_text.hpp"
#include "view/button_face.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QToolTip>
#include <QWindow>
#include <algorithm>

namespace tarvo {

namespace {
int menuBarHeight(const QMainWindow& frame) {
    const auto* bar = qobject_cast<const QMenuBar*>(frame.menuWidget());
    if (!bar || !bar->isVisibleTo(&frame)) {
        return 0;
    }
    const int height = bar->heightForWidth(frame.width());
    return height > 0 ? height : bar->sizeHint().height();
}

// A slot of the grid as a screen reader sees it: a push button named by its
// button (or "Empty slot n"), its button text the description.
class SlotAccessible final : public QAccessibleWidget {
public:
    explicit SlotAccessible(SlotButton* button) : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            return slot()->accessibleText(false);
        case QAccessible::Description:
            return slot()->accessibleText(true);
        default:
            return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        if (!slot()->enabledFace()) {
            state.disabled = true;
        }
        return state;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            slot()->activate();
        } else {
            QAccessibleWidget::doAction(action);
        }
    }

private:
    SlotButton* slot() const { return static_cast<SlotButton*>(widget()); }
};

QAccessibleInterface* slotAccessibleFactory(const QString&, QObject* object) {
    if (auto* button = qobject_cast<SlotButton*>(object)) {
        return new SlotAccessible(button);
    }
    return nullptr;
}

void tellNameChanged(SlotButton* button, const SlotFace& before, const SlotFace& after) {
    if (!QAccessible::isActive()) {
        return;
    }
    if (before.name != after.name) {
        QAccessibleEvent event(button, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
    if (before.description != after.description) {
        QAccessibleEvent event(button, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}
} // namespace

SlotButton::SlotButton(CTarvoView& view, int slot) : QWidget(&view), view_(view), slot_(slot) {
    setAttribute(Qt::WA_Hover);
    // The edits send the focus to a button; the mouse leaves it where it is.
    setFocusPolicy(Qt::TabFocus);
    // Shown again by layoutGrid once the slot has a cell.
    hide();
}

void SlotButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const SlotFace& face = view_.face(slot_);
    const bool enabled = face.enabled;
    QStyleOptionButton frame;
    frame.initFrom(this);
    frame.rect = rect();
    frame.state |= view_.pressedSlot() == slot_ ? QStyle::State_Sunken : QStyle::State_Raised;
    if (!enabled) {
        frame.state &= ~QStyle::State_Enabled;
    }
    if (hasFocus()) {
        frame.state |= QStyle::State_HasFocus;
    }
    style()->drawControl(QStyle::CE_PushButtonBevel, &frame, &painter, this);
    if (hasFocus()) {
        // The keyboard's button shows, whatever the style makes of the bevel.
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }

    const QIcon icon = view_.iconOf(slot_);
    const int textOnButtons = view_.textOnButtons();
    const int iconY = textOnButtons > 0 ? iconTop : (height() - iconSize) / 2;
    if (!icon.isNull()) {
        icon.paint(&painter, (width() - iconSize) / 2, iconY, iconSize, iconSize);
    }
    if (!enabled) {
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.fillRect(rect(), Qt::white);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (!face.occupied || textOnButtons <= 0) {
        return;
    }
    const QFont font = textFont();
    painter.setFont(font);
    painter.setPen(enabled ? QColor(Qt::black)
                           : palette().color(QPalette::Disabled, QPalette::Text));
    // A line wider than the button ends in "…", its start readable, rather
    // than being cut at both edges.
    const QFontMetrics metrics(font);
    for (const TextBand& band : textBands(height(), textOnButtons, face.line1, face.line2)) {
        painter.drawText(QRect(0, band.top, width(), band.bottom - band.top),
                         Qt::AlignCenter | Qt::TextSingleLine,
                         metrics.elidedText(toQString(band.text), Qt::ElideRight, textWidth()));
    }
}

QFont SlotButton::textFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(10);
    return font;
}

int SlotButton::textWidth() const {
    // Clear of the bevel on either side.
    return std::max(0, width() - 2 * textMargin);
}

QString SlotButton::accessibleText(bool description) const {
    const SlotFace& face = view_.face(slot_);
    return toQString(description ? face.description : face.name);
}

bool SlotButton::enabledFace() const {
    return view_.face(slot_).enabled;
}

void SlotButton::activate() {
    Q_EMIT view_.slotClicked(slot_);
}

// Other presses end here as well: handed on to QWidget, a right press would reach the view and
// count as one on the background.
void SlotButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        view_.press(slot_);
    }
}

// While a button is held Qt sends the moves here even from outside the rectangle. Coming back does
// not take the press up again, since pressedSlot is -1 by then.
void SlotButton::mouseMoveEvent(QMouseEvent* event) {
    // Leaving the button, for the margin or a neighbour, abandons the press.
    if (view_.pressedSlot() == slot_ && !rect().contains(event->position().toPoint())) {
        view_.abandonPress();
    }
}

void SlotButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && rect().contains(event->position().toPoint())) {
        Q_EMIT view_.slotRightClicked(slot_, event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (view_.pressedSlot() == slot_ && rect().contains(event->position().toPoint())) {
        view_.release(slot_);
    } else {
        view_.abandonPress();
    }
}

void SlotButton::keyPressEvent(QKeyEvent* event) {
    // Space presses the focused button; every other key is the grid's.
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat()) {
        // Sent without press and release, so the button is not drawn sunken; the auto-repeat test
        // keeps a held key to one click.
        Q_EMIT view_.slotClicked(slot_);
        return;
    }
    // The base class ignores the key, which passes it to the parent view.
    QWidget::keyPressEvent(event);
}

bool SlotButton::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const QString tip = toQString(view_.face(slot_).tip);
        if (tip.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, this);
        }
        return true;
    }
    return QWidget::event(event);
}

CTarvoView::CTarvoView(QWidget* parent) : QWidget(parent) {
    static const bool accessible = [] {
        QAccessible::installFactory(slotAccessibleFactory);
        return true;
    }();
    (void)accessible;
    setFocusPolicy(Qt::StrongFocus);
    for (int slot = 0; slot < SLOTS_PER_CATEGORY; ++slot) {
        buttons_[static_cast<std::size_t>(slot)] = new SlotButton(*this, slot);
    }
}

SearchField& CTarvoView::searchField() {
    if (!search_) {
        search_ = new SearchField(this, icons_);
        search_->setHooks(searchHooks_);
    }
    return *search_;
}

void CTarvoView::setSearchHooks(SearchField::Hooks hooks) {
    searchHooks_ = std::move(hooks);
    if (search_) {
        search_->setHooks(searchHooks_);
    }
}

QIcon CTarvoView::iconOf(int slot) {
    const SlotFace& f = face(slot);
    return f.occupied ? icons_.iconFor(f.icon) : icons_.emptySlot();
}

void CTarvoView::showSlots(const std::vector<SlotFace>& faces, const GridState& grid) {
    // A window that is not on the screen yet (the start's first category)
    // shows no cursor: the wait cursor would only cost the start its theme.
    const QWindow* shown = window()->windowHandle();
    const bool waitCursor = shown && shown->isExposed();
    if (waitCursor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    for (int slot = 0; slot < SLOTS_PER_CATEGORY && slot < static_cast<int>(faces.size()); ++slot) {
        tellNameChanged(button(slot), faces_[static_cast<std::size_t>(slot)],
                        faces[static_cast<std::size_t>(slot)]);
        faces_[static_cast<std::size_t>(slot)] = faces[static_cast<std::size_t>(slot)];
        button(slot)->update();
    }
    layoutGrid(grid);
    // What an open search lists may have moved or gone.
    if (search_) {
        search_->refresh();
    }
    if (waitCursor) {
        QApplication::restoreOverrideCursor();
    }
}

void CTarvoView::setSlotFace(int slot, const SlotFace& face) {
    if (slot >= 0 && slot < SLOTS_PER_CATEGORY) {
        tellNameChanged(button(slot), faces_[static_cast<std::size_t>(slot)], face);
        faces_[static_cast<std::size_t>(slot)] = face;
        button(slot)->update();
    }
}

// The state is kept even when no layout follows: outside a main window, or when the resize below
// leads back here while layingOut_ is set.
void CTarvoView::layoutGrid(const GridState& grid) {
    grid_ = grid;
    auto* frame = qobject_cast<QMainWindow*>(window());
    if (layingOut_ || !frame) {
        return;
    }
    layingOut_ = true;
    // The main window's own size counts; the window manager's frame is its own.
    WindowMetrics metrics;
    const QScreen* screen = frame->screen();
    // With a frame 530 high around a window of 500, 30 is taken off, so a screen with 1040 free
    // leaves 1010 for the window.
    const int decoration = frame->frameGeometry().height() - frame->height();
    metrics.maximizedHeight = (screen ? screen->availableGeometry().height() : 10000) - decoration;
    const AppSettings& settings = grid_.settings;
    for (int pass = 0; pass < layoutPasses(settings); ++pass) {
        // The bar's height for the window's width as it is now (the bar may
        // wrap), whether the window has been laid out since or not.
        metrics.menuHeight = menuBarHeight(*frame);
        layout_.frameWidth = frame->width();
        layout_.frameHeight = frame->height();
        const LayoutPass result = layoutPass(layout_, settings, grid_.slotsInUse, metrics);
        if (result.outerWidth && result.outerHeight &&
            (frame->width() != *result.outerWidth || frame->height() != *result.outerHeight)) {
            // Noted before the resize, which may deliver its event at once to code that compares
            // the two.
            requestedWindowSize_ = QSize(*result.outerWidth, *result.outerHeight);
            frame->resize(requestedWindowSize_);
        }
    }
    for (int slot = 0; slot < SLOTS_PER_CATEGORY; ++slot) {
        const std::optional<CellRect> cell = cellOf(layout_, settings, slot);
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

// Hidden buttons keep their last geometry, so they are passed over; margins give -1.
int CTarvoView::slotAt(const QPoint& point) const {
    for (int slot = 0; slot < SLOTS_PER_CATEGORY; ++slot) {
        const SlotButton* b = button(slot);
        if (b->isVisible() && b->geometry().contains(point)) {
            return slot;
        }
    }
    return -1;
}

void CTarvoView::focusSlot(int slot) {
    if (slot >= 0 && slot < SLOTS_PER_CATEGORY) {
        button(slot)->setFocus(Qt::OtherFocusReason);
    }
}

void CTarvoView::press(int slot) {
    // The mouse takes the grid back from an open search; the buttons take
    // no focus from a click, so the field would not see it go.
    if (search_) {
        search_->close();
    }
    pressedSlot_ = slot;
    button(slot)->update();
}

// The press is cleared before the signal, so whoever handles the click finds none pending.
void CTarvoView::release(int slot) {
    pressedSlot_ = -1;
    button(slot)->update();
    Q_EMIT slotClicked(slot);
}

void CTarvoView::abandonPress() {
    const int slot = pressedSlot_;
    pressedSlot_ = -1;
    if (slot >= 0) {
        button(slot)->update();
    }
}

void CTarvoView::keyPressEvent(QKeyEvent* event) {
    // The buttons take no focus: the keyboard's way to the window menu.
    if (event->key() == Qt::Key_Menu ||
        (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
        Q_EMIT menuKeyPressed(mapToGlobal(QPoint(0, 0)));
        return;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        Q_EMIT navigationKey(NavigationKey::Escape);
        return;
    case Qt::Key_Home:
        Q_EMIT navigationKey(NavigationKey::Home);
        return;
    case Qt::Key_Up:
        Q_EMIT navigationKey(NavigationKey::Up);
        return;
    case Qt::Key_PageUp:
        Q_EMIT navigationKey(NavigationKey::PageUp);
        return;
    case Qt::Key_Down:
        Q_EMIT navigationKey(NavigationKey::Down);
        return;
    case Qt::Key_PageDown:
        Q_EMIT navigationKey(NavigationKey::PageDown);
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (event->modifiers() == Qt::NoModifier &&
            stepFocus(event->key() == Qt::Key_Left ? -1 : 1)) {
            return;
        }
        break;
    default:
        break;
    }
    // A letter typed with no modifier finds buttons; Shift+letter keys are
    // the accelerators' and the other keys keep their meaning.
    const QString typed = event->text();
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && typed.size() == 1 &&
        typed.front().isLetter() && searchField().open(typed)) {
        return;
    }
    QWidget::keyPressEvent(event);
}

bool CTarvoView::stepFocus(int step) {
    int slot = -1;
    for (int s = 0; s < SLOTS_PER_CATEGORY; ++s) {
        if (button(s)->hasFocus()) {
            slot = s;
        }
    }
    const int from = slot < 0 && step < 0 ? SLOTS_PER_CATEGORY : slot;
    for (int next = from + step; next >= 0 && next < SLOTS_PER_CATEGORY; next += step) {
        if (button(next)->isVisible()) {
            button(next)->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return slot >= 0;
}

void CTarvoView::mousePressEvent(QMouseEvent* event) {
    // The buttons take their own presses; what reaches the view is the
    // background between and around them.
    if (search_) {
        search_->close();
    }
    if (event->button() == Qt::RightButton) {
        Q_EMIT backgroundRightClicked(event->globalPosition().toPoint());
        return;
    }
    QWidget::mousePressEvent(event);
}

void CTarvoView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (search_ && search_->isOpen()) {
        search_->place();
    }
    layout_.clientWidth = width();
    layout_.clientHeight = height();
}

} // namespace tarvo
