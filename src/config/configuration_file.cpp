/*
 * Reads a configuration text into AppState and writes AppState back as such a text. A load clears
 * the state, reads the category names and settings and fills the category shown first; each step
 * then fills one more, and finish reads favorites, alarms, sounds and file box folders. Meanwhile
 * other threads may ask the file system about the paths named further on, and the reader's thread
 * moves their answers into its status cache. A save builds the whole text in memory, gives up on a
 * value the file cannot hold, keeps a copy of a file that loaded damaged, and only then replaces
 * the file.
 */
#include "config/configuration_file.hpp"

#include "model/files.hpp"
#include "model/path.hpp"
#include "model/text.hpp"
#include "state/favorites_menu.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tarvo {

namespace {

// Messages of the readers.
constexpr const char* badFileText =
    "The file\r\n\r\n%s\r\n\r\nis not a valid TARVO configuration file.\r\n\r\n";
constexpr std::string_view badFileCaption = "Bad Configuration File";
constexpr const char* tooManyCategoriesText = "The maximum number of categories is %d";
constexpr std::string_view tooManyCategoriesCaption = "Too Many Categories";
constexpr const char* unnamedCategoryText = "Category %d in \"%s\" is not named\r\n\r\n";
constexpr std::string_view unnamedCategoryCaption = "Category Name Missing";
constexpr const char* badKeywordText = "Invalid keyword in \"%s\"";
constexpr std::string_view badKeywordCaption = "Bad Keyword";
// The number is part of the text, unlike the category limit, which is formatted in; it has to be
// changed by hand together with the size of the alarm list.
constexpr std::string_view tooManyAlarmsText = "The maximum number of alarms is 50";
constexpr std::string_view tooManyAlarmsCaption = "Too Many Alarms";
constexpr std::string_view badAlarmsText = "The alarm data file contains corrupted data";
constexpr std::string_view badAlarmsCaption = "Bad Alarm Data File";
constexpr const char* strayEndOfFileText =
    "The configuration file\r\n\r\n%s\r\n\r\nholds a Ctrl-Z on line %d, which earlier versions "
    "took for the end of the file. It has been left out, and the rest of the file read.";
constexpr std::string_view strayEndOfFileCaption = "Ctrl-Z in Configuration File";

// Paired by index with headerVersions. Entry 0 is also the header that serializeConfiguration
// writes, so the header of a newer format has to go first.
constexpr std::string_view headerLines[] = {
    "TARVO CONFIGURATION FILE v9.0", "TARVO CONFIGURATION FILE v8.0",
    "TARVO CONFIGURATION FILE v6.0", "TARVO CONFIGURATION FILE v5.0",
    "TARVO CATEGORIES and BUTTONS"};
// Needs as many entries as headerLines, in the same order: the "v6.0" line is at index 2 and gives
// 6. The header without a number in its text counts as 4.
constexpr int headerVersions[] = {9, 8, 6, 5, 4};

// Favorites menus nest at most this deep (the root counts as one).
constexpr std::size_t maxFavoritesDepth = 32;

// Stop names for finding the BUTTONS and FAVORITES sections. FAVORITES is what it has beyond
// otherStops, so the buttons end where the favorites begin.
const std::vector<std::string_view> buttonStops = {"FILE_DIALOG_PARAMETERS", "SOUNDS", "ALARMS",
                                                   "FAVORITES", "BUTTONS"};
const std::vector<std::string_view> otherStops = {"FILE_DIALOG_PARAMETERS", "SOUNDS", "ALARMS",
                                                  "BUTTONS"};

enum class Keyword {
    Unknown,
    Category,
    Button,
    ButtonUrl,
    Item,
    ItemUrl,
    Name,
    Text,
    Created,
    Usage,
    Favorite,
    Parameters,
    Directory,
    Sound,
    Icon,
    Open,
    Schedule,
    NoBackup,
    End,
    Menu,
    EndMenu,
    Download, // one of the ten download lines
};

struct KeywordName {
    std::string_view name;
    Keyword keyword;
};

constexpr KeywordName keywordNames[] = {
    {"CATEGORY", Keyword::Category},
    {"BUTTON", Keyword::Button},
    {"BUTTON_URL", Keyword::ButtonUrl},
    {"ITEM", Keyword::Item},
    {"ITEM_URL", Keyword::ItemUrl},
    {"NAME", Keyword::Name},
    {"TEXT", Keyword::Text},
    {"CREATED", Keyword::Created},
    {"USAGE", Keyword::Usage},
    {"FAVORITE", Keyword::Favorite},
    {"PARAMETERS", Keyword::Parameters},
    {"DIRECTORY", Keyword::Directory},
    {"SOUND", Keyword::Sound},
    {"ICON", Keyword::Icon},
    {"OPEN", Keyword::Open},
    {"SCHEDULE", Keyword::Schedule},
    {"NO_BACKUP", Keyword::NoBackup},
    {"END", Keyword::End},
    {"MENU", Keyword::Menu},
    {"END_MENU", Keyword::EndMenu},
};

// An entry of the lookup table. downloadField has a meaning only with Keyword::Download, where it
// is the index into downloadFields; the other keywords carry 0.
struct LineKeyword {
    std::string_view name;
    Keyword keyword;
    int downloadField;
};

// Every keyword of a block line by its length and first letter: a line's
// keyword is compared only with the one or two names that share both, not
// with all thirty.
constexpr std::size_t longestKeyword = 24;
constexpr std::size_t letters = 27; // A-Z, and the rest
using KeywordsByShape = std::array<std::array<std::vector<LineKeyword>, letters>, longestKeyword>;

// Gives a letter its place from 0, so 'C' and 'c' both give 2. A character that does not fold to a
// to z gives 26, so the result fits the table whatever the file holds.
std::size_t letterOf(char c) {
    const char folded = foldCase(c);
    return folded >= 'a' && folded <= 'z' ? static_cast<std::size_t>(folded - 'a') : letters - 1;
}

KeywordsByShape makeKeywordsByShape() {
    KeywordsByShape table;
    const auto add = [&table](std::string_view name, Keyword keyword, int downloadField) {
        // "CATEGORY" has 8 characters and starts with C, so it lands in table[8][2]. at() throws
        // for a name of 24 characters or more, so longestKeyword has to grow before such a keyword
        // is added.
        table.at(name.size()).at(letterOf(name.front())).push_back({name, keyword, downloadField});
    };
    for (const KeywordName& k : keywordNames) {
        add(k.name, k.keyword, 0);
    }
    for (std::size_t i = 0; i < downloadFields.size(); ++i) {
        // The index stored here is the place where PendingBlock::take later puts the value, so
        // download texts follow the order of downloadFields.
        add(downloadFields[i].keyword, Keyword::Download, static_cast<int>(i));
    }
    return table;
}

// Looks a token up in the table, which is built on the first call and only read afterwards; the
// initialisation of a local static is thread-safe, and the look-ahead threads call this too.
// "button_url" has 10 characters and starts with b, so it is compared with the names in
// byShape[10][1], where the second loop finds it. Without a match downloadField is left as it was.
Keyword keywordOf(std::string_view token, int& downloadField) {
    static const KeywordsByShape byShape = makeKeywordsByShape();
    // front() needs a character, and operator[] does not check its index: rows run from 0 to 23,
    // so a token of 24 characters is already too long.
    if (token.empty() || token.size() >= longestKeyword) {
        return Keyword::Unknown;
    }
    const std::vector<LineKeyword>& candidates = byShape[token.size()][letterOf(token.front())];
    // Files give their keywords as the program writes them, mostly in
    // capitals: one comparison of the bytes finds those.
    for (const LineKeyword& k : candidates) {
        if (token == k.name) {
            downloadField = k.downloadField;
            return k.keyword;
        }
    }
    for (const LineKeyword& k : candidates) {
        if (equalsNoCase(token, k.name)) {
            downloadField = k.downloadField;
            return k.keyword;
        }
    }
    return Keyword::Unknown;
}

// Reads by position what Writer::schedule writes: the kind, the fields of that kind, then hour,
// minute and am or pm. "Monthly 15 9 30 pm" gives dayOfMonth 15, hour 9, minute 30 and isAm false.
// An unknown kind gives nullopt, since the fields after it could not be told apart.
std::optional<LaunchSchedule> parseSchedule(LineScanner& scanner) {
    LaunchSchedule s;
    const std::string_view kind = scanner.nextToken();
    if (equalsNoCase(kind, "One_Time")) {
        s.kind = ScheduleKind::One_Time;
        s.month = scanner.nextNumber();
        s.day = scanner.nextNumber();
        s.year = scanner.nextNumber();
    } else if (equalsNoCase(kind, "Daily")) {
        s.kind = ScheduleKind::Daily;
    } else if (equalsNoCase(kind, "Weekly")) {
        s.kind = ScheduleKind::Weekly;
        const std::string_view day = scanner.nextToken();
        // Days count from 1 to 7; a word that is none of those names leaves weekday at the default
        // of LaunchSchedule.
        for (int w = 1; w <= 7; ++w) {
            if (equalsNoCase(day, WeekdayNames[static_cast<std::size_t>(w)])) {
                s.weekday = w;
            }
        }
    } else if (equalsNoCase(kind, "Monthly")) {
        s.kind = ScheduleKind::Monthly;
        s.dayOfMonth = scanner.nextNumber();
    } else {
        return std::nullopt;
    }
    s.hour = scanner.nextNumber();
    s.minute = scanner.nextNumber();
    // Whatever is not "am" is read as pm.
    s.isAm = equalsNoCase(scanner.nextToken(), "am");
    return s;
}

// Repeating kinds come round again, so the clock is asked only about a One_Time schedule.
bool hasPassed(const Clock& clock, const LaunchSchedule& s) {
    return s.kind == ScheduleKind::One_Time &&
           isTimePassed(clock, s.month, s.day, s.year, s.hour, s.minute, s.isAm);
}

// Gives 2 for the maximized words, 3 for the minimized ones and 1 for anything else. Writer::block
// knows one spelling of each, so "Maximum" is read here and saved as "Maximized".
int openModeOf(std::string_view word) {
    for (std::string_view w : {"Maximized", "Maximize", "Maximum"}) {
        if (equalsNoCase(word, w)) {
            return 2;
        }
    }
    for (std::string_view w : {"Minimized", "Minimize", "Minimum"}) {
        if (equalsNoCase(word, w)) {
            return 3;
        }
    }
    return 1;
}

// The fields of a button or item block while its lines are read. The views
// point into the file's text.
struct PendingBlock {
    // Set by start and gone again after END, so that an END without a block before it hands
    // nothing to `finish`.
    bool open = false;
    bool url = false;
    // False for a block whose lines are read like the others but from which no button is made.
    bool storable = true;
    // Counts from 1, as in the file; it stays 0 for a block that has no slot.
    int slotNumber = 0;
    std::string_view target;
    std::string_view name;
    std::string_view text;
    std::string_view created;
    int usageCount = 0;
    std::string_view usageDate;
    std::string_view parameters;
    std::string_view directory;
    std::string_view sound;
    std::string_view iconFile;
    int iconIndex = 0;
    int openMode = 1;
    bool noBackup = false;
    std::optional<LaunchSchedule> schedule;
    // The download lines by their place in downloadFields.
    DownloadTexts download;
    bool hasDownload = false;

