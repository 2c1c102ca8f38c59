#pragma once

#include "model/download_info.hpp"
#include "model/launch_schedule.hpp"
#include "model/packed_texts.hpp"
#include "model/services.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

namespace files {
class StatusCache;
}

// The icons the program carries itself.
enum class BuiltInIcon {
    DefaultButton,
    Blank,
    InternetAddress,
    Folder,
    GenericDrive,
    Drive, // with a letter
    ControlPanel,
    DialUpNetworking,
    Printers,
    MyComputer,
    WindowsFolder,
    StartMenuFolder,
    StartUpFolder,
    EmptySlot,
    Program,
};

// Where the icon drawn on a button comes from. Drawing falls back to the
// default button icon when a file yields no icon.
struct IconSource {
    enum class Kind {
        BuiltIn,      // `builtIn` (and `driveLetter` for a drive)
        File,         // icon `index` of `file` (".ico", ".exe", ".dll", ".icl", a program)
        Document,     // the desktop's icon for the document `file`
        DesktopEntry, // the Icon the desktop entry `file` names
    };
    Kind kind = Kind::BuiltIn;
    BuiltInIcon builtIn = BuiltInIcon::DefaultButton;
    char driveLetter = 0;
    std::string file;
    int index = 0;

    friend bool operator==(const IconSource&, const IconSource&) = default;
};

// A special shell folder a button stands for, known by its popup text.
struct SpecialFolderName {
    std::string_view name;
    BuiltInIcon icon;
    // Without a file-system path: such a button is a folder whatever its target.
    bool pathless = false;
    // The desktop's own tool that opens it, for those without a path.
    std::optional<ShellFolder> shellFolder;
};

// The special folder of that name (case-insensitively); nothing for others.
const SpecialFolderName* specialFolderNamed(std::string_view popupText);
inline bool isSpecialFolderName(std::string_view popupText) {
    return specialFolderNamed(popupText) != nullptr;
}

// A name of the desktop's icon theme ("accessories-calculator"), which a
// button keeps in its icon file as desktop entries keep their Icon: up to
// 255 letters, digits and "-_.+", beginning with a letter or digit, and not
// ending like a file a button takes icons from (".ico", ".exe", ...). A
// path never is one.
bool isIconThemeName(std::string_view name);

// One launch button: what it opens and how it looks.
//
// A large favorites list holds a million of these, most with a target and a
// name only: the fields most buttons leave empty live in one part made when
// the first of them is set, and the kind, the creation date and the icon are
// kept in a few bytes.
class LaunchButton {
public:
    LaunchButton() = default;
    // An exact duplicate: every field, history and schedule included.
    LaunchButton(const LaunchButton& other);
    LaunchButton& operator=(const LaunchButton& other);
    LaunchButton(LaunchButton&&) = default;
    LaunchButton& operator=(LaunchButton&&) = default;
    // Nothing derives from a button: no table of virtual functions in each.
    ~LaunchButton() = default;

    // A button made from these values, created on `createdDate`,
    // or today when that is empty (a load that makes thousands of buttons
    // asks the clock once and passes the date).
    static std::unique_ptr<LaunchButton>
    create(const Services& services, std::string_view popupText, std::string_view target,
           std::string_view iconFile, int iconIndex, int openMode = 1,
           files::StatusCache* known = nullptr, std::string_view createdDate = {});
    // A favorites item: as create() makes a button, without an icon file.
    static std::unique_ptr<LaunchButton> createFavoritesItem(const Services& services,
                                                             std::string_view popupText,
                                                             std::string_view target, int openMode,
                                                             files::StatusCache* known = nullptr,
                                                             std::string_view createdDate = {});

    // What a favorites item read from a file is made of: its texts and what
    // the load found of its target. A button that holds nothing besides can
    // be made again from them, field for field, without asking the file
    // system (the load asked already), so a long list keeps these instead of
    // its buttons.
    struct PlainParts {
        std::string_view target;
        std::string_view popupText;
        std::string_view parameters;
        std::string_view directory;
        std::string_view soundFile;
        DownloadTexts download{};
        bool hasDownload = false;
        std::uint32_t createdDate = 0; // packed, as createdDate_ is
        std::uint8_t kind = 0;         // a ButtonKind code, never Other
        int openMode = 1;
        bool includeInBackup = true;
        // Kept apart from the icon chosen again: a target first taken for a
        // document, then set as an address, keeps it.
        bool iconFromShell = false;
        int favoritesItemNumber = 0;
    };
    // The parts, when the button made of them would equal this one in every
    // field; nothing when this one holds more (a schedule, usage, its own
    // icon, a text the compact fields cannot hold).
    std::optional<PlainParts> plainParts() const;
    static std::unique_ptr<LaunchButton> fromPlainParts(const PlainParts& parts);
    static bool isUrlKind(std::uint8_t kind);

