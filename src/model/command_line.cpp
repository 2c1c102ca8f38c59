#include "model/command_line.hpp"

namespace tarvo {

namespace {

// The length in bytes of the blank that starts at `at`; 0 when none does.
std::size_t blankAt(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) {
        return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u;
    };
    const unsigned first = byte(at);
    if (first == ' ' || (first >= '\t' && first <= '\r')) {
        return 1;
    }
    const unsigned second = byte(at + 1);
    const unsigned third = byte(at + 2);
    switch (first) {
    case 0xc2: // U+0085 next line, U+00A0 no-break space
        return second == 0x85 || second == 0xa0 ? 2 : 0;
    case 0xe1: // U+1680 ogham space mark
        return second == 0x9a && third == 0x80 ? 3 : 0;
    case 0xe2:
        // U+2000-U+200A the spaces of typography, U+2028 line separator,
        // U+2029 paragraph separator, U+202F narrow no-break space
        if (second == 0x80 &&
            ((third >= 0x80 && third <= 0x8a) || third == 0xa8 || third == 0xa9 || third == 0xaf)) {
            return 3;
        }
        // U+205F medium mathematical space
        return second == 0x81 && third == 0x9f ? 3 : 0;
    case 0xe3: // U+3000 ideographic space
        return second == 0x80 && third == 0x80 ? 3 : 0;
    default:
        return 0;
    }
}

} // namespace

std::vector<std::string> splitParameters(std::string_view parameters) {
    std::vector<std::string> arguments;
    std::string argument;
    int quotes = 0; // double quotes in a row, not yet taken for their meaning
    bool inQuotes = false;
    std::size_t i = 0;
    while (i < parameters.size()) {
        if (parameters[i] == '"') {
            if (++quotes == 3) {
                quotes = 0;
                argument += '"';
            }
            ++i;
            continue;
        }
        // One quote opens or closes; two in a row are an empty group.
        if (quotes == 1) {
            inQuotes = !inQuotes;
        }
        quotes = 0;
        const std::size_t blank = inQuotes ? 0 : blankAt(parameters, i);
        if (blank > 0) {
            if (!argument.empty()) {
                arguments.push_back(std::move(argument));
                argument.clear();
            }
            i += blank;
            continue;
        }
        argument += parameters[i];
        ++i;
    }
    if (!argument.empty()) {
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

std::string quoteArgument(std::string_view argument) {
    bool plain = !argument.empty();
    for (std::size_t i = 0; plain && i < argument.size(); ++i) {
        plain = argument[i] != '"' && blankAt(argument, i) == 0;
    }
    if (plain) {
        return std::string(argument);
    }
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"') {
            quoted += "\"\"\"";
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

} // namespace tarvo
