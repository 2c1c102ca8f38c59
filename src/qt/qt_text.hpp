#pragma once

#include "model/text.hpp"

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <string_view>

class QUrl;

namespace tarvo {

// The program keeps text and file names as bytes; Qt keeps QStrings. Every
// conversion between the two goes through these.

// Bytes for the screen: UTF-8 as text, a byte that is none shown as "\xHH".
// Never a way to name a file: a QString cannot hold such a name.
inline QString toQString(std::string_view bytes) {
    if (isValidUtf8(bytes)) {
        return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    const std::string shown = escapeUndecodable(bytes);
    return QString::fromUtf8(shown.data(), static_cast<qsizetype>(shown.size()));
}

// Text the user typed or Qt made, as UTF-8 bytes.
inline std::string toBytes(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

inline std::string toBytes(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// The bytes of a path that a Qt widget (a file dialog) gives as text. Qt
// reads a name that is not UTF-8 with a replacement character for each bad
// byte, so such a path is looked for on the disk, folder by folder: the one
// entry whose name Qt reads as the chosen one is taken, or the text's own
// bytes when no entry is (a new name). Nothing when more than one entry reads
// as it ("caf\xe9" and "caf\xef\xbf\xbd" both read "caf\uFFFD"): the name
// cannot be told apart, and no other file may be taken for it.
std::optional<std::string> chosenPath(const QString& path);

// The bytes of a dropped local file's address ("file:///caf%E9"), taken from
// its encoded form, which keeps them; nothing when it is no local file.
std::optional<std::string> droppedPath(const QUrl& url);

} // namespace tarvo
