#pragma once

#include <string>
#include <string_view>

namespace tarvo {

// The version of the program, in its profile's name and its messages.
inline constexpr int programVersion = 9;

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
};

} // namespace tarvo