    // Everything is reset first, so nothing of an earlier block reaches this one. A block that had
    // no END before the next one starts is dropped in the same way.
    void start(bool isUrl, std::string_view blockTarget) {
        *this = PendingBlock{};
        open = true;
        url = isUrl;
        target = blockTarget;
    }

    // The lines both buttons and favorites items carry. False when the
    // keyword is none of them.
    bool take(Keyword keyword, int downloadField, LineScanner& scanner) {
        // The scanner stands just after the keyword, and each case has to read its values in the
        // order they are written. A keyword that comes twice in a block overwrites the earlier
        // value.
        switch (keyword) {
        case Keyword::Name:
            name = scanner.restOfLineText();
            return true;
        case Keyword::Text:
            text = scanner.restOfLineText();
            return true;
        case Keyword::Created:
            // A token may end in a tab or CR, which the written line would
            // lose at its end: drop it now so the date survives a save.
            created = trimRight(scanner.nextToken());
            return true;
        case Keyword::Usage:
            usageCount = scanner.nextNumber();
            usageDate = trimRight(scanner.nextToken());
            return true;
        case Keyword::Favorite:
            // Read past and not kept. Writer::block has no FAVORITE line, so the number is gone
            // after the next save.
            scanner.nextNumber();
            return true;
        case Keyword::Parameters:
            parameters = scanner.restOfLineText();
            return true;
        case Keyword::Directory:
            directory = scanner.restOfLineText();
            return true;
        case Keyword::Sound:
            sound = scanner.restOfLineText();
            return true;
        case Keyword::Icon:
            // The number comes before the file because the file takes the rest of the line: "ICON
            // 3 C:\my icons\a.ico" gives index 3 and a path with a blank in it.
            iconIndex = scanner.nextNumber();
            iconFile = scanner.restOfLineText();
            return true;
        case Keyword::Open:
            openMode = openModeOf(scanner.nextToken());
            return true;
        case Keyword::Schedule:
            // A schedule of unknown kind leaves the block without one, and reading goes on with
            // the next line.
            schedule = parseSchedule(scanner);
            return true;
        case Keyword::NoBackup:
            noBackup = true;
            return true;
        case Keyword::Download: {
            const std::string_view value = scanner.restOfLineText();
            download[static_cast<std::size_t>(downloadField)] = value;
            // A download keyword without a value does not count, so a block with nothing but such
            // lines gets no download info.
            hasDownload = hasDownload || !value.empty();
            return true;
        }
        default:
            return false;
        }
    }

    // What buttons and items share after they are made.
    void applyCommon(LaunchButton& b, files::StatusCache& known) const {
        // Only what the block gave is set; for the rest the button keeps what its creation gave
        // it. The cache goes along so that paths the look-ahead has asked about can be answered
        // from it.
        if (!directory.empty()) {
            b.setDirectory(directory, &known);
        }
        if (!parameters.empty()) {
            b.setParameters(parameters);
        }
        if (!sound.empty()) {
            b.setSoundFile(sound, &known);
        }
        if (noBackup) {
            b.setIncludeInBackup(false);
        }
        if (hasDownload) {
            b.setDownloadInfo(download);
        }
    }
};

// What a section makes of a line's keyword before the block lines see it.
enum class OwnLine {
    NotOwn,    // a block line, or a keyword of no section
    Read,      // the section's own line, read
    EndsLines, // the lines of the section end before this one
    Bad,       // a keyword the section does not allow
};

// The line loop the BUTTONS categories and the FAVORITES section share.
// Empty lines are skipped; `own` sees each keyword first; a BUTTON or ITEM
// line starts a block through `open`, END hands an open block to `finish`,
// and the other block lines fill it. False at a keyword no one reads.
template <typename Own, typename Open, typename Finish>
bool readBlocks(ConfigurationText::Lines lines, Own&& own, Open&& open, Finish&& finish) {
    PendingBlock block;
    std::string_view line;
    while (lines.next(line)) {
        if (line.empty()) {
            continue;
        }
        LineScanner scanner(line);
        int downloadField = 0;
        const Keyword keyword = keywordOf(scanner.nextToken(), downloadField);
        // `own` works on the same scanner that the block lines use. When it answers NotOwn it must
        // not have read anything, since `open` and take go on from where the scanner stands.
        switch (own(keyword, scanner)) {
        case OwnLine::Read:
            continue;
        case OwnLine::EndsLines:
            return true;
        case OwnLine::Bad:
            return false;
        case OwnLine::NotOwn:
            break;
        }
        switch (keyword) {
        case Keyword::Button:
        case Keyword::ButtonUrl:
        case Keyword::Item:
        case Keyword::ItemUrl:
            open(keyword, scanner, block);
            break;
        case Keyword::End:
            if (block.open) {
                finish(block);
            }
            // Value lines between an END and the next BUTTON or ITEM fill this fresh, closed
            // block, which the next start throws away.
            block = PendingBlock{};
            break;
        default:
            if (!block.take(keyword, downloadField, scanner)) {
                // An unknown keyword ends the reading here. The blocks finished before it stay,
                // and the lines after it are not looked at.
                return false;
            }
        }
    }
    // A block still open when the lines run out is not handed to `finish`; only its END line makes
    // it count.
    return true;
}

} // namespace

// Joins the program folder, the name and the suffix of the kind; an empty name stands for the
// current configuration. The kinds count from 1 in the order of the suffixes, so the name "Work"
// with the second kind gives "Work_Recent.cfg".
std::string configurationPath(const AppState& state, ConfigurationKind kind,
                              std::string_view name) {
    static constexpr std::string_view suffixes[] = {".cfg", "_Recent.cfg", "_Backup.cfg",
                                                    "_Saved.cfg"};
    std::string file(name.empty() ? std::string_view(state.currentConfigurationName) : name);
    file += suffixes[static_cast<int>(kind) - 1];
    return path::join(state.programFolder, file);
}

bool configurationExists(const AppState& state, ConfigurationKind kind, std::string_view name) {
    return files::isRegularFile(configurationPath(state, kind, name));
}

// Compares the whole first line, ignoring case, and gives -1 for a line that is no known header.
int headerVersion(std::string_view firstLine) {
    for (std::size_t i = 0; i < std::size(headerLines); ++i) {
        if (equalsNoCase(firstLine, headerLines[i])) {
            return headerVersions[i];
        }
    }
    return -1;
}

