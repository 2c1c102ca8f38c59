#include "platform/linux/single_instance.hpp"

#include "app/remote_control.hpp"
#include "platform/linux/quick_hand_over.hpp"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

namespace tarvo {

namespace {

Q_LOGGING_CATEGORY(lcSingleInstance, "tarvo.singleinstance", QtInfoMsg)

// A live owner keeps its lock at any age: QLockFile only removes a lock file
// whose native lock it can take. The age settles what the PID cannot, such as
// a crashed Tarvo's PID now used by another Tarvo.
constexpr int staleLockMs = 10'000;
constexpr int retryPauseMs = 50;
// A client that connects and never finishes its knock loses its socket.
constexpr int knockTimeoutMs = 5'000;
// A request is one line of at most this many bytes, its line end included.
constexpr qsizetype maxKnockBytes = 4096;
// sun_path holds 108 bytes, and the socket is first bound in a private folder
// beside its place, whose path is a few bytes longer.
constexpr qsizetype maxSocketPathBytes = 90;
constexpr qsizetype maxStemLength = 64;
constexpr int listenBacklog = 8;
// Out of descriptors, a waiting connection keeps the socket readable: the
// socket rests this long before it is watched again, so the program neither
// spins nor floods its log.
constexpr int acceptPauseMs = 250;

const QByteArray activateMessage = QByteArrayLiteral("activate");
const QByteArray confirmMessage = QByteArrayLiteral("ok\n");
const QByteArray refuseMessage = QByteArrayLiteral("refused\n");

QString shortHash(const QString& text) {
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
}

// The key stays readable in file names; anything but ASCII letters, digits and
// "-_." becomes '_' (no '/' leaves the folder), with a hash to keep keys apart.
QString fileStem(const QString& key) {
    QString stem;
    for (const QChar c : key) {
        const bool plain =
            c.unicode() < 128 && (c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.');
        stem += plain ? c : QChar(u'_');
    }
    stem.truncate(maxStemLength);
    if (stem != key || stem.isEmpty()) {
        stem += QChar(u'-') + shortHash(key);
    }
    return stem;
}

QString serverNameFor(const QString& folder, const QString& stem) {
    const QString path = QDir(folder).filePath(stem + QStringLiteral(".socket"));
    if (QFile::encodeName(path).size() <= maxSocketPathBytes) {
        return path;
    }
    // Too long for a socket address: a name of its own in the user's folder in
    // the temporary folder, whose path is short.
    return QDir(SingleInstance::privateTempFolder())
        .filePath(stem + QChar(u'-') + shortHash(folder) + QStringLiteral(".socket"));
}

QString absoluteFolder(const QString& folder) {
    return QDir(folder.isEmpty() ? SingleInstance::defaultLockFolder() : folder).absolutePath();
}

QString errorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// False when path does not fit a socket address.
bool socketAddress(const QByteArray& path, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || static_cast<std::size_t>(path.size()) >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    return true;
}

// Why folder cannot be trusted as this user's own, empty when it can: it must
// be a folder (not a link to one, whose target someone else may own) that
// belongs to the user and that no one else may enter.
QString whyNotPrivate(const QString& folder) {
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0) {
        return errorText(errno);
    }
    if (S_ISLNK(info.st_mode)) {
        return QStringLiteral("it is a symbolic link");
    }
    if (!S_ISDIR(info.st_mode)) {
        return QStringLiteral("it is not a folder");
    }
    if (info.st_uid != ::geteuid()) {
        return QStringLiteral("it belongs to user %1").arg(info.st_uid);
    }
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return QStringLiteral("others have rights on it (mode %1)")
            .arg(info.st_mode & 07777, 4, 8, QChar(u'0'));
    }
    return {};
}

// Makes folder for the user alone, or finds it made; why it cannot be
// trusted, empty when it can.
QString makePrivateFolder(const QString& folder) {
    QDir().mkpath(QFileInfo(folder).absolutePath());
    if (::mkdir(QFile::encodeName(folder).constData(), S_IRWXU) != 0 && errno != EEXIST) {
        return errorText(errno);
    }
    return whyNotPrivate(folder);
}

// Why the file at path is not this user's socket, empty when it is or when
// there is none yet.
QString whyNotOwnSocket(const QByteArray& path) {
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0) {
        return {};
    }
    if (!S_ISSOCK(info.st_mode)) {
        return QStringLiteral("it is not a socket");
    }
    if (info.st_uid != ::geteuid()) {
        return QStringLiteral("it belongs to user %1").arg(info.st_uid);
    }
    return {};
}

