#include "app/ui/configuration_watch.hpp"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <utility>

namespace tarvo {

ConfigurationWatch::ConfigurationWatch(int settleMilliseconds, std::function<bool()> settled,
                                       QObject* parent)
    : QObject(parent), settled_(std::move(settled)) {
    settleTimer_.setSingleShot(true);
    settleTimer_.setInterval(settleMilliseconds);
    connect(&settleTimer_, &QTimer::timeout, this, &ConfigurationWatch::settle);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &ConfigurationWatch::touched);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &ConfigurationWatch::touched);
}

void ConfigurationWatch::watch(const std::string& file) {
    const QString path =
        QFile::decodeName(QByteArray(file.data(), static_cast<qsizetype>(file.size())));
    if (path == file_) {
        return;
    }
    if (!file_.isEmpty()) {
        watcher_.removePath(file_);
    }
    file_ = path;
    const QString folder = QFileInfo(path).absolutePath();
    if (folder != folder_) {
        if (!folder_.isEmpty()) {
            watcher_.removePath(folder_);
        }
        folder_ = folder;
    }
    renew();
}

void ConfigurationWatch::touched() {
    // Each change of the burst starts the wait again.
    settleTimer_.start();
}

void ConfigurationWatch::renew() {
    // A watch that cannot be made (no file yet) is made by the next change
    // in the folder.
    if (!folder_.isEmpty() && !watcher_.directories().contains(folder_)) {
        watcher_.addPath(folder_);
    }
    if (!file_.isEmpty() && !watcher_.files().contains(file_) && QFileInfo::exists(file_)) {
        watcher_.addPath(file_);
    }
}

void ConfigurationWatch::settle() {
    // The watch may still be on the file a replace unlinked, which someone
    // holds open: it is made again on whatever the name leads to now.
    if (watcher_.files().contains(file_)) {
        watcher_.removePath(file_);
    }
    renew();
    if (settled_ && !settled_()) {
        settleTimer_.start();
    }
}

} // namespace tarvo
