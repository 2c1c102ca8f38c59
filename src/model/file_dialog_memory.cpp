/*
 * Reads and updates one dialog's row in place, fitting stored values to the current dialog only
 * when they are read.
 */
#include "model/file_dialog_memory.hpp"

#include "model/text.hpp"

#include <algorithm>

namespace tarvo {

std::string FileDialogMemory::rememberedFolder(FileDialogRow row, std::string_view fallback) const {
    const std::string& folder = place(static_cast<int>(row)).folder;
    return folder.empty() ? std::string(fallback) : folder;
}

bool FileDialogMemory::rememberFolder(FileDialogRow row, std::string_view folder) {
    std::string& stored = place(static_cast<int>(row)).folder;
    // A folder that differs only in letter case counts as unchanged, so the stored spelling stays.
    if (equalsNoCase(stored, folder)) {
        return false;
    }
    stored = folder;
    return true;
}

int FileDialogMemory::rememberedFilterIndex(FileDialogRow row, int filterCount) const {
    // A row never set holds 0 and reads as 1; a stored 7 with 3 filters gives 3, and a filterCount
    // of 0 gives 0.
    const int index = std::max(1, place(static_cast<int>(row)).filterIndex);
    return std::min(index, filterCount);
}

bool FileDialogMemory::rememberFilterIndex(FileDialogRow row, int index) {
    int& stored = place(static_cast<int>(row)).filterIndex;
    if (stored == index) {
        return false;
    }
    // Kept without a range check, since reading clamps it.
    stored = index;
    return true;
}

} // namespace tarvo
