#include "app/ui/main_frame.hpp"

#include "qt/app_icon.hpp"
#include "qt/prerendered_picture.hpp"
#include "qt/qt_text.hpp"
#include "view/grid_layout.hpp"
#include "view/ui/tarvo_view.hpp"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QIcon>
#include <QImage>
#include <QKeySequence>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QToolTip>
#include <QUrl>
#include <QVariant>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>

namespace tarvo {

namespace {
QString pictureFile(MenuPicture picture) {
    switch (picture) {
    case MenuPicture::PinIn:
        return QStringLiteral(":/icons/menubar/pin-in.svg");
    case MenuPicture::PinOut:
        return QStringLiteral(":/icons/menubar/pin-out.svg");
    case MenuPicture::Locked:
        return QStringLiteral(":/icons/menubar/lock-closed.svg");
    case MenuPicture::Unlocked:
        return QStringLiteral(":/icons/menubar/lock-open.svg");
    case MenuPicture::Home:
        return QStringLiteral(":/icons/menubar/home.svg");
    case MenuPicture::RemovableMedium:
        return QStringLiteral(":/icons/menubar/removable-medium.svg");
    case MenuPicture::Alarms:
        return QStringLiteral(":/icons/menubar/alarm.svg");
    case MenuPicture::AlarmDueSoon:
        return QStringLiteral(":/icons/menubar/alarm-due.svg");
    case MenuPicture::Schedule:
        return QStringLiteral(":/icons/menubar/schedule.svg");
    case MenuPicture::ScreenSaver:
        return QStringLiteral(":/icons/menubar/screen-saver.svg");
    case MenuPicture::PreviousCategory:
        return QStringLiteral(":/icons/menubar/previous-category.svg");
    case MenuPicture::NextCategory:
        break;
    }
    return QStringLiteral(":/icons/menubar/next-category.svg");
}

// A menu-bar picture, in colour or in shades of grey as the settings ask.
// Each comes rendered at 16 and 32 pixels (src/CMakeLists.txt), the bar's
// size at scales 1 and 2.
QIcon menuPicture(MenuPicture picture, bool colour) {
    const QIcon icon = prerenderedPicture(pictureFile(picture), {16, 32});
    if (colour) {
        return icon;
    }
    QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(line[x]);
            line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
        }
    }
    return QIcon(QPixmap::fromImage(image));
}
} // namespace

// What a rolled-up window shows: a strip over the whole of it, so that no
// click reaches the buttons beneath. Pointed at or clicked it brings the
// window back; a click that did so is its own until the button is let go.
class RollUpStrip final : public QWidget {
public:
    RollUpStrip(CMainFrame& frame, bool showCaption, const QRect& onScreen)
        : QWidget(&frame), frame_(frame) {
        setAttribute(Qt::WA_Hover);
        setMouseTracking(true);
        rolledUp(showCaption, onScreen);
    }

    // The window rolled up, its strip at `onScreen`. A pointer that is on
    // that place already has not pointed at it: it has to come in.
    void rolledUp(bool showCaption, const QRect& onScreen) {
        showCaption_ = showCaption;
        active_ = true;
        armed_ = !onScreen.contains(QCursor::pos());
        setGeometry(frame_.rect());
        show();
        raise();
        update();
    }
    void setShowCaption(bool showCaption) {
        showCaption_ = showCaption;
        update();
    }
    // The window is back: the strip goes, unless a click on it goes on.
    void restored() {
        active_ = false;
        if (!clicking_) {
            hide();
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!active_) {
            return; // a click on its way out: the window shows through
        }
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Highlight));
        if (showCaption_ && width() > height()) {
            painter.setPen(palette().color(QPalette::HighlightedText));
            const QRect text = rect().adjusted(4, 0, -4, 0);
            painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                             fontMetrics().elidedText(frame_.windowTitle().trimmed(),
                                                      Qt::ElideRight, text.width()));
        }
    }
    void enterEvent(QEnterEvent*) override {
        if (active_ && armed_) {
            frame_.stripTouched();
        }
    }
    void leaveEvent(QEvent*) override { armed_ = true; }
    void mouseMoveEvent(QMouseEvent* event) override {
        // Moved over the strip: pointed at, wherever the pointer was before.
        if (active_ && armed_) {
            frame_.stripTouched();
        }
        event->accept();
    }
    void mousePressEvent(QMouseEvent* event) override {
        clicking_ = true;
        event->accept();
        if (active_) {
            frame_.stripTouched();
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        if (event->buttons() == Qt::NoButton) {
            clicking_ = false;
            if (!active_) {
                hide();
            }
        }
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
    void contextMenuEvent(QContextMenuEvent* event) override { event->accept(); }
    void wheelEvent(QWheelEvent* event) override { event->accept(); }

private:
    CMainFrame& frame_;
    bool showCaption_ = false;
    bool active_ = false;
    bool armed_ = false;
    bool clicking_ = false;
};

CMainFrame::CMainFrame(const AppState& state)
    : state_(state), clock_(new QTimer(this)), screensChanged_(new QTimer(this)),
      trayMenu_(new QMenu(this)) {
    setAcceptDrops(true);
    clock_->setSingleShot(true);
    clock_->setTimerType(Qt::PreciseTimer);
    connect(clock_, &QTimer::timeout, this, &CMainFrame::onTick);
    armClock();
    setCentralWidget(new QWidget(this));
    resize(640, 160);
    // The pictures' tips and the window menu on the bar's empty part.
    menuBar()->installEventFilter(this);
    // While the tray's menu is open the focus it takes is no reason to roll up.
    connect(trayMenu_, &QMenu::aboutToShow, this, [this] { trayMenuOpen_ = true; });
    connect(trayMenu_, &QMenu::aboutToHide, this,
            [this] { QTimer::singleShot(0, this, [this] { trayMenuOpen_ = false; }); });
    // A change of the screens comes as several signals at once (a screen
    // removed, the primary changed, work areas changed): answered once.
    screensChanged_->setSingleShot(true);
    screensChanged_->setInterval(50);
    connect(screensChanged_, &QTimer::timeout, this, &CMainFrame::followScreens);
    const auto changed = [this] { screensChanged_->start(); };
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this, changed](QScreen* screen) {
        watchScreen(screen);
        changed();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, changed);
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, changed);
    for (QScreen* screen : QGuiApplication::screens()) {
        watchScreen(screen);
    }
}