void closeFd(int fd) {
    if (fd >= 0) {
        ::close(fd);
    }
}

// A socket bound and listening at path with rights for its owner only. It is
// bound in a private folder and moved into place once its rights are set, so
// no other user can connect in between.
int listenAt(const QString& path, QString& failure) {
    sockaddr_un address{};
    const QByteArray target = QFile::encodeName(path);
    const QFileInfo place(path);
    QByteArray privateFolder = QFile::encodeName(place.absolutePath() + QStringLiteral("/.") +
                                                 place.fileName() + QStringLiteral("-XXXXXX"));
    if (!socketAddress(target, address) || !socketAddress(privateFolder + "/s", address)) {
        failure = QStringLiteral("the path is too long for a socket");
        return -1;
    }
    if (::mkdtemp(privateFolder.data()) == nullptr) {
        failure = QStringLiteral("mkdtemp: ") + errorText(errno);
        return -1;
    }
    const QByteArray bound = privateFolder + "/s";
    socketAddress(bound, address);

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    const char* step = "socket";
    bool done = fd >= 0;
    if (done) {
        step = "bind";
        done = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    if (done) {
        step = "chmod";
        done = ::chmod(bound.constData(), S_IRUSR | S_IWUSR) == 0;
    }
    if (done) {
        step = "listen";
        done = ::listen(fd, listenBacklog) == 0;
    }
    if (done) {
        step = "rename";
        done = ::rename(bound.constData(), target.constData()) == 0;
    }
    if (!done) {
        failure = QString::fromLatin1(step) + QStringLiteral(": ") + errorText(errno);
        closeFd(fd);
        ::unlink(bound.constData());
    }
    ::rmdir(privateFolder.constData());
    return done ? fd : -1;
}

} // namespace

// One connection to the primary's socket: reads the knock, confirms it and
// asks the instance to show itself; anything else loses the connection.
class SingleInstance::Knock final : public QObject {
public:
    Knock(int fd, SingleInstance* instance)
        : QObject(instance), instance_(instance), fd_(fd),
          notifier_(fd, QSocketNotifier::Read, this) {
        connect(&notifier_, &QSocketNotifier::activated, this, &Knock::read);
        QTimer::singleShot(knockTimeoutMs, this, &Knock::finish);
    }
    ~Knock() override {
        notifier_.setEnabled(false);
        closeFd(fd_);
    }

    Knock(const Knock&) = delete;
    Knock& operator=(const Knock&) = delete;

private:
    void read() {
        char chunk[128];
        const ssize_t got = ::recv(fd_, chunk, sizeof chunk, 0);
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            return;
        }
        if (got <= 0) {
            finish();
            return;
        }
        received_.append(chunk, static_cast<qsizetype>(got));
        const qsizetype end = received_.indexOf('\n');
        if (end < 0) {
            if (received_.size() > maxKnockBytes) {
                finish();
            }
            return;
        }
        if (end >= maxKnockBytes) {
            finish();
            return;
        }
        const QByteArray request = received_.left(end);
        const bool taken =
            instance_->takes_ ? instance_->takes_(request) : request == activateMessage;
        // A few bytes into an empty socket buffer: written at once.
        const QByteArray& answer = taken ? confirmMessage : refuseMessage;
        ::send(fd_, answer.constData(), static_cast<std::size_t>(answer.size()), MSG_NOSIGNAL);
        finish();
        if (!taken) {
            qCWarning(lcSingleInstance, "refused a request of %lld bytes from a later start",
                      static_cast<long long>(request.size()));
            return;
        }
        // Queued: the slot may well end the event loop, or this instance.
        SingleInstance* instance = instance_;
        QMetaObject::invokeMethod(
            instance,
            [instance, request] {
                Q_EMIT instance->requestReceived(request);
                if (request == activateMessage) {
                    Q_EMIT instance->activationRequested();
                }
            },
            Qt::QueuedConnection);
    }

    void finish() {
        notifier_.setEnabled(false);
        closeFd(fd_);
        fd_ = -1;
        deleteLater();
    }

    SingleInstance* instance_;
    int fd_;
    QSocketNotifier notifier_;
    QByteArray received_;
};

