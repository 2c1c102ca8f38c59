/*
 * Finds buttons by typed text and makes the names shown and spoken for them. findButtons grades
 * the filled slots of the model against the folded text, reads launch dates for the matches only,
 * and sorts just the part it returns. foundButtons turns those places into list rows, and
 * buttonName serves both the rows and the grid's accessible names. Results are category and slot
 * indexes, so they hold only while the model stays unchanged.
 */
#include "view/button_search.hpp"

#include "model/path.hpp"
#include "model/text.hpp"

#include <algorithm>
#include <cstdio>

namespace tarvo {

namespace {

// How well a button matches; lower is better.
enum class Match { WordStart, Inside, None };

// Bytes from 0x80 up count as part of a word, since the non-ASCII letters of UTF-8 are made of
// them. An underscore or hyphen does not, so "pad" starts a word in "note_pad".
bool isWordByte(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || u >= 0x80;
}

// `lowered` is the typed text, already folded.
Match matchIn(std::string_view field, std::string_view lowered) {
    // Also keeps the unsigned subtraction below from wrapping. The typed text must not be empty,
    // as its first byte is read; findButtons returns early for that.
    if (lowered.size() > field.size()) {
        return Match::None;
    }
    Match best = Match::None;
    const std::size_t last = field.size() - lowered.size();
    for (std::size_t at = 0; at <= last; ++at) {
        if (foldCase(field[at]) != lowered[0]) {
            continue;
        }
        // The first byte has matched already. `last` leaves room for the whole text, so at + i
        // stays inside the field.
        std::size_t i = 1;
        while (i < lowered.size() && foldCase(field[at + i]) == lowered[i]) {
            ++i;
        }
        if (i < lowered.size()) {
            continue;
        }
        // Nothing ranks higher, so the search can stop here.
        if (at == 0 || !isWordByte(field[at - 1])) {
            return Match::WordStart;
        }
        // The loop goes on, because a better match may follow: in "Notepad pad" the text "pad" is
        // first found inside a word, then at the start of one.
        best = Match::Inside;
    }
    return best;
}

// The best grade of the four fields counts, whichever field gave it. std::min relies on the order
// of Match, with the best first.
Match matchButton(const LaunchButton& button, std::string_view lowered) {
    const std::string_view fields[] = {button.popupText(), button.buttonTextLine1(),
                                       button.buttonTextLine2(), button.target()};
    Match best = Match::None;
    for (std::string_view field : fields) {
        best = std::min(best, matchIn(field, lowered));
        if (best == Match::WordStart) {
            break;
        }
    }
    return best;
}

// A "%m/%d/%Y" date as a number that sorts as the dates do; 0 for none.
long dateKey(const std::string& date) {
    int month = 0;
    int day = 0;
    int year = 0;
    // All three numbers are needed; "3/14" gives 0 and so ranks as the oldest.
    if (std::sscanf(date.c_str(), "%d/%d/%d", &month, &day, &year) != 3) {
        return 0;
    }
    // 3/14/2024 becomes (2024 * 100 + 3) * 100 + 14 = 20240314.
    return (static_cast<long>(year) * 100 + month) * 100 + day;
}

struct Candidate {
    ButtonLocation where;
    Match match;
    int launches;
    long lastLaunch;
};

} // namespace

std::vector<ButtonLocation> findButtons(const LaunchModel& model, std::string_view typed,
                                        std::size_t limit) {
    // Folded once here, while the fields are folded byte by byte with foldCase; the two must agree
    // on case. Text of blanks alone trims to nothing and finds nothing.
    const std::string lowered = toLowerAscii(trim(typed));
    std::vector<ButtonLocation> found;
    if (lowered.empty() || limit == 0) {
        return found;
    }
    std::vector<Candidate> candidates;
    const int categories = model.categoryCount();
    for (int c = 0; c < categories; ++c) {
        const ButtonCategory* category = model.category(c);
        if (!category) {
            continue;
        }
        for (int slot = 0; slot < SLOTS_PER_CATEGORY; ++slot) {
            const LaunchButton* button = category->slots[static_cast<std::size_t>(slot)].get();
            if (!button) {
                continue;
            }
            const Match match = matchButton(*button, lowered);
            if (match != Match::None) {
                // The date stays 0 until the loop below fills it in.
                candidates.push_back({{c, slot}, match, button->launchCount(), 0});
            }
        }
    }
    // The dates only for the matches: most buttons never get that far.
    for (Candidate& candidate : candidates) {
        // The place came from a filled slot of the same unchanged model, so the button is not
        // tested again.
        candidate.lastLaunch = dateKey(
            model.buttonAt(candidate.where.category, candidate.where.slot)->lastLaunchDate());
    }
    const auto better = [](const Candidate& a, const Candidate& b) {
        // Each criterion decides only when the ones before it are equal: a word-start match with 2
        // launches goes before an inside match with 90.
        if (a.match != b.match) {
            return a.match < b.match;
        }
        if (a.launches != b.launches) {
            return a.launches > b.launches;
        }
        return a.lastLaunch > b.lastLaunch;
    };
    const std::size_t kept = std::min(limit, candidates.size());
    // With 200 matches and a limit of 50, only the first 50 end up in order. partial_sort is not
    // stable, so full ties are settled by category and slot; otherwise equal buttons could come in
    // an arbitrary order.
    std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(kept),
                      candidates.end(), [&](const Candidate& a, const Candidate& b) {
                          if (better(a, b)) {
                              return true;
                          }
                          if (better(b, a)) {
                              return false;
                          }
                          return a.where.category != b.where.category
                                     ? a.where.category < b.where.category
                                     : a.where.slot < b.where.slot;
                      });
    found.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) {
        found.push_back(candidates[i].where);
    }
    return found;
}

