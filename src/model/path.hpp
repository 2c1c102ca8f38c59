#pragma once

// The one place that builds and takes apart paths. It knows the separators
// of the platform it runs on; nothing else in the program spells them.

#include <string>
#include <string_view>

namespace tarvo::path {

char separator();
bool isSeparator(char c);

std::string join(std::string_view folder, std::string_view name);

// The last component: everything after the last separator.
std::string_view fileName(std::string_view path);
// The last component without its extension.
std::string_view fileTitle(std::string_view path);
// The text after the last "." of the whole path, leading blanks removed;
// empty when there is no ".". This is the rule every kind and file-type
// test of the program uses.
std::string_view extension(std::string_view path);
bool hasExtension(std::string_view path, std::string_view ext);
// Everything before the last separator; empty when there is none.
std::string_view parentFolder(std::string_view path);

// A drive root in the textual sense of stored configurations: a letter, a
// colon and optionally a backslash ("C:", "c:\").
bool isDriveRoot(std::string_view text);

// Whether two paths name the same file in the program's comparison rule.
bool samePath(std::string_view a, std::string_view b);

} // namespace tarvo::path