void CMainFrame::watchScreen(QScreen* screen) {
    const auto changed = [this] { screensChanged_->start(); };
    connect(screen, &QScreen::geometryChanged, this, changed);
    connect(screen, &QScreen::availableGeometryChanged, this, changed);
}

void CMainFrame::followScreens() {
    if (!initialised_ || state_.closingMainWindow) {
        return;
    }
    const AppSettings& s = state_.settings;
    const WindowRect at =
        wanted_ ? WindowRect{wanted_->x(), wanted_->y(), width(), height()} : placement();
    std::optional<WindowRect> recovered = recoveredPlace(outer(at), screenTable());
    if (recovered) {
        recovered->width = at.width;
        recovered->height = at.height;
    }
    if (!isVisible()) {
        // In the tray, or invisible while rolled up: it comes back there.
        if (recovered) {
            wanted_ = QPoint(recovered->x, recovered->y);
        }
        return;
    }
    const int edge = s.SpecialWindowLayout;
    const bool docked = edge >= 1 && edge <= 4;
    const bool marked = programMoves_;
    programMoves_ = true;
    if (rolledUp_) {
        const WindowRect strip = recovered.value_or(at);
        place(edge == 3 || edge == 4 ? tarvo::rolledUp(strip, s, screenMetrics(decoration()))
                                     : strip);
    } else if (docked || s.CenterWindowHorizontally || s.CenterWindowVertically) {
        // Against its edge, or in the middle, of its screen as it is now.
        applyWindowSettings();
    } else if (recovered) {
        place(*recovered);
    }
    programMoves_ = marked;
}

void CMainFrame::setView(CTarvoView* view) {
    view_ = view;
    setCentralWidget(view);
    view->setFocus();
}

void CMainFrame::relayout() {
    if (view_ && !state_.closingMainWindow) {
        view_->layoutGrid({state_.settings, slotsInUse(state_.model)});
    }
}

void CMainFrame::armClock() {
    // The wall clock is read again each time rather than ticks counted: a
    // suspend or a changed clock is seen within a second, and the turn of
    // each minute just after its second 0.
    const QTime now = QTime::currentTime();
    const int toNextMinute = 60000 - (now.second() * 1000 + now.msec());
    clock_->start(std::min(toNextMinute + 20, 1000));
}

void CMainFrame::onTick() {
    const QDateTime now = QDateTime::currentDateTime();
    const qint64 minute =
        now.date().toJulianDay() * 1440 + now.time().hour() * 60 + now.time().minute();
    armClock();
    if (minute != shownMinute_) {
        shownMinute_ = minute;
        Q_EMIT clockTicked();
    }
}

namespace {
// The picture and colour a menu-bar picture item shows now.
constexpr const char* shownPictureProperty = "tarvoShownPicture";
} // namespace

