/*
 * Turns paths and addresses that Qt hands over into the bytes that name the file on disk. A path
 * without replacement characters is converted directly; otherwise its parts are rebuilt from left
 * to right, and each unreadable part is matched against the entries of the folder rebuilt so far.
 * Dropped addresses need no search, since their bytes are still there in percent form.
 */
#include "qt/qt_text.hpp"

#include <QFile>
#include <QStringList>
#include <QUrl>
#include <dirent.h>
#include <memory>
#include <vector>

namespace tarvo {

namespace {

// The entries of a folder whose names Qt reads as `name`.
std::vector<std::string> entriesReadAs(const std::string& folder, const QString& name) {
    std::vector<std::string> found;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()),
                                                  ::closedir);
    // A folder that cannot be opened counts as having no match, so the caller keeps the text's own
    // bytes.
    if (!dir) {
        return found;
    }
    while (const dirent* entry = ::readdir(dir.get())) {
        const QByteArray bytes(entry->d_name);
        if (QFile::decodeName(bytes) == name) {
            found.push_back(toBytes(bytes));
        }
    }
    return found;
}

} // namespace

std::optional<std::string> chosenPath(const QString& path) {
    if (!path.contains(QChar::ReplacementCharacter)) {
        return toBytes(path);
    }
    std::string bytes;
    const QStringList parts = path.split(QLatin1Char('/'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        if (i > 0) {
            bytes += '/';
        }
        if (!part.contains(QChar::ReplacementCharacter)) {
            bytes += toBytes(part);
            continue;
        }
        // The slash just added is cut off, except for the root: "/a/" gives "/a", "/" stays, and
        // an empty prefix is read as the current folder.
        const std::string folder = bytes.size() > 1 ? bytes.substr(0, bytes.size() - 1) : bytes;
        const std::vector<std::string> entries = entriesReadAs(folder, part);
        if (entries.size() > 1) {
            return std::nullopt;
        }
        bytes += entries.empty() ? toBytes(part) : entries.front();
    }
    return bytes;
}

std::optional<std::string> droppedPath(const QUrl& url) {
    if (!url.isLocalFile()) {
        return std::nullopt;
    }
    return toBytes(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

} // namespace tarvo
