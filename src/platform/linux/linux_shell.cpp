#include "platform/linux/linux_shell.hpp"

#include "model/files.hpp"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace tarvo {

namespace {
QString text(const std::string& value) {
    return QString::fromLocal8Bit(value.data(), static_cast<qsizetype>(value.size()));
}

bool isAddress(const std::string& target) {
    return target.find("://") != std::string::npos || target.rfind("mailto:", 0) == 0;
}
} // namespace

std::optional<ResolvedLink> LinuxShell::resolveLink(const std::string&) {
    // Desktop entries are read here once launching lands; until then a
    // shortcut stays a document.
    return std::nullopt;
}

int LinuxShell::open(const std::string& target, const std::string& parameters,
                     const std::string& directory, ShowCommand) {
    if (target.empty()) {
        return openResult::fileNotFound;
    }
    if (!isAddress(target) && !files::exists(target)) {
        const QFileInfo info(text(target));
        return info.dir().exists() ? openResult::fileNotFound : openResult::pathNotFound;
    }
    if (files::isExecutableFile(target)) {
        const bool started = QProcess::startDetached(
            text(target), QProcess::splitCommand(text(parameters)), text(directory));
        return started ? openResult::started : openResult::notExecutable;
    }
    const bool opened =
        QProcess::startDetached(QStringLiteral("xdg-open"), QStringList{text(target)});
    return opened ? openResult::started : openResult::noAssociation;
}

} // namespace tarvo
