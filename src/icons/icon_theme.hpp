#pragma once

// The icons of the desktop's icon theme a button can take by name: the
// application and place icons of the theme, of the themes it inherits and
// of "hicolor", where every theme falls back to. Read from the themes'
// index.theme files and their folders, as the icon theme rules lay them out.

#include <string>
#include <string_view>
#include <vector>

namespace tarvo::icons {

// The folders icon themes live in, the one that wins first: ~/.icons,
// "icons" below the data home ($XDG_DATA_HOME, else ~/.local/share), then
// "icons" below each folder of $XDG_DATA_DIRS (/usr/local/share:/usr/share
// when it is empty). Relative paths are left out.
std::vector<std::string> iconThemeFolders(std::string_view dataHome, std::string_view home,
                                          std::string_view dataDirs);
// The same for this process's environment.
std::vector<std::string> iconThemeFolders();

// The names of the icons of `theme` in the contexts "Applications" and
// "Places" (pictures ending in .png, .svg or .xpm), with those of the themes
// it inherits and of hicolor, sorted and each once. An unknown theme gives
// hicolor's alone.
std::vector<std::string> themeIconNames(std::string_view theme,
                                        const std::vector<std::string>& folders);

} // namespace tarvo::icons
