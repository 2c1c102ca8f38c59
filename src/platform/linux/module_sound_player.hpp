#pragma once

#include "platform/sound_player.hpp"

#include <QStringList>
#include <memory>

namespace tarvo {

// The sound player of the sound module, loaded with the first sound that has
// a file to play. The module is looked for in each of `folders` in turn;
// without it the program is silent, and says so once on standard error.
class ModuleSoundPlayer final : public SoundPlayer {
public:
    explicit ModuleSoundPlayer(QStringList folders = defaultFolders());
    ~ModuleSoundPlayer() override;
    ModuleSoundPlayer(const ModuleSoundPlayer&) = delete;
    ModuleSoundPlayer& operator=(const ModuleSoundPlayer&) = delete;

    // The program's own folder (the build tree), then the installed one.
    static QStringList defaultFolders();
    // The module's file name within a folder.
    static QString moduleFileName();

    void play(const std::string& file, bool synchronous) override;

    // Whether the module has been loaded and gave a player.
    bool isLoaded() const { return player_ != nullptr; }
    // Whether loading has been tried.
    bool wasTried() const { return tried_; }

private:
    void load();

    QStringList folders_;
    bool tried_ = false;
    std::unique_ptr<SoundPlayer> player_;
};

} // namespace tarvo
