#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tarvo {

// Rows of the remembered file-dialog places.
enum class FileDialogRow { ButtonApp = 0, Icons = 1, PropsSound = 2, Sounds = 3 };

struct FileDialogPlace {
    int filterIndex = 0;
    std::string folder; // empty: the dialog's default
    friend bool operator==(const FileDialogPlace&, const FileDialogPlace&) = default;
};

// The last filter and folder of each of the four file dialogs. The two
// remember calls return whether anything changed; the caller then marks the
// configuration modified.
class FileDialogMemory {
public:
    static constexpr int rowCount = 4;
    static constexpr std::array<std::string_view, rowCount> labels = {"ButtonApp", "Icons",
                                                                      "PropsSound", "Sounds"};

    std::string rememberedFolder(FileDialogRow row, std::string_view fallback) const;
    bool rememberFolder(FileDialogRow row, std::string_view folder);
    int rememberedFilterIndex(FileDialogRow row, int filterCount) const;
    bool rememberFilterIndex(FileDialogRow row, int index);

    const FileDialogPlace& place(int row) const { return rows_[static_cast<std::size_t>(row)]; }
    FileDialogPlace& place(int row) { return rows_[static_cast<std::size_t>(row)]; }
    void clear() { rows_ = {}; }

private:
    std::array<FileDialogPlace, rowCount> rows_{};
};

} // namespace tarvo
