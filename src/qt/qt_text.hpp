#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tarvo {

// The program keeps text as bytes in the local 8-bit encoding; Qt keeps
// QStrings. Every conversion between the two goes through these.
inline QString toQString(std::string_view bytes) {
    return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline std::string toBytes(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

} // namespace tarvo