    // A fresh button like this one, created today with no usage.
    // The two-click copy makes its copy without the schedule.
    std::unique_ptr<LaunchButton> freshCopy(const Clock& clock, bool withSchedule = true) const;
    // Keeps every field; for moving, re-creating or restoring a button.
    std::unique_ptr<LaunchButton> duplicate() const;

    // Empties the button: every field as a new one has it.
    void clear();

    // Setters. Those the user triggers for usage, creation date and backup
    // flag mark the configuration modified at their callers. Those that look
    // at the file system ask `known` when given one.
    // Stores the target as it is: a shortcut or desktop entry stays the
    // target, and a configuration keeps what it holds.
    void setTarget(std::string_view target);
    void setPopupText(std::string_view text, files::StatusCache* known = nullptr);
    void setButtonText(std::string_view text) { setRareText(&Rare::buttonText, text); }
    void setParameters(std::string_view text) { setRareText(&Rare::parameters, text); }
    void setDirectory(std::string_view folder, files::StatusCache* known = nullptr);
    void setSoundFile(std::string_view file, files::StatusCache* known = nullptr);
    // Keeps an existing icon file or program, or an icon theme name.
    void setIconFile(std::string_view file, files::StatusCache* known = nullptr);
    void setIconIndex(int index);
    void setOpenMode(int mode);
    void setKind(std::string_view kind);
    void setUrlTarget(std::string_view address);
    void setCreatedDate(std::string_view date);
    void setUsage(int count, std::string_view lastLaunch);
    void recordLaunch(const Clock& clock);
    void setIncludeInBackup(bool include) { includeInBackup_ = include; }
    void setFavoritesItemNumber(int number);
    void setSchedule(std::unique_ptr<LaunchSchedule> schedule);
    // Nothing removes the download data.
    void setDownloadInfo(const std::optional<DownloadInfo>& info);
    // As a configuration's lines give them, in the order of downloadFields.
    void setDownloadInfo(const DownloadTexts& fields);

    // Becomes an Internet-address button when the target is an Internet
    // shortcut file (or a desktop entry of type Link) holding an address.
    bool readInternetShortcut();
    // What a button added for a desktop entry takes from it: an application
    // entry's Name becomes the popup text, and its Icon the icon file when
    // it is an icon file a button can name (any other Icon is drawn from
    // the entry itself); a link entry is read as an Internet shortcut. The
    // entry stays the target. False when the target is no desktop entry that
    // could be read.
    bool readDesktopEntry(files::StatusCache* known = nullptr);
    // Chooses the icon from the current fields.
    void refreshIcon();

    std::string createdDate() const;
    std::string lastLaunchDate() const;
    int launchCount() const { return rare_ ? rare_->launchCount : 0; }
    int favoritesItemNumber() const;
    const LaunchSchedule* schedule() const { return rare_ ? rare_->schedule.get() : nullptr; }
    LaunchSchedule* schedule() { return rare_ ? rare_->schedule.get() : nullptr; }
    bool hasDownloadInfo() const { return rare_ && rare_->download; }
    // A copy of the download data; nothing when the button has none.
    std::optional<DownloadInfo> downloadInfo() const;
    // The field at `place` in downloadFields; empty without download data.
    std::string_view downloadField(std::size_t place) const {
        return rare_ ? rare_->download[place] : std::string_view{};
    }
    int openMode() const { return openMode_; }
    // The icon as the last choice made it (see refreshIcon).
    IconSource icon() const;
    int iconIndex() const { return iconIndex_; }
    const std::string& iconFile() const { return rareText(&Rare::iconFile); }
    const std::string& soundFile() const { return rareText(&Rare::soundFile); }
    const std::string& parameters() const { return rareText(&Rare::parameters); }
    const std::string& directory() const { return rareText(&Rare::directory); }
    const std::string& kind() const;
    const std::string& target() const { return target_; }
    const std::string& popupText() const { return popupText_; }
    const std::string& buttonText() const { return rareText(&Rare::buttonText); }
    std::string_view buttonTextLine1() const;
    std::string_view buttonTextLine2() const;
    bool includeInBackup() const { return includeInBackup_; }
    bool iconFromShell() const { return iconFromShell_; }