std::vector<FoundButton> foundButtons(const LaunchModel& model, std::string_view typed) {
    std::vector<FoundButton> rows;
    // No limit is passed, so at most maxFoundButtons rows come back.
    for (const ButtonLocation& where : findButtons(model, typed)) {
        const LaunchButton* button = model.buttonAt(where.category, where.slot);
        rows.push_back(
            {where, button->icon(), buttonName(*button), model.category(where.category)->name});
    }
    return rows;
}

std::string buttonName(const LaunchButton& button) {
    // Trimmed only for the test: popup text of blanks alone is passed over, other popup text is
    // returned with its blanks.
    if (!trim(button.popupText()).empty()) {
        return button.popupText();
    }
    const std::string_view line1 = trim(button.buttonTextLine1());
    if (!line1.empty()) {
        return std::string(line1);
    }
    std::string_view target = button.target();
    // A folder's closing slashes would hide its name: "/srv/docs/" becomes "/srv/docs" and gives
    // "docs". A lone "/" is kept, so the name does not end up empty.
    while (target.size() > 1 && target.back() == '/') {
        target.remove_suffix(1);
    }
    const std::string_view file = path::fileName(target);
    return std::string(file.empty() ? target : file);
}

std::string slotAccessibleName(const LaunchButton* button, int slot) {
    if (!button) {
        // Slots count from 0 in the code and from 1 for the user: slot 0 is "Empty slot 1".
        return std::string(emptySlotName) + std::to_string(slot + 1);
    }
    return buttonName(*button);
}

std::string slotAccessibleDescription(const LaunchButton* button) {
    if (!button) {
        return {};
    }
    const std::string_view line1 = button->buttonTextLine1();
    const std::string_view line2 = button->buttonTextLine2();
    if (line2.empty()) {
        return std::string(line1);
    }
    // The space goes in only between two filled lines: "Open" and "Mail" give "Open Mail", while
    // an empty first line gives "Mail" alone.
    return std::string(line1) + (line1.empty() ? "" : " ") + std::string(line2);
}

} // namespace tarvo
