/*
 * Builds, changes and copies launch buttons, working out each one's kind, default name and icon
 * from its target. Data flows one way: the target and popup text decide the kind, and the kind
 * with any icon file decides the icon, so the setters have to run in that order, as create() runs
 * them. To keep a button small, common values sit in the object as codes and packed dates, less
 * common ones in a Rare block made on first need, and texts that fit no code in an Odd block
 * inside that. plainParts() and fromPlainParts() take a simple button apart and make it again
 * without asking the file system.
 */
#include "model/launch_button.hpp"

#include "model/desktop_entry.hpp"
#include "model/files.hpp"
#include "model/path.hpp"
#include "model/text.hpp"

#include <array>
#include <cstdint>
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

// Looks at the name alone; whether the file exists is for the caller to ask.
bool isIconFileExtension(std::string_view file) {
    for (std::string_view ext : {"icl", "dll", "exe", "ico"}) {
        if (path::hasExtension(file, ext)) {
            return true;
        }
    }
    return false;
}

// A mode outside 1 to 3 becomes 1, so 0 and 7 both give 1.
int clampOpenMode(int mode) {
    return (mode >= 1 && mode <= 3) ? mode : 1;
}

} // namespace

// A theme name has no slash or backslash, so a path is never taken for one. Names with an icon
// file's extension are left out too: a missing app.ico must not pass as a theme icon, while
// text-editor does.
bool isIconThemeName(std::string_view name) {
    const auto plain = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    };
    if (name.empty() || name.size() > 255 || !plain(name.front()) || isIconFileExtension(name)) {
        return false;
    }
    for (const char c : name) {
        if (!plain(c) && c != '-' && c != '_' && c != '.' && c != '+') {
            return false;
        }
    }
    return true;
}

// The pointer leads into the constant table, so it stays valid and nobody frees it.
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
        // Outside these ranges a number may need a sign or more digits than the fixed ten
        // characters below have room for.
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

namespace {

// A button's kind, of which kind() gives the name.
enum class ButtonKind : std::uint8_t { None, Exe, Document, Folder, Drive, Url, Other };

// The names stand in the order of the enumerators. Other has no entry, so it must not be passed
// here: its index would lie past the end of the array.
const std::string& kindName(ButtonKind kind) {
    static const std::array<std::string, 6> names = {"",       "exe",   "document",
                                                     "folder", "drive", "url"};
    return names[static_cast<std::size_t>(kind)];
}

// Exactly one of the names, or Other.
ButtonKind kindCodeOf(std::string_view name) {
    for (std::size_t i = 0; i < static_cast<std::size_t>(ButtonKind::Other); ++i) {
        const auto kind = static_cast<ButtonKind>(i);
        if (name == kindName(kind)) {
            return kind;
        }
    }
    return ButtonKind::Other;
}

// The order of the tests decides. A pathless special folder is known by its popup text alone, a
// drive root comes before the folder test because it may be a folder as well, and a folder whose
// name ends in .exe is still a folder. What matches nothing is a document, even when the target is
// missing. Url and Other are never given here; setUrlTarget() and setKind() set them.
ButtonKind kindOf(std::string_view target, std::string_view popupText, files::StatusCache* known) {
    if (target.empty()) {
        return ButtonKind::None;
    }
    if (const SpecialFolderName* special = specialFolderNamed(popupText);
        special && special->pathless) {
        return ButtonKind::Folder;
    }
    if (path::isDriveRoot(target)) {
        return ButtonKind::Drive;
    }
    if (files::isFolder(target, known)) {
        return ButtonKind::Folder;
    }
    if (path::hasExtension(target, "exe") || files::isExecutableFile(target, known) ||
        (desktop::entriesHere && path::hasExtension(target, "desktop") &&
         files::isRegularFile(target, known))) {
        return ButtonKind::Exe;
    }
    return ButtonKind::Document;
}

constexpr std::uint8_t code(ButtonKind kind) {
    return static_cast<std::uint8_t>(kind);
}

// 0 for a text not of the form "%m/%d/%Y". Every button a load makes
// passes here.
std::uint32_t packDate(std::string_view text) {
    if (text.size() != 10 || text[2] != '/' || text[5] != '/') {
        return 0;
    }
    std::uint32_t digits[10];
    for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9}) {
        // The subtraction is unsigned, so a character below '0' wraps to a huge number and the one
        // test against 9 catches both sides.
        digits[i] = static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) - '0';
        if (digits[i] > 9) {
            return 0;
        }
    }
    const std::uint32_t month = digits[0] * 10 + digits[1];
    const std::uint32_t day = digits[3] * 10 + digits[4];
    const std::uint32_t year = ((digits[6] * 10 + digits[7]) * 10 + digits[8]) * 10 + digits[9];
    // Month 12, day 5 and year 1999 give 1 + 1205 * 10000 + 1999 = 12052000. The 1 keeps zero free
    // for "not packed", even for a text of all zeros, and the largest result, 100000000, fits 32
    // bits. The calendar is not checked: month 99 packs and comes back unchanged.
    return 1 + (month * 100 + day) * 10000 + year;
}

