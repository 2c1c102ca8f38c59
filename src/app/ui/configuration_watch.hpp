#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <string>

namespace tarvo {

// Watches the file of the configuration in use, and the folder that holds
// it, for changes made by other programs. A save that replaces the file
// atomically makes a new file, which the watch on the old one does not see:
// the folder's watch sees it, and the file's watch is made again on it. A
// burst of changes is reported once, when the file has stayed unchanged for
// `settleMilliseconds`.
class ConfigurationWatch final : public QObject {
    Q_OBJECT
public:
    // `settled` is told of the settled change; it returns false when the
    // change is to be reported again later.
    ConfigurationWatch(int settleMilliseconds, std::function<bool()> settled,
                       QObject* parent = nullptr);

    // Watches this file (bytes, as the core names it) from now on.
    void watch(const std::string& file);

private:
    void touched();
    void settle();
    // The watches for file_, made again where a replace took them away.
    void renew();

    QFileSystemWatcher watcher_;
    QTimer settleTimer_;
    std::function<bool()> settled_;
    QString file_;
    QString folder_;
};

} // namespace tarvo
