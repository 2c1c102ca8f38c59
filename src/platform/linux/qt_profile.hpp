#pragma once

#include "platform/profile.hpp"

#include <QString>
#include <memory>

class QSettings;

namespace tarvo {

// The profile as one INI file per program version, under
// $XDG_CONFIG_HOME/Norvane Software/Tarvo/<n>.0/ (~/.config when unset).
// The file is read once; what is written reaches it when the event loop
// next runs, and at the latest when the object goes.
class QtProfile final : public Profile {
public:
    QtProfile();
    ~QtProfile() override;
    QtProfile(const QtProfile&) = delete;
    QtProfile& operator=(const QtProfile&) = delete;
    // The folder of version `version`'s profile.
    static QString folderOf(int version);

    std::string readString(std::string_view name, std::string_view fallback) override;
    void writeString(std::string_view name, std::string_view value) override;
    int readInt(std::string_view name, int fallback) override;
    void writeInt(std::string_view name, int value) override;
    std::string readOlderString(int version, std::string_view name) override;
    std::optional<ProfileFailure> checkWrites() override;

private:
    QSettings& settingsForWriting();

    std::unique_ptr<QSettings> settings_;
    bool folderMade_ = false;
    bool pending_ = false;
};

} // namespace tarvo
