/*
 * Turns a start's arguments into a request, and a request into the socket line and back.
 * parseCommandLine fills a CommandLine whose outcome decides what follows: answerWithoutProgram
 * prints for help or a bad line and gives an exit code, while a start gets none and its request
 * can be written by encodeRequest and read back by decodeRequest. Parsing, encoding and decoding
 * share the verbs table and takes(), so options, socket words and the rule about texts stay in
 * step. No state is kept between calls.
 */
#include "app/remote_control.hpp"

#include "model/text.hpp"

#include <array>
#include <cstdio>
#include <utility>

namespace tarvo {

namespace {

// The line's first word: the protocol and its version.
constexpr std::string_view protocol = "TARVO/1";
// Earlier versions knocked with this line, which asked for the window.
constexpr std::string_view earlierKnock = "activate";

struct Verb {
    RemoteRequest::Action action;
    std::string_view option; // on the command line, after "--"
    std::string_view word;   // on the socket
};

// A new action needs a row here and a case in takes(): the row gives both its spellings, and the
// parser and the decoder search nothing else.
constexpr std::array<Verb, 5> verbs{{
    {RemoteRequest::Action::Show, "show", "SHOW"},
    {RemoteRequest::Action::Hide, "hide", "HIDE"},
    {RemoteRequest::Action::Toggle, "toggle", "TOGGLE"},
    {RemoteRequest::Action::Search, "search", "SEARCH"},
    {RemoteRequest::Action::Category, "category", "CATEGORY"},
}};

// What each action does with a text: none, one that may be left out, or one required.
enum class Takes { Nothing, MaybeText, Text };

// The switch names every action and has no default, so a compiler that warns about unhandled
// enumerators can point at a forgotten one.
Takes takes(RemoteRequest::Action action) {
    switch (action) {
    case RemoteRequest::Action::Search:
        return Takes::MaybeText;
    case RemoteRequest::Action::Category:
        return Takes::Text;
    case RemoteRequest::Action::Show:
    case RemoteRequest::Action::Hide:
    case RemoteRequest::Action::Toggle:
        break;
    }
    return Takes::Nothing;
}

const Verb& verbOf(RemoteRequest::Action action) {
    for (const Verb& verb : verbs) {
        if (verb.action == action) {
            return verb;
        }
    }
    // Reached only for an action without a row. The first row, Show, then stands in, so the
    // returned reference is always one into the table.
    return verbs.front();
}

// The request keeps its default, Show, so a caller has to look at the outcome before it uses the
// request.
CommandLine bad(std::string problem) {
    CommandLine line;
    line.outcome = CommandLine::Outcome::Bad;
    line.problem = std::move(problem);
    return line;
}

// The toolkit's option `argument` names ("-name", "--name", "-name=value"),
// if any.
const ToolkitOption* toolkitOption(std::string_view argument,
                                   std::span<const ToolkitOption> toolkit, bool& valueAttached) {
    if (argument.size() < 2 || argument[0] != '-') {
        return nullptr;
    }
    // "--name=value" loses two dashes and "-name" one; the name then ends before the '='. Without
    // a '=', find gives npos and the later substr keeps the whole name.
    std::string_view name = argument.substr(argument[1] == '-' ? 2 : 1);
    const std::size_t equals = name.find('=');
    valueAttached = equals != std::string_view::npos;
    name = name.substr(0, equals);
    for (const ToolkitOption& option : toolkit) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

// The value of a hexadecimal digit, or -1 for any other character. Small letters are read too,
// although encodeRequest writes capitals.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// Whether a byte travels as it is. Space does, while line ends are escaped, which keeps a request
// on one line; '%' is left out because it starts an escape. Encoder and decoder both ask here, so
// a raw byte that should have been escaped is refused.
bool plainByte(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x20 && byte < 0x7f && c != '%';
}

// Undoes the escapes of encodeRequest. One bad byte or broken escape refuses the whole text, so no
// partly decoded text is returned; an empty input gives an empty text, not none.
std::optional<std::string> decodeText(std::string_view encoded) {
    std::string text;
    text.reserve(encoded.size());
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        if (c == '%') {
            // Both digits must be there: "%4" at the end has i + 2 equal to the size and is
            // refused.
            if (i + 2 >= encoded.size()) {
                return std::nullopt;
            }
            const int high = hexDigit(encoded[i + 1]);
            const int low = hexDigit(encoded[i + 2]);
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            // "%41" gives 4 * 16 + 1 = 65, the letter A. The index then skips the two digits, and
            // the loop's own step passes the '%'.
            text += static_cast<char>(high * 16 + low);
            i += 2;
        } else if (plainByte(c)) {
            text += c;
        } else {
            return std::nullopt;
        }
    }
    return text;
}

} // namespace

const std::string_view usageText =
    "Usage: tarvo [OPTION]\n"
    "Starts Tarvo, or hands the option to the Tarvo that runs already.\n"
    "\n"
    "  --show             show the window in front\n"
    "  --hide             hide the window in the tray\n"
    "  --toggle           hide the window when it shows, else show it\n"
    "  --search [TEXT]    show the window and search its buttons for TEXT\n"
    "  --category NAME    show the window with the category NAME\n"
    "  --help             print this help and end\n"
    "\n"
    "Started by --hide or --toggle, Tarvo begins hidden in the tray.\n";

CommandLine parseCommandLine(const std::vector<std::string>& arguments,
                             std::span<const ToolkitOption> toolkit) {
    CommandLine line;
    bool asked = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        bool valueAttached = false;
        // The toolkit's options are matched first, so a name in its list wins over the program's
        // own. A value in the next argument is skipped with it, unless "=" attached it already.
        if (const ToolkitOption* option = toolkitOption(argument, toolkit, valueAttached)) {
            if (option->takesValue && !valueAttached) {
                ++i;
            }
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            // A fresh result drops whatever was parsed before. Help wins over later arguments, but
            // an earlier bad one has already ended the parse.
            CommandLine help;
            help.outcome = CommandLine::Outcome::Help;
            return help;
        }
        // "-x" and a bare "--" are reported as unknown options; "-", an empty argument and plain
        // words as unexpected arguments.
        if (argument.size() < 3 || argument.compare(0, 2, "--") != 0) {
            return bad(argument.size() > 1 && argument[0] == '-'
                           ? "tarvo: unknown option '" + argument + "'"
                           : "tarvo: unexpected argument '" + argument + "'");
        }
        const std::string_view body = std::string_view(argument).substr(2);
        const std::size_t equals = body.find('=');
        const std::string_view name = body.substr(0, equals);
        const Verb* verb = nullptr;
        for (const Verb& candidate : verbs) {
            if (candidate.option == name) {
                verb = &candidate;
            }
        }
        if (!verb) {
            return bad("tarvo: unknown option '--" + std::string(name) + "'");
        }
        if (asked) {
            return bad("tarvo: only one option at a time");
        }
        asked = true;
        line.request.action = verb->action;
        const Takes wants = takes(verb->action);
        // After "=" the value is taken as it stands, even when it is empty or starts with a dash.
        if (equals != std::string_view::npos) {
            if (wants == Takes::Nothing) {
                return bad("tarvo: option '--" + std::string(name) + "' takes no value");
            }
            // Only the first '=' separates, so "--category=a=b" names the category "a=b".
            line.request.text = std::string(body.substr(equals + 1));
        } else if (wants != Takes::Nothing && i + 1 < arguments.size() &&
                   (wants == Takes::Text || arguments[i + 1].compare(0, 1, "-") != 0)) {
            // A required text takes the next argument whatever it looks like: "--category -x" asks
            // for "-x". An optional one leaves an argument with a dash alone, so "--search --hide"
            // goes on to "--hide" and ends as two options.
            line.request.text = arguments[++i];
        } else if (wants == Takes::Text) {
            return bad("tarvo: option '--" + std::string(name) + "' needs a value");
        }
        // Catches "--category=" and an empty argument after "--category", which the branches above
        // let through.
        if (wants == Takes::Text && line.request.text.empty()) {
            return bad("tarvo: option '--" + std::string(name) + "' needs a value");
        }
    }
    // The encoded form is measured, plus one byte for the line end, because escapes triple a byte.
    // A search has 15 bytes before its text, which leaves room for 4080 plain bytes or 1360
    // escaped ones.
    if (encodeRequest(line.request).size() + 1 > maxRequestBytes) {
        return bad("tarvo: the option's value is too long");
    }
    return line;
}

