#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tarvo {

// The folders under which the desktop mounts removable media, in the order
// they are searched: /media/<user>, /run/media/<user>, /mnt.
std::vector<std::string> removableMediaRoots();

// Whether a folder is the root of a mounted file system.
bool isMountPoint(const std::string& folder);

// The first medium mounted directly under one of `roots`: the roots in
// their order, the folders of each by name. Nothing when none is mounted.
std::optional<std::string>
firstRemovableMedium(const std::vector<std::string>& roots,
                     const std::function<bool(const std::string&)>& mounted = isMountPoint);

} // namespace tarvo
