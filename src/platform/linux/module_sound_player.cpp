#include "platform/linux/module_sound_player.hpp"

#include "qt/qt_text.hpp"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <cstdio>

namespace tarvo {

namespace {

using MakePlayer = SoundPlayer* (*)();

} // namespace

ModuleSoundPlayer::ModuleSoundPlayer(QStringList folders) : folders_(std::move(folders)) {}

// The module stays loaded to the end of the process: the player's code is
// in it.
ModuleSoundPlayer::~ModuleSoundPlayer() = default;

QStringList ModuleSoundPlayer::defaultFolders() {
    QStringList folders;
    if (QCoreApplication::instance() != nullptr) {
        folders.append(QCoreApplication::applicationDirPath());
    }
#ifdef TARVO_SOUND_MODULE_DIR
    folders.append(QStringLiteral(TARVO_SOUND_MODULE_DIR));
#endif
    return folders;
}

QString ModuleSoundPlayer::moduleFileName() {
    return QStringLiteral("tarvo-sound.so");
}

void ModuleSoundPlayer::load() {
    tried_ = true;
    QString problem =
        QStringLiteral("no %1 in %2").arg(moduleFileName(), folders_.join(QStringLiteral(", ")));
    for (const QString& folder : folders_) {
        const QString path = folder + QLatin1Char('/') + moduleFileName();
        if (!QFileInfo(path).isFile()) {
            continue;
        }
        QLibrary module(path);
        const auto make = reinterpret_cast<MakePlayer>(module.resolve("tarvo_make_sound_player"));
        if (make == nullptr) {
            problem = module.errorString();
            continue;
        }
        player_.reset(make());
        return;
    }
    std::fprintf(stderr, "tarvo: sounds are off: %s\n", toBytes(problem).c_str());
}

void ModuleSoundPlayer::play(const std::string& file, bool synchronous) {
    // Only a file worth playing loads the module.
    if (!tried_ && QFileInfo(toQString(file)).isFile()) {
        load();
    }
    if (player_) {
        player_->play(file, synchronous);
    }
}

} // namespace tarvo