std::optional<int> answerWithoutProgram(const CommandLine& commandLine) {
    switch (commandLine.outcome) {
    case CommandLine::Outcome::Help:
        std::fwrite(usageText.data(), 1, usageText.size(), stdout);
        return 0;
    case CommandLine::Outcome::Bad:
        // The problem may quote the user's argument, so it is passed as a value for %s and never
        // as the format itself.
        std::fprintf(stderr, "%s\n\n", commandLine.problem.c_str());
        std::fwrite(usageText.data(), 1, usageText.size(), stderr);
        return 2;
    case CommandLine::Outcome::Run:
        break;
    }
    return std::nullopt;
}

// Show, Search and Category give false, so a plain start, whose request is the default Show, is
// not hidden.
bool startsHidden(const RemoteRequest& request) {
    return request.action == RemoteRequest::Action::Hide ||
           request.action == RemoteRequest::Action::Toggle;
}

std::string encodeRequest(const RemoteRequest& request) {
    const Verb& verb = verbOf(request.action);
    std::string line = std::string(protocol) + " " + std::string(verb.word);
    if (takes(request.action) == Takes::Nothing) {
        // No space follows the word here, as decodeRequest refuses one after an action that takes
        // no text.
        return line;
    }
    // The space is written even before an empty text: an empty search becomes "SEARCH " and reads
    // back as the same request.
    line += ' ';
    static constexpr std::string_view hex = "0123456789ABCDEF";
    for (const char c : request.text) {
        if (plainByte(c)) {
            line += c;
        } else {
            // The byte is made unsigned before it is split, since a negative char would give a
            // negative index. 0xC3 becomes "%C3".
            const auto byte = static_cast<unsigned char>(c);
            line += '%';
            line += hex[byte >> 4];
            line += hex[byte & 0x0f];
        }
    }
    return line;
}

