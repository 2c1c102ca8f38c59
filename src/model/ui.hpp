#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvo {

enum class MessageIcon { None, Stop, Exclamation, Question, Information };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageResult { Ok, Cancel, Yes, No };

// A message box as the core asks for it: exact text, caption, buttons, icon,
// and the button that Return presses (none: the toolkit's choice).
struct Message {
    std::string text;
    std::string caption;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::Stop;
    std::optional<MessageResult> defaultButton = std::nullopt;
};

// The answer of a box with no one left to answer it (the program was asked
// to end): the one that changes nothing and throws nothing away. The
// program's questions are asked so that No keeps things as they are.
constexpr MessageResult unattendedAnswer(MessageButtons buttons) {
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageResult::Ok;
    case MessageButtons::YesNo:
        return MessageResult::No;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
        break;
    }
    return MessageResult::Cancel;
}

// A message from texts the rules keep as constants.
inline Message message(std::string_view text, std::string_view caption, MessageButtons buttons,
                       MessageIcon icon,
                       std::optional<MessageResult> defaultButton = std::nullopt) {
    return Message{std::string(text), std::string(caption), buttons, icon, defaultButton};
}

// A question whose answers are the rule's own words, one button each, the
// first the default. `escapeAnswer` is what Escape or closing the box
// gives; `unattendedAnswer` what a program with no one to answer takes (the
// one that keeps everything the user had).
struct Choice {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::Question;
    std::vector<std::string> answers;
    int escapeAnswer = 0;
    int unattendedAnswer = 0;
};

// A file selection box. Filters are "Label (*.ext)|*.ext|" pairs.
struct FileBox {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    std::string title;
    std::string filter;
    std::string defaultExtension;
    std::string initialName;
    std::string startFolder;
    bool fileMustExist = false;
    bool pathMustExist = false;
    bool confirmOverwrite = false;
    // The filter shown first, counting from 1.
    int filterIndex = 1;
    // chooseFiles lets one file be chosen, still saying the filter it was left on.
    bool oneFile = false;
};

// What a box of several files came to: the files chosen (none on Cancel),
// in the order the box gives them, and the filter it was left on.
struct FilesChoice {
    std::vector<std::string> files;
    int filterIndex = 1;
};

// A file box names the chosen files as text, where a name that is not
// (bytes a file system allows) reads like another: "caf\xe9" and
// "caf\xef\xbf\xbd" both read "caf\uFFFD". When more than one file or folder
// reads as the chosen one, the choice is refused with this message, and no
// other file is taken for it.
constexpr std::string_view unclearNameCaption = "Name Cannot Be Used";
constexpr std::string_view unclearNameText =
    "More than one file or folder here has a name that reads as this one, and "
    "Tarvo cannot tell which was chosen:\r\n\r\n";
constexpr std::string_view unclearNameAdvice =
    "\r\n\r\nRename the one you want (or the other) and choose it again.";
inline Message unclearNameMessage(std::string_view chosen) {
    return Message{std::string(unclearNameText) + std::string(chosen) +
                       std::string(unclearNameAdvice),
                   std::string(unclearNameCaption), MessageButtons::Ok, MessageIcon::Exclamation};
}

// The folder browser.
struct FolderBox {
    std::string title;
    std::string startFolder; // empty: the box's default
};

// The one-line text input.
struct ValueInput {
    std::string title;
    std::string message;
    std::string label;
    std::string value;
    std::string okText = "OK";
    std::string cancelText = "Cancel";
    bool selectAll = false;
};

// The user interface as the core talks to it. The Qt widgets implement it;
// tests script it. Without a user to ask, boxes are cancelled.
class Ui {
public:
    virtual ~Ui() = default;
    virtual MessageResult showMessage(const Message& message) = 0;
    // The index of the chosen answer.
    virtual int choose(const Choice& choice) { return choice.unattendedAnswer; }
    // The chosen file's full path; nothing on Cancel.
    virtual std::optional<std::string> chooseFile(const FileBox&) { return std::nullopt; }
    // The chosen files, one or more, each of which exists.
    virtual FilesChoice chooseFiles(const FileBox& box) { return {{}, box.filterIndex}; }
    // The chosen folder; nothing on Cancel.
    virtual std::optional<std::string> chooseFolder(const FolderBox&) { return std::nullopt; }
    // The entered text; nothing on Cancel.
    virtual std::optional<std::string> askValue(const ValueInput&) { return std::nullopt; }
    virtual void setWaitCursor(bool /*waiting*/) {}
    // True once no one is left to answer (the program was asked to end):
    // every box gives its unattended answer without showing.
    virtual bool unattended() const { return false; }
    // Where an unattended program says what its boxes said (standard error).
    virtual void logUnattended(std::string_view /*line*/) {}
};

// The wait cursor for as long as the scope lasts.
class WaitCursor {
public:
    explicit WaitCursor(Ui& ui) : ui_(ui) { ui_.setWaitCursor(true); }
    ~WaitCursor() { ui_.setWaitCursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    Ui& ui_;
};

} // namespace tarvo