void CMainFrame::setMenuBarPictures(const std::vector<MenuBarPicture>& pictures, bool colour) {
    if (pictures == shownPictures_ && colour == colourPictures_ && !pictures_.empty()) {
        return;
    }
    shownPictures_ = pictures;
    colourPictures_ = colour;
    // A picture keeps its item while it is shown: its own click may be what
    // changes it, and the item must outlive that.
    std::vector<QAction*> shown;
    for (const MenuBarPicture& picture : pictures) {
        QAction* action = menuBarPicture(picture.id);
        if (!action) {
            action = new QAction(menuBar());
            action->setObjectName(QString::number(picture.id));
            const int id = picture.id;
            connect(action, &QAction::triggered, this, [this, id] { Q_EMIT commandRequested(id); });
        }
        // An item that shows its picture already is left alone: each change
        // to an item lays the bar out again.
        const int shows = static_cast<int>(picture.picture) * 2 + (colour ? 1 : 0);
        if (action->property(shownPictureProperty) != QVariant(shows)) {
            action->setProperty(shownPictureProperty, shows);
            action->setIcon(menuPicture(picture.picture, colour));
            // The text names the picture where the bar has no room for it
            // and lists it in its overflow menu.
            action->setText(toQString(menuPictureTip(picture.picture)));
            action->setToolTip(action->text());
        }
        shown.push_back(action);
    }
    for (QAction* old : pictures_) {
        if (std::find(shown.begin(), shown.end(), old) == shown.end()) {
            menuBar()->removeAction(old);
            old->deleteLater();
        }
    }
    pictures_ = shown;
    // The push-pin and the lock before the first popup, the others after
    // the last, in their order; a bar that has them so is left as it is (a
    // menu of it may be open).
    std::vector<QAction*> leading;
    std::vector<QAction*> trailing;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        (leadsMenuBar(pictures[i].picture) ? leading : trailing).push_back(pictures_[i]);
    }
    std::vector<QAction*> popups;
    for (QAction* action : menuBar()->actions()) {
        if (std::find(pictures_.begin(), pictures_.end(), action) == pictures_.end()) {
            popups.push_back(action);
        }
    }
    std::vector<QAction*> wanted = leading;
    wanted.insert(wanted.end(), popups.begin(), popups.end());
    wanted.insert(wanted.end(), trailing.begin(), trailing.end());
    const QList<QAction*> items = menuBar()->actions();
    if (!std::equal(wanted.begin(), wanted.end(), items.begin(), items.end())) {
        QAction* first = popups.empty() ? nullptr : popups.front();
        for (QAction* action : pictures_) {
            menuBar()->removeAction(action);
        }
        for (QAction* action : leading) {
            menuBar()->insertAction(first, action);
        }
        for (QAction* action : trailing) {
            menuBar()->addAction(action);
        }
    }
    // The bar takes its new height now, before the grid is laid out under it.
    layout()->activate();
    checkMenuBarRoomLater();
}

QAction* CMainFrame::menuBarPicture(int id) const {
    const QString name = QString::number(id);
    for (QAction* action : pictures_) {
        if (action->objectName() == name) {
            return action;
        }
    }
    return nullptr;
}

void CMainFrame::setMenuBarShown(bool on) {
    // A rolled-up window gets its bar back as it is restored.
    showMenuBar(on && !rolledUp_);
}

void CMainFrame::setMenuBarPopups(const std::vector<MenuBarPopup>& popups) {
    std::size_t next = 0;
    for (QAction* action : menuBar()->actions()) {
        if (!action->menu() || next >= popups.size()) {
            continue;
        }
        const MenuBarPopup& popup = popups[next++];
        const QString title = toQString(popup.title);
        if (action->text() != title) {
            action->setText(title);
        }
        action->setEnabled(popup.enabled);
    }
    checkMenuBarRoomLater();
}

void CMainFrame::showMenuBar(bool on) {
    menuBar()->setVisible(on);
    layout()->activate();
    checkMenuBarRoomLater();
}

void CMainFrame::checkMenuBarRoomLater() {
    if (!roomCheckPending_) {
        roomCheckPending_ = true;
        QTimer::singleShot(0, this, &CMainFrame::checkMenuBarRoom);
    }
}

