#include "app/menus.hpp"

#include "app/commands.hpp"
#include "model/launch_model.hpp"
#include "model/settings.hpp"
#include "model/text.hpp"

namespace tarvo {

namespace {
MenuItem item(int id, std::string text, bool enabled = true) {
    MenuItem m;
    m.id = id;
    m.text = std::move(text);
    m.enabled = enabled;
    return m;
}

MenuItem separator() {
    MenuItem m;
    m.separator = true;
    return m;
}
} // namespace

std::vector<MenuItem> configurationsMenu(const std::vector<std::string>& names,
                                         std::string_view current, bool canSave) {
    MenuItem commands = item(0, "Confi&gurations");
    commands.submenu = {
        item(command::configurationCreate, "Create..."),
        item(command::configurationSave, "&Save", canSave),
        item(command::configurationSaveAs, "Save &As..."),
        item(command::configurationBackup, "&Backup"),
        item(command::configurationLoad, "&Load..."),
        item(command::configurationRename, "&Rename..."),
        item(command::configurationDelete, "&Delete...", names.size() > 1),
    };
    std::vector<MenuItem> menu = {
        commands, item(command::configurationSave, "&Save Current Configuration", canSave),
        separator()};
    const bool numbered = names.size() <= 9;
    for (std::size_t k = 0; k < names.size(); ++k) {
        const int id = command::firstConfiguration + static_cast<int>(k);
        if (id >= command::endConfigurations) {
            break;
        }
        MenuItem entry =
            item(id, numbered ? formatText("&%d %s", static_cast<int>(k) + 1, names[k].c_str())
                              : names[k]);
        entry.checked = equalsNoCase(names[k], current);
        menu.push_back(std::move(entry));
    }
    return menu;
}

std::optional<std::string> configurationForCommand(const std::vector<std::string>& names, int id) {
    const int k = id - command::firstConfiguration;
    if (k < 0 || id >= command::endConfigurations || k >= static_cast<int>(names.size())) {
        return std::nullopt;
    }
    return names[static_cast<std::size_t>(k)];
}

std::vector<MenuItem> setupMenu(bool editPending) {
    MenuItem viewApps = item(0, "&View Apps In");
    viewApps.submenu = {
        item(command::viewStartMenuFolder, "&Start Menu Folder...", !editPending),
        item(command::viewProgramsFolder, "Start Menu/&Programs Folder...", !editPending),
        item(command::viewWindowsFolder, "&Windows Folder...", !editPending),
    };
    MenuItem buttons = item(0, "&Buttons");
    buttons.submenu = {viewApps};
    return {buttons,
            item(command::actionSounds, "Action Sounds..."),
            item(command::settings, "Se&ttings...\tCtrl+S"),
            separator(),
            item(command::exit, "E&xit")};
}

std::vector<MenuItem> openMenu(bool browserFound, bool screenSaverAvailable) {
    return {
        item(command::webBrowser, "&Web Browser\tCtrl+Shift+W", browserFound),
        item(command::emailUtility, "E-&Mail Utility\tCtrl+Shift+M"), separator(),
        item(command::startScreenSaver, "Start &Screen Saver\tCtrl+Shift+S", screenSaverAvailable)};
}

std::vector<MenuItem> helpMenu() {
    return {item(command::helpTopics, "&Help Topics...\tF1"), separator(),
            item(command::about, "&About TARVO..."), separator(),
            item(command::website, "Go to Norvane Software &Website...")};
}

std::vector<MenuItem> windowMenu(const LaunchModel& model, std::vector<MenuItem> mainMenuCopy) {
    std::vector<MenuItem> menu;
    for (int index = 0;
         index < command::endWindowMenuCategories - command::firstWindowMenuCategory; ++index) {
        if (const ButtonCategory* category = model.category(index)) {
            MenuItem entry = item(command::firstWindowMenuCategory + index, category->name);
            entry.checked = index == model.currentCategoryIndex();
            menu.push_back(std::move(entry));
        }
    }
    menu.push_back(separator());
    MenuItem copy = item(0, "Tarvo");
    copy.submenu = std::move(mainMenuCopy);
    menu.push_back(std::move(copy));
    menu.push_back(item(command::settings, "Settings..."));
    return menu;
}

std::optional<int> categoryForWindowMenuCommand(const LaunchModel& model, int id) {
    if (id < command::firstWindowMenuCategory || id >= command::endWindowMenuCategories) {
        return std::nullopt;
    }
    const int index = id - command::firstWindowMenuCategory;
    return model.category(index) ? std::optional<int>(index) : std::nullopt;
}

std::string_view menuPictureTip(MenuPicture picture) {
    switch (picture) {
    case MenuPicture::PinIn:
        return "Auto-Hide Is On: the Window Rolls Up When It Loses the Focus";
    case MenuPicture::PinOut:
        return "Auto-Hide Is Off";
    case MenuPicture::Locked:
        return "The Window's Position Is Locked";
    case MenuPicture::Unlocked:
        break;
    }
    return "The Window's Position Is Not Locked";
}

std::vector<MenuBarPicture> leadingMenuBarPictures(const AppSettings& settings) {
    std::vector<MenuBarPicture> pictures;
    if (settings.MenuShowPushpin) {
        pictures.push_back({command::autoHidePicture,
                            settings.AutoHide ? MenuPicture::PinIn : MenuPicture::PinOut});
    }
    if (settings.MenuShowLock) {
        pictures.push_back({command::lockPicture, settings.LockWindowPosition
                                                      ? MenuPicture::Locked
                                                      : MenuPicture::Unlocked});
    }
    return pictures;
}

} // namespace tarvo