    bool isExe() const;
    // An application button whose target is a desktop entry, run through
    // the entry's Exec.
    bool isDesktopEntry() const;
    bool isDocument() const;
    bool isFolder() const;
    bool isDrive() const;
    bool isUrl() const;
    bool hasKind(std::string_view kind) const;
    bool hasPopupText(std::string_view text) const;
    bool isSpecialFolder() const { return isSpecialFolderName(popupText_); }

private:
    // The fields most buttons leave empty.
    struct Rare {
        Rare() = default;
        Rare(const Rare& other);
        Rare& operator=(const Rare&) = delete;

        std::string parameters;
        std::string directory;
        std::string soundFile;
        std::string iconFile;
        std::string buttonText;
        std::uint32_t lastLaunch = 0; // a date packed as createdDate_ is
        int launchCount = 0;
        int favoritesItemNumber = 0; // one too large for favoritesNumber_
        std::unique_ptr<LaunchSchedule> schedule;
        // Kept and written back, rarely looked at: one block.
        PackedTexts<downloadFields.size()> download;
        // Texts the compact fields cannot hold, kept exactly; hardly any
        // button has one.
        struct Odd {
            std::string createdDate;    // one not of the form "%m/%d/%Y"
            std::string lastLaunchDate; // the same
            std::string kind;           // none of the kinds determineKind gives
            std::string keptIconFile;   // the target the icon was chosen for, since replaced
        };
        std::unique_ptr<Odd> odd;
    };
    // Where the file of the icon comes from.
    enum IconFileFrom : std::uint8_t { NoIconFile, FromIconFile, FromTarget, FromKept };
    static constexpr std::uint16_t numberInRare = 0xFFFF;
    static inline const std::string noText_{};

    // What refreshIcon sets, chosen from the other fields; without the icon
    // file when `withIconFile` is false.
    struct IconChoice {
        std::uint8_t kind = 0;
        std::uint8_t builtIn = 0; // a BuiltInIcon, DefaultButton unless one is chosen
        char driveLetter = 0;
        std::uint8_t from = 0; // an IconFileFrom
        bool fromShell = false;
        bool indexZero = false;        // the icon index goes back to 0
        bool targetIsIconFile = false; // a program is its own icon file
    };
    IconChoice chooseIcon(bool withIconFile) const;

    Rare& rare();
    const std::string& rareText(std::string Rare::*field) const {
        return rare_ ? (*rare_).*field : noText_;
    }
    // An empty text makes no part.
    void setRareText(std::string Rare::*field, std::string_view text);
    const std::string& oddText(std::string Rare::Odd::*field) const {
        return rare_ && rare_->odd ? (*rare_->odd).*field : noText_;
    }
    void setOddText(std::string Rare::Odd::*field, std::string_view text);
    void setKindCode(std::uint8_t code);
    // hasKind for one of the kinds determineKind gives.
    bool hasKindCode(std::uint8_t code) const;
    void determineKind(files::StatusCache* known);

    std::string target_;
    std::string popupText_;
    std::unique_ptr<Rare> rare_;
    // A date of the form "%m/%d/%Y" as 1 + (month * 100 + day) * 10000 + year;
    // 0 for any other text, which rare_ holds.
    std::uint32_t createdDate_ = 0;
    int iconIndex_ = 0;
    std::uint16_t favoritesNumber_ = 0; // numberInRare: rare_ holds it
    std::uint8_t kind_ = 0;             // a ButtonKind of launch_button.cpp
    std::uint8_t iconKind_ = 0;         // an IconSource::Kind
    std::uint8_t iconBuiltIn_ = 0;      // a BuiltInIcon
    char iconDriveLetter_ = 0;
    std::uint8_t openMode_ : 2 = 1;
    std::uint8_t iconFileFrom_ : 2 = NoIconFile;
    bool includeInBackup_ : 1 = true;
    bool iconFromShell_ : 1 = false;
};

// The kind of a target as a button would have it ("exe", "document",
// "folder", "drive" or empty). A desktop entry (an existing regular file
// named ".desktop") is an "exe": what it is for is told by its extension,
// without reading it, as a load asks for thousands of targets.
std::string determineKind(std::string_view target, std::string_view popupText,
                          files::StatusCache* known = nullptr);

// "%m/%d/%Y" of the clock's date.
std::string formatDate(const LocalTime& t);
std::string today(const Clock& clock);

} // namespace tarvo