// `path` is already moved from when the file is read, so the read goes through path_; that needs
// path_ declared before text_, as members are initialised in the order of declaration. The date is
// taken once, so buttons without a CREATED line share one date even when a load runs past
// midnight.
ConfigurationReader::ConfigurationReader(AppState& state, const Services& services,
                                         std::string path)
    : state_(state), services_(services), path_(std::move(path)),
      text_(ConfigurationText::readFile(path_)), today_(today(services.clock)) {}

// Takes over a text read elsewhere. Without a text, checkHeader gives -1 and the section readers
// return false.
ConfigurationReader::ConfigurationReader(AppState& state, const Services& services,
                                         std::string path, std::optional<ConfigurationText> text)
    : state_(state), services_(services), path_(std::move(path)), text_(std::move(text)),
      today_(today(services.clock)) {}

namespace {

// What the threads that ask ahead may ask about in all: at most what the
// cache takes in (half of it), so a very long file does not keep them busy
// for answers that would be dropped.
constexpr std::ptrdiff_t maxLookAheadPaths = 8192;

using Answers = std::vector<std::pair<std::string_view, std::filesystem::file_status>>;

// Lines that name files, a category's (which end at the next CATEGORY line)
// or the favorites', and what they name once asked about.
struct LookAheadJob {
    LookAheadJob(ConfigurationText::Range lines, bool isFavorites)
        : range(lines), favorites(isFavorites) {}
    ConfigurationText::Range range;
    bool favorites = false;
    Answers answers;               // written by one thread until `done`
    std::atomic<bool> done{false}; // then read by the reader's
    bool taken = false;            // the reader's own
};

// The status of what the job's blocks name as the readers would ask about
// it: targets (for their kind, and favorites items for being there), icon
// files, working folders and sounds. Each path once; a drive root is never
// asked about. It gives up once `stop` is set or the budget is spent.
void askAhead(const ConfigurationText& text, LookAheadJob& job, std::atomic<std::ptrdiff_t>& budget,
              const std::atomic<bool>& stop) {
    // The set and `spent` belong to this job alone, while the budget and `stop` are shared by all
    // the threads.
    std::unordered_set<std::string_view> asked;
    bool spent = false;
    const auto ask = [&](std::string_view p) {
        if (spent || p.empty() || path::isDriveRoot(p) || asked.contains(p)) {
            return;
        }
        // fetch_sub gives the value before the subtraction: at 1 this path is still asked about,
        // at 0 it is not. Several threads may arrive after that and push the budget below zero,
        // hence the test for <= 0. Relaxed order is enough, as neither value tells a thread that
        // other data is ready; `done` does that.
        if (budget.fetch_sub(1, std::memory_order_relaxed) <= 0 ||
            stop.load(std::memory_order_relaxed)) {
            spent = true;
            return;
        }
        asked.insert(p);
        // The answer holds a view into the file's text and no copy, so the text has to outlive the
        // job.
        job.answers.emplace_back(p, files::status(p));
    };
    const auto own = [&](Keyword keyword, LineScanner&) {
        switch (keyword) {
        case Keyword::Category:
            return OwnLine::EndsLines;
        // Which menu an item sits in does not change what files it names, so the nesting is not
        // followed here.
        case Keyword::Menu:
        case Keyword::EndMenu:
            return OwnLine::Read;
        default:
            return spent ? OwnLine::EndsLines : OwnLine::NotOwn;
        }
    };
    const bool favorites = job.favorites;
    const auto open = [favorites](Keyword keyword, LineScanner& scanner, PendingBlock& block) {
        if (!favorites && (keyword == Keyword::Button || keyword == Keyword::ButtonUrl)) {
            // In a category the slot number stands before the target and has to be read past, or
            // "5 C:\tools\a.exe" would be asked about as a path. In favorites the whole rest of
            // the line is the target, as in readFavorites.
            scanner.nextNumber();
        }
        block.start(keyword == Keyword::ButtonUrl || keyword == Keyword::ItemUrl,
                    scanner.restOfLineText());
    };
    const auto finish = [&](const PendingBlock& done) {
        // A favorites address is never asked about (see readFavorites).
        if (!favorites || !done.url) {
            // A category's address is asked about too, because readCategoryButtons hands it to
            // LaunchButton::create just like a file's path.
            ask(done.target);
        }
        ask(done.iconFile);
        ask(done.directory);
        ask(done.sound);
    };
    // The result is dropped on purpose: a bad keyword merely ends this job early, and the reader
    // reports it when it comes to the same line.
    readBlocks(text.lines(job.range), own, open, finish);
}

} // namespace

// The jobs in the order the reader reads them; each thread takes the next
// one not begun.
struct ConfigurationReader::LookAhead {
    std::vector<std::unique_ptr<LookAheadJob>> jobs;
    std::atomic<std::size_t> next{0};
    std::atomic<std::ptrdiff_t> budget{maxLookAheadPaths};
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;

