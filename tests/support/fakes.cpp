/*
 * Disk-backed parts of the test helpers. A uniquely named folder is created on construction and
 * deleted on destruction, names are resolved against it, and whole files are read back as bytes.
 * Captions are collected from the messages the fixture's fake interface has recorded, in the order
 * shown.
 */
#include "support/fakes.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace tarvo::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::string pattern = (fs::temp_directory_path() / "tarvo-test-XXXXXX").string();
    // mkdtemp overwrites the six X characters in the buffer itself, so pattern names the real
    // folder only after the call succeeds.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Without write and search permission the folder could not be emptied, so the owner's rights
    // come back first. The error_code overloads keep the destructor from throwing.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

std::string TempDir::file(const std::string& name) const {
    return (fs::path(path_) / name).string();
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
    const fs::path p = fs::path(path_) / name;
    fs::create_directories(p.parent_path());
    // The unnamed stream closes at the end of this statement, so the bytes are written out before
    // the path is returned.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
}

std::string TempDir::makeFolder(const std::string& name) const {
    const fs::path p = fs::path(path_) / name;
    fs::create_directories(p);
    return p.string();
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> Fixture::captions() const {
    std::vector<std::string> out;
    for (const FakeUi::Shown& s : ui.shown) {
        out.push_back(s.message.caption);
    }
    return out;
}

} // namespace tarvo::test
