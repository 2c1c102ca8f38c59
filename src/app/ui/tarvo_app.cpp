#include "app/ui/tarvo_app.hpp"

#include "app/caption.hpp"
#include "app/commands.hpp"
#include "app/ui/about_dialog.hpp"
#include "app/ui/default_sounds_dialog.hpp"
#include "edit/adding.hpp"
#include "model/files.hpp"
#include "model/path.hpp"
#include "model/text.hpp"
#include "platform/linux/quit_after_paint.hpp"
#include "view/ui/button_layout_dialog.hpp"
#include "view/ui/tarvo_view.hpp"

#include <QApplication>

namespace tarvo {

namespace {

// Benchmark hook, for bench/startup-bench only: with
// TARVO_BENCH_QUIT_AFTER_FIRST_SHOW=1 in the environment the program ends
// (exit code 0) as soon as the first category has been shown and painted, so
// the start can be timed as a whole process.
void benchmarkCategoryShown(QWidget& window) {
    if (qEnvironmentVariableIntValue("TARVO_BENCH_QUIT_AFTER_FIRST_SHOW") == 1) {
        endOncePainted(window);
    }
}

} // namespace

CTarvoApp::CTarvoApp(std::string programFolder, std::unique_ptr<Help> help)
    : workingFolder_(std::move(programFolder)), help_(std::move(help)),
      state_(workingFolder_), services_{shell_, clock_, ui_, &player_}, sounds_(state_, &player_),
      configurations_(state_, services_, profile_),
      startup_(state_, services_, profile_, configurations_), launcher_(state_, services_) {
    launcher_.playLaunchSound = [this](int category, int slot) {
        sounds_.playLaunchSound(category, slot);
    };
    launcher_.playActionSound = [this](std::string_view name) { sounds_.playActionSound(name); };
}

CTarvoApp::~CTarvoApp() {
    state_.model.setViewEvents(nullptr);
}

bool CTarvoApp::start() {
    startup_.begin(workingFolder_);
    frame_ = std::make_unique<CMainFrame>(
        state_, CMainFrame::Handlers{[this](int id) { executeCommand(id); },
                                     [this](CMainFrame::Popup which) { return menu(which); },
                                     [this](int categoriesRead) { return caption(categoriesRead); },
                                     {},
                                     [this] { configurations_.saveBeforeClose(); },
                                     [this](const std::string& path, const QPoint& point) {
                                         addDroppedFile(state_, services_, path,
                                                        frame_->view()->slotAt(point));
                                     },
                                     [this] { return windowMenu(state_.model, mainMenuCopy()); }});
    ui_.setParentWindow(frame_.get());
    frame_->setView(new CTarvoView(
        state_,
        CTarvoView::Handlers{[this](int slot) { launcher_.pressCheck(slot); },
                             [this](std::string_view action) { sounds_.playActionSound(action); },
                             [this] {
                                 frame_->refreshCaption();
                                 benchmarkCategoryShown(*frame_);
                             },
                             [this] {
                                 frame_->rebuildMenus();
                                 frame_->refreshCaption();
                             },
                             [this](const QPoint& at) { frame_->showWindowMenu(at); }},
        frame_.get()));
    state_.model.setViewEvents(frame_.get());
    frame_->show();

    const bool offerStarters = startup_.firstDisplay();
    frame_->refreshCaption();
    if (startup_.finish(offerStarters)) {
        // The tutorial opens here once it is part of the program.
    }
    frame_->configurationsChanged();
    frame_->setInitialised();
    return true;
}

std::vector<MenuItem> CTarvoApp::menu(CMainFrame::Popup which) {
    switch (which) {
    case CMainFrame::Popup::Setup:
        return setupMenu(false);
    case CMainFrame::Popup::Configurations:
        return configurationsMenu(configurations_.configurationNames(),
                                  state_.currentConfigurationName, configurations_.canSave());
    case CMainFrame::Popup::Open:
        return openMenu(launcher_.webBrowser().has_value(), launcher_.screenSaverAvailable());
    case CMainFrame::Popup::Help:
        break;
    }
    return helpMenu();
}

std::vector<MenuItem> CTarvoApp::mainMenuCopy() {
    std::vector<MenuItem> copy;
    for (std::size_t i = 0; i < mainMenuTitles.size(); ++i) {
        MenuItem popup;
        popup.text = std::string(mainMenuTitles[i]);
        popup.submenu = menu(static_cast<CMainFrame::Popup>(i));
        copy.push_back(std::move(popup));
    }
    return copy;
}

std::optional<std::string> CTarvoApp::caption(int categoriesRead) const {
    CaptionInputs inputs;
    if (frame_ && frame_->view()) {
        inputs.edit = frame_->view()->pendingEdit();
    }
    inputs.now = clock_.now();
    inputs.categoriesRead = categoriesRead;
    inputs.specialCaptionFilePresent =
        files::exists(path::join(state_.programFolder, specialCaptionFile));
    return captionText(state_, inputs);
}

void CTarvoApp::executeCommand(int id) {
    switch (id) {
    case command::configurationCreate:
        configurations_.createConfiguration();
        break;
    case command::configurationSave:
        configurations_.saveConfiguration();
        break;
    case command::configurationSaveAs:
        configurations_.saveConfigurationAs({});
        break;
    case command::configurationBackup:
        configurations_.backupConfiguration();
        break;
    case command::configurationLoad:
        configurations_.loadConfigurationDialog();
        break;
    case command::configurationRename:
        configurations_.renameConfigurationDialog();
        break;
    case command::configurationDelete:
        if (configurations_.configurationCount() > 1) {
            configurations_.deleteConfigurationDialog();
        }
        break;
    case command::helpTopics:
        showHelpContents();
        break;
    case command::about:
        showAbout();
        break;
    case command::website:
        openMakersSite(shell_, ui_);
        break;
    case command::exit:
        frame_->close();
        break;
    case command::webBrowser:
        launcher_.openWebBrowser();
        break;
    case command::emailUtility:
        launcher_.openEmailUtility();
        break;
    case command::startScreenSaver:
        launcher_.startScreenSaver();
        break;
    case command::viewStartMenuFolder:
        launcher_.viewStartMenuFolder();
        break;
    case command::viewProgramsFolder:
        launcher_.viewProgramsFolder();
        break;
    case command::viewWindowsFolder:
        launcher_.viewWindowsFolder();
        break;
    case command::actionSounds:
        showDefaultSounds();
        break;
    case command::settings:
        showButtonLayout();
        break;
    case command::autoHidePicture:
    case command::lockPicture:
        // Flipped here without marking the configuration modified: saving
        // compares these two with their values at the last save or load.
        sounds_.playActionSound("Generic Button Click");
        if (id == command::autoHidePicture) {
            state_.settings.AutoHide = !state_.settings.AutoHide;
        } else {
            state_.settings.LockWindowPosition = !state_.settings.LockWindowPosition;
        }
        frame_->rebuildMenus();
        break;
    default:
        if (const auto category = categoryForWindowMenuCommand(state_.model, id)) {
            sounds_.playActionSound("Change Category");
            frame_->view()->showCategory(*category);
            break;
        }
        if (const auto name = configurationForCommand(configurations_.configurationNames(), id)) {
            if (!equalsNoCase(*name, state_.currentConfigurationName)) {
                configurations_.switchToConfiguration(*name);
            }
        }
        break;
    }
    frame_->refreshCaption();
}

void CTarvoApp::showHelpContents() {
    if (help_) {
        frame_->skipNextActivation();
        help_->showContents();
    }
}

void CTarvoApp::showAbout() {
    CAboutDlg about(shell_, ui_, frame_.get());
    const ModalDialogScope modal(state_);
    about.exec();
}

void CTarvoApp::showDefaultSounds() {
    DefaultSoundsForm form(
        state_, sounds_, ui_,
        shell_.specialFolder(SpecialFolder::SystemApplications).value_or(state_.programFolder));
    CDefaultSoundsDlg dialog(form, help_.get(), {}, frame_.get());
    const ModalDialogScope modal(state_);
    dialog.exec();
}

void CTarvoApp::showButtonLayout() {
    // The layout dialog stands in for the settings until the options pages
    // exist; it is the part of them the grid needs.
    ButtonLayoutForm form(
        state_, ui_, [this](std::string_view name) { sounds_.playActionSound(name); },
        [this] { frame_->view()->layoutGrid(); });
    CButtonLayoutDlg dialog(form, help_.get(), frame_.get());
    const ModalDialogScope modal(state_);
    dialog.exec();
}

void CTarvoApp::bringToFront() {
    if (frame_) {
        frame_->showNormal();
        frame_->raise();
        frame_->activateWindow();
    }
}

} // namespace tarvo
