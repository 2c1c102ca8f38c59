#pragma once

#include "model/key_chord.hpp"

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>
#include <vector>

namespace tarvo {

// A key taken from every program on the X server (a passive grab on the
// root window, through the X11 connection Qt has): its press reaches this
// program whichever window has the keyboard. Elsewhere (Wayland, offscreen)
// there is no such key.
class GlobalKey final : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit GlobalKey(QObject* parent = nullptr);
    ~GlobalKey() override;
    GlobalKey(const GlobalKey&) = delete;
    GlobalKey& operator=(const GlobalKey&) = delete;

    // Takes the chord, giving back the one taken before. Taken with Caps Lock
    // and Num Lock on or off alike; when another program holds any of those,
    // none is kept.
    KeyGrab grab(const KeyChord& chord);
    void release();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

Q_SIGNALS:
    void pressed();

private:
    struct Grab {
        std::uint8_t keycode;
        std::uint16_t modifiers;
    };
    std::vector<Grab> grabs_;
    std::uint32_t root_ = 0;
};

} // namespace tarvo
