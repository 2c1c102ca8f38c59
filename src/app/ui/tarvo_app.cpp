#include "app/ui/tarvo_app.hpp"

#include "app/about_form.hpp"
#include "app/ui/about_dialog.hpp"
#include "app/ui/configuration_watch.hpp"
#include "app/ui/default_sounds_dialog.hpp"
#include "app/ui/main_frame.hpp"
#include "app/ui/menu_builder.hpp"
#include "backup/ui/file_backup_dialog.hpp"
#include "categories/ui/organize_categories_dialog.hpp"
#include "categories/ui/organize_favorites_dialog.hpp"
#include "categories/ui/startup_category_dialog.hpp"
#include "edit/ui/button_dialogs.hpp"
#include "edit/ui/download_data_dialog.hpp"
#include "edit/ui/undo_changes_dialog.hpp"
#include "icons/ui/select_icons_dialog.hpp"
#include "options/ui/options_dialog.hpp"
#include "qt/app_icon.hpp"
#include "qt/qt_text.hpp"
#include "qt/quit_after_paint.hpp"
#include "schedule/ui/schedule_dialogs.hpp"
#include "starter/ui/installed_applications_dialog.hpp"
#include "state/commands.hpp"
#include "tutorial/tutorial_form.hpp"
#include "tutorial/ui/tutorial_dialog.hpp"
#include "view/ui/button_layout_dialog.hpp"
#include "view/ui/tarvo_view.hpp"

#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSystemTrayIcon>
#include <QTimer>
#include <functional>

namespace tarvo {

namespace {

// Runs `then` from the event loop once `widget` has been painted for the
// first time.
class FirstPaintWatch final : public QObject {
public:
    // The context becomes the parent, so a watch whose widget is never painted is still deleted
    // along with the context.
    FirstPaintWatch(QWidget& widget, QObject* context, std::function<void()> then)
        : QObject(context), then_(std::move(then)) {
        widget.installEventFilter(this);
    }

