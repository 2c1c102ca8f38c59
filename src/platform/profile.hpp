#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

// The version of the program, in its profile's name and its messages.
inline constexpr int programVersion = 9;

// Why the profile cannot keep what is written to it: its file, and the
// reason (empty when none is known).
struct ProfileFailure {
    std::string file;
    std::string reason;
};

// The per-user values the program keeps outside its configurations, in the
// "Settings" section of this version's profile.
class Profile {
public:
    virtual ~Profile() = default;

    virtual std::string readString(std::string_view name, std::string_view fallback = {}) = 0;
    virtual void writeString(std::string_view name, std::string_view value) = 0;
    virtual int readInt(std::string_view name, int fallback) = 0;
    virtual void writeInt(std::string_view name, int value) = 0;
    // A value that version `version` (1-8) of the program kept; empty when
    // there is none.
    virtual std::string readOlderString(int version, std::string_view name) = 0;
    // Writes out what was written so far, and says why it cannot keep it
    // when it cannot; nothing when it can.
    virtual std::optional<ProfileFailure> checkWrites() { return std::nullopt; }
};

} // namespace tarvo
