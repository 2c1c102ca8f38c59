#pragma once

#include "options/waiting_sound.hpp"
#include "platform/sound_player.hpp"

#include <QStringList>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace tarvo {

// The sound player of the sound module. The module is loaded, and the sound
// device opened, on a thread of its own: from prepare(), or else with the
// first sound that has a file to play. A sound asked for meanwhile waits for
// it (see WaitingSound); a synchronous one waits and plays. The module is
// looked for in each of `folders` in turn; without it the program is silent,
// and says so once on standard error.
class ModuleSoundPlayer final : public SoundPlayer {
public:
    explicit ModuleSoundPlayer(QStringList folders = defaultFolders());
    ~ModuleSoundPlayer() override;
    ModuleSoundPlayer(const ModuleSoundPlayer&) = delete;
    ModuleSoundPlayer& operator=(const ModuleSoundPlayer&) = delete;

    // The program's own folder: the build tree, or <libexecdir>/tarvo installed.
    static QStringList defaultFolders();
    // The module's file name within a folder.
    static QString moduleFileName();

    void play(const std::string& file, bool synchronous) override;
    void playClick(const std::string& file, bool synchronous) override;
    void prepare() override;

    // Waits until loading, once started, has ended.
    void waitUntilReady();
    // Whether the module has been loaded and gave a player.
    bool isLoaded() const;
    // Whether loading has been started.
    bool wasTried() const;

private:
    void request(const std::string& file, bool synchronous, bool click);
    // With mutex_ held.
    void startLoading();
    // On the loading thread.
    void load();

    const QStringList folders_;
    mutable std::mutex mutex_;
    std::condition_variable loaded_;
    bool tried_ = false;
    bool done_ = false;
    std::unique_ptr<SoundPlayer> player_;
    WaitingSound waiting_;
    std::thread loader_;
};

} // namespace tarvo
