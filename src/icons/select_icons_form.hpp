#pragma once

#include "model/launch_button.hpp"
#include "model/ui.hpp"
#include "state/command_context.hpp"
#include "state/form.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The rules of the Select Icons dialog: an icon from a file that holds
// icons, from a folder of icon files or from the desktop's icon theme, given
// to a button of the current category with "----->". Each icon given is
// one change of the undo log ("Set Button Icon").
class SelectIconsForm final : public Form {
public:
    // The caption until an icon source is chosen.
    static constexpr std::string_view title = " Select Icons";
    static constexpr std::string_view iconListTitle = "Select an Icon to Apply to a Button";
    static constexpr std::string_view buttonListTitle =
        "Select the Button to Receive the Selected Icon";
    static constexpr std::string_view fileCaption = " Icons in \"%s\"";
    static constexpr std::string_view folderCaption = " Icons in Folder %s";
    static constexpr std::string_view themeCaption = " Icons in Theme %s";

    static constexpr std::string_view fileBoxTitle = "Select a File Containing Icons";
    static constexpr std::string_view fileBoxFilter =
        "Icon Library Files (*.icl)|*.icl|Executable Files (*.exe)|*.exe|DLL Files "
        "(*.dll)|*.dll|Icon Files (*.ico)|*.ico|All Files (*.*)|*.*|";
    static constexpr int fileBoxFilters = 5;
    static constexpr std::string_view fileBoxExtension = "exe";
    static constexpr std::string_view folderBoxTitle = "Select a Folder Containing Icons";

    static constexpr std::string_view noIconsCaption = "No Icons in File";
    static constexpr std::string_view noIconsText =
        "The selected file does not contain any icons\r\n\r\nFile:  ";
    static constexpr std::string_view noIconFilesCaption = "No Icon Files in Folder";
    static constexpr std::string_view noIconFilesText =
        "The selected folder does not contain any icon files (.ico)\r\n\r\nFolder:  ";
    static constexpr std::string_view noThemeIconsCaption = "No Icons in Theme";
    static constexpr std::string_view noThemeIconsText =
        "No application or place icons were found in the desktop's icon theme\r\n\r\nTheme:  ";
    // The file or folder the icon came from went away while the dialog was up.
    static constexpr std::string_view sourceGoneCaption = "Icon File Missing";
    static constexpr std::string_view sourceGoneText =
        "The file of the selected icon no longer exists, and the button keeps its "
        "icon:\r\n\r\n";

    enum class Mode { None, File, Folder, Theme };

    // One item of either list: what it shows and, for the theme's icons, its name.
    struct Item {
        IconSource icon;
        std::string label;
        friend bool operator==(const Item&, const Item&) = default;
    };

    struct Enabling {
        bool previous = false; // "<--"
        bool next = false;     // "-->"
        bool apply = false;    // "----->"
        bool search = false;   // the theme's search field
        friend bool operator==(const Enabling&, const Enabling&) = default;
    };

    // `themeName` is the desktop's icon theme ("Theme..."); `themeFolders`
    // where themes are looked for (icons::iconThemeFolders()).
    SelectIconsForm(CommandContext& context, std::string themeName,
                    std::vector<std::string> themeFolders);

    // The desktop's icon theme, as the window system names it; empty: hicolor.
    void setThemeName(std::string name);

    Mode mode() const { return mode_; }
    // The dialog's caption.
    const std::string& caption() const { return caption_; }
    // What "Icon In:" shows: the file, the folder or the theme.
    const std::string& source() const { return source_; }
    const std::vector<Item>& icons() const { return icons_; }
    // Slots 0 .. the last occupied one of the current category; an empty
    // slot shows the blank icon.
    const std::vector<Item>& buttons() const { return buttons_; }
    int selectedIcon() const { return selectedIcon_; }
    int selectedSlot() const { return selectedSlot_; }
    const std::optional<IconSource>& iconPreview() const { return iconPreview_; }
    const std::optional<IconSource>& buttonPreview() const { return buttonPreview_; }
    const std::string& themeFilter() const { return filter_; }
    Enabling enabling() const;

    // "Files...": the file box, then that file's icons; true when the list
    // now shows them.
    bool browseFiles();
    FileBox fileBox() const;
    // "Folders...": the folder browser, then the folder's icon files.
    bool browseFolder();
    // A file dropped on the dialog: an ".ico", ".dll", ".exe" or ".icl"
    // shows its icons (one without icons is reported as by "Files..."); any
    // other is left alone. True when the list now shows its icons.
    bool dropFile(std::string_view file);
    // "Theme...": the theme's application and place icons.
    bool showTheme();
    // The theme's search field: the names holding the text, in any case.
    void setThemeFilter(std::string_view text);

    // -1 clears the selection.
    void selectIcon(int index);
    void selectSlot(int slot);
    // "<--" and "-->": the previous or next category, its buttons listed.
    void previousCategory();
    void nextCategory();
    // "----->": the selected icon on the selected button.
    bool apply();

    enum class Control {
        Source,
        Files,
        Folders,
        Theme,
        Search,
        IconList,
        IconPreview,
        Apply,
        ButtonList,
        ButtonPreview,
        Previous,
        Next,
        Help,
        Cancel
    };
    static std::string_view helpText(Control control);

private:
    bool showFile(std::string_view file);
    void reportNoIcons(std::string_view file);
    void fillIcons();
    void fillButtons();
    void showCategory(int index);
    std::string iconFileOf(int index) const;

    CommandContext& c_;
    std::string themeName_;
    std::vector<std::string> themeFolders_;
    Mode mode_ = Mode::None;
    std::string file_;                   // file mode
    std::string folder_;                 // folder mode
    std::vector<std::string> iconFiles_; // folder mode: its ".ico" files
    int fileIcons_ = 0;                  // file mode: how many icons the file holds
    std::vector<std::string> themeNames_;
    std::vector<std::string> shownNames_; // theme mode: those the filter lets through
    std::string filter_;
    std::string caption_{title};
    std::string source_;
    std::vector<Item> icons_;
    std::vector<Item> buttons_;
    int selectedIcon_ = -1;
    int selectedSlot_ = -1;
    std::optional<IconSource> iconPreview_;
    std::optional<IconSource> buttonPreview_;
};

} // namespace tarvo
