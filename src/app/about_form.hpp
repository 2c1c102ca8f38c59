#pragma once

#include "state/form.hpp"

namespace tarvo {

// The About box: it shows only the program's own texts.
class AboutForm final : public Form {
public:
    AboutForm() : Form("about") {}
};

} // namespace tarvo