// Undoes packDate and must not be given 0. 12052000 becomes 12051999: the last four digits are the
// year 1999, the two before them day 5, and the rest month 12.
std::string unpackDate(std::uint32_t packed) {
    const std::uint32_t value = packed - 1;
    LocalTime t;
    t.year = static_cast<int>(value % 10000);
    t.day = static_cast<int>(value / 10000 % 100);
    t.month = static_cast<int>(value / 1000000);
    return formatDate(t);
}

} // namespace

std::string determineKind(std::string_view target, std::string_view popupText,
                          files::StatusCache* known) {
    return kindName(kindOf(target, popupText, known));
}

// A large favorites list holds a million buttons: 88 bytes is one 96-byte
// block of the allocator each.
static_assert(sizeof(std::string) != 32 || sizeof(LaunchButton) <= 88);

// The schedule and the Odd block are owned through pointers and need a deep copy, so the members
// are listed by hand. A member added to Rare must be added here too, or copies silently lose it.
LaunchButton::Rare::Rare(const Rare& other)
    : parameters(other.parameters), directory(other.directory), soundFile(other.soundFile),
      iconFile(other.iconFile), buttonText(other.buttonText), lastLaunch(other.lastLaunch),
      launchCount(other.launchCount), favoritesItemNumber(other.favoritesItemNumber),
      schedule(other.schedule ? other.schedule->clone() : nullptr), download(other.download),
      odd(other.odd ? std::make_unique<Odd>(*other.odd) : nullptr) {}

// Written out for the same reason as Rare's: a field missing from this list would have its default
// value in each copy.
LaunchButton::LaunchButton(const LaunchButton& other)
    : target_(other.target_), popupText_(other.popupText_),
      rare_(other.rare_ ? std::make_unique<Rare>(*other.rare_) : nullptr),
      createdDate_(other.createdDate_), iconIndex_(other.iconIndex_),
      favoritesNumber_(other.favoritesNumber_), kind_(other.kind_), iconKind_(other.iconKind_),
      iconBuiltIn_(other.iconBuiltIn_), iconDriveLetter_(other.iconDriveLetter_),
      openMode_(other.openMode_), iconFileFrom_(other.iconFileFrom_),
      includeInBackup_(other.includeInBackup_), iconFromShell_(other.iconFromShell_) {}