SingleInstance::SingleInstance(const QString& key, const QString& lockFolder, QObject* parent)
    : QObject(parent), folder_(absoluteFolder(lockFolder)),
      lock_(QDir(folder_).filePath(fileStem(key) + QStringLiteral(".lock"))),
      serverName_(serverNameFor(folder_, fileStem(key))) {
    lock_.setStaleLockTime(staleLockMs);
}

SingleInstance::~SingleInstance() {
    // Stop listening before the lock goes: the socket file would by then
    // belong to the next primary.
    stopListening();
    lock_.unlock();
}

QString SingleInstance::defaultLockFolder() {
    // Read here rather than through Qt: its own fallback, a folder named
    // after the user in the temporary folder, is gone when another user made
    // it first, and then it names none.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QString why = QDir::isAbsolutePath(runtime)
                                ? whyNotPrivate(runtime)
                                : QStringLiteral("it is not an absolute path");
        if (why.isEmpty()) {
            return runtime;
        }
        qCWarning(lcSingleInstance, "the runtime folder %ls is not the user's own: %ls; using %ls",
                  qUtf16Printable(runtime), qUtf16Printable(why),
                  qUtf16Printable(privateTempFolder()));
    }
    return privateTempFolder();
}

QString SingleInstance::privateTempFolder() {
    return QDir(QDir::tempPath()).filePath(QStringLiteral("tarvo-%1").arg(::geteuid()));
}

void SingleInstance::runUnguarded(const char* why, const QString& what, const QString& reason) {
    qCWarning(lcSingleInstance, "%s %ls: %ls; running without the one-instance guard", why,
              qUtf16Printable(what), qUtf16Printable(reason));
    unguarded_ = true;
}

QString SingleInstance::lockFileName() const {
    return lock_.fileName();
}

bool SingleInstance::tryToBecomePrimary() {
    if (primary_) {
        return true;
    }
    if (unguarded_) {
        primary_ = true;
        return true;
    }
    // Another user who could write here could hold the lock, or answer for
    // the program, and so stop every start.
    const QString why = makePrivateFolder(folder_);
    if (!why.isEmpty()) {
        runUnguarded("not using the lock folder", folder_, why);
        primary_ = true;
        return true;
    }
    // tryLock removes a lock left by a process that is gone, then takes it.
    if (!lock_.tryLock(0)) {
        if (lock_.error() == QLockFile::LockFailedError) {
            return false;
        }
        qCWarning(lcSingleInstance, "cannot create the lock file %ls; running without it",
                  qUtf16Printable(lock_.fileName()));
        primary_ = true;
        return true;
    }
    primary_ = true;
    listen();
    return true;
}

void SingleInstance::listen() {
    // We hold the lock, so a socket file in the way was left by a Tarvo that is
    // gone; the new socket takes its place.
    QString failure;
    const QString socketFolder = QFileInfo(serverName_).absolutePath();
    if (socketFolder != folder_) {
        failure = makePrivateFolder(socketFolder);
        if (!failure.isEmpty()) {
            qCWarning(lcSingleInstance, "cannot listen in %ls: %ls", qUtf16Printable(socketFolder),
                      qUtf16Printable(failure));
            return;
        }
    }
    listenFd_ = listenAt(serverName_, failure);
    if (listenFd_ < 0) {
        qCWarning(lcSingleInstance, "cannot listen on %ls: %ls", qUtf16Printable(serverName_),
                  qUtf16Printable(failure));
        return;
    }
    listenNotifier_ = std::make_unique<QSocketNotifier>(listenFd_, QSocketNotifier::Read);
    connect(listenNotifier_.get(), &QSocketNotifier::activated, this,
            &SingleInstance::acceptKnocks);
}

void SingleInstance::stopListening() {
    if (listenFd_ < 0) {
        return;
    }
    acceptPause_.reset();
    listenNotifier_.reset();
    closeFd(listenFd_);
    listenFd_ = -1;
    ::unlink(QFile::encodeName(serverName_).constData());
}

