#pragma once

#include <string>
#include <string_view>

namespace tarvo {

// Context numbers of help topics: 0x10000 plus a command identifier.
inline constexpr int helpContext(int commandId) {
    return 0x10000 + commandId;
}

// The program's help: a contents page and one topic per context number.
class Help {
public:
    virtual ~Help() = default;
    virtual void showContents() = 0;
    virtual void showTopic(int context) = 0;
    // A topic by its file name, for the pages of a dialog with several pages
    // ("settings-sounds.html"); a viewer with numbered topics only shows its
    // contents.
    virtual void showNamedTopic(std::string_view /*file*/) { showContents(); }
};

} // namespace tarvo