LaunchButton& LaunchButton::operator=(const LaunchButton& other) {
    if (this != &other) {
        // Everything that may throw happens while the copy is made, so a failed allocation leaves
        // this button as it was.
        LaunchButton copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// Allocates when the block is missing, so code that only reads or clears should test rare_ first.
LaunchButton::Rare& LaunchButton::rare() {
    if (!rare_) {
        rare_ = std::make_unique<Rare>();
    }
    return *rare_;
}

// An empty text for a button without a Rare block stores nothing, which spares the plain buttons
// of a large list the allocation. With a block there, the empty text must be written, to clear the
// old one.
void LaunchButton::setRareText(std::string Rare::*field, std::string_view text) {
    if (rare_ || !text.empty()) {
        rare().*field = text;
    }
}

// The same rule one level deeper: an empty text clears a field of an existing Odd block but never
// makes one. The block itself is not freed when its texts become empty.
void LaunchButton::setOddText(std::string Rare::Odd::*field, std::string_view text) {
    if ((rare_ && rare_->odd) || !text.empty()) {
        Rare& rare = this->rare();
        if (!rare.odd) {
            rare.odd = std::make_unique<Rare::Odd>();
        }
        (*rare.odd).*field = text;
    }
}

std::unique_ptr<LaunchButton>
LaunchButton::create(const Services& services, std::string_view popupText, std::string_view target,
                     std::string_view iconFile, int iconIndex, int openMode,
                     files::StatusCache* known, std::string_view createdDate) {
    auto button = std::make_unique<LaunchButton>();
    if (createdDate.empty()) {
        button->setCreatedDate(today(services.clock));
    } else {
        button->setCreatedDate(createdDate);
    }
    // The target comes first because setPopupText() reads it for the default name and the kind,
    // and the kind must be known before an icon is chosen.
    button->setTarget(target);
    button->setPopupText(popupText, known);
    button->openMode_ = clampOpenMode(openMode);
    button->setIconFile(iconFile, known);
    // Comes after the icon file because choosing an icon may set the index to 0. For a program
    // without an icon file, setIconFile() has by now stored the target as the icon file, so an
    // index of 3 stays 3; for a document it goes back to 0.
    button->setIconIndex(iconIndex); // refreshes the icon
    return button;
}

std::unique_ptr<LaunchButton>
LaunchButton::createFavoritesItem(const Services& services, std::string_view popupText,
                                  std::string_view target, int openMode, files::StatusCache* known,
                                  std::string_view createdDate) {
    return create(services, popupText, target, {}, 0, openMode, known, createdDate);
}

// Takes the parts as they are, with no checks against the file system: the texts go straight to
// the fields, past setDirectory() and setSoundFile(), which would drop a path that is missing now.
std::unique_ptr<LaunchButton> LaunchButton::fromPlainParts(const PlainParts& parts) {
    auto button = std::make_unique<LaunchButton>();
    button->target_ = parts.target;
    button->popupText_ = parts.popupText;
    button->createdDate_ = parts.createdDate;
    button->kind_ = parts.kind;
    button->openMode_ = clampOpenMode(parts.openMode);
    button->setFavoritesItemNumber(parts.favoritesItemNumber);
    // Needs the target, popup text and kind set above. It also writes iconFromShell_, so the saved
    // value of that flag can only be put back after it.
    button->refreshIcon();
    button->setParameters(parts.parameters);
    button->setRareText(&Rare::directory, parts.directory);
    button->setRareText(&Rare::soundFile, parts.soundFile);
    if (parts.hasDownload) {
        button->setDownloadInfo(parts.download);
    }
    button->includeInBackup_ = parts.includeInBackup;
    button->iconFromShell_ = parts.iconFromShell;
    return button;
}

bool LaunchButton::isUrlKind(std::uint8_t kind) {
    return kind == code(ButtonKind::Url);
}

// Gives parts only when fromPlainParts() would make an equal button from them; otherwise none, and
// the button has to be kept in full. An Odd block rules the short form out by being there, even if
// its texts are empty.
std::optional<LaunchButton::PlainParts> LaunchButton::plainParts() const {
    if (kind_ == code(ButtonKind::Other) || createdDate_ == 0 || iconIndex_ != 0) {
        return std::nullopt;
    }
    if (rare_ && (rare_->odd || rare_->schedule || rare_->launchCount != 0 ||
                  rare_->lastLaunch != 0 || !rare_->buttonText.empty())) {
        return std::nullopt;
    }
    PlainParts parts;
    parts.target = target_;
    parts.popupText = popupText_;
    parts.parameters = parameters();
    parts.directory = directory();
    parts.soundFile = soundFile();
    parts.hasDownload = hasDownloadInfo();
    if (parts.hasDownload) {
        parts.download = rare_->download.all();
    }
    parts.createdDate = createdDate_;
    parts.kind = kind_;
    parts.openMode = openMode_;
    parts.includeInBackup = includeInBackup_;
    parts.iconFromShell = iconFromShell_;
    parts.favoritesItemNumber = favoritesItemNumber();
    // The icon is chosen again from the rest, with no icon file yet as
    // fromPlainParts chooses it: it must come out the same.
    const IconChoice again = chooseIcon(false);
    // The icon file is not among the parts, so it must be one that follows from them. A program
    // a.exe with icon file b.ico gets the same kind and source again, but b.ico is not the target,
    // so there are no parts for it.
    if (again.kind != iconKind_ || again.builtIn != iconBuiltIn_ ||
        again.driveLetter != iconDriveLetter_ || again.from != iconFileFrom_ ||
        (again.targetIsIconFile ? iconFile() != target_ : !iconFile().empty())) {
        return std::nullopt;
    }
    return parts;
}

// The copy starts as a new button: created today, never launched and without a favorites number,
// which is cleared in both places it may be stored. Its schedule is a clone of its own, or
// dropped.
std::unique_ptr<LaunchButton> LaunchButton::freshCopy(const Clock& clock, bool withSchedule) const {
    auto copy = std::make_unique<LaunchButton>(*this);
    copy->setCreatedDate(today(clock));
    copy->favoritesNumber_ = 0;
    copy->setUsage(0, {});
    if (copy->rare_) {
        Rare& rare = *copy->rare_;
        rare.favoritesItemNumber = 0;
        if (!withSchedule) {
            rare.schedule.reset();
        }
    }
    return copy;
}

std::unique_ptr<LaunchButton> LaunchButton::duplicate() const {
    return std::make_unique<LaunchButton>(*this);
}

void LaunchButton::clear() {
    *this = LaunchButton();
}

// Changes neither the kind nor the icon; create() has setPopupText() and the icon setters follow
// for that.
void LaunchButton::setTarget(std::string_view target) {
    // The icon keeps the file it was chosen for until it is chosen again.
    if (iconFileFrom_ == FromTarget && target != target_) {
        // The old target has to be saved before it is overwritten below. After a change from a.txt
        // to b.txt and then c.txt the icon is still that of a.txt, since the source is FromKept
        // from the first change on.
        setOddText(&Rare::Odd::keptIconFile, target_);
        iconFileFrom_ = FromKept;
    }
    target_ = target;
}

// An empty text asks for the default name: the whole target for a folder or drive, the file title
// for something else that exists, and nothing for a missing target.
void LaunchButton::setPopupText(std::string_view text, files::StatusCache* known) {
    if (!text.empty()) {
        popupText_ = text;
    } else {
        // The default name follows what the target is now.
        const ButtonKind targetKind = kindOf(target_, {}, known);
        if (targetKind == ButtonKind::Folder || targetKind == ButtonKind::Drive) {
            popupText_ = target_;
        } else if (!path::isDriveRoot(target_) && files::exists(target_, known)) {
            popupText_ = path::fileTitle(target_);
        } else {
            popupText_.clear();
        }
    }
    // Must come after the text is set, since a special folder's name can make the button a folder.
    // A Url kind set earlier is replaced here, and the icon is left as it was.
    determineKind(known);
}

// Not for Other: this empties the very text that kind() would then return.
void LaunchButton::setKindCode(std::uint8_t kindCode) {
    kind_ = kindCode;
    setOddText(&Rare::Odd::kind, {});
}

void LaunchButton::determineKind(files::StatusCache* known) {
    setKindCode(code(kindOf(target_, popupText_, known)));
}

// The names match exactly here, so "Exe" is kept as written under Other, while "exe" becomes a
// code. Both answer isExe(), because hasKindCode() compares a kept text without case.
void LaunchButton::setKind(std::string_view kind) {
    const ButtonKind kindCode = kindCodeOf(kind);
    if (kindCode == ButtonKind::Other) {
        setOddText(&Rare::Odd::kind, kind);
        kind_ = code(kindCode);
    } else {
        setKindCode(code(kindCode));
    }
}

// The reference leads either to the constant names or into the Odd block, so a caller who needs it
// after the kind changes must copy it.
const std::string& LaunchButton::kind() const {
    if (kind_ == code(ButtonKind::Other)) {
        return oddText(&Rare::Odd::kind);
    }
    return kindName(static_cast<ButtonKind>(kind_));
}

// The date lives in one place only: packed when it has the fixed form, else as the given text, so
// an unusual date comes back exactly as it came in. Setting a packable date clears a text kept
// before.
void LaunchButton::setCreatedDate(std::string_view date) {
    createdDate_ = packDate(date);
    setOddText(&Rare::Odd::createdDate, createdDate_ != 0 ? std::string_view{} : date);
}

std::string LaunchButton::createdDate() const {
    return createdDate_ != 0 ? unpackDate(createdDate_) : oddText(&Rare::Odd::createdDate);
}

// The 16-bit field holds numbers from 0 up to just below numberInRare. That value itself is the
// mark that the real number, negative or too large, lies in Rare.
void LaunchButton::setFavoritesItemNumber(int number) {
    if (number >= 0 && number < numberInRare) {
        favoritesNumber_ = static_cast<std::uint16_t>(number);
        if (rare_) {
            rare_->favoritesItemNumber = 0;
        }
    } else {
        favoritesNumber_ = numberInRare;
        rare().favoritesItemNumber = number;
    }
}

int LaunchButton::favoritesItemNumber() const {
    if (favoritesNumber_ == numberInRare) {
        return rare_ ? rare_->favoritesItemNumber : 0;
    }
    return favoritesNumber_;
}

// Takes ownership. A null schedule removes the present one, and on a button without a Rare block
// there is nothing to do.
void LaunchButton::setSchedule(std::unique_ptr<LaunchSchedule> schedule) {
    if (rare_ || schedule) {
        rare().schedule = std::move(schedule);
    }
}

void LaunchButton::setDownloadInfo(const std::optional<DownloadInfo>& info) {
    if (!info) {
        if (rare_) {
            rare_->download = {};
        }
        return;
    }
    DownloadTexts fields;
    // The position in downloadFields is the position in the packed texts, and downloadInfo() reads
    // them back by the same index, so both loops must go through the same table.
    for (std::size_t i = 0; i < downloadFields.size(); ++i) {
        fields[i] = (*info).*downloadFields[i].member;
    }
    setDownloadInfo(fields);
}

void LaunchButton::setDownloadInfo(const DownloadTexts& fields) {
    rare().download = PackedTexts<downloadFields.size()>(fields);
}

std::optional<DownloadInfo> LaunchButton::downloadInfo() const {
    if (!hasDownloadInfo()) {
        return std::nullopt;
    }
    DownloadInfo info;
    for (std::size_t i = 0; i < downloadFields.size(); ++i) {
        info.*downloadFields[i].member = rare_->download[i];
    }
    return info;
}

std::string LaunchButton::lastLaunchDate() const {
    if (rare_ && rare_->lastLaunch != 0) {
        return unpackDate(rare_->lastLaunch);
    }
    return oddText(&Rare::Odd::lastLaunchDate);
}

// The separator is two characters, a backslash and an n, not a line break. Without one the search
// gives npos and the whole text is the first line. The view points into the button's text and is
// good only until that changes.
std::string_view LaunchButton::buttonTextLine1() const {
    const std::string& text = buttonText();
    const std::size_t separator = text.find("\\n");
    return std::string_view(text).substr(0, separator);
}

std::string_view LaunchButton::buttonTextLine2() const {
    const std::string& text = buttonText();
    const std::size_t separator = text.find("\\n");
    if (separator == std::string::npos) {
        return {};
    }
    // Skips both characters of the separator; when it ends the text, this is an empty view.
    return std::string_view(text).substr(separator + 2);
}

// A path that does not exist clears the folder instead of leaving the old one in place.
void LaunchButton::setDirectory(std::string_view folder, files::StatusCache* known) {
    setRareText(&Rare::directory, files::exists(folder, known) ? folder : std::string_view{});
}

// The extension is tested first, so the file system is asked only about a .wav name.
void LaunchButton::setSoundFile(std::string_view file, files::StatusCache* known) {
    const bool usable = path::hasExtension(file, "wav") && files::exists(file, known);
    setRareText(&Rare::soundFile, usable ? file : std::string_view{});
}

// A file that is missing, or a text that is no theme name either, clears the icon file, and the
// icon then follows the kind again.
void LaunchButton::setIconFile(std::string_view file, files::StatusCache* known) {
    const bool usable =
        (isIconFileExtension(file) && files::exists(file, known)) || isIconThemeName(file);
    setRareText(&Rare::iconFile, usable ? file : std::string_view{});
    refreshIcon();
}

// A negative index counts as 0, and the refresh sets it to 0 again when the icon comes from the
// target rather than from an icon file.
void LaunchButton::setIconIndex(int index) {
    iconIndex_ = index < 0 ? 0 : index;
    refreshIcon();
}

void LaunchButton::setOpenMode(int mode) {
    openMode_ = static_cast<std::uint8_t>(clampOpenMode(mode));
}

// Writes the target and icon fields directly, since setTarget() would keep the old icon and
// refreshIcon() would prefer a stored icon file to the Internet one. That file stays stored, so a
// later refresh picks it again.
void LaunchButton::setUrlTarget(std::string_view address) {
    target_ = address;
    setKindCode(code(ButtonKind::Url));
    iconKind_ = static_cast<std::uint8_t>(IconSource::Kind::BuiltIn);
    iconBuiltIn_ = static_cast<std::uint8_t>(BuiltInIcon::InternetAddress);
    iconDriveLetter_ = 0;
    iconFileFrom_ = NoIconFile;
    setOddText(&Rare::Odd::keptIconFile, {});
}

// Resetting a button that was never launched makes no Rare block. A last launch that does not pack
// is kept as text, as with the creation date.
void LaunchButton::setUsage(int count, std::string_view lastLaunch) {
    if (rare_ || count != 0 || !lastLaunch.empty()) {
        Rare& rare = this->rare();
        rare.launchCount = count;
        rare.lastLaunch = packDate(lastLaunch);
        setOddText(&Rare::Odd::lastLaunchDate,
                   rare.lastLaunch != 0 ? std::string_view{} : lastLaunch);
    }
}

void LaunchButton::recordLaunch(const Clock& clock) {
    setUsage(launchCount() + 1, today(clock));
}

bool LaunchButton::hasKind(std::string_view kind) const {
    return equalsNoCase(this->kind(), kind);
}

// A kind kept as text is compared by name without case, the others by code. The code asked for
// must not be Other, which has no name.
bool LaunchButton::hasKindCode(std::uint8_t kindCode) const {
    if (kind_ == code(ButtonKind::Other)) {
        return hasKind(kindName(static_cast<ButtonKind>(kindCode)));
    }
    return kind_ == kindCode;
}

bool LaunchButton::isExe() const {
    return hasKindCode(code(ButtonKind::Exe));
}

bool LaunchButton::isDocument() const {
    return hasKindCode(code(ButtonKind::Document));
}

bool LaunchButton::isFolder() const {
    return hasKindCode(code(ButtonKind::Folder));
}

bool LaunchButton::isDrive() const {
    return hasKindCode(code(ButtonKind::Drive));
}

bool LaunchButton::isUrl() const {
    return hasKindCode(code(ButtonKind::Url));
}

bool LaunchButton::hasPopupText(std::string_view text) const {
    return equalsNoCase(popupText_, text);
}

bool LaunchButton::isDesktopEntry() const {
    return desktop::entriesHere && isExe() && path::hasExtension(target_, "desktop");
}

// The file is looked up where it already is, so the button need not hold its path twice. Only an
// icon file has an index; the other sources leave the default.
IconSource LaunchButton::icon() const {
    IconSource icon;
    icon.kind = static_cast<IconSource::Kind>(iconKind_);
    icon.builtIn = static_cast<BuiltInIcon>(iconBuiltIn_);
    icon.driveLetter = iconDriveLetter_;
    switch (iconFileFrom_) {
    case FromIconFile:
        icon.file = iconFile();
        icon.index = iconIndex_;
        break;
    case FromTarget:
        icon.file = target_;
        break;
    case FromKept:
        icon.file = oddText(&Rare::Odd::keptIconFile);
        break;
    default:
        break;
    }
    return icon;
}

// False means the target is not an entry that could be used, and the button is then unchanged. A
// link entry is passed on and makes this a Url button.
bool LaunchButton::readDesktopEntry(files::StatusCache* known) {
    if (!desktop::entriesHere || !path::hasExtension(target_, "desktop")) {
        return false;
    }
    const std::optional<std::string> content =
        files::readAll(target_, files::desktopEntryFileLimit);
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
        // Sets the kind as well, which the icon choice below depends on; without a name the kind
        // has to be determined on its own.
        setPopupText(entry.name, known);
    } else {
        determineKind(known);
    }
    // Only an existing icon file is stored in the button. For an icon given in another way the
    // refresh makes the entry itself the source, unless the button already has an icon file.
    if (isIconFileExtension(entry.icon) && files::exists(entry.icon, known)) {
        setIconFile(entry.icon, known);
    } else {
        refreshIcon();
    }
    return true;
}

// Searches the section for the first line with a URL key and turns the button into a Url button
// for its value. When nothing is found the button stays as it was.
bool LaunchButton::readInternetShortcut() {
    std::string_view section;
    if (path::hasExtension(target_, "url")) {
        section = "[InternetShortcut]";
    } else if (desktop::entriesHere && path::hasExtension(target_, "desktop")) {
        section = "[Desktop Entry]";
    } else {
        return false;
    }
    const std::optional<std::string> content =
        files::readAll(target_, files::desktopEntryFileLimit);
    if (!content) {
        return false;
    }
    std::string_view rest = *content;
    bool inSection = false;
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end);
        // The last line may lack its line break; rest then becomes empty and the loop ends after
        // that line.
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (!inSection) {
            inSection = equalsNoCase(trim(line), section);
            continue;
        }
        const std::string lower = toLowerAscii(line);
        const std::size_t key = lower.find("url");
        const std::size_t equals = line.find('=');
        // The key only has to contain "url" in some case before the first '=', so URL[$e]=x
        // counts, but Icon=url does not: there "url" starts at 5 and the '=' is at 4.
        if (key != std::string::npos && equals != std::string_view::npos && key < equals) {
            setUrlTarget(trim(line.substr(equals + 1)));
            return true;
        }
    }
    return false;
}

