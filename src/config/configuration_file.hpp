#pragma once

#include "config/configuration_text.hpp"
#include "model/files.hpp"
#include "model/services.hpp"
#include "state/app_state.hpp"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace tarvo {

// The files that belong to a configuration name.
enum class ConfigurationKind { Configuration = 1, Recent = 2, Backup = 3, Saved = 4 };

// "<program folder>/<name>.cfg" and its companions; an empty name means the
// configuration in use.
std::string configurationPath(const AppState& state, ConfigurationKind kind,
                              std::string_view name = {});
bool configurationExists(const AppState& state, ConfigurationKind kind, std::string_view name = {});

// The version a header line stands for (4-9), or -1.
int headerVersion(std::string_view firstLine);

// The section readers over one file, read once. Each shows its messages
// through the Ui and keeps whatever it read before an error.
class ConfigurationReader {
public:
    ConfigurationReader(AppState& state, const Services& services, std::string path);
    // Over text already read; nothing when the file could not be read.
    ConfigurationReader(AppState& state, const Services& services, std::string path,
                        std::optional<ConfigurationText> text);
    ~ConfigurationReader();

    // It keeps views into the text it reads.
    ConfigurationReader(const ConfigurationReader&) = delete;
    ConfigurationReader& operator=(const ConfigurationReader&) = delete;

    int checkHeader();
    // Tells of a Ctrl-Z with text after it, which earlier versions took for
    // the end of the file (see ConfigurationText).
    void checkEndOfFile();
    bool readCategoryNames();
    bool readSettings();
    bool readCategoryButtons(int categoryIndex);
    bool readFavorites();
    bool readAlarms();
    bool readSounds();
    bool readFileDialogParameters();

    // Asks, on `threads` threads of its own, what the files that the other
    // categories' buttons and the favorites name are, while the caller reads
    // and shows the category `shownFirst`, category by category in the
    // order they are read. takeLookAhead() hands the answers found by then
    // to the readers, without waiting for the rest; the readers ask in turn
    // about what they miss, as they do with no threads. The threads end
    // with the reader.
    void lookAhead(int shownFirst, unsigned threads);
    void takeLookAhead();

    // How many messages the readers have shown.
    int reported() const { return reported_; }

private:
    void report(std::string text, std::string caption);
    // The section's lines; nothing when the file could not be read or has
    // no such section.
    std::optional<ConfigurationText::Range>
    section(std::string_view name, const std::vector<std::string_view>& stops) const;
    // A CATEGORY line of the BUTTONS section: its name and where the line
    // after it starts.
    struct CategoryLine {
        std::string_view name;
        std::size_t next;
    };
    const std::vector<CategoryLine>& categoryLines();
    const CategoryLine* categoryLine(std::string_view name);
    const std::optional<ConfigurationText::Range>& buttonsSection();

    AppState& state_;
    const Services& services_;
    std::string path_;
    int reported_ = 0;
    std::optional<ConfigurationText> text_;
    // What the files the lines name are, each asked once while this load lasts.
    files::StatusCache known_;
    // The creation date of buttons whose block gives none, taken once.
    std::string today_;
    // The BUTTONS section and where each of its CATEGORY lines is, found once.
    bool buttonsSought_ = false;
    std::optional<ConfigurationText::Range> buttons_;
    std::optional<std::vector<CategoryLine>> categoryLines_;
    // The threads asking ahead; last, so that they end before the text goes.
    struct LookAhead;
    std::unique_ptr<LookAhead> lookAhead_;
};

// The threads a load asks ahead on: a few, fewer on a small machine.
unsigned lookAheadThreads();

// A load in steps, so that a start can show its first category before the
// rest is read. Once made, it has read the file, its header, the category
// names and (with `includeSettings`) the settings, and filled and shown the
// category shown first; step() fills the next of the others, finish() fills
// what is left and reads the favorites, the alarms, the sounds and the file
// dialogs' places. `loadingConfiguration` holds from the making to the end
// of finish(): until then nothing may save or edit the model, which is only
// part of the file. loadConfiguration() below is all of it at once.
class ConfigurationLoad {
public:
    // Reads the file at `path`.
    ConfigurationLoad(AppState& state, const Services& services, std::string path,
                      bool includeSettings, unsigned lookAheadThreads);
    // Over text already read (`path` names it in messages), or over
    // nothing with the reason it could not be read (`readError`; empty when
    // no file is there).
    ConfigurationLoad(AppState& state, const Services& services, std::string path,
                      std::optional<ConfigurationText> text, bool includeSettings,
                      unsigned lookAheadThreads, const std::error_code& readError = {});
    ~ConfigurationLoad();
    ConfigurationLoad(const ConfigurationLoad&) = delete;
    ConfigurationLoad& operator=(const ConfigurationLoad&) = delete;

