#pragma once

#include <string>

namespace tarvo {

enum class MessageIcon { None, Stop, Exclamation, Question, Information };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageResult { Ok, Cancel, Yes, No };

// A message box as the core asks for it: exact text, caption, buttons, icon.
struct Message {
    std::string text;
    std::string caption;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::Stop;
};

// The user interface as the core talks to it. The Qt widgets implement it;
// tests script it.
class Ui {
public:
    virtual ~Ui() = default;
    virtual MessageResult showMessage(const Message& message) = 0;
};

} // namespace tarvo
