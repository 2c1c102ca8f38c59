#pragma once

// Fakes of the platform services and the user interface for core tests.

#include "model/app_state.hpp"
#include "model/services.hpp"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tarvo::test {

class FakeClock final : public Clock {
public:
    LocalTime now() const override { return time; }
    LocalTime time{2026, 12, 18, 9, 30, 15};
};

// Resolves the links it was told about.
class FakeShell final : public Shell {
public:
    std::optional<ResolvedLink> resolveLink(const std::string& file) override {
        resolved.push_back(file);
        const auto found = links.find(file);
        if (found == links.end()) {
            return std::nullopt;
        }
        return found->second;
    }
    std::map<std::string, ResolvedLink> links;
    std::vector<std::string> resolved;
};

// Records every message, with whether the modal flag was up while it showed.
class FakeUi final : public Ui {
public:
    struct Shown {
        Message message;
        bool modalFlagSet;
    };

    MessageResult showMessage(const Message& message) override {
        shown.push_back({message, modalFlag && *modalFlag});
        return answer;
    }

    std::vector<Shown> shown;
    const bool* modalFlag = nullptr;
    MessageResult answer = MessageResult::Ok;
};

// A temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const;
    // Writes a file (folders made as needed) and returns its path.
    std::string write(const std::string& name, const std::string& bytes) const;
    std::string makeFolder(const std::string& name) const;

private:
    std::string path_;
};

std::string readFile(const std::string& path);

// A state in a temporary program folder, with fake services wired to it.
struct Fixture {
    TempDir dir;
    FakeClock clock;
    FakeShell shell;
    FakeUi ui;
    AppState state{dir.path()};
    Services services{shell, clock, ui};

    Fixture() { ui.modalFlag = &state.modalDialogOpen; }

    std::vector<std::string> captions() const;
};

} // namespace tarvo::test
