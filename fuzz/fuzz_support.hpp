// What the configuration fuzz targets share: a fixed clock, a Ui that counts
// what it is shown, and a program folder of their own that each run works in.

#pragma once

#include "model/ui.hpp"
#include "platform/clock.hpp"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>
#include <unistd.h>

namespace tarvo::fuzz {

// A fixed time, so that creation dates and dropped past schedules are the same
// in every load.
class FixedClock final : public Clock {
public:
    LocalTime now() const override { return {2026, 12, 18, 9, 30, 15}; }
};

class CountingUi final : public Ui {
public:
    MessageResult showMessage(const Message& m) override {
        ++shown;
        last = m.caption + ": " + m.text;
        return MessageResult::Ok;
    }
    long shown = 0;
    std::string last;
};

// A temporary folder holding the given empty files, removed when it goes.
class ProgramFolder {
public:
    ProgramFolder(const char* prefix, std::initializer_list<const char*> names) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        path = pattern;
        for (const char* name : names) {
            std::FILE* file = std::fopen((path + "/" + name).c_str(), "wb");
            if (!file) {
                std::perror(name);
                std::abort();
            }
            std::fclose(file);
        }
    }
    ~ProgramFolder() { remove(); }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    // abort() skips the static destructors: a run that stops removes it here.
    void remove() const {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    std::string path;
};

// Runs in the program folder, as the program runs, so relative paths name its
// files and nothing of the fuzzer's; libFuzzer writes its files with the
// directory it had.
class InProgramFolder {
public:
    explicit InProgramFolder(const std::string& folder) {
        if (started() < 0 || chdir(folder.c_str()) != 0) {
            std::perror("chdir");
            std::abort();
        }
    }
    ~InProgramFolder() { back(); }
    InProgramFolder(const InProgramFolder&) = delete;
    InProgramFolder& operator=(const InProgramFolder&) = delete;

    static void back() {
        if (fchdir(started()) != 0) {
            std::perror("fchdir");
            std::abort();
        }
    }

private:
    // The directory the fuzzer started in, taken before the first run.
    static int started() {
        static const int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return folder;
    }
};

} // namespace tarvo::fuzz