void CMainFrame::checkMenuBarRoom() {
    roomCheckPending_ = false;
    QMenuBar* bar = menuBar();
    if (rolledUp_ || !bar->isVisible() || state_.closingMainWindow) {
        return;
    }
    // The bar's items as they are laid out now, each short title counted
    // at the width of its long one.
    const QFontMetrics metrics = bar->fontMetrics();
    const AppSettings longTitles;
    int end = 0;
    int extra = 0;
    for (QAction* action : bar->actions()) {
        if (!action->isVisible()) {
            continue;
        }
        end = std::max(end, bar->actionGeometry(action).right() + 1);
        if (action->menu()) {
            QString shown = action->text();
            QString full = toQString(shownTitle(toBytes(shown), longTitles));
            extra += metrics.horizontalAdvance(full.remove(QLatin1Char('&'))) -
                     metrics.horizontalAdvance(shown.remove(QLatin1Char('&')));
        }
    }
    const int margin = style()->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, bar) +
                       style()->pixelMetric(QStyle::PM_MenuBarPanelWidth, nullptr, bar);
    const bool fit = end + extra + margin <= bar->width();
    if (fit != longTitlesFit_) {
        longTitlesFit_ = fit;
        Q_EMIT menuBarRoomChanged(fit);
    }
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == menuBar()) {
        if (event->type() == QEvent::ToolTip) {
            // The bar shows no tips of its own items.
            auto* help = static_cast<QHelpEvent*>(event);
            QAction* action = menuBar()->actionAt(help->pos());
            if (action &&
                std::find(pictures_.begin(), pictures_.end(), action) != pictures_.end()) {
                QToolTip::showText(help->globalPos(), action->toolTip(), menuBar(),
                                   menuBar()->actionGeometry(action));
            } else {
                QToolTip::hideText();
            }
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            auto* menu = static_cast<QContextMenuEvent*>(event);
            if (!menuBar()->actionAt(menu->pos())) {
                Q_EMIT menuBarRightClicked(menu->globalPos());
            }
            return true;
        }
    } else if (watched == windowHandle() && event->type() == QEvent::Expose) {
        const bool exposed = windowHandle()->isExposed();
        if (exposed && !exposed_) {
            // Mapped: the window manager has just taken the window on and
            // read its title then; a caption set while it did so is one it
            // never heard of. It hears of the caption once more now.
            windowHandle()->setTitle(windowHandle()->title());
            windowManager_.sync();
        }
        exposed_ = exposed;
    }
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::setCaption(const QString& caption) {
    setWindowTitle(caption);
    windowManager_.sync();
    if (strip_) {
        strip_->update();
    }
}

QWidget* CMainFrame::rollUpStrip() const {
    return strip_;
}

void CMainFrame::stripTouched() {
    if (!rolledUp_) {
        return;
    }
    Q_EMIT rolledUpStripTouched();
    // Active, it rolls up again as it loses the focus.
    if (!rolledUp_) {
        raise();
        activateWindow();
    }
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (QWindow* window = windowHandle()) {
        window->removeEventFilter(this);
        window->installEventFilter(this);
        // A window manager forgets the states of a window it unmaps.
        if (tray_) {
            windowManager_.skipTaskbar(window);
        }
        if (state_.settings.TopMost) {
            windowManager_.keepAbove(window, true);
            aboveAsked_ = true;
        }
    }
}

int CMainFrame::stored(int length) const {
    return qRound(length * devicePixelRatioF());
}

QMargins CMainFrame::screenFrame() const {
    if (!captionBarShown_ || !windowHandle()) {
        return {};
    }
    if (const std::optional<QMargins> extents = windowManager_.frameExtents(windowHandle())) {
        return *extents;
    }
    const QMargins frame = decoration();
    return {stored(frame.left()), stored(frame.top()), stored(frame.right()),
            stored(frame.bottom())};
}

WindowRect CMainFrame::stored(const WindowRect& place) const {
    const QMargins screen = screenFrame();
    const QMargins frame = decoration();
    return {stored(place.x + frame.left()) - screen.left(),
            stored(place.y + frame.top()) - screen.top(), stored(place.width),
            stored(place.height)};
}

int CMainFrame::placed(int length) const {
    return qRound(length / devicePixelRatioF());
}

WindowRect CMainFrame::placed(const WindowRect& place) const {
    const QMargins screen = screenFrame();
    const QMargins frame = decoration();
    return {placed(place.x + screen.left()) - frame.left(),
            placed(place.y + screen.top()) - frame.top(), placed(place.width),
            placed(place.height)};
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    Q_EMIT closing();
    // The configuration code marks the close once it lets it happen; after a
    // failed save the user may choose to stay, and the window stays open.
    if (!state_.closingMainWindow) {
        event->ignore();
        return;
    }
    if (tray_) {
        tray_->hide();
    }
    event->accept();
}

void CMainFrame::setInitialised() {
    initialised_ = true;
}

ScreenMetrics CMainFrame::screenMetrics(const QMargins& frame) const {
    // The caption bar is the window manager's, outside the window; the
    // strip of a rolled-up window, without it, is as high as it was.
    const int caption =
        std::max(knownFrame_.top(), style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
    return metricsOn(currentScreen(), {frame.left(), frame.top(), frame.right(), frame.bottom()},
                     caption);
}

ScreenTable CMainFrame::screenTable() const {
    ScreenTable table;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect whole = screen->geometry();
        const QRect area = screen->availableGeometry();
        table.push_back({{whole.x(), whole.y(), whole.width(), whole.height()},
                         {area.x(), area.y(), area.width(), area.height()},
                         screen == primary});
    }
    return table;
}

