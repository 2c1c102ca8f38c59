#pragma once

#include "model/launch_button.hpp"
#include "platform/shell.hpp"
#include "state/command_context.hpp"
#include "state/form.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

// The rules of the Add Installed Applications dialog: the applications the
// desktop's menus offer (Shell::installedApplications), narrowed by a
// search, several chosen at once, made buttons whose targets are their
// entries in the empty slots of the current category from a slot on. All
// the buttons of one Add are one change of the undo log.
class InstalledApplicationsForm final : public Form {
public:
    static constexpr std::string_view title = "Add Installed Applications";
    static constexpr std::string_view searchLabel = "&Search:";
    static constexpr std::string_view listName = "Installed Applications";
    static constexpr std::string_view chosenName = "Chosen Applications";
    static constexpr std::string_view unlistedName = "Entries Left Out";
    static constexpr std::string_view addText = "&Add";
    static constexpr std::string_view helpButtonText = "&Help";
    static constexpr std::string_view cancelText = "Cancel";

    // What the line under the list says.
    static constexpr const char* chosenText = "Chosen: %d    Empty slots: %d";
    static constexpr std::string_view noneInstalledText =
        "No applications were found in the desktop's application folders.";
    static constexpr std::string_view noMatchText = "No application matches the search.";
    // The entries that could not be used, one a line after this.
    static constexpr std::string_view unlistedText =
        "These entries could not be used and are not listed:";
    static constexpr const char* unreadableReason = "%s: it cannot be read (%s)";
    static constexpr const char* notAnEntryReason = "%s: it is not a desktop entry";
    static constexpr const char* noNameReason = "%s: it has no Name";
    static constexpr const char* badExecReason = "%s: its Exec names no program (%s)";

    // After Add: more chosen than there were empty slots.
    static constexpr std::string_view fullCaption = "Category is Full";
    static constexpr const char* fullText =
        "%d of the %d applications chosen were added: the category is full.";
    // Applications whose entry went away, or cannot be kept, since the list
    // was made; one a line after the text.
    static constexpr std::string_view notAddedCaption = "Applications Not Added";
    static constexpr std::string_view notAddedText = "These applications were not added:\r\n\r\n";
    static constexpr const char* goneReason = "%s: its entry %s is no longer there";
    static constexpr const char* unstorableReason =
        "%s: the configuration file cannot hold the name of its entry %s";

    // Lists the applications now; the buttons go into `slot` (of the current
    // category) and the empty slots after it.
    InstalledApplicationsForm(CommandContext& context, int slot);

    // Every application listed, by name.
    const std::vector<InstalledApplication>& applications() const {
        return installed_.applications;
    }
    // The indexes in applications() the search lets through, in that order.
    const std::vector<int>& shown() const { return shown_; }
    // What the list's picture shows for the application.
    IconSource iconOf(int application) const;
    // The tip of a listed application: its comment, else its name.
    std::string tipOf(int application) const;

    // Applications whose name, comment or desktop file id hold every word
    // of the text, in any case; all of them for none.
    void setSearch(std::string_view text);
    const std::string& search() const { return search_; }

    // The choice stays while the search changes what is shown.
    void choose(int application, bool chosen);
    bool chosen(int application) const;
    int chosenCount() const;
    // Empty slots from the form's slot on.
    int emptySlots() const;
    // The line under the list: the choice and the room, or why it is empty.
    std::string status() const;
    // The entries that could not be used, each with its reason; empty when
    // there were none.
    std::string unlistedNote() const;

    bool canAdd() const { return chosenCount() > 0 && emptySlots() > 0; }
    // The chosen applications as buttons, in list order, each into the next
    // empty slot; those that found none, or whose entry can no longer be
    // used, are told. True when any button was added: the dialog closes.
    bool add();
    // The slots Add filled, in order.
    const std::vector<int>& addedSlots() const { return added_; }

    enum class Control { Search, List, Chosen, Unlisted, Add, Help, Cancel };
    static std::string_view helpText(Control control);

private:
    CommandContext& c_;
    int slot_;
    InstalledApplications installed_;
    std::vector<bool> chosen_;
    std::vector<int> shown_;
    std::string search_;
    std::vector<int> added_;
};

// Setup > Buttons and the empty-slot menu's "Add Installed Applications...":
// the dialog for `slot` (-1: the first empty slot, with "Category is Full"
// when there is none), then the grid fitted to what it added, and, for one
// button, its Button Text dialog when buttons show text.
void addInstalledApplications(CommandContext& c, int slot);

} // namespace tarvo
