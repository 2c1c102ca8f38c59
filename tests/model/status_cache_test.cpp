#include "model/files.hpp"
#include "support/fakes.hpp"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarvo {
namespace {

namespace fs = std::filesystem;

// A load that names more paths than the cache keeps: it starts afresh
// several times on the way, and every answer, before and after, is the file
// system's. The shared folder is asked about between all the others, as a
// load asks about the folders many buttons share.
TEST(StatusCache, StartsAfreshWhenFullAndAnswersAsBefore) {
    test::TempDir dir;
    const std::string shared = dir.makeFolder("shared");
    std::vector<std::string> paths;
    for (int i = 0; i < 20000; ++i) {
        const std::string name = "path_" + std::to_string(i) + "_" + std::string(80, 'x');
        paths.push_back(i % 1000 == 0 ? dir.write(name, "x") : dir.file(name));
    }
    files::StatusCache known;
    for (int round = 0; round < 2; ++round) {
        for (const std::string& p : paths) {
            ASSERT_EQ(known.exists(p), files::exists(p)) << p;
            ASSERT_EQ(known.isFolder(p), files::isFolder(p)) << p;
            ASSERT_TRUE(known.isFolder(shared));
        }
    }
    EXPECT_TRUE(known.exists(paths[0]));
    EXPECT_FALSE(known.exists(paths[1]));
}

} // namespace
} // namespace tarvo