WindowRect CMainFrame::outer(const WindowRect& place) const {
    const QMargins frame = decoration();
    return {place.x, place.y, place.width + frame.left() + frame.right(),
            place.height + frame.top() + frame.bottom()};
}

ScreenArea CMainFrame::currentScreen() const {
    const WindowRect at = placing_  ? *placing_
                          : wanted_ ? WindowRect{wanted_->x(), wanted_->y(), width(), height()}
                                    : placement();
    return screenOf(screenTable(), at);
}

QMargins CMainFrame::decoration() const {
    if (!captionBarShown_ || !windowHandle()) {
        return {};
    }
    const QMargins frame = windowHandle()->frameMargins();
    // Given its caption bar back, the window is framed again as it was, even
    // before the window manager says so.
    return frame.isNull() ? knownFrame_ : frame;
}

WindowRect CMainFrame::placement() const {
    const QMargins frame = decoration();
    const QRect inner = geometry();
    return {inner.x() - frame.left(), inner.y() - frame.top(), inner.width(), inner.height()};
}

void CMainFrame::place(const WindowRect& rect) {
    wanted_ = QPoint(rect.x, rect.y);
    const bool marked = programMoves_;
    programMoves_ = true;
    resize(std::max(1, rect.width), std::max(1, rect.height));
    applyPlacement();
    programMoves_ = marked;
    if (!settle_) {
        settle_ = new QTimer(this);
        settle_->setInterval(20);
        connect(settle_, &QTimer::timeout, this, &CMainFrame::settlePlacement);
    }
    settleTicks_ = 0;
    settleSteady_ = 0;
    settle_->start();
}

void CMainFrame::applyPlacement() {
    if (!wanted_) {
        return;
    }
    const QMargins frame = decoration();
    if (!frame.isNull()) {
        knownFrame_ = frame;
    }
    placedWith_ = frame;
    const bool marked = programMoves_;
    programMoves_ = true;
    // The inner corner, so the window manager needs no guess about its frame.
    setGeometry(wanted_->x() + frame.left(), wanted_->y() + frame.top(), width(), height());
    programMoves_ = marked;
    requested_ = geometry();
}

void CMainFrame::settlePlacement() {
    constexpr int maxTicks = 100;
    // Without a frame after this many ticks, there is no window manager's frame.
    constexpr int unframedTicks = 15;
    if (!wanted_ || !isVisible()) {
        settle_->stop();
        return;
    }
    if (++settleTicks_ > maxTicks) {
        // The window manager keeps the window elsewhere: where it is now,
        // and the size it has, count as the user's.
        settle_->stop();
        userMove();
        userResize();
        return;
    }
    if (!windowHandle() || !windowHandle()->isExposed()) {
        return;
    }
    const QMargins frame = decoration();
    if (!framedOnce_ && !frame.isNull() && !rolledUp_) {
        // The window manager took the window on with the size and place it
        // had when it was first shown, and may have dropped what the program
        // asked for meanwhile: all of it once more, now that it listens.
        framedOnce_ = true;
        applyWindowSettings();
        return;
    }
    // The window manager reports the program's requests one after the other;
    // until it has reported the last one the window's geometry is an old one.
    if (geometry() != requested_) {
        settleSteady_ = 0;
        return;
    }
    if (frame.isNull() && captionBarShown_ && settleTicks_ < unframedTicks) {
        return;
    }
    if (frame != placedWith_ && (!frame.isNull() || !captionBarShown_)) {
        // Framed now, or framed otherwise than counted with: the same outer
        // corner with the real frame, and against the edge it is docked at.
        applyPlacement();
        const int edge = state_.settings.SpecialWindowLayout;
        if (edge == 3 || edge == 4) {
            const WindowRect at = placement();
            const ScreenMetrics m = screenMetrics(frame);
            const std::optional<WindowRect> there =
                rolledUp_ ? std::optional(tarvo::rolledUp(at, state_.settings, m))
                          : dockedToEdge(at, edge, m);
            if (there) {
                wanted_ = QPoint(there->x, there->y);
                applyPlacement();
            }
        }
        settleSteady_ = 0;
        return;
    }
    if (++settleSteady_ >= 3) {
        settle_->stop();
    }
}

void CMainFrame::dockToEdge() {
    const int edge = state_.settings.SpecialWindowLayout;
    if (const auto docked = dockedToEdge(placement(), edge, screenMetrics(decoration()))) {
        place(*docked);
    }
}