// Only chooses and changes nothing, so plainParts() can ask what would come out. A stored icon
// file beats everything when withIconFile is set; after that the kind decides.
LaunchButton::IconChoice LaunchButton::chooseIcon(bool withIconFile) const {
    IconChoice c;
    const auto builtIn = [&c](BuiltInIcon icon) {
        c.kind = static_cast<std::uint8_t>(IconSource::Kind::BuiltIn);
        c.builtIn = static_cast<std::uint8_t>(icon);
        c.from = NoIconFile;
    };
    const auto fromTarget = [&c](IconSource::Kind kind) {
        c.kind = static_cast<std::uint8_t>(kind);
        c.from = FromTarget;
        c.indexZero = true;
        c.fromShell = true;
    };
    if (withIconFile && !iconFile().empty()) {
        c.kind = static_cast<std::uint8_t>(IconSource::Kind::File);
        c.from = FromIconFile;
    } else if (isUrl()) {
        builtIn(BuiltInIcon::InternetAddress);
    } else if (isFolder()) {
        // A special name gives its own icon here even when it is not pathless, such as My
        // Computer, provided the kind is folder.
        const SpecialFolderName* special = specialFolderNamed(popupText_);
        builtIn(special ? special->icon : BuiltInIcon::Folder);
    } else if (isDocument()) {
        // The desktop knows an icon for any document by its name and type.
        fromTarget(IconSource::Kind::Document);
    } else if (isDrive()) {
        // The kind can be set to drive by name with no target, hence the test for empty. A target
        // starting with d or D gives the letter D; one that starts with a slash gets the generic
        // drive.
        const char letter = foldCase(target_.empty() ? '\0' : target_[0]);
        if (letter >= 'a' && letter <= 'z') {
            builtIn(BuiltInIcon::Drive);
            c.driveLetter = static_cast<char>(letter - 'a' + 'A');
        } else {
            builtIn(BuiltInIcon::GenericDrive);
        }
    } else if (isDesktopEntry()) {
        // The entry names its icon. The program it runs is not the button's
        // icon file: that would be saved, and the entry is what the button
        // stands for.
        fromTarget(IconSource::Kind::DesktopEntry);
    } else if (isExe() && !target_.empty()) {
        c.kind = static_cast<std::uint8_t>(IconSource::Kind::File);
        c.from = FromIconFile;
        c.indexZero = true;
        c.targetIsIconFile = true;
    } else {
        builtIn(BuiltInIcon::DefaultButton);
    }
    return c;
}

void LaunchButton::refreshIcon() {
    const IconChoice c = chooseIcon(true);
    // The newly chosen source is never FromKept, so the path kept by setTarget() has served its
    // purpose.
    setOddText(&Rare::Odd::keptIconFile, {});
    iconKind_ = c.kind;
    iconBuiltIn_ = c.builtIn;
    iconDriveLetter_ = c.driveLetter;
    iconFileFrom_ = c.from;
    iconFromShell_ = c.fromShell;
    if (c.indexZero) {
        iconIndex_ = 0;
    }
    if (c.targetIsIconFile) {
        // Written directly, not through setIconFile(): that one clears a file it finds unusable,
        // such as a program without an extension, and refreshes, which would lead back here
        // without end. From now on the target counts as a stored icon file, so it stays the icon
        // after the target changes, until setIconFile() is called.
        rare().iconFile = target_;
    }
}

} // namespace tarvo