void SingleInstance::acceptKnocks() {
    for (;;) {
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                return;
            }
            // Out of descriptors (or any other failure): the waiting
            // connection stays, and the notifier would fire again at once.
            // (The reason first: logging may change errno.)
            const QString reason = errorText(errno);
            qCWarning(lcSingleInstance, "cannot take a knock on %ls: %ls; taking none for %d ms",
                      qUtf16Printable(serverName_), qUtf16Printable(reason), acceptPauseMs);
            pauseAccepting();
            return;
        }
        // The socket's rights keep other users out; their credentials say so too.
        ucred peer{};
        socklen_t size = sizeof peer;
        if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
            peer.uid != ::geteuid()) {
            ::close(fd);
            continue;
        }
        new Knock(fd, this);
    }
}

void SingleInstance::pauseAccepting() {
    listenNotifier_->setEnabled(false);
    if (!acceptPause_) {
        acceptPause_ = std::make_unique<QTimer>();
        acceptPause_->setSingleShot(true);
        acceptPause_->setInterval(acceptPauseMs);
        connect(acceptPause_.get(), &QTimer::timeout, this, [this] {
            if (listenNotifier_) {
                listenNotifier_->setEnabled(true);
            }
        });
    }
    acceptPause_->start();
}

bool SingleInstance::notifyPrimary(int timeoutMs) {
    return handOver(activateMessage, timeoutMs) == Answer::Taken;
}

SingleInstance::Answer SingleInstance::handOver(const QByteArray& request, int timeoutMs) {
    const QDeadlineTimer deadline(std::max(timeoutMs, 0));
    const auto remainingMs = [&deadline] {
        return static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0));
    };

    sockaddr_un address{};
    const QByteArray socketPath = QFile::encodeName(serverName_);
    if (!socketAddress(socketPath, address)) {
        qCWarning(lcSingleInstance, "no running instance answered on %ls",
                  qUtf16Printable(serverName_));
        return Answer::None;
    }
    // What another user placed or serves here is not told to show itself:
    // it would answer, and the start would end for nothing.
    const QString socketFolder = QFileInfo(serverName_).absolutePath();
    if (const QString why = whyNotPrivate(socketFolder); !why.isEmpty()) {
        runUnguarded("not handing over in the folder", socketFolder, why);
        return Answer::None;
    }

    int fd = -1;
    bool toldRetry = false;
    for (;;) {
        fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            const QString reason = errorText(errno);
            qCWarning(lcSingleInstance, "cannot open a socket: %ls", qUtf16Printable(reason));
            return Answer::None;
        }
        // A primary with a full backlog keeps a connect waiting; not past the deadline.
        const int waitMs = std::max(remainingMs(), 1);
        timeval limit{waitMs / 1000, (waitMs % 1000) * 1000};
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        if (const QString why = whyNotOwnSocket(socketPath); !why.isEmpty()) {
            ::close(fd);
            runUnguarded("not handing over to", serverName_, why);
            return Answer::None;
        }
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            break;
        }
        ::close(fd);
        if (deadline.hasExpired()) {
            qCWarning(lcSingleInstance, "no running instance answered on %ls",
                      qUtf16Printable(serverName_));
            return Answer::None;
        }
        // The primary may hold the lock but not be listening yet.
        if (!toldRetry) {
            qCDebug(lcSingleInstance, "the running instance is not listening yet; retrying");
            toldRetry = true;
        }
        QThread::msleep(static_cast<unsigned long>(std::min(retryPauseMs, remainingMs())));
    }

    // The process that listens, whoever made the file.
    ucred peer{};
    socklen_t size = sizeof peer;
    const bool known = ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0;
    if (!known || peer.uid != ::geteuid()) {
        const QString why =
            known ? QStringLiteral("the process listening there belongs to user %1").arg(peer.uid)
                  : QStringLiteral("SO_PEERCRED: ") + errorText(errno);
        ::close(fd);
        runUnguarded("not handing over to", serverName_, why);
        return Answer::None;
    }

    const std::optional<std::string> said = exchangeLine(
        fd, std::string_view(request.constData(), static_cast<std::size_t>(request.size())),
        remainingMs());
    const Answer result = !said                     ? Answer::None
                          : *said == requestTaken   ? Answer::Taken
                          : *said == requestRefused ? Answer::Refused
                                                    : Answer::None;
    ::close(fd);
    if (result == Answer::None) {
        qCWarning(lcSingleInstance, "the running instance did not confirm on %ls",
                  qUtf16Printable(serverName_));
    }
    return result;
}

} // namespace tarvo
