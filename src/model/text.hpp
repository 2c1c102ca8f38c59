#pragma once

// Text helpers shared by the whole core. Text is bytes; "case-insensitive"
// always means ASCII case folding, through these functions only.

#include <string>
#include <string_view>

namespace tarvo {

// Inline: the readers compare every line of a file with several keywords,
// and most comparisons end at the length.
inline char foldCase(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
inline bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldCase(a[i]) != foldCase(b[i])) {
            return false;
        }
    }
    return true;
}
bool startsWithNoCase(std::string_view text, std::string_view prefix);
std::string toLowerAscii(std::string_view text);

// Bytes as text for the screen: valid UTF-8 as it is, each byte of an
// invalid sequence as "\xHH" (a file name "caf\xe9" shows as "caf\xE9"
// rather than as "caf\xef\xbf\xbd", which names another file).
std::string escapeUndecodable(std::string_view bytes);
// The length of the valid UTF-8 sequence at the start; 0 when there is none.
std::size_t utf8SequenceLength(std::string_view bytes);
bool isValidUtf8(std::string_view bytes);

// White space as the configuration readers see it: blank, tab, CR, LF, VT, FF.
bool isWhiteSpace(char c);
std::string_view trim(std::string_view text);
std::string_view trimLeft(std::string_view text);
std::string_view trimRight(std::string_view text);
std::string_view trimBlanksLeft(std::string_view text);

// A signed decimal number read from the start of a token. A token that does
// not begin with a number, or whose number does not fit 32 bits, reads as 0.
int parseNumber(std::string_view token);

// printf-style formatting into a std::string (GCC 12 has no <format>).
#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
std::string
formatText(const char* format, ...);

// A text that is the rest of a configuration line loses white space at its
// ends when it is read, so the writer puts such a text between double quotes.
// The reader takes quotes off only where they guard white space at the ends
// of what they enclose (or a text quoted that way itself), so any text with
// no white space at its ends reads as it always has, quotes and all.
bool needsQuotes(std::string_view text);
std::string_view unquoted(std::string_view rest);

// A character no value of a configuration file may hold: a control
// character other than tab. A line feed ends the line, and with it the value
// (what follows would read as lines of its own), a carriage return before
// one is taken off, and a Ctrl-Z ended the file for earlier versions; the
// rest are kept out as well, as no text the user can type holds them.
inline bool isUnstorableCharacter(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 && c != '\t';
}
// Where the first such character is, or npos.
std::size_t findUnstorableCharacter(std::string_view text);
// The text as a message shows it: every such character as "\x" and its two
// hexadecimal digits ("ctrl\x1Az.txt"), so that none breaks the message's lines.
std::string showingUnstorableCharacters(std::string_view text);

// Reads a configuration line token by token. Tokens are separated by one or
// more blanks (code 32) only; a tab is part of a token.
class LineScanner {
public:
    explicit LineScanner(std::string_view line) : rest_(line) {}

    std::string_view nextToken();
    int nextNumber() { return parseNumber(nextToken()); }
    // Everything after the blanks that follow the previous token, with
    // trailing white space removed.
    std::string_view restOfLine();
    // The rest of the line as a text the writer may have quoted.
    std::string_view restOfLineText() { return unquoted(restOfLine()); }

private:
    std::string_view rest_;
};

} // namespace tarvo