    // Destroying a std::thread that has not been joined ends the program, and the threads use the
    // jobs and the text, so they are joined before any member goes. `stop` lets them leave at the
    // next path instead of working through their lists.
    ~LookAhead() {
        stop = true;
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
    void work(const ConfigurationText& text) {
        // The atomic next++ gives an index to one thread only. With three jobs and two threads,
        // one may take 0 and 2 and the other 1; both leave once they draw an index of 3 or more.
        for (std::size_t i = next++; i < jobs.size() && !stop; i = next++) {
            try {
                askAhead(text, *jobs[i], budget, stop);
            } catch (const std::exception&) {
                // Out of memory: what was not asked ahead is asked when it comes.
                jobs[i]->answers.clear();
            }
            // Release pairs with the acquire in takeLookAhead: a reader that sees `done` also sees
            // the answers. It is set after a failure as well, or the job would never count as
            // finished.
            jobs[i]->done.store(true, std::memory_order_release);
        }
    }
};

// Defined down here because destroying the pointer to LookAhead needs the complete type.
ConfigurationReader::~ConfigurationReader() = default;

// A quarter of the hardware threads, but at least 1 and at most 4: 8 give 2, and 32 give 4.
// hardware_concurrency may return 0 when it cannot tell, which gives 1.
unsigned lookAheadThreads() {
    return std::clamp(std::thread::hardware_concurrency() / 4, 1U, 4U);
}

// Makes a job for the favorites and for each category but the one shown first, then starts the
// threads on them. The list has to be complete before the first thread starts, because the threads
// read it without a lock. It does nothing for 0 threads, without a text, or while an earlier
// look-ahead is still held.
void ConfigurationReader::lookAhead(int shownFirst, unsigned threads) {
    if (threads == 0 || !text_ || lookAhead_) {
        return;
    }
    auto ahead = std::make_unique<LookAhead>();
    if (const auto& buttons = buttonsSection()) {
        const ButtonCategory* first = state_.model.category(shownFirst);
        const CategoryLine* firstLine = first ? categoryLine(first->name) : nullptr;
        for (const CategoryLine& line : categoryLines()) {
            // Compared by address, since categoryLine points into the very vector walked here. The
            // first category is left out because the reader fills it itself right after this.
            if (&line != firstLine) {
                // The range runs to the end of the section; the job finds its own end at the next
                // CATEGORY line.
                ahead->jobs.push_back(std::make_unique<LookAheadJob>(
                    ConfigurationText::Range{line.next, buttons->end}, false));
            }
        }
    }
    if (const auto favorites = section("FAVORITES", buttonStops)) {
        ahead->jobs.push_back(std::make_unique<LookAheadJob>(*favorites, true));
    }
    if (ahead->jobs.empty()) {
        return;
    }
    // The threads keep plain pointers. The object stays at the same address when `ahead` is moved
    // into lookAhead_, and the text belongs to the reader, which has to stay in place while they
    // run.
    LookAhead* shared = ahead.get();
    const ConfigurationText* text = &*text_;
    const std::size_t count = std::min<std::size_t>(threads, ahead->jobs.size());
    for (std::size_t k = 0; k < count; ++k) {
        try {
            shared->threads.emplace_back([shared, text] { shared->work(*text); });
        } catch (const std::system_error&) {
            break; // no more threads: the jobs are left to those there are
        }
    }
    // If no thread could be started, the jobs are dropped and the reader asks about every path
    // itself.
    if (!shared->threads.empty()) {
        lookAhead_ = std::move(ahead);
    }
}

// Moves the answers of finished jobs into known_, which the other threads do not touch. It does
// not wait: an unfinished job is looked at again on the next call. Once every job has been taken
// the look-ahead is dropped, which joins its threads.
void ConfigurationReader::takeLookAhead() {
    if (!lookAhead_) {
        return;
    }
    bool all = true;
    for (const std::unique_ptr<LookAheadJob>& job : lookAhead_->jobs) {
        if (job->taken) {
            continue;
        }
        if (!job->done.load(std::memory_order_acquire)) {
            all = false;
            continue;
        }
        for (const auto& [p, status] : job->answers) {
            known_.learn(p, status);
        }
        job->taken = true;
    }
    if (all) {
        lookAhead_.reset();
    }
}

// The count is what finish takes as the sign of a damaged file. A message that does not mean
// damage has to go to showMessage directly.
void ConfigurationReader::report(std::string text, std::string caption) {
    ++reported_;
    showMessage(
        state_, services_.ui,
        Message{std::move(text), std::move(caption), MessageButtons::Ok, MessageIcon::Stop});
}

std::optional<ConfigurationText::Range>
ConfigurationReader::section(std::string_view name,
                             const std::vector<std::string_view>& stops) const {
    if (!text_) {
        return std::nullopt;
    }
    return text_->section(name, stops);
}

// Gives the version of the file, or -1. An empty text or an unknown first line is reported; a file
// without a text is passed over silently, because begin has already told of a read error.
int ConfigurationReader::checkHeader() {
    if (!text_) {
        return -1;
    }
    const int version = text_->empty() ? -1 : headerVersion(text_->firstLine());
    if (version < 0) {
        report(formatText(badFileText, path_.c_str()), std::string(badFileCaption));
    }
    return version;
}

// Goes through report, so a Ctrl-Z found in the text marks the file as damaged and the first save
// over it keeps a copy.
void ConfigurationReader::checkEndOfFile() {
    if (text_ && text_->strayEndOfFileLine() > 0) {
        report(formatText(strayEndOfFileText, path_.c_str(), text_->strayEndOfFileLine()),
               std::string(strayEndOfFileCaption));
    }
}

// Searches once and remembers the outcome. buttonsSought_ is needed beside the optional, which is
// empty both before the search and after one that found nothing. text_ must be there; the callers
// check it.
const std::optional<ConfigurationText::Range>& ConfigurationReader::buttonsSection() {
    if (!buttonsSought_) {
        buttonsSought_ = true;
        buttons_ = text_->section("BUTTONS", buttonStops);
    }
    return buttons_;
}

// Makes the categories in file order and still empty; readCategoryButtons fills them later. At an
// unnamed category, or one too many, it stops and leaves those already made.
bool ConfigurationReader::readCategoryNames() {
    if (!text_ || !buttonsSection()) {
        return false;
    }
    int count = 0;
    for (const CategoryLine& category : categoryLines()) {
        ++count;
        // Tested before the category is made, so exactly MAX_CATEGORIES are accepted and the next
        // one brings the message.
        if (count > MAX_CATEGORIES) {
            report(formatText(tooManyCategoriesText, MAX_CATEGORIES),
                   std::string(tooManyCategoriesCaption));
            return false;
        }
        const std::string_view name = category.name;
        if (name.empty()) {
            report(formatText(unnamedCategoryText, count, path_.c_str()),
                   std::string(unnamedCategoryCaption));
            return false;
        }
        state_.model.newCategory(-1, name);
    }
    return true;
}

// The layout rule runs after the last line, so it sees the settings as the whole file leaves them.
// Without a SETTINGS section they are not touched.
bool ConfigurationReader::readSettings() {
    const auto range = section("SETTINGS", otherStops);
    if (!range) {
        return false;
    }
    ConfigurationText::Lines lines = text_->lines(*range);
    std::string_view line;
    while (lines.next(line)) {
        readSettingLine(state_.settings, line);
    }
    applyLayoutRule(state_.settings);
    return true;
}

// Collects the CATEGORY lines of the BUTTONS section once, each with the position after it, where
// its buttons begin. The list does not change after that, so pointers into it stay valid as long
// as the reader.
const std::vector<ConfigurationReader::CategoryLine>& ConfigurationReader::categoryLines() {
    if (!categoryLines_) {
        categoryLines_.emplace();
        if (const auto& range = buttonsSection()) {
            for (const ConfigurationText::Range& marked : text_->categoryLines()) {
                // The text's list is not limited to this section, so lines outside it are dropped.
                // The end is exclusive: a line that begins exactly there belongs to what follows.
                if (marked.begin < range->begin || marked.begin >= range->end) {
                    continue;
                }
                std::string_view line;
                text_->lines(marked).next(line);
                LineScanner scanner(line);
                if (equalsNoCase(scanner.nextToken(), "CATEGORY")) {
                    categoryLines_->push_back({scanner.restOfLineText(), marked.end});
                }
            }
        }
    }
    return *categoryLines_;
}

// Ignores case and gives the first line with that name, or nullptr.
const ConfigurationReader::CategoryLine* ConfigurationReader::categoryLine(std::string_view name) {
    for (const CategoryLine& line : categoryLines()) {
        if (equalsNoCase(line.name, name)) {
            return &line;
        }
    }
    return nullptr;
}

// Finds the lines by the category's name, not by its index. The "Untitled" category made when the
// file named none has no line there, so this returns false without a message.
bool ConfigurationReader::readCategoryButtons(int categoryIndex) {
    ButtonCategory* category = state_.model.category(categoryIndex);
    if (!text_ || !category) {
        return false;
    }
    const CategoryLine* start = categoryLine(category->name);
    if (!start) {
        return false;
    }
    // The category's lines run to the next category or the end of the section.
    const auto own = [](Keyword keyword, LineScanner&) {
        return keyword == Keyword::Category ? OwnLine::EndsLines : OwnLine::NotOwn;
    };
    const auto open = [](Keyword keyword, LineScanner& scanner, PendingBlock& block) {
        if (keyword == Keyword::Button || keyword == Keyword::ButtonUrl) {
            const int number = scanner.nextNumber();
            block.start(keyword == Keyword::ButtonUrl, scanner.restOfLineText());
            block.slotNumber = number;
            // The file counts slots from 1, so number 1 goes to slot 0. With a number outside the
            // range the block's lines are still read, which keeps the lines after it in step, but
            // no button comes of them.
            block.storable = number >= 1 && number <= SLOTS_PER_CATEGORY;
        } else {
            // Favorites lines carry no slot: the block is skipped whole.
            block.start(keyword == Keyword::ItemUrl, scanner.restOfLineText());
            block.storable = false;
        }
    };
    const auto finish = [&](const PendingBlock& done) {
        if (!done.storable) {
            return;
        }
        auto button = LaunchButton::create(
            services_, done.name, done.target, done.iconFile, done.iconIndex, 1, &known_,
            done.created.empty() ? std::string_view(today_) : done.created);
        if (done.url) {
            button->setKind("url");
            if (button->iconFile().empty()) {
                button->setUrlTarget(done.target);
            }
        }
        if (!done.text.empty()) {
            button->setButtonText(done.text);
        }
        done.applyCommon(*button, known_);
        if (done.openMode != 1) {
            button->setOpenMode(done.openMode);
        }
        // The date is used only together with a count above 0, which is also when Writer::block
        // writes a USAGE line.
        if (done.usageCount > 0) {
            button->setUsage(done.usageCount, done.usageDate);
        }
        if (done.schedule) {
            if (hasPassed(services_.clock, *done.schedule)) {
                // The button is kept and only its schedule is dropped. The flag makes finish mark
                // the model as modified, since the state now differs from the file.
                state_.pastEntriesDropped = true;
            } else {
                button->setSchedule(std::make_unique<LaunchSchedule>(*done.schedule));
            }
        }
        state_.model.placeButton(categoryIndex, done.slotNumber - 1, std::move(button));
    };
    // `start` came from the BUTTONS section, so there is a range to take the end from. After a bad
    // keyword the buttons already placed stay in the model.
    if (!readBlocks(text_->lines({start->next, buttonsSection()->end}), own, open, finish)) {
        report(formatText(badKeywordText, path_.c_str()), std::string(badKeywordCaption));
        return false;
    }
    return true;
}

// Rebuilds the favorites with a stack of open menus: entries go into the last one, MENU pushes and
// END_MENU pops. The root at the bottom is not popped. Without a FAVORITES section it returns
// before the tree is touched.
bool ConfigurationReader::readFavorites() {
    const auto range = section("FAVORITES", buttonStops);
    if (!range) {
        return false;
    }
    FavoritesTree& tree = state_.favorites;
    tree.reset();
    // The items keep their texts where they are in the file's bytes.
    tree.keepBytes(text_->sharedBytes());
    std::vector<FavoritesMenu*> menus{tree.root()};
    int flattened = 0;
    const auto own = [&](Keyword keyword, LineScanner& scanner) {
        switch (keyword) {
        case Keyword::Menu: {
            if (menus.size() >= maxFavoritesDepth) {
                // Deeper menus than anyone makes: their entries join the
                // deepest menu kept.
                ++flattened;
                return OwnLine::Read;
            }
            auto menu = tree.createMenu(std::string(scanner.restOfLineText()), menus.back());
            // Taken before the menu is moved into the tree, which owns it from then on; the stack
            // holds plain pointers.
            FavoritesMenu* created = menu.get();
            tree.insertSubmenu(std::move(menu), menus.back());
            menus.push_back(created);
            return OwnLine::Read;
        }
        case Keyword::EndMenu:
            // Menus that were not made are counted off first. With 32 menus on the stack and two
            // more MENU lines, flattened is 2; the next two END_MENU lines bring it to 0 and the
            // third one pops. At the root an END_MENU has no effect, and the last one that
            // Writer::menu writes is of that sort.
            if (flattened > 0) {
                --flattened;
            } else if (menus.size() > 1) {
                menus.pop_back();
            }
            return OwnLine::Read;
        case Keyword::Text:
        case Keyword::Created:
        case Keyword::Usage:
        case Keyword::Favorite:
        case Keyword::Icon:
        case Keyword::Schedule:
            // Read, but items do not carry these.
            return OwnLine::Read;
        case Keyword::Category:
            return OwnLine::Bad;
        default:
            return OwnLine::NotOwn;
        }
    };
    // A BUTTON line opens an item as ITEM does: all the rest is the target.
    const auto open = [](Keyword keyword, LineScanner& scanner, PendingBlock& block) {
        block.start(keyword == Keyword::ButtonUrl || keyword == Keyword::ItemUrl,
                    scanner.restOfLineText());
    };
    // An item whose file is not there now (on a medium not mounted, a share
    // not connected) is kept as it is: the menu shows it greyed, and it is
    // written back.
    // An address is made an address item without asking the file system
    // what it is as a path: of a long list of addresses, that was most of
    // the load's time, and the answer was thrown away.
    const auto finish = [&](const PendingBlock& done) {
        const std::string_view path = done.url ? std::string_view{} : done.target;
        auto item = LaunchButton::createFavoritesItem(services_, done.name, path, done.openMode,
                                                      &known_, today_);
        if (done.url) {
            item->setUrlTarget(done.target);
        }
        done.applyCommon(*item, known_);
        // These are views into the file's bytes, which the tree was given by keepBytes above.
        const FavoritesItem::Lines lines{done.target,    done.name,  done.parameters,
                                         done.directory, done.sound, done.download};
        tree.insertItem(FavoritesItem::read(std::move(item), lines), menus.back());
    };
    // The result is held back until the bytes are trimmed and the room is checked, so both also
    // happen for a section that broke off at a bad keyword.
    const bool read = readBlocks(text_->lines(*range), own, open, finish);
    // Of a file that is mostly buttons, only the favorites' lines are kept.
    const std::size_t length = range->end - range->begin;
    // With favorites of 10,000 bytes in a file of 100,000, they are under the half of 50,000 and
    // only they are kept. In a file of 15,000 the half is 7,500, and all of it stays.
    if (length < tree.keptByteCount() / 2) {
        tree.keepOnly(range->begin, length);
    }
    // Asked with nothing to add, this tells whether the tree is already past its limit. The
    // message bypasses report, so the file is not taken for damaged.
    if (!tree.hasRoomFor(0)) {
        // Not damage: every item is kept and written back.
        showMessage(state_, services_.ui, favoritesOverfullLoadMessage(path_, tree.itemCount()));
    }
    if (!read) {
        report(formatText(badKeywordText, path_.c_str()), std::string(badKeywordCaption));
        return false;
    }
    return true;
}

// An alarm takes two lines, ALARM with its message and then SCHEDULE. Anything else ends the
// reading with a message, and the alarms added before it stay.
bool ConfigurationReader::readAlarms() {
    state_.alarms.clear();
    const auto range = section("ALARMS", otherStops);
    if (!range) {
        return false;
    }
    ConfigurationText::Lines lines = text_->lines(*range);
    std::string_view line;
    while (lines.next(line)) {
        LineScanner first(line);
        if (!equalsNoCase(first.nextToken(), "ALARM")) {
            report(std::string(badAlarmsText), std::string(badAlarmsCaption));
            return false;
        }
        // Tested when a further ALARM line turns up, so a file with exactly as many alarms as fit
        // brings no message.
        if (state_.alarms.full()) {
            report(std::string(tooManyAlarmsText), std::string(tooManyAlarmsCaption));
            return false;
        }
        const std::string_view message = first.restOfLineText();
        // Stays empty when the second line is missing, is no SCHEDULE line or names an unknown
        // kind; the one test below covers all three.
        std::optional<LaunchSchedule> schedule;
        if (lines.next(line)) {
            LineScanner second(line);
            if (equalsNoCase(second.nextToken(), "SCHEDULE")) {
                schedule = parseSchedule(second);
            }
        }
        if (!schedule) {
            report(std::string(badAlarmsText), std::string(badAlarmsCaption));
            return false;
        }
        // A one-time alarm that passed while the program was not running is
        // kept, so that it is raised late after the load rather than lost.
        auto alarm = std::make_unique<AlarmEntry>();
        // Assigns just the schedule part of the entry; the message is set on the next line.
        static_cast<LaunchSchedule&>(*alarm) = *schedule;
        alarm->message = message;
        state_.alarms.add(std::move(alarm));
    }
    return true;
}

// Reads pairs of lines, an action's name and its sound file. Both are read in the loop's
// condition, so that `continue` for an unknown name also passes over its file line.
bool ConfigurationReader::readSounds() {
    const auto range = section("SOUNDS", otherStops);
    if (!range) {
        return false;
    }
    ConfigurationText::Lines lines = text_->lines(*range);
    std::string_view name;
    std::string_view line;
    while (lines.next(name) && lines.next(line)) {
        if (name.empty()) {
            break;
        }
        const int row = state_.sounds.find(name);
        if (row < 0) {
            continue;
        }
        const std::string_view file = unquoted(line);
        if (file.empty()) {
            // finish resets the sounds before this runs, so an action the file does not name keeps
            // the sound from that reset; an empty file line is what silences one.
            state_.sounds.row(row).currentFile.clear();
            continue;
        }
        // A bare file name lies in the program folder.
        const std::string full = files::toPath(file).is_relative()
                                     ? path::join(state_.programFolder, file)
                                     : std::string(file);
        // A sound file that is not there leaves the row as the reset made it.
        if (known_.exists(full)) {
            state_.sounds.row(row).currentFile = full;
        }
    }
    return true;
}

// Goes by position: the first line is row 0, and its label is read past as one token without a
// comparison. The labels therefore have to stay single words in a fixed order. Rows for which the
// section has no line are left alone.
bool ConfigurationReader::readFileDialogParameters() {
    const auto range = section("FILE_DIALOG_PARAMETERS", otherStops);
    if (!range) {
        return false;
    }
    ConfigurationText::Lines lines = text_->lines(*range);
    std::string_view line;
    for (int row = 0; row < FileDialogMemory::rowCount && lines.next(line); ++row) {
        LineScanner scanner(line);
        scanner.nextToken();
        FileDialogPlace& place = state_.fileDialogs.place(row);
        place.filterIndex = scanner.nextNumber();
        // The word default is compared before quotes are taken off, so a folder that is really
        // called default can be given in quotes.
        const std::string_view folder = scanner.restOfLine();
        place.folder =
            equalsNoCase(folder, "default") ? std::string() : std::string(unquoted(folder));
    }
    return true;
}

namespace {

constexpr const char* unreadableText =
    "Unable to read the configuration file %s: %s.\r\n\r\nThe file is left as it is and is "
    "not saved over. The configuration starts empty.";
constexpr std::string_view unreadableCaption = "Configuration Not Read";

// Whether anything, even a link that leads nowhere, is at the path.
bool somethingAt(const std::string& path) {
    std::error_code ec;
    // Links are not followed. An error other than "not found", such as a missing right to look,
    // gives another type, so the name then counts as taken.
    return std::filesystem::symlink_status(files::toPath(path), ec).type() !=
           std::filesystem::file_type::not_found;
}

} // namespace

// Reads the file and does the first part of the load at once: when the constructor returns, the
// categories exist and the one shown first is filled.
ConfigurationLoad::ConfigurationLoad(AppState& state, const Services& services, std::string path,
                                     bool includeSettings, unsigned lookAheadThreads)
    : state_(state), services_(services), path_(std::move(path)), includeSettings_(includeSettings),
      threads_(lookAheadThreads) {
    std::error_code error;
    std::optional<ConfigurationText> text = ConfigurationText::readFile(path_, error);
    reader_ = std::make_unique<ConfigurationReader>(state_, services_, path_, std::move(text));
    begin(error);
}

// For a text read elsewhere. readError has to be the error of that read, because begin tells an
// unreadable file from one that is merely absent by it.
ConfigurationLoad::ConfigurationLoad(AppState& state, const Services& services, std::string path,
                                     std::optional<ConfigurationText> text, bool includeSettings,
                                     unsigned lookAheadThreads, const std::error_code& readError)
    : state_(state), services_(services), path_(std::move(path)), includeSettings_(includeSettings),
      threads_(lookAheadThreads),
      reader_(std::make_unique<ConfigurationReader>(state_, services_, path_, std::move(text))) {
    begin(readError);
}

// When a load is dropped before finish, the reader goes here, and its look-ahead joins the
// threads.
ConfigurationLoad::~ConfigurationLoad() = default;

// Empties the state, reads the names and settings, and fills the category to show.
// loadingConfiguration stays set from here until finish, and writeConfigurationFile refuses to
// save meanwhile, so a half-filled state does not replace a file.
void ConfigurationLoad::begin(const std::error_code& readError) {
    LaunchModel& model = state_.model;
    model.clear();
    state_.alarms.clear();
    state_.favorites.clear();
    state_.pastEntriesDropped = false;
    state_.loadingConfiguration = true;
    if (includeSettings_) {
        // Defaults come first, so a setting the file has no line for does not keep its value from
        // the configuration before.
        resetSettingsToDefaults(state_);
    }
    readError_ = static_cast<bool>(readError);
    if (readError) {
        // Told before the empty configuration takes its place.
        showMessage(state_, services_.ui,
                    Message{formatText(unreadableText, path_.c_str(), readError.message().c_str()),
                            std::string(unreadableCaption), MessageButtons::Ok, MessageIcon::Stop});
    }
    version_ = reader_->checkHeader();
    reader_->checkEndOfFile();
    if (version_ > 0) {
        reader_->readCategoryNames();
        if (includeSettings_) {
            reader_->readSettings();
        }
    }
    // The code below needs a category to show, so an empty, unreadable or unknown file gets one.
    if (model.categoryCount() == 0) {
        model.newCategory(0, "Untitled");
    }
    // CategoryOnEntry may have just been read, and the name is looked up among the new categories,
    // so both reads have to come before this. A name that is not found gives index 0.
    const int startIndex = model.findCategoryByName(state_.settings.CategoryOnEntry);
    model.setCurrentCategoryIndex(startIndex >= 0 ? startIndex : 0);

    // The category shown first is filled first, then the others in order.
    // What the files of the others are is asked meanwhile on other threads;
    // each category takes the answers found by then, and asks in turn only
    // about what they miss.
    total_ = model.categoryCount();
    first_ = model.currentCategoryIndex();
    if (version_ > 0) {
        reader_->lookAhead(first_, threads_);
    }
    fill(first_);
    // Told after the fill, so the view finds the buttons in place. There may be no view at all.
    if (ViewEvents* events = model.viewEvents()) {
        events->showCurrentCategory();
    }
}

// The category is counted even when there is no valid file to read, so the progress told to the
// view still reaches the total.
void ConfigurationLoad::fill(int categoryIndex) {
    if (version_ > 0) {
        reader_->readCategoryButtons(categoryIndex);
    }
    ++loaded_;
    if (ViewEvents* events = state_.model.viewEvents()) {
        events->categoryLoaded(loaded_, total_);
    }
}

// Fills one more category per call and returns false, having done nothing, once none is left. With
// four categories and first_ 2, next_ goes 0, 1, then over 2 to 3.
bool ConfigurationLoad::step() {
    if (next_ == first_) {
        ++next_;
    }
    if (next_ >= total_) {
        return false;
    }
    reader_->takeLookAhead();
    fill(next_++);
    return true;
}

// Fills the categories still left, then reads the other sections. To be called once only, since
// the reader is gone afterwards.
int ConfigurationLoad::finish() {
    while (step()) {
    }
    ConfigurationReader& reader = *reader_;
    if (reader.checkHeader() > 0) {
        reader.takeLookAhead();
        reader.readFavorites();
        reader.readAlarms();
        // The rows go back to the program's own sounds first, because readSounds changes only
        // those the file names.
        state_.sounds.reset(state_.programFolder);
        reader.readSounds();
        state_.fileDialogs.clear();
        reader.readFileDialogParameters();
    }
    // What survived of a damaged file, or the empty stand-in for one that
    // could not be read, must not silently take its place.
    state_.damagedFile =
        (readError_ || reader.reported() > 0) && somethingAt(path_) ? path_ : std::string();
    // The threads asking ahead end with the reader, and the text with them.
    reader_.reset();
    state_.loadingConfiguration = false;
    // A fresh load counts as unmodified, except when past one-time schedules were dropped.
    state_.model.setModified(state_.pastEntriesDropped);
    state_.recordSavedWindowSwitches();
    return version_;
}

int loadConfiguration(AppState& state, const Services& services, const std::string& path,
                      bool includeSettings) {
    return loadConfiguration(state, services, path, includeSettings, lookAheadThreads());
}

// With 0 threads nothing is asked ahead, and the reader asks about each path when it comes to it.
int loadConfiguration(AppState& state, const Services& services, const std::string& path,
                      bool includeSettings, unsigned threads) {
    return ConfigurationLoad(state, services, path, includeSettings, threads).finish();
}

int loadConfiguration(AppState& state, const Services& services, const std::string& path,
                      std::optional<ConfigurationText> text, bool includeSettings) {
    return ConfigurationLoad(state, services, path, std::move(text), includeSettings,
                             lookAheadThreads())
        .finish();
}

namespace {

// What the fields of a block are called where a refused save names one.
std::string_view fieldLabel(std::string_view keyword) {
    constexpr std::pair<std::string_view, std::string_view> labels[] = {
        {"NAME", "popup text"},     {"TEXT", "button text"}, {"PARAMETERS", "parameters"},
        {"DIRECTORY", "directory"}, {"SOUND", "sound file"}, {"ICON", "icon file"},
    };
    for (const auto& [name, label] : labels) {
        if (name == keyword) {
            return label;
        }
    }
    // A keyword without a label, such as that of a download line, is shown as it is.
    return keyword;
}

// What the values being written belong to, named only when one is refused.
struct Owner {
    enum Kind { None, Category, Button, Item, Menu, Alarm, Sound, FileBox } kind = None;
    int number = 0;
    // Only a view: the text it points to has to live as long as values are written for this owner.
    std::string_view name;