void CMainFrame::setLiveWindowFlag(Qt::WindowType flag, bool on) {
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(flag, on);
    if (flags == windowFlags()) {
        return;
    }
    if (QWindow* window = windowHandle()) {
        // Setting the widget's flags would make the window anew: unmapped,
        // mapped and placed again by the window manager.
        overrideWindowFlags(flags);
        window->setFlags(flags);
    } else {
        setWindowFlags(flags);
    }
}

void CMainFrame::showCaptionBar(bool on) {
    if (captionBarShown_ == on) {
        return;
    }
    if (const QMargins frame = decoration(); !frame.isNull()) {
        knownFrame_ = frame;
    }
    captionBarShown_ = on;
    setLiveWindowFlag(Qt::FramelessWindowHint, !on);
}

void CMainFrame::dock(int edge, int along) {
    const AppSettings& s = state_.settings;
    // `along` is stored, in the screen's pixels; a window stretched along
    // its edge docks at the start of its screen's work area.
    const ScreenMetrics m = screenMetrics(decoration());
    const bool horizontal = edge == 1 || edge == 3;
    const WindowRect areaCorner = stored(WindowRect{m.areaX, m.areaY, 0, 0});
    const int position = dockPosition(s, edge, along, horizontal ? areaCorner.x : areaCorner.y);
    const DockPlan plan = dockPlan(edge, position);
    showMenuBar(plan.menuVisible && !rolledUp_);
    Q_EMIT docked(edge, position);
    const WindowRect placedAlong = placed(WindowRect{position, position, 0, 0});
    const WindowRect corner = dockCorner(edge, horizontal ? placedAlong.x : placedAlong.y, m);
    WindowRect rect{corner.x, corner.y, width(), height()};
    PlacementFound found;
    if (horizontal) {
        if (s.WindowWidthToScreen && s.LayoutColType == 3) {
            rect.width = widthToScreen(m);
            found.frameW = stored(rect.width);
        }
    } else {
        if (s.WindowHeightToScreen && s.LayoutRowType == 3) {
            rect.height = heightToScreen(m);
            found.frameH = stored(rect.height);
        }
    }
    if (found.frameW || found.frameH) {
        Q_EMIT placementFound(found);
    }
    place(rect);
}

void CMainFrame::applyWindowSettings() {
    const AppSettings& s = state_.settings;
    const bool menuVisible = s.MenuVisible;
    programMoves_ = true;
    // The screen the settings' place is on. A place on none of the screens
    // there are now (a monitor unplugged, a smaller screen) is moved onto
    // the primary one; the settings keep theirs, which may be on a screen
    // again at the next start.
    int frameX = s.FrameX;
    int frameY = s.FrameY;
    const bool docked = s.SpecialWindowLayout >= 1 && s.SpecialWindowLayout <= 4;
    WindowRect saved = placed(WindowRect{frameX, frameY, 0, 0});
    saved.width = s.FrameW > 0 ? placed(s.FrameW) : width();
    saved.height = s.FrameH > 0 ? placed(s.FrameH) : height();
    if (docked || frameX > 0 || frameY > 0) {
        if (const std::optional<WindowRect> recovered =
                recoveredPlace(outer(saved), screenTable())) {
            saved.x = recovered->x;
            saved.y = recovered->y;
            const WindowRect corner = stored(WindowRect{saved.x, saved.y, 0, 0});
            frameX = corner.x;
            frameY = corner.y;
        }
    }
    placing_ = saved;
    switch (s.SpecialWindowLayout) {
    case 1:
    case 3:
        dock(s.SpecialWindowLayout, frameX);
        if (!s.WindowWidthToScreen && s.FrameW > 0) {
            resize(placed(s.FrameW), 200);
        }
        break;
    case 2:
    case 4:
        dock(s.SpecialWindowLayout, frameY);
        if (!s.WindowHeightToScreen && s.FrameH > 0) {
            resize(200, placed(s.FrameH));
        }
        break;
    default:
        if (frameX > 0 || frameY > 0) {
            place({saved.x, saved.y, width(), height()});
        }
        if (s.LayoutRowType == 3 || s.LayoutColType == 3) {
            resize(s.LayoutColType == 3 && s.FrameW > 0 ? placed(s.FrameW) : 200,
                   s.LayoutRowType == 3 && s.FrameH > 0 ? placed(s.FrameH) : 200);
        }
        break;
    }
    // The configuration's menu bar, whatever docking did with it, and
    // before the grid is laid out under it.
    showMenuBar(menuVisible && !rolledUp_);
    relayout();
    dockToEdge();
    const ScreenMetrics m = screenMetrics(decoration());
    const WindowRect at = placement();
    if (s.CenterWindowHorizontally) {
        place({centredX(at.width, m), at.y, at.width, at.height});
        PlacementFound found;
        found.frameX = stored(WindowRect{wanted_->x(), wanted_->y(), 0, 0}).x;
        Q_EMIT placementFound(found);
    } else if (s.CenterWindowVertically) {
        place({at.x, centredY(at.height, m), at.width, at.height});
        PlacementFound found;
        found.frameY = stored(WindowRect{wanted_->x(), wanted_->y(), 0, 0}).y;
        Q_EMIT placementFound(found);
    }
    placing_.reset();
    applyTopMost();
    if (!keptHidden_) {
        show();
    }
    requested_ = geometry();
    programMoves_ = false;
}

