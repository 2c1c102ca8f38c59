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

// Answers read elsewhere are given as the cache's own: a path asked about
// before keeps its first answer, and once they would fill half the cache
// the rest are dropped and asked about when they come, so that the paths
// asked after them do not make it start afresh.
TEST(StatusCache, TakesInAnswersReadElsewhereUpToHalfItsRoom) {
    test::TempDir dir;
    const std::string folder = dir.makeFolder("folder");
    const std::string file = dir.write("file", "x");
    const fs::file_status asFolder{fs::file_type::directory, fs::perms::owner_all};
    const fs::file_status asMissing{fs::file_type::not_found};
    files::StatusCache known;
    ASSERT_TRUE(known.isFolder(folder));
    known.learn(folder, asMissing);
    known.learn(file, asFolder);
    // Told, not asked: the file stands as the folder it was said to be.
    EXPECT_TRUE(known.isFolder(folder));
    EXPECT_TRUE(known.isFolder(file));
    EXPECT_FALSE(known.isRegularFile(file));

    files::StatusCache filled;
    std::vector<std::string> paths;
    for (int i = 0; i < 10000; ++i) {
        paths.push_back("/no such folder/" + std::to_string(i));
        filled.learn(paths.back(), asFolder);
    }
    EXPECT_TRUE(filled.isFolder(paths.front()));
    EXPECT_TRUE(filled.isFolder(paths[8000]));
    EXPECT_FALSE(filled.isFolder(paths[9000])) << "learnt beyond half the cache";
    for (int i = 0; i < 7000; ++i) {
        filled.exists("/no such folder/other " + std::to_string(i));
    }
    EXPECT_TRUE(filled.isFolder(paths.front())) << "the cache started afresh";
}

} // namespace
} // namespace tarvo
