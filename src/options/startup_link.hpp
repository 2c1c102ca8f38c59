#pragma once

// The link that starts Tarvo when the user logs in: a desktop entry in the
// session's autostart folder that runs the start script.

#include "model/services.hpp"
#include "model/ui.hpp"
#include "state/app_state.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace tarvo {

class StartupLink {
public:
    // The file, named with the program's major version ("Tarvo 9.desktop").
    static constexpr std::string_view fileStem = "Tarvo ";
    static constexpr std::string_view fileExtension = ".desktop";
    // The entry runs the start script, which makes the per-user program
    // folder and starts the program in it.
    static constexpr std::string_view scriptName = "tarvo-start";
    // The Miscellaneous page's box, checked while the link exists.
    static constexpr std::string_view boxText = "&Start Tarvo when I log in";

    static constexpr std::string_view deleteCaption = "Delete Link?";
    static constexpr std::string_view deleteQuestion =
        "Are you sure that you want to delete the Tarvo link "
        "in your session's autostart folder on your computer?\r\n\r\n"
        "Without this link, Tarvo will not automatically start "
        "when you log in.\r\n\r\n"
        "If you delete the link, you can "
        "re-create it at any time.";
    static constexpr std::string_view deletedCaption = "Link Deleted";
    static constexpr std::string_view deletedText = "The Tarvo link has been deleted.";

    static constexpr std::string_view createCaption = "Create Link?";
    static constexpr std::string_view createQuestion =
        "A link to Tarvo will be created in your session's autostart folder "
        "on your computer. Tarvo will be automatically started "
        "whenever you log in.\r\n\r\n"
        "Please confirm that you want this link created.";
    static constexpr std::string_view createdCaption = "Link Created";
    static constexpr std::string_view createdText = "The Tarvo link has been created.";

    // The start script is neither beside the program nor on PATH.
    static constexpr std::string_view notFoundCaption = "Tarvo File not Found";
    static constexpr std::string_view notFoundText = "The Tarvo executable file:  ";
    static constexpr std::string_view notFoundAdvice =
        "  cannot be located.\r\n\r\n"
        "A file selection dialog box will be invoked. "
        "Please use it to locate the Tarvo executable file.";
    static constexpr std::string_view fileBoxTitle = "Specify the Tarvo Executable File";
    static constexpr std::string_view fileBoxFilter =
        "Tarvo Start Script (tarvo-start)|tarvo-start|All Files (*)|*|";
    // The file chosen there is no program: an entry running it would start
    // nothing at the next log-in.
    static constexpr std::string_view notProgramText = "The file:  ";
    static constexpr std::string_view notProgramAdvice =
        "  is not a program that can be run.\r\n\r\nNo link was created.";

    // A write or delete that failed, with the system's reason.
    static constexpr std::string_view notCreatedCaption = "Link Not Created";
    static constexpr std::string_view notCreatedText =
        "The Tarvo link could not be created in your session's autostart folder:\r\n\r\n";
    static constexpr std::string_view notDeletedCaption = "Link Not Deleted";
    static constexpr std::string_view notDeletedText =
        "The Tarvo link could not be deleted from your session's autostart folder:\r\n\r\n";
    // The desktop names no autostart folder (no home folder is known).
    static constexpr std::string_view noFolderReason =
        "Your session has no autostart folder: neither XDG_CONFIG_HOME nor HOME "
        "names a folder.";

    StartupLink(AppState& state, const Services& services) : state_(state), services_(services) {}

    // The entry's path; empty when the desktop names no autostart folder.
    std::string path() const;
    // What the "Start Tarvo when I log in" box shows.
    bool exists() const;

    // Makes the link exist (`wanted`) or not, asking first as create() and
    // remove() do; nothing is asked when it already is as wanted. Returns
    // whether the link exists afterwards, for the box.
    bool apply(bool wanted);
    // Asks "Create Link?"; on Yes finds the start script (asking for it with
    // the file box when it is neither beside the program nor on PATH),
    // writes the entry and says "Link Created". Returns whether the link
    // exists afterwards.
    bool create();
    // Asks "Delete Link?"; on Yes deletes the entry and says "Link Deleted".
    // Returns whether the link exists afterwards.
    bool remove();

    // The start script beside the running program, then on PATH; nothing
    // when neither is there.
    std::optional<std::string> findScript() const;

    // The entry that runs `script` in `folder`.
    static std::string entryText(std::string_view script, std::string_view folder);
    // One word of an Exec value: quoted when it holds a reserved character,
    // with the escapes of the quotes and %% for a percent sign (before the
    // escapes of a string value, which entryText adds).
    static std::string execWord(std::string_view word);
    // A string value's escapes: backslash, line breaks and tabs, and blanks
    // at either end, which a reader would trim.
    static std::string escapeValue(std::string_view value);

private:
    MessageResult show(const Message& message);
    // The start script chosen with the file box; nothing when none was.
    std::optional<std::string> askForScript(const std::string& expected);
    bool reportNotCreated(const std::string& where, const std::string& reason);

    AppState& state_;
    const Services& services_;
};

} // namespace tarvo
