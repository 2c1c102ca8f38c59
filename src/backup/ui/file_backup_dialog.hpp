#pragma once

#include "backup/file_backup_form.hpp"

#include <QDialog>
#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace tarvo {

// " File Backup": files and folders dropped on it are copied below the
// backup root. The copy runs on a thread of its own; the dialog follows it
// on a timer and stays responsive meanwhile.
class CFileBackupDlg final : public QDialog {
    Q_OBJECT
public:
    // `exitProgram` is the menu's Exit: it runs once the dialog has closed.
    CFileBackupDlg(FileBackupForm& form, std::function<void()> exitProgram, QWidget* parent);
    ~CFileBackupDlg() override;

    void reject() override;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void backUp(const std::string& path);
    void follow();
    void showView(const FileBackupForm::View& view);
    void setRunning(bool running);

    FileBackupForm& form_;
    std::function<void()> exitProgram_;
    QLabel* counter_;
    QLineEdit* source_;
    QLineEdit* destination_;
    QCheckBox* copyFiles_;
    QCheckBox* subFolders_;
    QProgressBar* progress_;
    QPushButton* enable_;
    QPushButton* cancel_;
    QAction* setRoot_;
    QAction* showRoot_;
    QTimer* poll_;
    bool closeAfterRun_ = false;
};

} // namespace tarvo
