#pragma once

#include <string>

namespace tarvo {

// Where the program behind a button came from: the user's own notes.
struct DownloadInfo {
    std::string registrationCode;
    std::string zipFile;
    std::string version;
    std::string fileDate;
    std::string fileSize;
    std::string author;
    std::string authorUrl;
    std::string downloadSite; // kept and written back, never shown
    std::string downloadUrl;
    std::string downloadDate;

    bool empty() const {
        return registrationCode.empty() && zipFile.empty() && version.empty() && fileDate.empty() &&
               fileSize.empty() && author.empty() && authorUrl.empty() && downloadSite.empty() &&
               downloadUrl.empty() && downloadDate.empty();
    }
    friend bool operator==(const DownloadInfo&, const DownloadInfo&) = default;
};

} // namespace tarvo

#include <array>
#include <string_view>

namespace tarvo {

// The fields in the order the configuration file writes them, with their
// keywords and record names.
struct DownloadField {
    std::string_view keyword;
    std::string_view name;
    std::string DownloadInfo::*member;
};

inline const std::array<DownloadField, 10> downloadFields = {{
    {"ZIP_FILE_NAME", "zipFile", &DownloadInfo::zipFile},
    {"ZIP_FILE_VERSION", "version", &DownloadInfo::version},
    {"ZIP_FILE_DATE", "fileDate", &DownloadInfo::fileDate},
    {"ZIP_FILE_SIZE", "fileSize", &DownloadInfo::fileSize},
    {"AUTHOR", "author", &DownloadInfo::author},
    {"AUTHOR_URL", "authorUrl", &DownloadInfo::authorUrl},
    {"SHAREWARE_SITE", "downloadSite", &DownloadInfo::downloadSite},
    {"DOWNLOAD_URL", "downloadUrl", &DownloadInfo::downloadUrl},
    {"DOWNLOAD_DATE", "downloadDate", &DownloadInfo::downloadDate},
    {"REGISTRATION_CODE", "registrationCode", &DownloadInfo::registrationCode},
}};

// The fields as texts, in the order of downloadFields.
using DownloadTexts = std::array<std::string_view, downloadFields.size()>;

} // namespace tarvo
