#pragma once

// What the benchmark programs share: a clock that never moves, a Ui that
// counts the messages it was shown, a check that stops the run, and a
// temporary program folder.

#include "model/ui.hpp"
#include "platform/clock.hpp"

#include <algorithm>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarvo::bench {

// Every run stamps and compares the same time, so the bytes never differ.
class FixedClock final : public Clock {
public:
    LocalTime now() const override { return {2026, 12, 18, 9, 30, 15}; }
};

// A read that should show nothing: any message is a fault, kept to report.
class CountingUi final : public Ui {
public:
    MessageResult showMessage(const Message& message) override {
        ++shown;
        last = message.caption + ": " + message.text;
        return MessageResult::Ok;
    }
    int shown = 0;
    std::string last;
};

inline void require(bool condition, const std::string& what) {
    if (!condition) {
        throw std::runtime_error(what);
    }
}

// A program folder for the run, removed with everything in it at the end.
// Its name has a fixed width, so files that name it keep their size from
// run to run.
class TemporaryFolder {
public:
    explicit TemporaryFolder(std::string_view prefix) {
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string id = std::to_string(random());
            id.insert(0, 10 - std::min<std::size_t>(id.size(), 10), '0');
            const std::filesystem::path candidate =
                std::filesystem::temp_directory_path() / (std::string(prefix) + id);
            if (std::filesystem::create_directory(candidate)) {
                path_ = candidate;
                return;
            }
        }
        throw std::runtime_error("cannot make a temporary folder");
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

} // namespace tarvo::bench