std::optional<RemoteRequest> decodeRequest(std::string_view line) {
    if (line == earlierKnock) {
        return RemoteRequest{};
    }
    // The order matters: once the prefix has matched, the line is long enough for the second
    // substr, which would throw on a shorter one. The space check refuses "TARVO/10 SHOW", whose
    // first seven characters match.
    if (line.size() + 1 > maxRequestBytes || line.substr(0, protocol.size()) != protocol ||
        line.substr(protocol.size(), 1) != " ") {
        return std::nullopt;
    }
    // Only the first space separates. "CATEGORY My Tools" gives the word "CATEGORY" and the text
    // "My Tools", inner space included.
    const std::string_view rest = line.substr(protocol.size() + 1);
    const std::size_t space = rest.find(' ');
    const std::string_view word = rest.substr(0, space);
    for (const Verb& verb : verbs) {
        if (verb.word != word) {
            continue;
        }
        RemoteRequest request;
        request.action = verb.action;
        const Takes wants = takes(verb.action);
        if (space == std::string_view::npos) {
            // A bare word will do for an action whose text may be left out, but not for a
            // category.
            return wants == Takes::Text ? std::nullopt : std::optional(request);
        }
        if (wants == Takes::Nothing) {
            return std::nullopt;
        }
        std::optional<std::string> text = decodeText(rest.substr(space + 1));
        if (!text || (wants == Takes::Text && text->empty())) {
            return std::nullopt;
        }
        request.text = std::move(*text);
        return request;
    }
    return std::nullopt;
}

// The name may hold any bytes, since %XX can stand for each of them, so it goes through
// escapeUndecodable before it is put into the text.
Message unknownCategoryMessage(std::string_view name) {
    return message(
        formatText(std::string(unknownCategoryText).c_str(), escapeUndecodable(name).c_str()),
        unknownCategoryCaption, MessageButtons::Ok, MessageIcon::Exclamation);
}

Message requestWaitsMessage() {
    return message(requestWaitsText, requestWaitsCaption, MessageButtons::Ok,
                   MessageIcon::Exclamation);
}

} // namespace tarvo
