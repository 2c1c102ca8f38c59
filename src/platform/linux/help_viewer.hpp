#pragma once

#include "platform/help.hpp"

#include <QString>
#include <QUrl>
#include <memory>

class QTextBrowser;
class QWidget;

namespace tarvo {

// The program's help window: HTML topics compiled in under ":/help", one per
// context number (its number in hex, "1800e.html"), and the contents page
// "index.html", and the topics of the pages of a dialog by name. One window serves every call; it
// opens on the first call.
class HelpViewer final : public Help {
public:
    HelpViewer();
    ~HelpViewer() override;
    HelpViewer(const HelpViewer&) = delete;
    HelpViewer& operator=(const HelpViewer&) = delete;

    void showContents() override;
    void showTopic(int context) override;
    void showNamedTopic(std::string_view file) override;

    // The address of the contents page, and of the topic of a context number
    // (the contents page when there is no such topic).
    static QUrl contentsUrl();
    static QUrl topicUrl(int context);
    // The address of a topic by its file name; the contents page when there
    // is none of that name.
    static QUrl namedTopicUrl(std::string_view file);

    // The window and its browser; null until help was first shown.
    QWidget* window() const { return window_.get(); }
    QTextBrowser* browser() const { return browser_; }

private:
    void show(const QUrl& page);

    std::unique_ptr<QWidget> window_;
    QTextBrowser* browser_ = nullptr;
};

} // namespace tarvo
