#pragma once

// File-system queries and whole-file reads and writes of the core.

#include <optional>
#include <string>
#include <string_view>

namespace tarvo::files {

bool exists(std::string_view path);
bool isFolder(std::string_view path);
bool isRegularFile(std::string_view path);
// A regular file with an execute bit (always false on Windows, where the
// extension decides).
bool isExecutableFile(std::string_view path);

std::optional<std::string> readAll(const std::string& path);

// Replaces the file with the given bytes so that a crash, a kill or a full
// disk leaves either the old file or the new one, never a mixture: the bytes
// go to a temporary file in the same folder, which is flushed and renamed over
// the target. Returns false, and leaves the old file, on any failure.
bool replaceAtomically(const std::string& path, std::string_view bytes);

} // namespace tarvo::files
