#pragma once

#include "model/ui.hpp"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace tarvo {

// The core's user interface as Qt dialogs over the main window.
class QtUi final : public Ui {
public:
    QtUi();
    ~QtUi() override;
    QtUi(const QtUi&) = delete;
    QtUi& operator=(const QtUi&) = delete;

    void setParentWindow(QWidget* window) { parent_ = window; }

    // From now on no one answers: every box returns its unattended answer
    // (a file box and a value input their Cancel) at once, without showing,
    // and the boxes and dialogs open now are closed as if cancelled, so
    // their callers go on, as is every dialog and popup shown later. For a
    // program asked to end by a signal.
    void setUnattended();
    bool unattended() const override { return unattended_; }
    // To standard error.
    void logUnattended(std::string_view line) override;
    // Rejects every modal dialog shown and closes every popup menu, each of
    // which runs an event loop of its own.
    static void closeModalWindows();

    MessageResult showMessage(const Message& message) override;
    int choose(const Choice& choice) override;
    std::optional<std::string> chooseFile(const FileBox& box) override;
    FilesChoice chooseFiles(const FileBox& box) override;
    std::optional<std::string> chooseFolder(const FolderBox& box) override;
    std::optional<std::string> askValue(const ValueInput& input) override;
    void setWaitCursor(bool waiting) override;

    // "Label (*.a)|*.a|Other (*.b)|*.b|" as Qt's ";;"-separated filters.
    static QString qtFilter(const std::string& filter);

private:
    // The bytes of a path a file box chose; nothing, after saying why, when
    // they cannot be told.
    std::optional<std::string> chosenBytes(const QString& path);
    QPointer<QWidget> parent_;
    int waitDepth_ = 0;
    bool unattended_ = false;
    // While unattended: what closes each dialog and popup as it shows.
    std::unique_ptr<QObject> closeAsShown_;
};

} // namespace tarvo
