/*
 * Makes the text of the main window's caption and turns dates and times into text. The caption is
 * the first case that applies: load progress, the prompt of a pending edit, the time alone, or the
 * usual line of configuration, category and time. For the time, the settings' numbers choose
 * patterns from format tables, the patterns are joined into one, and its % codes are then filled
 * in from the time passed in. Nothing is kept between calls.
 */
#include "app/caption.hpp"

#include "model/launch_schedule.hpp"
#include "model/settings.hpp"
#include "model/text.hpp"

#include <array>
#include <span>

namespace tarvo {

namespace {

constexpr std::array<std::string_view, 12> monthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// Entry 0 is never read: 0, a negative number or one past the table gives an empty part, so an odd
// number in the settings drops that part.
std::string_view part(std::span<const std::string_view> formats, int value) {
    return value > 0 && value < static_cast<int>(formats.size())
               ? formats[static_cast<std::size_t>(value)]
               : std::string_view();
}

// 0 = Sunday ... 6 = Saturday.
int weekdayOf(const LocalTime& t) {
    // Day 0 gives (0 + 7 + 4) % 7 = 4, Thursday. The added 7 keeps days before 1970 from going
    // negative: day -1 gives 10 % 7 = 3, Wednesday.
    const long long days = civilMinutes(t.year, t.month, t.day, 0, 0) / 1440;
    return static_cast<int>(((days % 7) + 7 + 4) % 7); // 1970-01-01 was a Thursday
}

std::string twoDigits(int value) {
    return formatText("%02d", value);
}

std::string_view prompt(const PendingEdit& edit) {
    // An edit takes two clicks: until the first has set the source, the prompt asks for the
    // button, then for the place.
    const bool chosen = edit.source != nullptr;
    switch (edit.mode) {
    case EditMode::Copy:
        return chosen ? "Click Where You Want the Button Copied (ESC to Cancel)"
                      : "Click the Button to Copy";
    case EditMode::CopyIcon:
        return chosen ? "Click Where You Want the Icon Copied (ESC to Cancel)"
                      : "Click the Button with the Icon to Copy";
    case EditMode::Move:
        return chosen ? "Click Where You Want the Button Moved (ESC to Cancel)"
                      : "Click the Button to Move";
    case EditMode::None:
        break;
    }
    return {};
}

} // namespace

// A negative argument takes that part from the settings, while 0 leaves it out. The two spaces
// before the time are added even if every part is empty, so the result is never an empty string.
std::string dateTimeFormat(const AppSettings& settings, int weekday, int date, int time) {
    const std::string_view weekdayPart =
        part(weekdayFormats, weekday < 0 ? settings.ShowTimeWeekday : weekday);
    const std::string_view datePart = part(dateFormats, date < 0 ? settings.ShowTimeDate : date);
    const std::string_view timePart = part(timeFormats, time < 0 ? settings.ShowTimeTime : time);
    std::string format(weekdayPart);
    if (!weekdayPart.empty() && (!datePart.empty() || !timePart.empty())) {
        format += ", ";
    }
    format += datePart;
    format += "  ";
    format += timePart;
    return format;
}

std::string formatTime(const LocalTime& t, std::string_view format) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        // A % at the very end is copied as it stands, which also keeps the ++i below inside the
        // format.
        if (format[i] != '%' || i + 1 == format.size()) {
            out += format[i];
            continue;
        }
        const std::string_view month = t.month >= 1 && t.month <= 12
                                           ? monthNames[static_cast<std::size_t>(t.month - 1)]
                                           : std::string_view("?");
        // weekdayOf gives 0 to 6, and the names are read from entry 1, Sunday, to entry 7,
        // Saturday.
        const std::string_view day = WeekdayNames[static_cast<std::size_t>(weekdayOf(t) + 1)];
        switch (format[++i]) {
        case 'A':
            out += day;
            break;
        case 'a':
            out += day.substr(0, 3);
            break;
        case 'B':
            out += month;
            break;
        case 'b':
            out += month.substr(0, 3);
            break;
        case 'd':
            out += twoDigits(t.day);
            break;
        case 'm':
            out += twoDigits(t.month);
            break;
        case 'y':
            out += twoDigits(t.year % 100);
            break;
        case 'Y':
            out += std::to_string(t.year);
            break;
        case 'H':
            out += twoDigits(t.hour);
            break;
        case 'I':
            // Hours 0 and 12 both show as 12, and 13 shows as 01.
            out += twoDigits(t.hour % 12 == 0 ? 12 : t.hour % 12);
            break;
        case 'M':
            out += twoDigits(t.minute);
            break;
        case 'p':
            out += t.hour < 12 ? "AM" : "PM";
            break;
        default:
            // An unknown code loses its % and keeps its letter, so %% gives a single %.
            out += format[i];
            break;
        }
    }
    return out;
}

std::string dateTimeText(const AppSettings& settings, const LocalTime& now, int weekday, int date,
                         int time) {
    return formatTime(now, dateTimeFormat(settings, weekday, date, time));
}

std::optional<std::string> captionText(const AppState& state, const CaptionInputs& in) {
    const AppSettings& s = state.settings;
    // Tested before the category, so progress shows even while no category is current.
    if (state.loadingConfiguration) {
        const int count = state.model.categoryCount();
        // With 5 categories, 0 read shows 1 / 5 and 3 read shows 4 / 5; from 4 on, the text has no
        // numbers.
        if (in.categoriesRead < count - 1) {
            return formatText("TARVO     Loading  %d / %d ...", in.categoriesRead + 1, count);
        }
        return "TARVO     Loading...";
    }
    const ButtonCategory* category = state.model.currentCategory();
    if (!category || category->name.empty()) {
        return std::nullopt;
    }
    if (in.edit.mode != EditMode::None) {
        return "(" + category->name + ") " + std::string(prompt(in.edit));
    }
    if (in.specialCaptionFilePresent) {
        return " " + dateTimeText(s, in.now);
    }
    std::string prefix = "TARVO       ";
    if (s.ShowConfigName) {
        prefix += state.currentConfigurationName + (s.ShowCategoryName ? ": " : " ");
    }
    std::string text = prefix;
    if (s.ShowCategoryName) {
        const int number = state.model.currentCategoryIndex() + 1;
        const int count = state.model.categoryCount();
        const std::string& name = category->name;
        // Points into `prefix`, which must not change while `p` is used; the result goes to
        // `text`, a separate string.
        const char* p = prefix.c_str();
        switch (s.CatNameFormat) {
        case 1:
            text = formatText(" %sCategory = %s", p, name.c_str());
            break;
        case 2:
            text = formatText(" %sCategory %d = %s", p, number, name.c_str());
            break;
        case 3:
            text = formatText(" %sCategory = %s (%d/%d)", p, name.c_str(), number, count);
            break;
        case 5:
            text = formatText(" %s%d: %s", p, number, name.c_str());
            break;
        case 6:
            text = formatText(" %s%s (%d/%d)", p, name.c_str(), number, count);
            break;
        // Takes 4 as well as any number without a case of its own.
        default:
            text = formatText(" %s%s", p, name.c_str());
            break;
        }
    }
    if (s.ShowTimeWeekday > 0 || s.ShowTimeDate > 0 || s.ShowTimeTime > 0) {
        text += "       " + dateTimeText(s, in.now);
    }
    return text;
}

} // namespace tarvo
