#pragma once

#include "options/options_pages.hpp"
#include "state/command_context.hpp"
#include "state/command_row.hpp"
#include "state/form.hpp"

#include <array>
#include <functional>
#include <string_view>

namespace tarvo {

// The rules of the settings sheet: eight pages over the configuration's
// settings. Each page copies its values at open and writes them back on
// Apply or OK, except what acts at once (the placement buttons, the button
// properties, the two dialogs the pages open). Cancel undoes nothing that
// already took effect.
class OptionsForm final : public Form {
public:
    static constexpr std::string_view title = " Tarvo Settings";
    static constexpr int pageCount = 8;
    enum Page {
        WindowPlacement,
        WindowOptions,
        MenuBar,
        Sounds,
        ButtonProperties,
        DateAndTime,
        CategoryNameFormat,
        Miscellaneous
    };
    // The tab texts, in the pages' order.
    static constexpr std::array<std::string_view, pageCount> tabTexts = {
        "Window Placement",  "Window Options", "Menu Bar",         "Sounds",
        "Button Properties", "Date and Time",  "Cat. Name Format", "Miscellaneous",
    };

    OptionsForm(CommandContext& c, OptionsHooks hooks);

    // The page the sheet opens on: the one it last closed on.
    int startPage() const;
    int activePage() const { return active_; }
    void setActivePage(int page);

    // The sheet's Apply button: some page has a change not yet applied.
    bool applyEnabled() const;
    bool pageModified(int page) const;

    // Apply runs every page's apply; a page without changes does nothing.
    void apply();
    // OK applies and closes; Cancel only closes. Closing keeps the active
    // page for the next opening (not a change of the configuration).
    void ok();
    void cancel();
    bool closed() const { return closed_; }

    WindowPlacementPage& placement() { return placement_; }
    WindowOptionsPage& windowOptions() { return windowOptions_; }
    MenuBarPage& menuBar() { return menuBar_; }
    SoundsPage& sounds() { return sounds_; }
    ButtonPropertiesPage& buttons() { return buttons_; }
    DateAndTimePage& dateAndTime() { return dateAndTime_; }
    CategoryNameFormatPage& categoryNameFormat() { return categoryNameFormat_; }
    MiscellaneousPage& miscellaneous() { return miscellaneous_; }

private:
    OptionsPage& page(int index);
    const OptionsPage& page(int index) const;
    void close();

    CommandContext& c_;
    // Before the pages, which keep a reference to it.
    OptionsHooks hooks_;
    MenuBarPage menuBar_;
    WindowPlacementPage placement_;
    WindowOptionsPage windowOptions_;
    SoundsPage sounds_;
    ButtonPropertiesPage buttons_;
    DateAndTimePage dateAndTime_;
    CategoryNameFormatPage categoryNameFormat_;
    MiscellaneousPage miscellaneous_;
    int active_ = 0;
    bool closed_ = false;
};

// Opens the sheet modal over the main window on the page it last closed on.
void showOptionsSheet(CommandContext& c, OptionsHooks hooks);

// "Se&ttings..." (Ctrl+S) on the Setup and window menus: the sheet;
// `hooks` makes the window's part of it.
CommandRows optionsSheetCommands(CommandContext& c, std::function<OptionsHooks()> hooks);

} // namespace tarvo
