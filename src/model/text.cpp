/*
 * Supplies the text rules that the configuration code rests on: blanks, numbers, quoting, control
 * characters and UTF-8. Trimming, unquoting and LineScanner return views into the caller's
 * characters, so that text must outlive the results. LineScanner consumes a line from the left,
 * and each call starts where the last one stopped. The UTF-8 functions share utf8SequenceLength,
 * whose 0 means that no valid sequence starts there.
 */
#include "model/text.hpp"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

namespace tarvo {

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    // An empty prefix matches any text.
    return text.size() >= prefix.size() && equalsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string toLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = foldCase(c);
    }
    return out;
}

bool isWhiteSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::size_t findUnstorableCharacter(std::string_view text) {
    // Eight bytes at a time past those that hold no byte below 0x20: every
    // value of a configuration is checked at each save.
    constexpr std::uint64_t ones = 0x0101010101010101u;
    // Subtracting 0x20 sets the top bit of a byte below 0x20: 0x1F becomes 0xFF, 0x41 only 0x21.
    // Bytes from 0x80 up could show that bit too and are masked out by ~word.
    constexpr std::uint64_t highs = 0x8080808080808080u;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        // Copied rather than read through a cast pointer, since the text may start at any
        // alignment.
        std::memcpy(&word, text.data() + i, 8);
        if (((word - 0x20 * ones) & ~word & highs) != 0) {
            break;
        }
    }
    // Starts at the word that stopped the loop above, or at the last few bytes, and finds the
    // exact position. isUnstorableCharacter must stay limited to bytes below 0x20, because the
    // word loop passes over all others.
    for (; i < text.size(); ++i) {
        if (isUnstorableCharacter(text[i])) {
            return i;
        }
    }
    return std::string_view::npos;
}

std::string showingUnstorableCharacters(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (isUnstorableCharacter(c)) {
            // A bell character shows as \x07. A backslash already in the text is not escaped, so
            // the result is for display and cannot be turned back.
            out += formatText("\\x%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
        } else {
            out += c;
        }
    }
    return out;
}

std::string_view trimLeft(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && isWhiteSpace(text[i])) {
        ++i;
    }
    return text.substr(i);
}

std::string_view trimRight(std::string_view text) {
    std::size_t n = text.size();
    while (n > 0 && isWhiteSpace(text[n - 1])) {
        --n;
    }
    return text.substr(0, n);
}

std::string_view trim(std::string_view text) {
    return trimRight(trimLeft(text));
}

std::string_view trimBlanksLeft(std::string_view text) {
    std::size_t i = 0;
    // Only the space counts here, unlike in trimLeft; a leading tab stays and becomes part of the
    // value.
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    return text.substr(i);
}

int parseNumber(std::string_view token) {
    std::size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        negative = token[i] == '-';
        ++i;
    }
    long long value = 0;
    bool anyDigit = false;
    // Stops at the first character that is not a digit, so "12px" gives 12, while a leading blank
    // gives 0.
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
        anyDigit = true;
        value = value * 10 + (token[i] - '0');
        // Checked at each digit so that a long run cannot overflow `value`. The extra 1 lets
        // 2147483648 through for the sake of -2147483648; without the minus sign the test after
        // the loop turns it into 0.
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1) {
            return 0;
        }
    }
    if (!anyDigit) {
        return 0;
    }
    if (negative) {
        value = -value;
    }
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) {
        return 0;
    }
    return static_cast<int>(value);
}

std::string formatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring uses up an argument list, so it works on a copy and leaves `args` for the real
    // formatting.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (length > 0) {
        out.resize(static_cast<std::size_t>(length));
        // The extra byte is the terminator, which lands on the string's own. A length of 0 or an
        // error skips this and gives an empty string.
        std::vsnprintf(out.data(), out.size() + 1, format, args);
    }
    va_end(args);
    return out;
}

bool needsQuotes(std::string_view text) {
    // A loop, not recursion: a text of a million quotes is only a long loop.
    while (!text.empty()) {
        // Each round takes off one pair of quotes and looks for white space at the edges of what
        // is left. A text that is itself a quoted value with such edges thus needs a further pair,
        // or reading would strip its own.
        if (isWhiteSpace(text.front()) || isWhiteSpace(text.back())) {
            return true;
        }
        if (text.size() < 2 || text.front() != '"' || text.back() != '"') {
            return false;
        }
        text = text.substr(1, text.size() - 2);
    }
    return false;
}

std::string_view unquoted(std::string_view rest) {
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
        const std::string_view inside = rest.substr(1, rest.size() - 2);
        // Quotes go only where they were needed: "abc" in quotes keeps them as part of the value,
        // while " abc" in quotes loses one pair and keeps its blank.
        if (needsQuotes(inside)) {
            return inside;
        }
    }
    return rest;
}

std::string_view LineScanner::nextToken() {
    rest_ = trimBlanksLeft(rest_);
    const std::size_t end = rest_.find(' ');
    const std::string_view token = rest_.substr(0, end);
    // The blank stays at the front of the rest, and the next call trims it. At the end of the line
    // further calls return an empty token.
    rest_ = end == std::string_view::npos ? std::string_view{} : rest_.substr(end);
    return token;
}

std::string_view LineScanner::restOfLine() {
    // The right side loses all white space, including a carriage return, but the left side only
    // spaces.
    const std::string_view rest = trimRight(trimBlanksLeft(rest_));
    rest_ = {};
    return rest;
}

std::size_t utf8SequenceLength(std::string_view bytes) {
    if (bytes.empty()) {
        return 0;
    }
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;  // the second byte's range, which rules out
    unsigned char high = 0xBF; // overlong forms, surrogates and > U+10FFFF
    // 0xC0 and 0xC1 could only begin overlong forms, so they end in the last branch with stray
    // continuation bytes and leads above 0xF4.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length is tested first so that a sequence cut off at the end is refused before its
    // missing bytes are read. ED A0 80, a surrogate, fails because A0 is above 9F.
    if (bytes.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

bool isValidUtf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t length = utf8SequenceLength(bytes);
        if (length == 0) {
            return false;
        }
        bytes.remove_prefix(length);
    }
    return true;
}

std::string escapeUndecodable(std::string_view bytes) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t length = utf8SequenceLength(bytes);
        if (length > 0) {
            shown.append(bytes.substr(0, length));
            bytes.remove_prefix(length);
            continue;
        }
        // Only one byte is given up before decoding resumes, so a good character after a bad byte
        // survives: C3 41 is shown as \xC3 followed by A.
        const auto byte = static_cast<unsigned char>(bytes.front());
        shown += "\\x";
        shown += digits[byte >> 4U];
        shown += digits[byte & 0xFU];
        bytes.remove_prefix(1);
    }
    return shown;
}

} // namespace tarvo