    // The name may itself be the refused value, so its unstorable characters are made visible
    // before it goes into a message.
    std::string describe() const {
        const std::string shown = showingUnstorableCharacters(name);
        switch (kind) {
        case Category:
            return formatText("category %d", number);
        case Button:
            return formatText("button %d in category \"%s\"", number, shown.c_str());
        case Item:
            return formatText("favorites item \"%s\"", shown.c_str());
        case Menu:
            return formatText("favorites menu \"%s\"", shown.c_str());
        case Alarm:
            return formatText("alarm %d", number);
        case Sound:
            return formatText("the sound of \"%s\"", shown.c_str());
        case FileBox:
            return formatText("the file box \"%s\"", shown.c_str());
        case None:
            break;
        }
        return "the configuration";
    }
};

// Appends to the caller's string and remembers the first value that cannot be written. Writing
// simply goes on after a refusal, so callers name the owner with belongTo before its values and
// look at refused() once at the end.
class Writer {
public:
    explicit Writer(std::string& out) : out_(out) {}

    // Appends without a check, for keywords, labels and text checked before. Values that come from
    // the user belong in value or text.
    Writer& operator<<(std::string_view text) {
        out_ += text;
        return *this;
    }
    Writer& operator<<(int number) {
        out_ += std::to_string(number);
        return *this;
    }
    void end() { out_ += configurationLineEnd; }
    void line(std::string_view text) {
        out_ += text;
        end();
    }

