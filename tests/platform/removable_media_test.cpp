#include "platform/linux/removable_media.hpp"
#include "support/fakes.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <set>

namespace tarvo {
namespace {

// The media under real folders: the roots in their order, the folders of
// a root by name, files and folders not mounted passed over.
TEST(RemovableMedia, TheFirstMountedFolderByRootThenName) {
    test::TempDir media;
    test::TempDir mnt;
    media.makeFolder("zeta");
    media.makeFolder("beta");
    media.makeFolder("Alpha");
    media.write("0 file", "not a folder");
    mnt.makeFolder("disk");
    const std::vector<std::string> roots = {media.path() + "/missing", media.path(), mnt.path()};

    const auto mountedAre = [](std::set<std::string> folders) {
        return [folders](const std::string& folder) { return folders.count(folder) > 0; };
    };
    const auto all = [](const std::string&) { return true; };
    EXPECT_EQ(firstRemovableMedium(roots, all), media.file("Alpha"));
    EXPECT_EQ(firstRemovableMedium(roots, mountedAre({media.file("zeta"), media.file("beta")})),
              media.file("beta"));
    EXPECT_EQ(firstRemovableMedium(roots, mountedAre({mnt.file("disk")})), mnt.file("disk"));
    EXPECT_EQ(firstRemovableMedium(roots, mountedAre({media.file("0 file")})), std::nullopt);
    EXPECT_EQ(firstRemovableMedium({}, all), std::nullopt);

    // Folders made by the test are no file systems of their own: none is mounted.
    EXPECT_EQ(firstRemovableMedium(roots), std::nullopt);
}

TEST(RemovableMedia, MountPointsAndTheUsersRoots) {
    test::TempDir dir;
    EXPECT_TRUE(isMountPoint("/"));
    EXPECT_TRUE(isMountPoint("/proc"));
    EXPECT_FALSE(isMountPoint(dir.makeFolder("plain")));
    EXPECT_FALSE(isMountPoint(dir.write("file", "x")));
    EXPECT_FALSE(isMountPoint(dir.file("missing")));

    const char* user = std::getenv("USER");
    const std::string before = user ? user : "";
    setenv("USER", "someone", 1);
    EXPECT_EQ(removableMediaRoots(),
              (std::vector<std::string>{"/media/someone", "/run/media/someone", "/mnt"}));
    if (user) {
        setenv("USER", before.c_str(), 1);
    } else {
        unsetenv("USER");
    }
}

} // namespace
} // namespace tarvo
