/*
 * Splits and joins paths purely as text, without asking the file system. The component functions
 * look for the last separator through lastSeparator, while extension looks for the last dot in the
 * whole text. The returned views point into the caller's string, which must outlive them.
 */
#include "model/path.hpp"

#include "model/text.hpp"

namespace tarvo::path {

char separator() {
#if defined(_WIN32)
    return '\\';
#else
    return '/';
#endif
}

bool isSeparator(char c) {
#if defined(_WIN32)
    return c == '\\' || c == '/';
#else
    return c == '/';
#endif
}

std::string join(std::string_view folder, std::string_view name) {
    std::string out(folder);
    if (!out.empty() && !isSeparator(out.back())) {
        out += separator();
    }
    out += name;
    return out;
}

namespace {
// i stays one above the tested position, so the unsigned counter can stop at 0 without wrapping.
std::size_t lastSeparator(std::string_view p) {
    for (std::size_t i = p.size(); i > 0; --i) {
        if (isSeparator(p[i - 1])) {
            return i - 1;
        }
    }
    return std::string_view::npos;
}
} // namespace

std::string_view fileName(std::string_view p) {
    const std::size_t sep = lastSeparator(p);
    return sep == std::string_view::npos ? p : p.substr(sep + 1);
}

// A leading dot does not start an extension here: ".profile" stays whole, while "a.tar.gz" gives
// "a.tar".
std::string_view fileTitle(std::string_view p) {
    const std::string_view name = fileName(p);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0) {
        return name;
    }
    return name.substr(0, dot);
}

std::string_view extension(std::string_view p) {
    const std::size_t dot = p.rfind('.');
    if (dot == std::string_view::npos) {
        return {};
    }
    return trimBlanksLeft(p.substr(dot + 1));
}

bool hasExtension(std::string_view p, std::string_view ext) {
    return equalsNoCase(extension(p), ext);
}

// A separator at position 0 is kept, so "/etc" gives "/" and not an empty folder.
std::string_view parentFolder(std::string_view p) {
    const std::size_t sep = lastSeparator(p);
    if (sep == std::string_view::npos) {
        return {};
    }
    return sep == 0 ? p.substr(0, 1) : p.substr(0, sep);
}

// The length test comes first because the characters are then read by position.
bool isDriveRoot(std::string_view text) {
    if (text.size() != 2 && text.size() != 3) {
        return false;
    }
    const char letter = foldCase(text[0]);
    return letter >= 'a' && letter <= 'z' && text[1] == ':' &&
           (text.size() == 2 || text[2] == '\\');
}

bool samePath(std::string_view a, std::string_view b) {
    return equalsNoCase(a, b);
}

} // namespace tarvo::path
