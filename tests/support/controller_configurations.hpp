#pragma once

// Configuration files the controller's tests start on.

#include "support/platform.hpp"

#include <string>

namespace tarvo::test {

inline std::string configurationHeader() {
    return "TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\n";
}

// Three categories; "One" holds buttons in slots 1, 3 and 6.
inline std::string threeCategories() {
    return configurationHeader() + "BUTTONS\r\nCATEGORY One\r\nBUTTON 1 " + shellProgram +
           "\r\nNAME Shell\r\nTEXT "
           "Run\\nShell\r\nend\r\n"
           "BUTTON 3 " +
           shellProgram + "\r\nNAME Other\r\nend\r\nBUTTON 6 " + shellProgram +
           "\r\nend\r\n"
           "CATEGORY Two\r\nCATEGORY Three\r\n";
}

} // namespace tarvo::test
