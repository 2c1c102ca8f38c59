#include "model/launch_button.hpp"

#include "model/desktop_entry.hpp"
#include "model/files.hpp"
#include "model/path.hpp"
#include "model/text.hpp"

#include <array>
#include <utility>

namespace tarvo {

namespace {

// Names compare case-insensitively, so "Dial-up Networking" is one of them too.
constexpr std::array<SpecialFolderName, 7> specialFolders = {{
    {"Control Panel", BuiltInIcon::ControlPanel, true, ShellFolder::ControlPanel},
    {"Dial-Up Networking", BuiltInIcon::DialUpNetworking, true, ShellFolder::DialUpNetworking},
    {"Printers", BuiltInIcon::Printers, true, ShellFolder::Printers},
    {"My Computer", BuiltInIcon::MyComputer, false, std::nullopt},
    {"Windows Folder", BuiltInIcon::WindowsFolder, false, std::nullopt},
    {"Start Menu Folder", BuiltInIcon::StartMenuFolder, false, std::nullopt},
    {"Start-Up Folder", BuiltInIcon::StartUpFolder, false, std::nullopt},
}};

bool isIconFileExtension(std::string_view file) {
    for (std::string_view ext : {"icl", "dll", "exe", "ico"}) {
        if (path::hasExtension(file, ext)) {
            return true;
        }
    }
    return false;
}

int clampOpenMode(int mode) {
    return (mode >= 1 && mode <= 3) ? mode : 1;
}

} // namespace

const SpecialFolderName* specialFolderNamed(std::string_view popupText) {
    for (const SpecialFolderName& folder : specialFolders) {
        if (equalsNoCase(popupText, folder.name)) {
            return &folder;
        }
    }
    return nullptr;
}

std::string formatDate(const LocalTime& t) {
    // Every button made gets one, thousands in a load: no printf here.
    if (t.month < 0 || t.month > 99 || t.day < 0 || t.day > 99 || t.year < 0 || t.year > 9999) {
        return formatText("%02d/%02d/%04d", t.month, t.day, t.year);
    }
    const auto digit = [](int n) { return static_cast<char>('0' + n % 10); };
    return {digit(t.month / 10),  digit(t.month),      '/',
            digit(t.day / 10),    digit(t.day),        '/',
            digit(t.year / 1000), digit(t.year / 100), digit(t.year / 10),
            digit(t.year)};
}

std::string today(const Clock& clock) {
    return formatDate(clock.now());
}

std::string determineKind(std::string_view target, std::string_view popupText,
                          files::StatusCache* known) {
    if (target.empty()) {
        return {};
    }
    if (const SpecialFolderName* special = specialFolderNamed(popupText);
        special && special->pathless) {
        return "folder";
    }
    if (path::isDriveRoot(target)) {
        return "drive";
    }
    if (files::isFolder(target, known)) {
        return "folder";
    }
    if (path::hasExtension(target, "exe") || files::isExecutableFile(target, known) ||
        (path::hasExtension(target, "desktop") && files::isRegularFile(target, known))) {
        return "exe";
    }
    return "document";
}

LaunchButton::LaunchButton(const LaunchButton& other)
    : createdDate_(other.createdDate_), lastLaunchDate_(other.lastLaunchDate_),
      launchCount_(other.launchCount_), favoritesItemNumber_(other.favoritesItemNumber_),
      schedule_(other.schedule_ ? other.schedule_->clone() : nullptr),
      downloadInfo_(other.downloadInfo_ ? std::make_unique<DownloadInfo>(*other.downloadInfo_)
                                        : nullptr),
      openMode_(other.openMode_), icon_(other.icon_), iconIndex_(other.iconIndex_),
      iconFile_(other.iconFile_), soundFile_(other.soundFile_), parameters_(other.parameters_),
      directory_(other.directory_), kind_(other.kind_), target_(other.target_),
      popupText_(other.popupText_), buttonText_(other.buttonText_),
      includeInBackup_(other.includeInBackup_), iconFromShell_(other.iconFromShell_) {}

LaunchButton& LaunchButton::operator=(const LaunchButton& other) {
    if (this != &other) {
        LaunchButton copy(other);
        *this = std::move(copy);
    }
    return *this;
}

std::unique_ptr<LaunchButton>
LaunchButton::create(const Services& services, std::string_view popupText, std::string_view target,
                     std::string_view iconFile, int iconIndex, int openMode,
                     files::StatusCache* known, std::string_view createdDate) {
    auto button = std::make_unique<LaunchButton>();
    if (createdDate.empty()) {
        button->createdDate_ = today(services.clock);
    } else {
        button->createdDate_ = createdDate;
    }
    button->setTarget(target);
    button->setPopupText(popupText, known);
    button->openMode_ = clampOpenMode(openMode);
    button->setIconFile(iconFile, known);
    button->setIconIndex(iconIndex); // refreshes the icon
    return button;
}

std::unique_ptr<LaunchButton>
LaunchButton::createFavoritesItem(const Services& services, std::string_view popupText,
                                  std::string_view target, int openMode, files::StatusCache* known,
                                  std::string_view createdDate) {
    return create(services, popupText, target, {}, 0, openMode, known, createdDate);
}

std::unique_ptr<LaunchButton> LaunchButton::freshCopy(const Clock& clock, bool withSchedule) const {
    auto copy = std::make_unique<LaunchButton>(*this);
    copy->createdDate_ = today(clock);
    copy->launchCount_ = 0;
    copy->lastLaunchDate_.clear();
    copy->favoritesItemNumber_ = 0;
    if (!withSchedule) {
        copy->schedule_.reset();
    }
    return copy;
}

std::unique_ptr<LaunchButton> LaunchButton::duplicate() const {
    return std::make_unique<LaunchButton>(*this);
}

void LaunchButton::clear() {
    *this = LaunchButton();
}

void LaunchButton::setPopupText(std::string_view text, files::StatusCache* known) {
    if (!text.empty()) {
        popupText_ = text;
    } else {
        // The default name follows what the target is now.
        const std::string targetKind = tarvo::determineKind(target_, {}, known);
        if (targetKind == "folder" || targetKind == "drive") {
            popupText_ = target_;
        } else if (!path::isDriveRoot(target_) && files::exists(target_, known)) {
            popupText_ = path::fileTitle(target_);
        } else {
            popupText_.clear();
        }
    }
    determineKind(known);
}

void LaunchButton::determineKind(files::StatusCache* known) {
    kind_ = tarvo::determineKind(target_, popupText_, known);
}

std::string_view LaunchButton::buttonTextLine1() const {
    const std::size_t separator = buttonText_.find("\\n");
    return std::string_view(buttonText_).substr(0, separator);
}

std::string_view LaunchButton::buttonTextLine2() const {
    const std::size_t separator = buttonText_.find("\\n");
    if (separator == std::string::npos) {
        return {};
    }
    return std::string_view(buttonText_).substr(separator + 2);
}

void LaunchButton::setDirectory(std::string_view folder, files::StatusCache* known) {
    if (files::exists(folder, known)) {
        directory_ = folder;
    } else {
        directory_.clear();
    }
}

void LaunchButton::setSoundFile(std::string_view file, files::StatusCache* known) {
    if (path::hasExtension(file, "wav") && files::exists(file, known)) {
        soundFile_ = file;
    } else {
        soundFile_.clear();
    }
}

void LaunchButton::setIconFile(std::string_view file, files::StatusCache* known) {
    if (isIconFileExtension(file) && files::exists(file, known)) {
        iconFile_ = file;
    } else {
        iconFile_.clear();
    }
    refreshIcon();
}

void LaunchButton::setIconIndex(int index) {
    iconIndex_ = index < 0 ? 0 : index;
    refreshIcon();
}

void LaunchButton::setOpenMode(int mode) {
    openMode_ = clampOpenMode(mode);
}

void LaunchButton::setUrlTarget(std::string_view address) {
    target_ = address;
    kind_ = "url";
    icon_ = IconSource{};
    icon_.builtIn = BuiltInIcon::InternetAddress;
}

void LaunchButton::setUsage(int count, std::string_view lastLaunch) {
    launchCount_ = count;
    lastLaunchDate_ = lastLaunch;
}

void LaunchButton::recordLaunch(const Clock& clock) {
    ++launchCount_;
    lastLaunchDate_ = today(clock);
}

bool LaunchButton::hasKind(std::string_view kind) const {
    return equalsNoCase(kind_, kind);
}

bool LaunchButton::hasPopupText(std::string_view text) const {
    return equalsNoCase(popupText_, text);
}

bool LaunchButton::isDesktopEntry() const {
    return isExe() && path::hasExtension(target_, "desktop");
}

bool LaunchButton::readDesktopEntry(files::StatusCache* known) {
    if (!path::hasExtension(target_, "desktop")) {
        return false;
    }
    const std::optional<std::string> content = files::readAll(target_);
    if (!content) {
        return false;
    }
    const desktop::DesktopEntry entry = desktop::parseDesktopEntry(*content);
    if (entry.isLink()) {
        return readInternetShortcut();
    }
    if (!entry.isApplication()) {
        return false;
    }
    if (!entry.name.empty()) {
        setPopupText(entry.name, known);
    } else {
        determineKind(known);
    }
    if (isIconFileExtension(entry.icon) && files::exists(entry.icon, known)) {
        setIconFile(entry.icon, known);
    } else {
        refreshIcon();
    }
    return true;
}

bool LaunchButton::readInternetShortcut() {
    std::string_view section;
    if (path::hasExtension(target_, "url")) {
        section = "[InternetShortcut]";
    } else if (path::hasExtension(target_, "desktop")) {
        section = "[Desktop Entry]";
    } else {
        return false;
    }
    const std::optional<std::string> content = files::readAll(target_);
    if (!content) {
        return false;
    }
    std::string_view rest = *content;
    bool inSection = false;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (!inSection) {
            inSection = equalsNoCase(trim(line), section);
            continue;
        }
        const std::string lower = toLowerAscii(line);
        const std::size_t key = lower.find("url");
        const std::size_t equals = line.find('=');
        if (key != std::string::npos && equals != std::string_view::npos && key < equals) {
            setUrlTarget(trim(line.substr(equals + 1)));
            return true;
        }
    }
    return false;
}