    // What the values written next belong to, for a refusal to name.
    void belongTo(Owner owner) { owner_ = owner; }
    // The first value that could not be written; once there is one, the
    // text written is of no use.
    const std::optional<UnwritableValue>& refused() const { return refused_; }
    void refuse(std::string owner, std::string_view field, char character) {
        if (!refused_) {
            refused_ = UnwritableValue{std::move(owner), std::string(field), character};
        }
    }
    // Writes a value the reader takes as it stands (a token), unless it
    // holds a character the file cannot hold.
    Writer& value(std::string_view value, std::string_view field) {
        const std::size_t bad = findUnstorableCharacter(value);
        if (bad != std::string_view::npos) {
            refuse(owner_.describe(), field, value[bad]);
            return *this;
        }
        out_ += value;
        return *this;
    }
    // A text the reader takes as the rest of its line.
    Writer& text(std::string_view value, std::string_view field) {
        if (findUnstorableCharacter(value) != std::string_view::npos) {
            // value does the refusing, so both ways of writing report a bad character alike.
            return this->value(value, field);
        }
        if (needsQuotes(value)) {
            out_ += '"';
            out_ += value;
            out_ += '"';
        } else {
            out_ += value;
        }
        return *this;
    }
    void keyed(std::string_view keyword, std::string_view value) {
        // An empty value writes no line, which reads back as empty because a PendingBlock starts
        // that way.
        if (!value.empty()) {
            (*this << keyword << " ").text(value, fieldLabel(keyword));
            end();
        }
    }