void CMainFrame::applyTopMost() {
    const bool on = state_.settings.TopMost;
    // Qt's flag as well: Qt tells the window manager its flags again at
    // each change of them (the caption bar's at a roll-up), and when it maps
    // the window.
    setLiveWindowFlag(Qt::WindowStaysOnTopHint, on);
    // Never asked above, the window has nothing to take off: no round trip
    // to the server at each show from the tray.
    if (QWindow* window = windowHandle(); window && (on || aboveAsked_)) {
        windowManager_.keepAbove(window, on);
        aboveAsked_ = true;
    }
    if (!on && isVisible()) {
        // Back among the other windows, at their top.
        raise();
    }
}

void CMainFrame::applyRollUpSettings() {
    if (!rolledUp_) {
        return;
    }
    const AppSettings& s = state_.settings;
    if (strip_) {
        strip_->setShowCaption(s.AutoHideShowCaptionBar);
    }
    if (s.InvisibleOnAutoHide && isVisible()) {
        hide();
    } else if (!s.InvisibleOnAutoHide && !isVisible()) {
        // The strip where it was: mapped again, the window is framed anew.
        const WindowRect at = placement();
        show();
        place({wanted_ ? wanted_->x() : at.x, wanted_ ? wanted_->y() : at.y, at.width, at.height});
        applyTopMost();
    }
}

void CMainFrame::rollUp() {
    if (rolledUp_ || state_.closingMainWindow) {
        return;
    }
    const AppSettings& s = state_.settings;
    programMoves_ = true;
    const WindowRect before = placement();
    if (initialised_) {
        remembered_ = size();
    }
    // The window's layout must forget the menu bar before the window shrinks.
    showMenuBar(false);
    // The strip is the program's own, caption and all: the window manager's
    // caption bar would take no pointing at it, and its click no restore.
    showCaptionBar(false);
    const WindowRect strip = tarvo::rolledUp(before, s, screenMetrics(decoration()));
    place(strip);
    const QRect onScreen(strip.x, strip.y, strip.width, strip.height);
    if (strip_) {
        strip_->rolledUp(s.AutoHideShowCaptionBar, onScreen);
    } else {
        strip_ = new RollUpStrip(*this, s.AutoHideShowCaptionBar, onScreen);
    }
    if (s.InvisibleOnAutoHide) {
        hide();
    }
    rolledUp_ = true;
    programMoves_ = false;
}

void CMainFrame::restoreFromRollUp() {
    if (!rolledUp_) {
        return;
    }
    programMoves_ = true;
    showMenuBar(state_.settings.MenuVisible);
    if (initialised_ && remembered_.width() > 0 && remembered_.height() > 0) {
        const WindowRect strip = placement();
        showCaptionBar(true);
        place({strip.x, strip.y, remembered_.width(), remembered_.height()});
    }
    rolledUp_ = false;
    if (strip_) {
        strip_->restored();
    }
    relayout();
    dockToEdge();
    requested_ = geometry();
    programMoves_ = false;
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // While the tray's menu is open the focus it takes is no change.
    if (event->type() != QEvent::ActivationChange || !initialised_ || !view_ || trayMenuOpen_) {
        return;
    }
    // Nor is the activation our own find-by-typing field takes: it gives it
    // back when it closes.
    if (!isActiveWindow() && view_->searchHoldsActivation()) {
        return;
    }
    Q_EMIT activationChanged(isActiveWindow(), isVisible());
}

void CMainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    // While the program's own requests are still being answered, the window
    // settles first (and takes a move of the user's then).
    if (!settling()) {
        userMove();
    }
}

void CMainFrame::userMove() {
    if (!initialised_ || programMoves_ || rolledUp_) {
        return;
    }
    const WindowRect at = placement();
    // The window manager confirming the program's place is no move of the user's.
    if (wanted_ && at.x == wanted_->x() && at.y == wanted_->y()) {
        return;
    }
    wanted_.reset();
    const WindowRect& area = currentScreen().workArea;
    const WindowRect areaCorner = stored(WindowRect{area.x, area.y, 0, 0});
    Q_EMIT movedByUser(stored(at),
                       {areaCorner.x, areaCorner.y, stored(area.width), stored(area.height)});
    requested_ = geometry();
}

