/*
 * Makes and removes a test's temporary folder and carries bytes to and from files. A name given by
 * a test goes through in(), which joins it to the folder, and the whole path comes back as text.
 * Bytes are written and read in binary mode, so "\r\n" stays two bytes on Windows too.
 */
#include "support/fakes.hpp"

#include "model/files.hpp"

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace tarvo::test {

namespace fs = std::filesystem;

TempDir::TempDir() {
#if defined(_WIN32)
    // No mkdtemp there: a new folder of a random name, which no one else has
    // when create_directory makes it.
    std::random_device random;
    // create_directory gives false for a name already taken as well as for an error, and either
    // way the next random name is tried. path_ stays empty until one succeeds.
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
        const fs::path folder =
            fs::temp_directory_path() / ("tarvo-test-" + std::to_string(random()));
        std::error_code ec;
        if (fs::create_directory(folder, ec)) {
            path_ = files::pathText(folder);
        }
    }
    if (path_.empty()) {
        throw std::runtime_error("no temporary folder could be made");
    }
#else
    std::string pattern = (fs::temp_directory_path() / "tarvo-test-XXXXXX").string();
    // mkdtemp writes the final name over the six X, so it needs the string's own buffer.
    if (!mkdtemp(pattern.data())) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
#endif
}

TempDir::~TempDir() {
    std::error_code ignored;
    // A test may have taken the folder's permissions away, which would stop the removal. Errors go
    // to `ignored`, since a destructor must not throw.
    fs::permissions(files::toPath(path_), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(files::toPath(path_), ignored);
}

// The name's '/' in the platform's separator, as the core joins paths, and
// the path in UTF-8 whatever the platform's own encoding.
fs::path TempDir::in(const std::string& name) const {
    fs::path p = files::toPath(path_) / files::toPath(name);
    p.make_preferred();
    return p;
}

std::string TempDir::file(const std::string& name) const {
    return files::pathText(in(name));
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
    const fs::path p = in(name);
    fs::create_directories(p.parent_path());
    // The unnamed stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(p, std::ios::binary) << bytes;
    return files::pathText(p);
}

std::string TempDir::makeFolder(const std::string& name) const {
    const fs::path p = in(name);
    fs::create_directories(p);
    return files::pathText(p);
}

std::string readFile(const std::string& path) {
    std::ifstream in(files::toPath(path), std::ios::binary);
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