    // Has to keep the order parseSchedule reads. A daily schedule at 9:30 with isAm false becomes
    // "SCHEDULE Daily 9 30 pm".
    void schedule(const LaunchSchedule& s) {
        *this << "SCHEDULE ";
        switch (s.kind) {
        case ScheduleKind::One_Time:
            *this << "One_Time " << s.month << " " << s.day << " " << s.year;
            break;
        case ScheduleKind::Daily:
            *this << "Daily";
            break;
        // A weekday outside 0 to 7 is written with the name at index 0, so the lookup stays within
        // the names.
        case ScheduleKind::Weekly:
            *this << "Weekly "
                  << WeekdayNames[s.weekday >= 0 && s.weekday <= 7
                                      ? static_cast<std::size_t>(s.weekday)
                                      : 0];
            break;
        case ScheduleKind::Monthly:
            *this << "Monthly " << s.dayOfMonth;
            break;
        }
        *this << " " << s.hour << " " << s.minute << (s.isAm ? " am" : " pm");
        end();
    }

    // A button block (slot 0-99) or, without a slot, a favorites item block.
    void block(const LaunchButton& b, int slot) {
        // Slots count from 0 here and from 1 in the file, so slot 4 writes "BUTTON 5". For an item
        // the owner is set below, as the caller names none; for a button serializeConfiguration
        // has set it.
        const bool item = slot < 0;
        if (item) {
            belongTo({Owner::Item, 0, b.popupText().empty() ? b.target() : b.popupText()});
            (*this << (b.isUrl() ? "ITEM_URL " : "ITEM ")).text(b.target(), "target");
        } else {
            (*this << (b.isUrl() ? "BUTTON_URL " : "BUTTON ") << slot + 1 << " ")
                .text(b.target(), "target");
        }
        end();
        keyed("NAME", b.popupText());
        keyed("TEXT", b.buttonText());
        if (!item) {
            // A date is a token, never quoted.
            if (!b.createdDate().empty()) {
                (*this << "CREATED ").value(b.createdDate(), "creation date");
                end();
            }
            if (b.launchCount() > 0) {
                (*this << "USAGE " << b.launchCount() << " ")
                    .value(b.lastLaunchDate(), "date of the last launch");
                end();
            }
        }
        keyed("PARAMETERS", b.parameters());
        keyed("DIRECTORY", b.directory());
        keyed("SOUND", b.soundFile());
        // No line is needed when the icon is the first one in the target itself. Index 3 of the
        // same file still gets its line, as the number would be lost otherwise.
        if (!b.iconFile().empty() && (b.iconFile() != b.target() || b.iconIndex() > 0)) {
            (*this << "ICON " << b.iconIndex() << " ").text(b.iconFile(), fieldLabel("ICON"));
            end();
        }
        // Mode 1 writes nothing, since a block that is read starts with 1.
        if (b.openMode() == 2) {
            line("OPEN Maximized");
        } else if (b.openMode() == 3) {
            line("OPEN Minimized");
        }
        if (b.hasDownloadInfo()) {
            for (std::size_t i = 0; i < downloadFields.size(); ++i) {
                keyed(downloadFields[i].keyword, b.downloadField(i));
            }
        }
        if (const LaunchSchedule* s = b.schedule()) {
            schedule(*s);
        }
        if (!b.includeInBackup()) {
            line("NO_BACKUP");
        }
        // In small letters, so keywordOf finds it in its second loop, the one that ignores case.
        line("end");
    }