void LaunchButton::refreshIcon() {
    iconFromShell_ = false;
    // Fields are set one by one so the file keeps its storage: this runs
    // several times for every button a load makes.
    IconSource& icon = icon_;
    icon.kind = IconSource::Kind::BuiltIn;
    icon.builtIn = BuiltInIcon::DefaultButton;
    icon.driveLetter = 0;
    icon.index = 0;
    icon.file.clear();
    if (!iconFile_.empty()) {
        icon.kind = IconSource::Kind::File;
        icon.file = iconFile_;
        icon.index = iconIndex_;
    } else if (isUrl()) {
        icon.builtIn = BuiltInIcon::InternetAddress;
    } else if (isFolder()) {
        const SpecialFolderName* special = specialFolderNamed(popupText_);
        icon.builtIn = special ? special->icon : BuiltInIcon::Folder;
    } else if (isDocument()) {
        // The desktop knows an icon for any document by its name and type.
        icon.kind = IconSource::Kind::Document;
        icon.file = target_;
        iconIndex_ = 0;
        iconFromShell_ = true;
    } else if (isDrive()) {
        const char letter = foldCase(target_.empty() ? '\0' : target_[0]);
        if (letter >= 'a' && letter <= 'z') {
            icon.builtIn = BuiltInIcon::Drive;
            icon.driveLetter = static_cast<char>(letter - 'a' + 'A');
        } else {
            icon.builtIn = BuiltInIcon::GenericDrive;
        }
    } else if (isDesktopEntry()) {
        // The entry names its icon. The program it runs is not the button's
        // icon file: that would be saved, and the entry is what the button
        // stands for.
        icon.kind = IconSource::Kind::DesktopEntry;
        icon.file = target_;
        iconIndex_ = 0;
        iconFromShell_ = true;
    } else if (isExe() && !target_.empty()) {
        iconFile_ = target_;
        iconIndex_ = 0;
        icon.kind = IconSource::Kind::File;
        icon.file = target_;
    }
}

} // namespace tarvo
