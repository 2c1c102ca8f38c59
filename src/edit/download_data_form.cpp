/*
 * Keeps the logic behind the download notes dialog, with no widgets of its own. The constructor
 * takes two copies of the button's notes: one stays as the baseline, the other receives what is
 * typed. enabling() compares the two, save() writes the typed copy back through the model, and
 * go() tries an address without saving anything. The mapping from a field to its string is shared
 * by reading, typing, comparing and saving, so they cannot disagree about which text belongs to
 * which edit.
 */
#include "edit/download_data_form.hpp"

#include "model/text.hpp"
#include "view/launching.hpp"

namespace tarvo {

// RegistrationCode leaves the switch and takes the return at the end, which also gives the
// function a value on its last path. With no default case, a compiler that checks enum switches
// can point out a field added later.
std::string_view DownloadDataForm::label(Field field) {
    switch (field) {
    case Field::ZipFile:
        return "Zip File";
    case Field::Version:
        return "Version";
    case Field::FileDate:
        return "File Date";
    case Field::FileSize:
        return "File Size";
    case Field::Author:
        return "Author/Company";
    case Field::AuthorUrl:
        return "Author Home Page";
    case Field::DownloadUrl:
        return "Download URL";
    case Field::DownloadDate:
        return "Download Date";
    case Field::RegistrationCode:
        break;
    }
    return "Registration Code";
}

// Gives a pointer to member, not a string, so one lookup works on any DownloadInfo: stored_,
// edited_, or the copy save() fills.
std::string DownloadInfo::*DownloadDataForm::member(Field field) {
    switch (field) {
    case Field::ZipFile:
        return &DownloadInfo::zipFile;
    case Field::Version:
        return &DownloadInfo::version;
    case Field::FileDate:
        return &DownloadInfo::fileDate;
    case Field::FileSize:
        return &DownloadInfo::fileSize;
    case Field::Author:
        return &DownloadInfo::author;
    case Field::AuthorUrl:
        return &DownloadInfo::authorUrl;
    case Field::DownloadUrl:
        return &DownloadInfo::downloadUrl;
    case Field::DownloadDate:
        return &DownloadInfo::downloadDate;
    case Field::RegistrationCode:
        break;
    }
    return &DownloadInfo::registrationCode;
}

// The state, services and button are kept as references and must outlive the form. Members are
// initialised in the order of their declaration, so stored_ has to stay declared before edited_,
// which is copied from it.
DownloadDataForm::DownloadDataForm(AppState& state, const Services& services,
                                   const LaunchButton& button)
    : Form("download data"), state_(state), services_(services), button_(button),
      target_(button.target()), icon_(button.icon()), hadNotes_(button.hasDownloadInfo()),
      stored_(button.downloadInfo().value_or(DownloadInfo{})), edited_(stored_) {}

// With notes present, Save depends on a difference: "1.0b" retyped as "1.0B" does not count, while
// emptying the edit does. Without notes, one non-empty edit is enough.
DownloadDataForm::Enabling DownloadDataForm::enabling() const {
    Enabling e;
    for (const Field field : fields) {
        const std::string& now = text(field);
        // A change of letter case alone is not worth a save.
        if (hadNotes_ ? !equalsNoCase(now, stored_.*member(field)) : !now.empty()) {
            e.save = true;
        }
    }
    // The Go! buttons follow the edits and not the stored notes, so an address can be tried before
    // it is saved.
    e.goAuthorUrl = !edited_.authorUrl.empty();
    e.goDownloadUrl = !edited_.downloadUrl.empty();
    return e;
}

void DownloadDataForm::save() {
    // button_ is const, so the model is asked for the button's place and then for a button that
    // may be changed. If either lookup fails, nothing is written or marked modified.
    const std::optional<ButtonLocation> where = state_.model.locateButton(&button_);
    if (!where) {
        return;
    }
    LaunchButton* button = state_.model.buttonAt(where->category, where->slot);
    if (!button) {
        return;
    }
    // Starting from the button's present notes keeps whatever DownloadInfo holds beyond the nine
    // fields; starting from an empty one would lose it.
    DownloadInfo info = button->downloadInfo().value_or(DownloadInfo{});
    for (const Field field : fields) {
        info.*member(field) = text(field);
    }
    button->setDownloadInfo(info);
    state_.model.markModified();
}

bool DownloadDataForm::go(const std::string& typed) {
    const std::string address = addressToOpen(typed);
    // Any result but Started leads to the message, which names the address as it was tried, scheme
    // included, rather than as typed.
    const OpenResult result = services_.shell.openAddress(address);
    if (result == OpenResult::Started) {
        return true;
    }
    showMessage(state_, services_.ui,
                Message{std::string(unreachableText) + address + openFailureReason(result, false),
                        std::string(unreachableCaption), MessageButtons::Ok, MessageIcon::Stop});
    return false;
}

std::string addressToOpen(std::string_view typed) {
    const std::string_view address = trim(typed);
    if (isInternetAddress(address)) {
        return std::string(address);
    }
    // As the address bar of a browser takes them.
    if (startsWithNoCase(address, "www.")) {
        return "http://" + std::string(address);
    }
    if (startsWithNoCase(address, "ftp.")) {
        return "ftp://" + std::string(address);
    }
    // Other texts, an empty one included, go on as they are, and the attempt to open them decides.
    return std::string(address);
}

// The two enums do not run in step, so a cast would not do: AuthorUrl is 5 as a field and 7 as a
// control, but DownloadUrl is 6 and 9, because a Go! button comes between them.
DownloadDataForm::Control DownloadDataForm::controlOf(Field field) {
    switch (field) {
    case Field::ZipFile:
        return Control::ZipFile;
    case Field::Version:
        return Control::Version;
    case Field::FileDate:
        return Control::FileDate;
    case Field::FileSize:
        return Control::FileSize;
    case Field::Author:
        return Control::Author;
    case Field::AuthorUrl:
        return Control::AuthorUrl;
    case Field::DownloadUrl:
        return Control::DownloadUrl;
    case Field::DownloadDate:
        return Control::DownloadDate;
    case Field::RegistrationCode:
        break;
    }
    return Control::RegistrationCode;
}

// The texts are literals, so the returned view stays valid. Cancel takes the return after the
// switch.
std::string_view DownloadDataForm::helpText(Control control) {
    switch (control) {
    case Control::Target:
        return "The program or document the button opens, whose notes these are.";
    case Control::Icon:
        return "The button's icon.";
    case Control::ZipFile:
        return "The name of the archive or package the program or file came in.";
    case Control::Version:
        return "The version of the program or file.";
    case Control::FileDate:
        return "The date of the archive or file, as you want to keep it.";
    case Control::FileSize:
        return "The size of the archive or file, as you want to keep it.";
    case Control::Author:
        return "The person or company that made the program or file.";
    case Control::AuthorUrl:
        return "The web address of the author's home page.";
    case Control::GoAuthorUrl:
        return "Opens the author's home page in your web browser.";
    case Control::DownloadUrl:
        return "The web address the program or file was downloaded from.";
    case Control::GoDownloadUrl:
        return "Opens the download address in your web browser.";
    case Control::DownloadDate:
        return "The date you downloaded the program or file.";
    case Control::RegistrationCode:
        return "A registration code you received for the program: a note for yourself, which "
               "Tarvo does not check or use.";
    case Control::Save:
        return "Keeps the notes with the button and closes the dialog. It is available once a "
               "note was changed; a change of letter case alone does not count.";
    case Control::Help:
        return "Opens the help topic of the download notes.";
    case Control::Cancel:
        break;
    }
    return "Closes the dialog and leaves the button's notes as they were.";
}

} // namespace tarvo
