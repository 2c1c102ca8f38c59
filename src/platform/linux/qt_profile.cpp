#include "platform/linux/qt_profile.hpp"

#include "platform/linux/qt_text.hpp"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace tarvo {

namespace {

QString fileOf(int version) {
    return QtProfile::folderOf(version) + QStringLiteral("/Tarvo.ini");
}

QString key(std::string_view name) {
    return QStringLiteral("Settings/") + toQString(name);
}

} // namespace

QtProfile::QtProfile() : file_(fileOf(programVersion)) {}

QString QtProfile::folderOf(int version) {
    QString home = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (home.isEmpty()) {
        home = QDir::homePath() + QStringLiteral("/.config");
    }
    return home + QStringLiteral("/Norvane Software/Tarvo/%1.0").arg(version);
}

std::string QtProfile::readString(std::string_view name, std::string_view fallback) {
    const QSettings settings(file_, QSettings::IniFormat);
    return toBytes(settings.value(key(name), toQString(fallback)).toString());
}

void QtProfile::writeString(std::string_view name, std::string_view value) {
    QDir().mkpath(folderOf(programVersion));
    QSettings settings(file_, QSettings::IniFormat);
    settings.setValue(key(name), toQString(value));
}

int QtProfile::readInt(std::string_view name, int fallback) {
    const QSettings settings(file_, QSettings::IniFormat);
    bool ok = false;
    const int value = settings.value(key(name), fallback).toInt(&ok);
    return ok ? value : fallback;
}

void QtProfile::writeInt(std::string_view name, int value) {
    QDir().mkpath(folderOf(programVersion));
    QSettings settings(file_, QSettings::IniFormat);
    settings.setValue(key(name), value);
}

std::string QtProfile::readOlderString(int version, std::string_view name) {
    if (version <= 0 || version >= programVersion || !QFile::exists(fileOf(version))) {
        return {};
    }
    const QSettings settings(fileOf(version), QSettings::IniFormat);
    return toBytes(settings.value(key(name)).toString());
}

} // namespace tarvo
