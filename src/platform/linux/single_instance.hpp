#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QSocketNotifier;

namespace tarvo {

// One Tarvo per user: the first start holds a lock file and listens on a
// Unix-domain socket (user-only rights) served from the event loop; a later
// start knocks on that socket and exits, so two processes never write the same
// configuration.
class SingleInstance final : public QObject {
    Q_OBJECT

public:
    // key names the instance (one per user, e.g. "tarvo-" + user name); the lock
    // file and the socket live in lockFolder.
    explicit SingleInstance(const QString& key, const QString& lockFolder = defaultLockFolder(),
                            QObject* parent = nullptr);
    ~SingleInstance() override;

    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // The user's runtime folder, else the temporary folder.
    static QString defaultLockFolder();

    // Takes the lock (recovering one left by a process that is gone) and listens
    // for later starts. False only when another live instance holds the lock; a
    // folder that cannot hold a lock at all lets the program run unguarded.
    bool tryToBecomePrimary();

    // For a later start: asks the primary to show itself. True once the primary
    // has confirmed; waits up to timeoutMs for it to start listening.
    bool notifyPrimary(int timeoutMs = 3000);

    bool isPrimary() const { return primary_; }
    QString lockFileName() const;
    // The socket's full path: in the lock folder when it fits, else in the
    // temporary folder.
    QString serverName() const { return serverName_; }

Q_SIGNALS:
    // In the primary: a later start knocked; show and raise the main window.
    void activationRequested();

private:
    class Knock;

    void listen();
    void stopListening();
    void acceptKnocks();

    QString folder_;
    QLockFile lock_;
    QString serverName_;
    int listenFd_ = -1;
    std::unique_ptr<QSocketNotifier> listenNotifier_;
    bool primary_ = false;
};

} // namespace tarvo