void CMainFrame::answerUserMove(const MoveResult& result) {
    if (result.moveBack) {
        place(placed(*result.moveBack));
    }
    if (result.redock) {
        relayout();
        dockToEdge();
    }
}

bool CMainFrame::settling() const {
    return settle_ && settle_->isActive();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (strip_ && strip_->isVisible()) {
        strip_->setGeometry(rect());
    }
    if (event->size().width() != event->oldSize().width()) {
        checkMenuBarRoomLater();
    }
    if (!settling()) {
        userResize();
    }
}

void CMainFrame::userResize() {
    if (!initialised_ || programMoves_ || rolledUp_ || !isVisible() || !view_ ||
        view_->layingOut() || windowState() != Qt::WindowNoState || width() <= 0 || height() <= 0) {
        return;
    }
    // The window manager answering the program's own requests, late.
    if (size() == requested_.size() || size() == view_->requestedWindowSize()) {
        return;
    }
    // The grid fits itself to the new size, whatever its rules say; the
    // rules themselves stay.
    GridState fitted{state_.settings, slotsInUse(state_.model)};
    userSizingStarted(fitted.settings);
    fitted.settings.LayoutRowType = 3;
    fitted.settings.LayoutColType = 3;
    view_->layoutGrid(fitted);
    Q_EMIT sizedByUser(stored(width()), stored(height()));
    requested_ = geometry();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void CMainFrame::dropEvent(QDropEvent* event) {
    // Only the first file of a drop counts.
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.front().isLocalFile()) {
        return;
    }
    event->acceptProposedAction();
    const int slot = view_ ? view_->slotAt(view_->mapFrom(this, event->position().toPoint())) : -1;
    // The address keeps the name's bytes; its text would name another file.
    const std::optional<std::string> path = droppedPath(urls.front());
    Q_EMIT fileDropped(QByteArray::fromStdString(path.value_or(std::string())), slot);
}

void CMainFrame::toggleWindowVisible() {
    if (isVisible()) {
        const WindowRect at = placement();
        wanted_ = QPoint(at.x, at.y);
        hide();
        return;
    }
    keptHidden_ = false;
    showNormal();
    // Mapped again, the window is framed anew: it keeps its place.
    const WindowRect at = placement();
    if (wanted_) {
        place({wanted_->x(), wanted_->y(), at.width, at.height});
    }
    raise();
    applyTopMost();
    activateWindow();
}

void CMainFrame::showInFront() {
    if (QWidget* dialog = QApplication::activeModalWidget(); dialog && state_.modalDialogOpen) {
        dialog->raise();
        dialog->activateWindow();
        return;
    }
    if (!isVisible()) {
        toggleWindowVisible();
        return;
    }
    raise();
    activateWindow();
}

void CMainFrame::hideToTray() {
    if (isVisible()) {
        toggleWindowVisible();
    }
}

void CMainFrame::createTrayIcon() {
    if (tray_ || !QSystemTrayIcon::isSystemTrayAvailable()) {
        // Without a tray the window alone carries every command.
        return;
    }
    tray_ = new QSystemTrayIcon(appIcon(), this);
    tray_->setToolTip(QStringLiteral("Tarvo"));
    // A copy of the menus, so every command stays reachable from the tray.
    tray_->setContextMenu(trayMenu_);
    // The program's dialogs block the main window only; the commands of
    // the tray's menu wait for them as well. (Made after the menu was
    // filled, this runs after the menu's own update as it opens.)
    connect(trayMenu_, &QMenu::aboutToShow, this, [this] {
        for (QAction* action : trayMenu_->actions()) {
            if (state_.modalDialogOpen) {
                action->setEnabled(false);
            } else if (action->menu()) {
                // The update leaves submenus as they are.
                action->setEnabled(true);
            }
        }
    });
    connect(tray_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason != QSystemTrayIcon::Trigger) {
                    return;
                }
                // An open dialog is what the click brings to the front.
                if (QWidget* dialog = QApplication::activeModalWidget();
                    dialog && state_.modalDialogOpen) {
                    dialog->raise();
                    dialog->activateWindow();
                } else {
                    toggleWindowVisible();
                }
            });
    tray_->show();
    // With its icon in the tray the window needs no taskbar button. The
    // tool window's type says so to some window managers, the state asks
    // the others.
    setLiveWindowFlag(Qt::Tool, true);
    if (QWindow* window = windowHandle()) {
        windowManager_.skipTaskbar(window);
    }
}

} // namespace tarvo