    // A filter sees the paint before the widget does, so the work is only scheduled here, and
    // returning false lets the paint go on to the widget. seen_ keeps a second paint from
    // scheduling it again.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            watched->removeEventFilter(this);
            // After the paint and its flush to the screen.
            QTimer::singleShot(0, this, [this] {
                // The timer is tied to the watch and is dropped if the watch is destroyed first.
                // The deletion comes last because then_ is stored in the watch and must not go
                // while it runs.
                then_();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> then_;
    bool seen_ = false;
};

void whenFirstPainted(QWidget& widget, QObject* context, std::function<void()> then) {
    new FirstPaintWatch(widget, context, std::move(then));
}

// Runs `then` as a key is pressed anywhere in the program, before the key's
// shortcut is looked up (the look-up follows the override's event).
class KeyWatch final : public QObject {
public:
    KeyWatch(std::function<void()> then, QObject* parent)
        : QObject(parent), then_(std::move(then)) {}

    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            then_();
        }
        return false;
    }

private:
    std::function<void()> then_;
};

// The program's dialogs block the main window only: the help they open
// stays usable beside them (the message boxes block every window).
// The menu bar's keys belong to the window as well, so they still work
// while the bar is hidden (a side dock hides it): Qt takes a hidden menu's
// keys for hidden too.
void bindKeysToWindow(QWidget* window, QMenu* menu) {
    for (QAction* action : menu->actions()) {
        if (QMenu* submenu = action->menu()) {
            bindKeysToWindow(window, submenu);
        } else if (!action->shortcuts().isEmpty()) {
            window->addAction(action);
        }
    }
}

// The program's dialogs block the main window only: the help they open
// stays usable beside them (the message boxes block every window).
void runDialog(QDialog& dialog) {
    // Has to be set before exec(), which makes a dialog application modal when it has no modality
    // of its own.
    dialog.setWindowModality(Qt::WindowModal);
    dialog.exec();
}
} // namespace

CTarvoApp::CTarvoApp(std::string programFolder, const std::function<Services(Ui&)>& services)
    : services_(services(ui_)), controller_(std::move(programFolder), services_, *this),
      frame_(std::make_unique<CMainFrame>(controller_.state())),
      view_(new CTarvoView(frame_.get())) {
    ui_.setParentWindow(frame_.get());
    frame_->setView(view_);
    registerDialogs();
    // The window's placement is the settings' from its first showing on.
    CMainFrame* frame = frame_.get();
    AppController* controller = &controller_;
    connect(frame, &CMainFrame::docked, this,
            [controller](int edge, int position) { controller->windowDocked(edge, position); });
    connect(frame, &CMainFrame::placementFound, this,
            [controller](const PlacementFound& found) { controller->windowPlacementFound(found); });
    connect(frame, &CMainFrame::movedByUser, this,
            [controller, frame](const WindowRect& window, const WindowRect& workArea) {
                frame->answerUserMove(controller->windowMovedByUser(window, workArea));
            });
    connect(frame, &CMainFrame::sizedByUser, this,
            [controller](int width, int height) { controller->windowSizedByUser(width, height); });
}

// frame_ is declared after controller_ and so is destroyed before it, but the connections to this
// object last until its QObject base goes, after both. Without the two calls a signal sent while
// the frame is being destroyed would still run the lambdas from start().
CTarvoApp::~CTarvoApp() {
    // The windows go first: nothing they report on the way reaches the controller.
    disconnect(frame_.get(), nullptr, this, nullptr);
    disconnect(view_, nullptr, this, nullptr);
}

void CTarvoApp::start() {
    started_ = true;
    controller_.begin();

    // The bar's titles are painted; the popups' items wait until the start
    // has settled, unless a popup opens or a key comes first.
    menus_ = new MenuBuilder(controller_, this);
    for (const MenuItem& popup : mainMenu()) {
        QMenu* menu = frame_->menuBar()->addMenu(toQString(popup.text));
        barMenus_.push_back(menu);
        connect(menu, &QMenu::aboutToShow, this, &CTarvoApp::completeMenus);
    }
    menuKeys_ = new KeyWatch([this] { completeMenus(); }, this);
    qApp->installEventFilter(menuKeys_);
    frame_->setMenuBarPopups(popups_);

    AppController* controller = &controller_;
    connect(menus_, &MenuBuilder::commandTriggered, this,
            [controller](int id) { controller->execute(id); });
    connect(frame_.get(), &CMainFrame::commandRequested, this,
            [controller](int id) { controller->execute(id); });
    connect(frame_.get(), &CMainFrame::clockTicked, this,
            [controller] { controller->clockTicked(); });
    connect(frame_.get(), &CMainFrame::closing, this, [controller] { controller->closing(); });
    connect(frame_.get(), &CMainFrame::activationChanged, this,
            [controller](bool active, bool visible) {
                controller->activationChanged(active, visible);
            });
    connect(frame_.get(), &CMainFrame::rolledUpStripTouched, this,
            [controller] { controller->rolledUpStripTouched(); });
    connect(frame_.get(), &CMainFrame::menuBarRoomChanged, this,
            [controller](bool longTitlesFit) { controller->menuBarRoomChanged(longTitlesFit); });
    CMainFrame* frame = frame_.get();
    connect(frame, &CMainFrame::fileDropped, this,
            [controller, frame](const QByteArray& path, int slot) {
                controller->fileDropped(toBytes(path), slot, frame->rolledUp());
            });
    connect(view_, &CTarvoView::slotClicked, this,
            [controller](int slot) { controller->slotClicked(slot); });
    connect(view_, &CTarvoView::slotRightClicked, this,
            [this, controller](int slot, const QPoint& globalPos) {
                slotMenuPos_ = globalPos;
                controller->slotRightClicked(slot);
            });
    connect(view_, &CTarvoView::navigationKey, this,
            [controller](NavigationKey key) { controller->navigationKey(key); });
    connect(view_, &CTarvoView::backgroundRightClicked, this, &CTarvoApp::showWindowMenu);
    view_->setSearchHooks(
        {[controller] { return controller->searchAllowed(); },
         [controller](const std::string& typed) { return controller->findButtons(typed); },
         [controller](ButtonLocation where) { controller->launchFound(where); },
         [controller](ButtonLocation where) { controller->showFound(where); }});
    connect(view_, &CTarvoView::menuKeyPressed, this, &CTarvoApp::showWindowMenu);
    connect(frame_.get(), &CMainFrame::menuBarRightClicked, this, &CTarvoApp::showWindowMenu);

    // The sound module and the device are made ready once the grid is on the
    // screen, off this thread, so neither the start nor the first sound waits.
    // Without a tray a hidden window would have nothing to bring it back
    // but the command line: it shows.
    const bool hidden = startHidden_ && QSystemTrayIcon::isSystemTrayAvailable();
    if (hidden) {
        frame_->keepHiddenAtStart();
    } else {
        whenFirstPainted(*view_, this, [this, controller] {
            afterFirstPaint();
            controller->firstPainted();
        });
    }
    controller_.windowsMade();
    if (!hidden) {
        frame_->show();
    }
    controller_.firstDisplay();
    if (hidden) {
        // No paint to wait for: the tray is what shows, and the sounds are
        // made ready once the load is over.
        completeMenus();
        frame_->showTrayIcon();
        afterFirstPaint();
        controller_.firstPainted();
        // Asked for from the tray, the window shows at once: its native
        // window is made, its widgets polished and laid out and their
        // pictures drawn once, off the screen, while it waits there.
        QTimer::singleShot(0, frame_.get(), [frame = frame_.get()] {
            if (!frame->isVisible()) {
                frame->winId();
                frame->grab();
            }
        });
    }
    frame_->setInitialised();
    // Not under an open menu: its items name the buttons shown now.
    configurationWatch_ = new ConfigurationWatch(
        configurationSettleMilliseconds,
        [controller] {
            return !QApplication::activePopupWidget() && controller->configurationFileChanged();
        },
        this);
    ConfigurationWatch* watch = configurationWatch_;
    controller_.watchConfigurationFile([watch](const std::string& file) { watch->watch(file); });
}

void CTarvoApp::afterFirstPaint() {
    painted_ = true;
    // Its pictures are read and handed to the window manager after the
    // paint: the first screen does not show them.
    QApplication::setWindowIcon(appIcon());
    frame_->setWindowIcon(appIcon());
    whenPaintedAndSettled();
}

void CTarvoApp::whenPaintedAndSettled() {
    if (!painted_ || !settled_ || restDone_) {
        return;
    }
    restDone_ = true;
    // After the settled picture: neither paint waits for them. The menus'
    // items are made earlier when a popup opens or a key comes; the tray's
    // check asks the session bus.
    QTimer::singleShot(0, this, [this] {
        completeMenus();
        frame_->showTrayIcon();
    });
}

void CTarvoApp::completeMenus() {
    if (menusComplete_) {
        return;
    }
    menusComplete_ = true;
    if (menuKeys_) {
        // Inside its own filter, maybe: it goes once that is over.
        qApp->removeEventFilter(menuKeys_);
        menuKeys_->deleteLater();
        menuKeys_ = nullptr;
    }
    const std::vector<MenuItem> popups = mainMenu();
    for (std::size_t i = 0; i < barMenus_.size() && i < popups.size(); ++i) {
        menus_->fill(barMenus_[i], popups[i].submenu, MenuPlace::MenuBar);
        bindKeysToWindow(frame_.get(), barMenus_[i]);
    }
    menus_->fill(frame_->trayMenu(), trayMenu(), MenuPlace::Tray);
}

void CTarvoApp::startSettled() {
    settled_ = true;
    whenPaintedAndSettled();
    // For bench/startup-bench only: with TARVO_BENCH_QUIT_AFTER_LOAD=1 the
    // program ends (exit code 0) at the first paint after the whole start,
    // so the start to its settled picture can be timed as a whole process.
    if (qEnvironmentVariableIntValue("TARVO_BENCH_QUIT_AFTER_LOAD") == 1) {
        endOncePainted(*frame_);
    }
}

void CTarvoApp::endUnattended() {
    ui_.setUnattended();
    // Ends the main loop, and any loop Qt code of its own still runs.
    controller_.endWhenFree([] { QCoreApplication::exit(0); });
}

// Titles are compared with the mnemonic ampersand in place, so "Configurations" does not find
// "Confi&gurations". Actions without a submenu are skipped, and the first match wins.
QMenu* CTarvoApp::menuBarPopup(const QString& title) const {
    for (QAction* action : frame_->menuBar()->actions()) {
        if (action->menu() && action->text() == title) {
            return action->menu();
        }
    }
    return nullptr;
}

// Uses menus_, which is there by the time the signals leading here are connected.
void CTarvoApp::showWindowMenu(const QPoint& globalPos) {
    if (!windowMenu_) {
        windowMenu_ = new QMenu(frame_.get());
        menus_->fill(windowMenu_, windowMenu(), MenuPlace::WindowMenu);
    }
    windowMenu_->exec(globalPos);
}

void CTarvoApp::showInFront() {
    frame_->showInFront();
}

void CTarvoApp::hideToTray() {
    frame_->hideToTray();
}

void CTarvoApp::toggleShown() {
    if (frame_->isVisible()) {
        frame_->hideToTray();
    } else {
        frame_->showInFront();
    }
}

void CTarvoApp::showSearch(const std::string& text) {
    // The find-by-typing field, with the text asked for (empty: nothing
    // typed yet); it stays shut while an edit or the start's load waits.
    frame_->showInFront();
    view_->searchField().open(toQString(text));
}

KeyGrab CTarvoApp::grabToggleKey(const std::optional<KeyChord>& chord) {
    if (!grabKey_) {
        return chord ? KeyGrab::Unavailable : KeyGrab::Taken;
    }
    return grabKey_(chord);
}

void CTarvoApp::setWindowManager(const WindowManagerCalls& calls) {
    frame_->setWindowManager(calls);
}

void CTarvoApp::setCaption(const std::string& caption) {
    frame_->setCaption(toQString(caption));
}

void CTarvoApp::showSlots(const std::vector<SlotFace>& faces, const GridState& grid) {
    view_->showSlots(faces, grid);
    // For bench/startup-bench only: with TARVO_BENCH_QUIT_AFTER_FIRST_SHOW=1
    // the program ends (exit code 0) as soon as the first category has been
    // shown and painted, so the start can be timed as a whole process.
    if (qEnvironmentVariableIntValue("TARVO_BENCH_QUIT_AFTER_FIRST_SHOW") == 1) {
        endOncePainted(*frame_);
    }
}

void CTarvoApp::showSlot(int slot, const SlotFace& face) {
    view_->setSlotFace(slot, face);
}

void CTarvoApp::layoutGrid(const GridState& grid) {
    view_->layoutGrid(grid);
}

void CTarvoApp::focusSlot(int slot) {
    view_->focusSlot(slot);
}

// repaint() paints before it returns, where update() would only queue a paint for the event loop.
void CTarvoApp::paintNow() {
    view_->repaint();
}

void CTarvoApp::post(std::function<void()> work) {
    // A timer, not a posted call: the window's exposure and paint, which
    // come from the display server, are handled before it.
    QTimer::singleShot(0, this, std::move(work));
}

void CTarvoApp::setMenuBarPictures(const std::vector<MenuBarPicture>& pictures, bool colour) {
    frame_->setMenuBarPictures(pictures, colour);
}

void CTarvoApp::setMenuBarPopups(const std::vector<MenuBarPopup>& popups) {
    popups_ = popups;
    frame_->setMenuBarPopups(popups);
}

void CTarvoApp::setMenuBarVisible(bool visible) {
    frame_->setMenuBarShown(visible);
}

void CTarvoApp::applyWindowSettings() {
    frame_->applyWindowSettings();
}

void CTarvoApp::rollUp() {
    frame_->rollUp();
}

void CTarvoApp::restoreFromRollUp() {
    frame_->restoreFromRollUp();
}

void CTarvoApp::applyRollUpSettings() {
    frame_->applyRollUpSettings();
}

void CTarvoApp::applyTopMost() {
    frame_->applyTopMost();
}

void CTarvoApp::closeWindow() {
    frame_->close();
}

// Built afresh for each call since the items are passed in, unlike the window menu, which is kept.
// exec() returns once the menu has closed, so it can be a local object.
void CTarvoApp::showSlotMenu(const std::vector<MenuItem>& items) {
    QMenu menu(frame_.get());
    menus_->fill(&menu, items, MenuPlace::WindowMenu);
    menu.exec(slotMenuPos_);
}

bool CTarvoApp::showForm(Form& form) {
    return dialogs_.show(form);
}

void CTarvoApp::registerDialogs() {
    QWidget* frame = frame_.get();
    Help* help = services_.help;
    dialogs_.add<AboutForm>([this, frame](AboutForm&) {
        CAboutDlg about(frame);
        AppController* controller = &controller_;
        connect(&about, &CAboutDlg::siteRequested, this,
                [controller] { controller->execute(command::website); });
        runDialog(about);
    });
    // Over the settings sheet when that opened it.
    dialogs_.add<DefaultSoundsForm>([this, frame, help](DefaultSoundsForm& form) {
        CDefaultSoundsDlg dialog(form, help, {}, optionsSheet_ ? optionsSheet_.data() : frame);
        runDialog(dialog);
    });
    dialogs_.add<ButtonLayoutForm>([this, frame, help](ButtonLayoutForm& form) {
        CButtonLayoutDlg dialog(form, help, optionsSheet_ ? optionsSheet_.data() : frame);
        runDialog(dialog);
    });
    dialogs_.add<OptionsForm>([this, frame, help](OptionsForm& form) {
        COptions sheet(form, help, frame);
        optionsSheet_ = &sheet;
        runDialog(sheet);
        optionsSheet_ = nullptr;
    });
    dialogs_.add<UndoChangesForm>([this, frame, help](UndoChangesForm& form) {
        CUndoChangesDlg dialog(form, view_->icons(), help, frame);
        runDialog(dialog);
    });
    // Over Organize Favorites when that opened it.
    dialogs_.add<ButtonPropertiesForm>([this, frame, help](ButtonPropertiesForm& form) {
        QWidget* parent = favoritesDialog_ ? static_cast<QWidget*>(favoritesDialog_) : frame;
        CButtonPropertiesDlg dialog(form, help, parent);
        runDialog(dialog);
    });
    dialogs_.add<SelectIconsForm>([this, frame, help](SelectIconsForm& form) {
        CSelectIconsDlg dialog(form, view_->icons(), help, frame);
        runDialog(dialog);
    });
    dialogs_.add<InstalledApplicationsForm>([this, frame, help](InstalledApplicationsForm& form) {
        CInstalledApplicationsDlg dialog(form, view_->icons(), help, frame);
        runDialog(dialog);
    });
    dialogs_.add<ButtonTextForm>([=](ButtonTextForm& form) {
        CButtonTextDlg dialog(form, frame);
        runDialog(dialog);
    });
    dialogs_.add<ButtonUsageForm>([=](ButtonUsageForm& form) {
        CButtonUsageDlg dialog(form.usage(), frame);
        runDialog(dialog);
    });
    dialogs_.add<DownloadDataForm>([=](DownloadDataForm& form) {
        CDownloadDataDlg dialog(form, help, frame);
        runDialog(dialog);
    });
    dialogs_.add<StartupCategoryForm>([=](StartupCategoryForm& form) {
        CStartupCategoryDlg dialog(form, frame);
        runDialog(dialog);
    });
    dialogs_.add<OrganizeCategoriesForm>([=](OrganizeCategoriesForm& form) {
        COrganizeCategoriesDlg dialog(form, help, frame);
        runDialog(dialog);
    });
    dialogs_.add<OrganizeFavoritesForm>([this, frame, help](OrganizeFavoritesForm& form) {
        COrganizeFavoritesDlg dialog(form, help, frame);
        favoritesDialog_ = &dialog;
        runDialog(dialog);
        favoritesDialog_ = nullptr;
    });
    // Over the schedule list when that opened it.
    dialogs_.add<ScheduleForm>([this, frame, help](ScheduleForm& form) {
        QWidget* over = scheduleList_ ? scheduleList_.data() : frame;
        CScheduleDlg dialog(form, &view_->icons(), help, over);
        runDialog(dialog);
    });
    dialogs_.add<FileBackupForm>([this, frame](FileBackupForm& form) {
        AppController* controller = &controller_;
        CFileBackupDlg dialog(
            form, [controller] { controller->execute(command::exit); }, frame);
        runDialog(dialog);
    });
    dialogs_.add<ScheduleListForm>([this, frame, help](ScheduleListForm& form) {
        CScheduleListDlg dialog(form, help, frame);
        const QPointer<QWidget> before = scheduleList_;
        scheduleList_ = &dialog;
        runDialog(dialog);
        scheduleList_ = before;
    });
    // Modeless: shown beside the main window, the call returns at once.
    dialogs_.add<TutorialForm>([frame](TutorialForm& form) { showTutorialDialog(form, frame); });
}

void CTarvoApp::showAlarmMessage(const AlarmMessage& message) {
    runAlarmMessage(message);
}

} // namespace tarvo
