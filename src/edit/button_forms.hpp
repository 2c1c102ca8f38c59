#pragma once

#include "model/launch_button.hpp"
#include "model/services.hpp"
#include "state/app_state.hpp"
#include "state/sounds.hpp"

#include <memory>
#include <string>
#include <string_view>

namespace tarvo {

class Launcher;

// The text drawn on a button from its two lines: "line1\nline2" (a
// backslash and an "n" between them) when both are there, else the one
// that is.
std::string joinedButtonText(std::string_view line1, std::string_view line2);

// The rules of the Button Properties dialog. Every edit goes into a working
// copy of the button; Apply puts the copy in the button's place (or, for a
// favorites item, hands it to the caller), every other way out drops it.
class ButtonPropertiesForm {
public:
    static constexpr std::string_view title = " Button Properties";
    static constexpr std::string_view createdLabel = "Created";
    static constexpr std::string_view directoryBrowserTitle = "Specify the Default Directory";
    static constexpr std::string_view soundBoxTitle = "Select the Sound File to Play upon Launch";
    static constexpr std::string_view soundBoxFilter =
        "Wav Files (*.wav)|*.wav|All Files (*.*)|*.*|";
    static constexpr std::string_view soundBoxExtension = "exe";

    // What the fields show. Mostly what the copy holds, but a directory or
    // sound that was not kept (it does not exist) still shows as chosen.
    struct Fields {
        // "Folder:", "Drive:", "Document:", "Address:", "Desktop Entry:" or "Exe File:"
        std::string targetLabel;
        std::string target;
        std::string popupText;
        std::string line1;
        std::string line2;
        std::string parameters;
        std::string directory;
        std::string soundFile;
        int openMode = 1; // the radio button checked: 1, 2 or 3
        bool createdShown = false;
        std::string created;
        friend bool operator==(const Fields&, const Fields&) = default;
    };

    struct Enabling {
        bool apply = false;
        bool popupText = true;
        bool directoryClear = false; // shown
        bool soundClear = false;     // shown
        bool play = false;
        friend bool operator==(const Enabling&, const Enabling&) = default;
    };

    // `edited` is the button the dialog shows, in a slot of the model or a
    // favorites item (`favoritesMode`). `systemFolder` is where the sound
    // box starts when nothing better is known.
    ButtonPropertiesForm(AppState& state, const Services& services, ActionSounds& sounds,
                         Launcher& launcher, const LaunchButton& edited, bool favoritesMode,
                         std::string systemFolder);

    const Fields& fields() const { return fields_; }
    Enabling enabling() const;
    bool changed() const { return changed_; }
    bool favoritesMode() const { return favoritesMode_; }
    const LaunchButton& workingCopy() const { return *copy_; }
    // The copy's icon, a favorites item's as well.
    IconSource icon() const;

    void setPopupText(std::string_view text);
    void setLine1(std::string_view text);
    void setLine2(std::string_view text);
    void setParameters(std::string_view text);
    void setOpenMode(int mode);
    // The directory's "Browse...": plays its sound and gives the folder the
    // browser starts in; the dialog shows the browser titled
    // `directoryBrowserTitle` and hands a chosen folder to directoryChosen.
    std::string startDirectoryBrowse();
    void directoryChosen(std::string_view folder);
    void clearDirectory();
    // The sound's "Browse...": the file box; true when a file was chosen.
    bool browseSound();
    FileBox soundBox() const;
    void clearSound();
    // The play button: the sound field's file, unless action sounds are off.
    void playSound();
    // The icon button: the target shown in the file manager.
    void showTarget();

    // "&Apply". In a slot, the working copy takes the button's place; for
    // a favorites item with changes the copy is kept for takeNewItem.
    void apply();
    // After Apply on a favorites item with changes: the new item, which the
    // caller puts in the item's place. Null otherwise.
    std::unique_ptr<LaunchButton> takeNewItem() { return std::move(newItem_); }

    enum class Control {
        Target,
        PopupText,
        Line1,
        Line2,
        Parameters,
        Directory,
        DirectoryBrowse,
        DirectoryClear,
        SoundFile,
        SoundPlay,
        SoundBrowse,
        SoundClear,
        OpenMode,
        Icon,
        Created,
        Apply,
        Help,
        Cancel
    };
    static std::string_view helpText(Control control);

private:
    void edited();

    AppState& state_;
    const Services& services_;
    ActionSounds& sounds_;
    Launcher& launcher_;
    const LaunchButton& edited_;
    bool favoritesMode_;
    std::string systemFolder_;
    std::unique_ptr<LaunchButton> copy_;
    std::unique_ptr<LaunchButton> newItem_;
    Fields fields_;
    bool changed_ = false;
};

// The rules of the Button Text dialog: the lines go onto the button as they
// are typed, and Cancel puts the text the button had back. Nothing is
// recorded for undo.
class ButtonTextForm {
public:
    static constexpr std::string_view title = " Button Text";
    static constexpr std::string_view okButton = "&OK";

    // The button in `slot` of the current category.
    ButtonTextForm(AppState& state, int slot);

    bool valid() const { return button() != nullptr; }
    const std::string& line1() const { return line1_; }
    const std::string& line2() const { return line2_; }
    // Line 2 only while buttons show two lines of text.
    bool line2Enabled() const { return state_.settings.TextOnButtons == 2; }
    // A line differs from what it was when the dialog opened.
    bool changed() const { return line1_ != startLine1_ || line2_ != startLine2_; }

    void setLine1(std::string_view text);
    void setLine2(std::string_view text);
    // Cancel, and closing the window.
    void cancel();

    enum class Control { Line1, Line2, Ok, Cancel };
    static std::string_view helpText(Control control);

private:
    LaunchButton* button() const { return state_.model.buttonAt(-1, slot_); }
    void applyLines();

    AppState& state_;
    int slot_;
    std::string startLine1_;
    std::string startLine2_;
    std::string line1_;
    std::string line2_;
};

// What the Button Usage dialog shows of a button.
struct ButtonUsage {
    static constexpr std::string_view title = " Button Usage";
    static constexpr std::string_view unknownDate = "unknown";

    IconSource icon;
    std::string created;
    std::string lastLaunch;
    std::string launches;

    enum class Control { Icon, Created, LastLaunch, Launches, Ok };
    static std::string_view helpText(Control control);
};
ButtonUsage buttonUsage(const LaunchButton& button);

} // namespace tarvo
