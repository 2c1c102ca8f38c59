#pragma once

// What the tests need to know of the platform they run on, in one place:
// the separator the core writes, the powers of the user, whether symbolic
// links can be made. Expectations that hold a path build it through
// nativePath, so that one test reads the same on Linux and on Windows.

#include "model/desktop_entry.hpp"
#include "model/path.hpp"

#include <string>

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace tarvo::test {

// The path with each '/' in the separator of the platform, as the core
// joins paths ("a/b" is "a\b" on Windows).
inline std::string nativePath(std::string p) {
    for (char& c : p) {
        if (c == '/') {
            c = path::separator();
        }
    }
    return p;
}

// `path` (a whole one) placed below `root`, written out: the root, then the
// path without its leading "/", or on Windows without its drive ("C:") and
// the separator after it, in the platform's separators.
inline std::string below(const std::string& root, const std::string& path) {
    const std::string native = nativePath(path);
#if defined(_WIN32)
    return root + native.substr(2);
#else
    return root + native;
#endif
}

// Root reads and writes whatever the permissions say; there is no such
// user on Windows.
inline bool runningAsRoot() {
#if defined(_WIN32)
    return false;
#else
    return ::geteuid() == 0;
#endif
}

// Whether the tests make symbolic links: on Windows they need a privilege
// or the developer mode, and Wine makes none.
inline constexpr bool symbolicLinksWork =
#if defined(_WIN32)
    false;
#else
    true;
#endif

inline constexpr bool windows =
#if defined(_WIN32)
    true;
#else
    false;
#endif

// Whether "a.cfg" and "A.CFG" are one file, as on Windows.
inline constexpr bool namesIgnoreCase =
#if defined(_WIN32)
    true;
#else
    false;
#endif

// Why a test of links does not run there, for GTEST_SKIP.
inline constexpr const char* noLinksHere =
    "symbolic links cannot be made here (Windows without the privilege, or Wine)";

// Why a test of desktop entries does not run on Windows, where a ".desktop"
// file is a document like any other.
inline constexpr const char* noDesktopEntriesHere =
    "desktop entries are the Linux desktop's: on Windows a .desktop file is a document";

// A program every machine has, to be a button's target.
inline const std::string shellProgram =
#if defined(_WIN32)
    "C:\\windows\\system32\\cmd.exe";
#else
    "/bin/sh";
#endif

// The file name of a program called `name`: as it stands on POSIX (the
// execute bit makes it one), with ".exe" on Windows (its extension does).
inline std::string programName(const std::string& name) {
#if defined(_WIN32)
    return name + ".exe";
#else
    return name;
#endif
}

} // namespace tarvo::test
