#pragma once

#include "model/download_info.hpp"
#include "model/launch_button.hpp"
#include "model/services.hpp"
#include "model/ui.hpp"
#include "state/app_state.hpp"
#include "state/form.hpp"

#include <array>
#include <string>
#include <string_view>

namespace tarvo {

// The rules of the Application/File Download Data dialog: the user's notes
// on where a button's program or file came from. The edits work on texts of
// their own; Save puts them on the button, every other way out leaves the
// button's notes as they were. The download site read from a configuration
// is neither shown nor changed, and is written again.
class DownloadDataForm final : public Form {
public:
    static constexpr std::string_view title = "Application/File Download Data";
    static constexpr std::string_view targetLabel = "App/File";
    static constexpr std::string_view goButton = "Go!";
    static constexpr std::string_view saveButton = "&Save";
    static constexpr std::string_view helpButton = "&Help";
    static constexpr std::string_view cancelButton = "&Cancel";
    // What a screen reader calls the controls whose text does not say it.
    static constexpr std::string_view iconName = "Button Icon";
    static constexpr std::string_view goAuthorUrlName = "Go! to Author Home Page";
    static constexpr std::string_view goDownloadUrlName = "Go! to Download URL";
    static constexpr std::string_view unreachableCaption = "Can't Connect to WebSite";
    static constexpr std::string_view unreachableText = "Unable to connect to:\r\n\r\n";
    // The dialog's help topic.
    static constexpr int helpId = 236;

    // The nine edits, in the dialog's order.
    enum class Field {
        ZipFile,
        Version,
        FileDate,
        FileSize,
        Author,
        AuthorUrl,
        DownloadUrl,
        DownloadDate,
        RegistrationCode
    };
    static constexpr std::array<Field, 9> fields = {
        Field::ZipFile,     Field::Version,      Field::FileDate,
        Field::FileSize,    Field::Author,       Field::AuthorUrl,
        Field::DownloadUrl, Field::DownloadDate, Field::RegistrationCode};
    static std::string_view label(Field field);

    struct Enabling {
        bool save = false;
        bool goAuthorUrl = false;
        bool goDownloadUrl = false;
        friend bool operator==(const Enabling&, const Enabling&) = default;
    };

    // `button` is in a slot of the model.
    DownloadDataForm(AppState& state, const Services& services, const LaunchButton& button);

    const std::string& target() const { return target_; }
    IconSource icon() const { return icon_; }
    const std::string& text(Field field) const { return edited_.*member(field); }
    void setText(Field field, std::string_view text) { edited_.*member(field) = text; }
    Enabling enabling() const;

    // The "Go!" beside the home page and the one beside the download
    // address: the address in the edit opened in the web browser, or
    // "Can't Connect to WebSite" with the reason. False when it did not
    // open; the dialog stays open either way.
    bool goAuthorUrl() { return go(edited_.authorUrl); }
    bool goDownloadUrl() { return go(edited_.downloadUrl); }

    // "&Save": the nine fields on the button (notes made for it when it had
    // none, its download site kept) and the configuration marked modified.
    // Nothing is recorded for undo.
    void save();

    enum class Control {
        Target,
        Icon,
        ZipFile,
        Version,
        FileDate,
        FileSize,
        Author,
        AuthorUrl,
        GoAuthorUrl,
        DownloadUrl,
        GoDownloadUrl,
        DownloadDate,
        RegistrationCode,
        Save,
        Help,
        Cancel
    };
    static Control controlOf(Field field);
    static std::string_view helpText(Control control);

private:
    static std::string DownloadInfo::*member(Field field);
    bool go(const std::string& address);

    AppState& state_;
    const Services& services_;
    const LaunchButton& button_;
    std::string target_;
    IconSource icon_;
    bool hadNotes_;
    DownloadInfo stored_;
    DownloadInfo edited_;
};

// The address a "Go!" button hands to the web browser: the edit's text
// without the blanks around it, and a host name typed without its scheme
// ("www.…", "ftp.…") given the one it stands for.
std::string addressToOpen(std::string_view typed);

} // namespace tarvo
