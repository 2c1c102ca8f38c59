#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <utility>

class QSocketNotifier;
class QTimer;

namespace tarvo {

// One Tarvo per user: the first start holds a lock file and listens on a
// Unix-domain socket (user-only rights) served from the event loop; a later
// start knocks on that socket and exits, so two processes never write the same
// configuration. Only what the user owns is trusted: the lock folder must be
// the user's own folder that no one else may enter, and a later start hands
// over only to a socket and a process of the same user. Anything else is
// logged and the start goes on unguarded, rather than let another user stop
// it.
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

    // The user's runtime folder when it is the user's own, else
    // privateTempFolder().
    static QString defaultLockFolder();
    // The user's own folder in the temporary folder: tarvo-<uid>, made with
    // rights for the user alone.
    static QString privateTempFolder();

    // Takes the lock (recovering one left by a process that is gone) and listens
    // for later starts. False only when another live instance holds the lock; a
    // folder that cannot hold a lock at all, or that is not the user's own, lets
    // the program run unguarded.
    bool tryToBecomePrimary();

    // For a later start: asks the primary to show itself. True once the primary
    // has confirmed; waits up to timeoutMs for it to start listening. A socket,
    // its folder or the process behind it found to be another user's is not
    // asked: the start goes on unguarded, and tryToBecomePrimary() is then true.
    bool notifyPrimary(int timeoutMs = 3000);
    // The same with a request of one line (without its line end): the
    // primary took it, refused it, or gave no answer (none listens, or it
    // is not ours to ask, as above).
    enum class Answer { Taken, Refused, None };
    Answer handOver(const QByteArray& request, int timeoutMs = 3000);

    // In the primary: which lines are requests it takes (the others are
    // refused, and nothing comes of them). Without it, only the knock of
    // notifyPrimary().
    void setRequestFilter(std::function<bool(const QByteArray&)> takes) {
        takes_ = std::move(takes);
    }

    bool isPrimary() const { return primary_; }
    QString lockFileName() const;
    // The socket's full path: in the lock folder when it fits, else in the
    // temporary folder.
    QString serverName() const { return serverName_; }

Q_SIGNALS:
    // In the primary: a later start knocked; show and raise the main window.
    void activationRequested();
    // In the primary: a later start's request, taken by the filter.
    void requestReceived(const QByteArray& request);

private:
    class Knock;

    void listen();
    void stopListening();
    void acceptKnocks();
    void pauseAccepting();
    void runUnguarded(const char* why, const QString& what, const QString& reason);

    QString folder_;
    QLockFile lock_;
    QString serverName_;
    int listenFd_ = -1;
    std::unique_ptr<QSocketNotifier> listenNotifier_;
    // Out of descriptors, the socket stays readable: it rests for a while.
    std::unique_ptr<QTimer> acceptPause_;
    bool primary_ = false;
    bool unguarded_ = false;
    std::function<bool(const QByteArray&)> takes_;
};

} // namespace tarvo