    // Writes the entries in their order and calls itself for a submenu. END_MENU closes the menu
    // it was called for, the root too, although the root has no MENU line; readFavorites passes
    // over that last one.
    void menu(const FavoritesMenu& m) {
        for (const FavoritesMenu::Entry& e : m.entries) {
            if (e.submenu()) {
                belongTo({Owner::Menu, 0, e.submenu()->name});
                (*this << "MENU ").text(e.submenu()->name, "name");
                end();
                menu(*e.submenu());
            } else if (e.item) {
                e.item.withButton([this](const LaunchButton& b) { block(b, -1); });
            }
        }
        line("END_MENU");
    }

private:
    std::string& out_;
    Owner owner_;
    std::optional<UnwritableValue> refused_;
};

// The lines of the settings, text settings written as they stand: one
// that holds a character the file cannot hold is named by its key. The
// texts the program sets are checked first, then every line as written, for
// whatever text setting comes later.
void writeSettingsChecked(const AppSettings& settings, Writer& w, std::string& out) {
    for (const auto& [key, value] : {std::pair<std::string_view, const std::string&>{
                                         "CategoryOnEntry", settings.CategoryOnEntry},
                                     {"FileBackupRootDir", settings.FileBackupRootDir}}) {
        const std::size_t bad = findUnstorableCharacter(value);
        if (bad != std::string::npos) {
            w.refuse("the settings", key, value[bad]);
        }
    }
    // The text already holds the header lines, so only what is appended from here on is searched.
    const std::size_t begin = out.size();
    writeSettings(settings, out, configurationLineEnd);
    const std::string_view lines = std::string_view(out).substr(begin);
    for (std::size_t at = 0;;) {
        // The line ends are made of characters that count as unstorable, so the search stops at
        // each of them too. Those are stepped over as a pair, and any other hit is refused.
        const std::size_t found = findUnstorableCharacter(lines.substr(at));
        if (found == std::string_view::npos) {
            return;
        }
        const std::size_t bad = at + found;
        if (lines.substr(bad, 2) == configurationLineEnd) {
            at = bad + 2;
            continue;
        }
        // Looks back for the end of the line before; at 0 there is none, and bad - 1 would wrap
        // round. With "A 1", a line end at 3 and 4, and then "B x" with the bad character at 8,
        // the line starts at 5 and the key named is B.
        const std::size_t lineEnd =
            bad == 0 ? std::string_view::npos : lines.rfind(configurationLineEnd, bad - 1);
        const std::string_view line =
            lines.substr(lineEnd == std::string_view::npos ? 0 : lineEnd + 2);
        w.refuse("the settings", line.substr(0, line.find(' ')), lines[bad]);
        return;
    }
}

} // namespace

// Builds the whole text in memory, so a refused value comes to light before a file is touched.
// `refused` is filled only when the result is nullopt.
std::optional<std::string> serializeConfiguration(const AppState& state, const LocalTime& now,
                                                  UnwritableValue& refused) {
    std::string out;
    // Roughly what a button block takes, so the text is not copied as it grows.
    out.reserve(16 * 1024 + static_cast<std::size_t>(state.model.totalButtonCount()) * 768);
    Writer w(out);
    w.line(headerLines[0]);
    w.line(formatText("%02d/%02d/%04d  %02d:%02d:%02d", now.month, now.day, now.year, now.hour,
                      now.minute, now.second));

    w.line("SETTINGS");
    writeSettingsChecked(state.settings, w, out);

    w.line("BUTTONS");
    for (int c = 0; c < MAX_CATEGORIES; ++c) {
        const ButtonCategory* category = state.model.category(c);
        if (!category) {
            continue;
        }
        w.belongTo({Owner::Category, c + 1, {}});
        (w << "CATEGORY ").text(category->name, "name");
        w.end();
        for (int slot = 0; slot < SLOTS_PER_CATEGORY; ++slot) {
            if (const auto& button = category->slots[static_cast<std::size_t>(slot)]) {
                // Set anew for each button, so that a refusal in slot 4 is told as button 5 of
                // this category.
                w.belongTo({Owner::Button, slot + 1, category->name});
                w.block(*button, slot);
            }
        }
    }

    if (state.favorites.hasEntries()) {
        w.line("FAVORITES");
        w.menu(*state.favorites.root());
    }

    if (state.alarms.count() > 0) {
        w.line("ALARMS");
        for (int i = 0; i < state.alarms.count(); ++i) {
            const AlarmEntry* alarm = state.alarms.at(i);
            w.belongTo({Owner::Alarm, i + 1, {}});
            (w << "ALARM ").text(alarm->message, "message");
            w.end();
            w.schedule(*alarm);
        }
    }

    // The sounds are collected in a text of their own, because the SOUNDS line is written only
    // when some row needs it. A refusal there is passed on to the main writer below.
    std::string sounds;
    Writer s(sounds);
    for (const ActionSound& row : state.sounds.rows()) {
        if (row.currentFile.empty()) {
            // A silenced action: the empty file line keeps it silent.
            s.line(row.name);
            s.end();
        } else if (files::exists(row.currentFile) &&
                   !path::samePath(row.currentFile, row.defaultFile)) {
            // Reached only for a file that exists and is not the action's default; the other rows
            // need no line, as the reset before readSounds sets them.
            s.line(row.name);
            // A sound in the program folder is written by its bare name, which readSounds joins to
            // the program folder again, so it is still found when that folder has moved.
            const bool inProgramFolder =
                path::samePath(path::parentFolder(row.currentFile), state.programFolder);
            s.belongTo({Owner::Sound, 0, row.name});
            s.text(inProgramFolder ? path::fileName(row.currentFile)
                                   : std::string_view(row.currentFile),
                   "file");
            s.end();
        }
    }
    if (const std::optional<UnwritableValue>& bad = s.refused()) {
        w.refuse(bad->owner, bad->field, bad->character);
    }
    if (!sounds.empty()) {
        w.line("SOUNDS");
        w << sounds;
    }

    w.line("FILE_DIALOG_PARAMETERS");
    // All rows are written, even those without a folder, because the reader goes by position.
    for (int row = 0; row < FileDialogMemory::rowCount; ++row) {
        const FileDialogPlace& place = state.fileDialogs.place(row);
        const std::string_view label = FileDialogMemory::labels[static_cast<std::size_t>(row)];
        w << label << " " << place.filterIndex << " ";
        if (place.folder.empty()) {
            w << "default";
        } else {
            w.belongTo({Owner::FileBox, 0, label});
            w.text(place.folder, "folder");
        }
        w.end();
    }
    if (w.refused()) {
        refused = *w.refused();
        return std::nullopt;
    }
    return out;
}

// The same text for callers without a place for a refusal: here a value that cannot be written
// throws std::invalid_argument, which names it.
std::string serializeConfiguration(const AppState& state, const LocalTime& now) {
    UnwritableValue refused;
    std::optional<std::string> out = serializeConfiguration(state, now, refused);
    if (!out) {
        throw std::invalid_argument("the " + refused.field + " of " + refused.owner +
                                    " holds a control character");
    }
    return std::move(*out);
}

namespace {

constexpr const char* damagedKeptText =
    "The configuration file\r\n\r\n%s\r\n\r\ncould not be read completely. Before it is "
    "saved, the file as it was has been kept as\r\n\r\n%s";
constexpr std::string_view damagedKeptCaption = "Damaged Configuration Kept";
constexpr const char* damagedNotKeptText =
    "The configuration file\r\n\r\n%s\r\n\r\ncould not be read completely, and a copy of it "
    "could not be kept as\r\n\r\n%s\r\n\r\n(%s). The configuration has not been saved.";
constexpr const char* unreadableKeptText =
    "The configuration file\r\n\r\n%s\r\n\r\ncannot be read (%s). It is left as it is, and "
    "the configuration has not been saved over it.";
constexpr const char* saveFailedText = "Unable to save the configuration file %s: %s.";
constexpr const char* unwritableValueText =
    "Unable to save the configuration file %s: the %s of %s holds %s, which a configuration "
    "file cannot hold. The file is left as it was; change the %s and save again.";
constexpr std::string_view saveFailedCaption = "Save Failed";

Message stopBox(std::string text, std::string_view caption) {
    return message(std::move(text), caption, MessageButtons::Ok, MessageIcon::Stop);
}

// The first of "<file>.damaged", "<file>.damaged.1", ... at which nothing is.
std::optional<std::string> freeDamagedName(const std::string& path) {
    const std::string first = path + ".damaged";
    // The name without a number is tried first. With "x.cfg.damaged" and "x.cfg.damaged.1" in
    // place the result is "x.cfg.damaged.2"; when every number up to maxDamagedCopies is taken
    // there is none.
    for (int n = 0; n <= maxDamagedCopies; ++n) {
        std::string name = n == 0 ? first : first + "." + std::to_string(n);
        if (!somethingAt(name)) {
            return name;
        }
    }
    return std::nullopt;
}

// Before the first write over a file that loaded with messages, or could not
// be read at all, keeps the file as it was beside it. False, after telling
// the user, when that copy cannot be made; a file that still cannot be read
// is never written over.
bool keepDamagedFile(AppState& state, const Services& services, const std::string& path) {
    // Saving to another path does not write over the damaged file, so nothing has to be kept then.
    if (state.damagedFile.empty() || !path::samePath(state.damagedFile, path)) {
        return true;
    }
    std::error_code error;
    // Three outcomes matter: bytes to copy, no bytes and no error for a file that has gone, and an
    // error for one that still cannot be read.
    const std::optional<std::string> original = readConfigurationBytes(path, error);
    if (!original && !error) {
        // Gone since the load: there is nothing left to write over.
        state.damagedFile.clear();
        return true;
    }
    if (!original) {
        showMessage(state, services.ui,
                    stopBox(formatText(unreadableKeptText, path.c_str(), error.message().c_str()),
                            saveFailedCaption));
        return false;
    }
    const std::optional<std::string> kept = freeDamagedName(path);
    // When no name is free, file_exists stands in for the write error, so one branch below tells
    // of both failures.
    error = kept ? files::replaceAtomically(*kept, *original, path)
                 : std::make_error_code(std::errc::file_exists);
    if (error) {
        // Without a free name the message shows the last one that was tried.
        const std::string wanted =
            kept.value_or(path + ".damaged." + std::to_string(maxDamagedCopies));
        showMessage(state, services.ui,
                    stopBox(formatText(damagedNotKeptText, path.c_str(), wanted.c_str(),
                                       error.message().c_str()),
                            saveFailedCaption));
        return false;
    }
    showMessage(state, services.ui,
                Message{formatText(damagedKeptText, path.c_str(), kept->c_str()),
                        std::string(damagedKeptCaption), MessageButtons::Ok,
                        MessageIcon::Information});
    // Cleared only once the copy exists: later saves go straight through, while after a failure
    // the next save tries to keep the file again.
    state.damagedFile.clear();
    return true;
}

} // namespace

Message saveFailedMessage(const std::string& path, const std::error_code& error) {
    return stopBox(formatText(saveFailedText, path.c_str(), error.message().c_str()),
                   saveFailedCaption);
}

Message unwritableValueMessage(const std::string& path, const UnwritableValue& value) {
    std::string character;
    switch (value.character) {
    case '\n':
        character = "a line feed";
        break;
    case '\r':
        character = "a carriage return";
        break;
    case '\x1a':
        character = "a Ctrl-Z";
        break;
    default:
        // The step through unsigned char matters where char is signed: 0x80 would otherwise be
        // widened to 0xFFFFFF80.
        character = formatText("the control character 0x%02X",
                               static_cast<unsigned>(static_cast<unsigned char>(value.character)));
    }
    return stopBox(formatText(unwritableValueText, path.c_str(), value.field.c_str(),
                              value.owner.c_str(), character.c_str(), value.field.c_str()),
                   saveFailedCaption);
}

// Tells whether the file the last load marked as damaged still cannot be read, by giving that
// read's error. For another path, or a file that can be read again, there is no error. The state
// is left unchanged, unlike in keepDamagedFile.
std::error_code unreadableKeptFile(const AppState& state, const std::string& path) {
    if (state.damagedFile.empty() || !path::samePath(state.damagedFile, path)) {
        return {};
    }
    std::error_code error;
    readConfigurationBytes(path, error);
    return error;
}

bool writeConfigurationFile(AppState& state, const Services& services, const std::string& path) {
    // Returns without a message: during a load the state is only partly filled, and a save under
    // way must not start another.
    if (state.loadingConfiguration || state.savingConfiguration || state.closingMainWindow) {
        return false;
    }
    UnwritableValue refused;
    // This comes first, so a refused value ends the save before a damaged file is copied or the
    // old one is replaced.
    const std::optional<std::string> bytes =
        serializeConfiguration(state, services.clock.now(), refused);
    if (!bytes) {
        showMessage(state, services.ui, unwritableValueMessage(path, refused));
        return false;
    }
    if (!keepDamagedFile(state, services, path)) {
        return false;
    }
    state.savingConfiguration = true;
    const std::error_code error = files::replaceAtomically(path, *bytes);
    state.savingConfiguration = false;
    if (error) {
        showMessage(state, services.ui, saveFailedMessage(path, error));
        return false;
    }
    // Only after the file is in place, so a failed save does not clear the model's modified mark.
    state.model.setModified(false);
    state.recordSavedWindowSwitches();
    return true;
}

// An empty name saves under the current configuration's name, which configurationPath fills in.
bool writeConfiguration(AppState& state, const Services& services, std::string_view name) {
    return writeConfigurationFile(state, services,
                                  configurationPath(state, ConfigurationKind::Configuration, name));
}

} // namespace tarvo
