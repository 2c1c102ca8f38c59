#include "platform/linux/single_instance.hpp"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <algorithm>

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
constexpr qint64 maxKnockBytes = 64;
// sun_path holds 108 bytes, and QLocalServer first binds in a temporary
// folder beside the socket, whose path is a few bytes longer.
constexpr qsizetype maxSocketPathBytes = 90;
constexpr qsizetype maxStemLength = 64;

const QByteArray activateMessage = QByteArrayLiteral("activate\n");
const QByteArray confirmMessage = QByteArrayLiteral("ok\n");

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
    // A plain name: QLocalServer puts it in the temporary folder.
    return stem + QChar(u'-') + shortHash(folder) + QStringLiteral(".socket");
}

QString absoluteFolder(const QString& folder) {
    return QDir(folder.isEmpty() ? SingleInstance::defaultLockFolder() : folder).absolutePath();
}

} // namespace

SingleInstance::SingleInstance(const QString& key, const QString& lockFolder, QObject* parent)
    : QObject(parent), folder_(absoluteFolder(lockFolder)),
      lock_(QDir(folder_).filePath(fileStem(key) + QStringLiteral(".lock"))),
      serverName_(serverNameFor(folder_, fileStem(key))) {
    lock_.setStaleLockTime(staleLockMs);
}

SingleInstance::~SingleInstance() {
    // Stop listening before the lock goes: closing removes the socket file,
    // which would by then belong to the next primary.
    server_.reset();
    lock_.unlock();
}

QString SingleInstance::defaultLockFolder() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

QString SingleInstance::lockFileName() const {
    return lock_.fileName();
}

bool SingleInstance::tryToBecomePrimary() {
    if (primary_) {
        return true;
    }
    QDir().mkpath(folder_);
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
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstance::acceptKnocks);
    // We hold the lock, so a socket file here was left by a Tarvo that is gone.
    QLocalServer::removeServer(serverName_);
    if (!server_->listen(serverName_)) {
        qCWarning(lcSingleInstance, "cannot listen on %ls: %ls", qUtf16Printable(serverName_),
                  qUtf16Printable(server_->errorString()));
        server_.reset();
    }
}

void SingleInstance::acceptKnocks() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { readKnock(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(knockTimeoutMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
    }
}

void SingleInstance::readKnock(QLocalSocket* socket) {
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > maxKnockBytes) {
            socket->abort();
        }
        return;
    }
    if (socket->readLine(maxKnockBytes) != activateMessage) {
        socket->abort();
        return;
    }
    // Written out now: the slot may well end the event loop, and this socket with it.
    socket->write(confirmMessage);
    socket->flush();
    socket->disconnectFromServer();
    Q_EMIT activationRequested();
}

bool SingleInstance::notifyPrimary(int timeoutMs) {
    const QDeadlineTimer deadline(std::max(timeoutMs, 0));
    const auto remainingMs = [&deadline] {
        return static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0));
    };

    QLocalSocket socket;
    bool toldRetry = false;
    for (;;) {
        socket.connectToServer(serverName_);
        if (socket.waitForConnected(remainingMs())) {
            break;
        }
        socket.abort();
        if (deadline.hasExpired()) {
            qCWarning(lcSingleInstance, "no running instance answered on %ls",
                      qUtf16Printable(serverName_));
            return false;
        }
        // The primary may hold the lock but not be listening yet.
        if (!toldRetry) {
            qCDebug(lcSingleInstance, "the running instance is not listening yet; retrying");
            toldRetry = true;
        }
        QThread::msleep(static_cast<unsigned long>(std::min(retryPauseMs, remainingMs())));
    }

    socket.write(activateMessage);
    socket.flush();
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(remainingMs())) {
            qCWarning(lcSingleInstance, "the running instance did not confirm on %ls",
                      qUtf16Printable(serverName_));
            return false;
        }
    }
    const bool confirmed = socket.readLine(maxKnockBytes) == confirmMessage;
    socket.disconnectFromServer();
    return confirmed;
}

} // namespace tarvo
