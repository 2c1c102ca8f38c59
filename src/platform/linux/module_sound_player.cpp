#include "platform/linux/module_sound_player.hpp"

#include "model/files.hpp"
#include "qt/qt_text.hpp"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <cstdio>

namespace tarvo {

namespace {

using MakePlayer = SoundPlayer* (*)();
using ThreadEnds = void (*)();

struct Loaded {
    std::unique_ptr<SoundPlayer> player;
    // What the loading thread calls before it ends; null without a module.
    ThreadEnds threadEnds = nullptr;
};

// The module's player from the first folder that has one; no player, said on
// standard error, when none has.
Loaded loadFrom(const QStringList& folders) {
    QString problem =
        QStringLiteral("no %1 in %2")
            .arg(ModuleSoundPlayer::moduleFileName(), folders.join(QStringLiteral(", ")));
    for (const QString& folder : folders) {
        const QString path = folder + QLatin1Char('/') + ModuleSoundPlayer::moduleFileName();
        if (!QFileInfo(path).isFile()) {
            continue;
        }
        QLibrary module(path);
        const auto make = reinterpret_cast<MakePlayer>(module.resolve("tarvo_make_sound_player"));
        if (make == nullptr) {
            problem = module.errorString();
            continue;
        }
        return {std::unique_ptr<SoundPlayer>(make()),
                reinterpret_cast<ThreadEnds>(module.resolve("tarvo_sound_thread_ends"))};
    }
    std::fprintf(stderr, "tarvo: sounds are off: %s\n", toBytes(problem).c_str());
    return {};
}

} // namespace

ModuleSoundPlayer::ModuleSoundPlayer(QStringList folders) : folders_(std::move(folders)) {}

// The module stays loaded to the end of the process: the player's code is
// in it.
ModuleSoundPlayer::~ModuleSoundPlayer() {
    if (loader_.joinable()) {
        loader_.join();
    }
}

QStringList ModuleSoundPlayer::defaultFolders() {
    QStringList folders;
    if (QCoreApplication::instance() != nullptr) {
        folders.append(QCoreApplication::applicationDirPath());
    }
    return folders;
}

QString ModuleSoundPlayer::moduleFileName() {
    return QStringLiteral("tarvo-sound.so");
}

bool ModuleSoundPlayer::isLoaded() const {
    const std::lock_guard lock(mutex_);
    return player_ != nullptr;
}

bool ModuleSoundPlayer::wasTried() const {
    const std::lock_guard lock(mutex_);
    return tried_;
}

void ModuleSoundPlayer::prepare() {
    const std::lock_guard lock(mutex_);
    startLoading();
}

void ModuleSoundPlayer::waitUntilReady() {
    std::unique_lock lock(mutex_);
    loaded_.wait(lock, [this] { return !tried_ || done_; });
}

void ModuleSoundPlayer::startLoading() {
    if (tried_) {
        return;
    }
    tried_ = true;
    loader_ = std::thread([this] { load(); });
}

void ModuleSoundPlayer::load() {
    Loaded loaded = loadFrom(folders_);
    if (loaded.player) {
        // Opens the device, which takes as long as loading.
        loaded.player->prepare();
    }
    const std::lock_guard lock(mutex_);
    player_ = std::move(loaded.player);
    done_ = true;
    if (const std::optional<std::string> due = waiting_.take(WaitingSound::Clock::now())) {
        if (player_) {
            player_->play(*due, false);
        }
    }
    if (loaded.threadEnds != nullptr) {
        loaded.threadEnds();
    }
    loaded_.notify_all();
}

void ModuleSoundPlayer::play(const std::string& file, bool synchronous) {
    request(file, synchronous, false);
}

void ModuleSoundPlayer::playClick(const std::string& file, bool synchronous) {
    request(file, synchronous, true);
}

void ModuleSoundPlayer::request(const std::string& file, bool synchronous, bool click) {
    // Only a file worth playing loads the module.
    if (!files::isRegularFile(file)) {
        return;
    }
    std::unique_lock lock(mutex_);
    startLoading();
    if (!done_) {
        if (!synchronous) {
            waiting_.ask(file, click, WaitingSound::Clock::now());
            return;
        }
        // Its caller waits for the sound's end anyway.
        loaded_.wait(lock, [this] { return done_; });
    }
    if (player_) {
        player_->play(file, synchronous);
    }
}

} // namespace tarvo
