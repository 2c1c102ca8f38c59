#include "platform/linux/qt_profile.hpp"

#include "qt/qt_text.hpp"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace tarvo {

namespace {

QString fileOf(int version) {
    return QtProfile::folderOf(version) + QStringLiteral("/Tarvo.ini");
}

QString key(std::string_view name) {
    return QStringLiteral("Settings/") + toQString(name);
}

} // namespace

QtProfile::QtProfile()
    : settings_(std::make_unique<QSettings>(fileOf(programVersion), QSettings::IniFormat)) {}

// QSettings writes what is pending as it goes.
QtProfile::~QtProfile() = default;

QString QtProfile::folderOf(int version) {
    QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (home.isEmpty()) {
        home = QDir::homePath() + QStringLiteral("/.config");
    }
    return home + QStringLiteral("/Norvane Software/Tarvo/%1.0").arg(version);
}

QSettings& QtProfile::settingsForWriting() {
    if (!folderMade_) {
        folderMade_ = QDir().mkpath(folderOf(programVersion));
    }
    pending_ = true;
    return *settings_;
}

namespace {

// A value is kept as text when it is UTF-8; else (a file name that is not
// text) as its bytes, which the file holds as "@ByteArray(...)".
QVariant storedValue(std::string_view bytes) {
    if (isValidUtf8(bytes)) {
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string bytesOf(const QVariant& value) {
    if (value.typeId() == QMetaType::QByteArray) {
        return toBytes(value.toByteArray());
    }
    return toBytes(value.toString());
}

} // namespace

std::string QtProfile::readString(std::string_view name, std::string_view fallback) {
    const QVariant stored = settings_->value(key(name));
    return stored.isValid() ? bytesOf(stored) : std::string(fallback);
}

void QtProfile::writeString(std::string_view name, std::string_view value) {
    // Each start records what it nearly always recorded before: a value
    // that is there already costs no rewrite of the file (and its flush to
    // the disk) on the way to the first paint.
    const QVariant stored = settings_->value(key(name));
    if (stored.isValid() && bytesOf(stored) == value) {
        return;
    }
    settingsForWriting().setValue(key(name), storedValue(value));
}

int QtProfile::readInt(std::string_view name, int fallback) {
    bool ok = false;
    const int value = settings_->value(key(name), fallback).toInt(&ok);
    return ok ? value : fallback;
}

void QtProfile::writeInt(std::string_view name, int value) {
    bool ok = false;
    const QVariant stored = settings_->value(key(name));
    if (stored.isValid() && stored.toInt(&ok) == value && ok) {
        return;
    }
    settingsForWriting().setValue(key(name), value);
}

std::optional<ProfileFailure> QtProfile::checkWrites() {
    // Only what is pending is written: a start that records nothing new
    // costs no write here.
    if (pending_) {
        pending_ = false;
        settings_->sync();
    }
    if (settings_->status() == QSettings::NoError && settings_->isWritable()) {
        return std::nullopt;
    }
    // QSettings says only that it failed; the file system says why.
    const QByteArray folder = QFile::encodeName(folderOf(programVersion));
    const QByteArray file = QFile::encodeName(fileOf(programVersion));
    ProfileFailure failure{file.toStdString(), {}};
    std::error_code error;
    std::filesystem::create_directories(folder.toStdString(), error);
    if (error) {
        failure.reason = error.message();
    } else if ((::access(file.constData(), F_OK) == 0 && ::access(file.constData(), W_OK) != 0) ||
               ::access(folder.constData(), W_OK) != 0) {
        failure.reason = std::strerror(errno);
    }
    return failure;
}

std::string QtProfile::readOlderString(int version, std::string_view name) {
    if (version <= 0 || version >= programVersion || !QFile::exists(fileOf(version))) {
        return {};
    }
    const QSettings settings(fileOf(version), QSettings::IniFormat);
    return bytesOf(settings.value(key(name)));
}

} // namespace tarvo