    // Fills the next category not filled yet; false when none was left.
    bool step();
    // Fills every category left and reads the rest; the header's version,
    // or -1. Once only.
    int finish();

private:
    void begin(const std::error_code& readError);

    void fill(int categoryIndex);

    AppState& state_;
    const Services& services_;
    std::string path_;
    bool includeSettings_;
    bool readError_ = false;
    int version_ = -1;
    int total_ = 0;
    int first_ = 0;
    // The next category index step() looks at, and how many are filled.
    int next_ = 0;
    int loaded_ = 0;
    unsigned threads_;
    std::unique_ptr<ConfigurationReader> reader_;
};

// Loads a configuration file into the state, replacing the model, the
// alarms and the favorites, in the program's order of reading; with
// `includeSettings` the settings are reset and read too. Returns the
// header's version, or -1. A missing file is no error; a file that is there
// and cannot be read is reported, kept as a damaged one is (see
// writeConfiguration), and the configuration starts empty.
int loadConfiguration(AppState& state, const Services& services, const std::string& path,
                      bool includeSettings = true);
// The same, with the files of the categories not shown first asked about on
// that many threads (see ConfigurationReader::lookAhead); the other loads
// take lookAheadThreads().
int loadConfiguration(AppState& state, const Services& services, const std::string& path,
                      bool includeSettings, unsigned lookAheadThreads);
// The same over text already read (`path` names it in messages).
int loadConfiguration(AppState& state, const Services& services, const std::string& path,
                      std::optional<ConfigurationText> text, bool includeSettings = true);

// A value the writer does not write: one that holds a character no
// configuration file may hold (isUnstorableCharacter), which would end its
// line or the file there and make what follows read as lines of their own.
struct UnwritableValue {
    std::string owner; // what holds it: "button 5 in category \"Work\"", "alarm 2", ...
    std::string field; // which of its values: "popup text", "parameters", ...
    char character = 0;
};

// The whole file as the writer emits it, stamped with `now`. Nothing when a
// value holds a character no configuration file may hold: then `refused`
// names the first such value.
std::optional<std::string> serializeConfiguration(const AppState& state, const LocalTime& now,
                                                  UnwritableValue& refused);
// The same where no value can hold one; std::invalid_argument when one does.
std::string serializeConfiguration(const AppState& state, const LocalTime& now);
// The "Save Failed" box of a save refused for that value.
Message unwritableValueMessage(const std::string& path, const UnwritableValue& value);

// Writes the configuration of that name (empty: the one in use) to its file
// in the program folder. Refused, silently, while a load, a save or the
// closing of the main window is under way, and, with the user told which
// value ("Save Failed"), when a value cannot be written (UnwritableValue):
// the old file then stays as it is. The file is replaced atomically;
// on failure the old file stays, the configuration stays modified, the user
// is told which file and why ("Save Failed") and the result is false.
// A file whose load showed messages, or that could not be read at all, is
// first kept as "<file>.damaged" (or the first free "<file>.damaged.N"), and
// the user is told where; while it cannot be read it is never written over.
bool writeConfiguration(AppState& state, const Services& services, std::string_view name = {});
bool writeConfigurationFile(AppState& state, const Services& services, const std::string& path);

// The "Save Failed" box for a file that could not be written.
Message saveFailedMessage(const std::string& path, const std::error_code& error);

// Why the file at `path` cannot be saved over: it was kept since its load
// could not read it, and it still cannot be read. Empty when nothing keeps
// it from being saved (it reads now, is gone, or is not such a file).
std::error_code unreadableKeptFile(const AppState& state, const std::string& path);

// Damaged copies are "<file>.damaged", then ".damaged.1" up to this.
inline constexpr int maxDamagedCopies = 999;

namespace detail {
constexpr std::size_t decimalDigits(int n) {
    return n < 10 ? 1 : 1 + decimalDigits(n / 10);
}
} // namespace detail

// The longest name a configuration's files take, less the name itself: the
// temporary file of a save (files::replaceAtomically) of the last damaged
// copy, "<name>.cfg.damaged.999.saving-XXXXXX". The companions
// ("_Recent.cfg" and the like) are shorter.
inline constexpr std::size_t longestConfigurationSuffix = std::string_view(".cfg.damaged.").size() +
                                                          detail::decimalDigits(maxDamagedCopies) +
                                                          std::string_view(".saving-XXXXXX").size();
// File systems hold file names of up to 255 bytes.
inline constexpr std::size_t maxConfigurationNameLength = 255 - longestConfigurationSuffix;

} // namespace tarvo
