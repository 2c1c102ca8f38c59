// The File Backup dialog, offscreen, on real folders: a folder dropped on it
// is copied below the root while the window goes on answering, the run's
// failures are reported at its end, and Cancel stops a long run.

#include "backup/ui/file_backup_dialog.hpp"
#include "qt/qt_text.hpp"
#include "support/fakes.hpp"
#include "ui/widgets.hpp"

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using tarvo::test::pushButton;

// Runs the dialog on real files, with a fake message interface that records what would be shown.
// Each test starts from its own Setup, which turns backup on and names a root folder, then makes
// the form before the dialog that uses it. A drop, or a path given to the form, sets off the copy.
// The copy goes on while events are handled, so the tests wait for the counter, the progress bar
// or the closing of the dialog before they look at the copied files.
struct Setup {
    // Has to stay the first member: sounds and root are initialised from it, and members are
    // initialised in the order of their declaration.
    tarvo::test::Fixture f;
    tarvo::ActionSounds sounds{f.state, nullptr};
    std::string root = f.dir.makeFolder("backup");
    Setup() {
        f.state.settings.FileBackupEnabled = true;
        f.state.settings.FileBackupRootDir = root;
    }
};

// Plays a drop in the order Qt delivers it: the enter event, which the dialog must accept, then
// the drop. Both events point to the local mime data, which lives long enough because sendEvent
// returns only after the event is handled.
void drop(QWidget& dialog, const std::string& path) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    const QPoint at = dialog.rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &dropped);
}

// The counter: the label whose text the run writes.
QLabel* counter(QWidget& dialog) {
    // Found by its accessible name, since its text is empty at first and changes with the run.
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->accessibleName() == QStringLiteral("Files handled")) {
            return label;
        }
    }
    return nullptr;
}

} // namespace

class FileBackupDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void copiesADroppedFolderAndReportsItsFailures() {
        Setup s;
        const std::string source = s.f.dir.makeFolder("papers");
        s.f.dir.write("papers/a.txt", "alpha");
        s.f.dir.write("papers/sub/b.txt", "beta");
        s.f.dir.write("papers/blocked/c.txt", "gamma");
        // The source path is joined to the root as it stands, so with a root of /r the copy of
        // /x/papers/a.txt is looked for at /r/x/papers/a.txt.
        fs::create_directories(s.root + source);
        // A plain file takes the name that the copy needs for a folder, so neither the folder
        // "blocked" nor c.txt inside it can be copied.
        std::ofstream(s.root + source + "/blocked") << "a file where a folder goes";

        tarvo::FileBackupForm form(s.f.state, s.f.ui, s.sounds);
        tarvo::CFileBackupDlg dialog(form, {}, nullptr);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral(" File Backup"));
        QVERIFY(pushButton(dialog, QStringLiteral("File Backup Enabled")));
        QLabel* count = counter(dialog);
        QVERIFY(count);
        QCOMPARE(count->text(), QString());

        drop(dialog, source);
        // Folders count as items too: papers, sub, a.txt and b.txt are the 4 copied, blocked and
        // c.txt the 2 failed. Together they are the 6 items of the message below.
        QTRY_COMPARE(count->text(), QStringLiteral("4 Files Copied, 2 Failed"));
        QCOMPARE(tarvo::test::readFile(s.root + source + "/a.txt"), std::string("alpha"));
        QCOMPARE(tarvo::test::readFile(s.root + source + "/sub/b.txt"), std::string("beta"));
        // One message at the end covers both failures.
        QCOMPARE(s.f.captions(), std::vector<std::string>{"Backup Incomplete"});
        QVERIFY(QString::fromStdString(s.f.ui.shown[0].message.text)
                    .startsWith(QStringLiteral("2 of the 6 items were not backed up:")));
        // The check boxes are back in place of the progress bar.
        QVERIFY(!dialog.findChild<QProgressBar*>()->isVisible());
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
            QVERIFY(box->isVisible() && box->isEnabled());
        }
        // Every control has a name a screen reader reads and its F1 help.
        for (QWidget* w : dialog.findChildren<QWidget*>()) {
            if (qobject_cast<QLineEdit*>(w) || qobject_cast<QProgressBar*>(w)) {
                QVERIFY(!w->accessibleName().isEmpty());
            }
            if (qobject_cast<QLineEdit*>(w) || qobject_cast<QProgressBar*>(w) ||
                qobject_cast<QPushButton*>(w) || qobject_cast<QCheckBox*>(w)) {
                QVERIFY2(!w->whatsThis().isEmpty(), qPrintable(w->objectName()));
            }
        }
        QCOMPARE(count->whatsThis(), tarvo::toQString(tarvo::FileBackupForm::controlHelp(
                                         tarvo::FileBackupForm::Control::Counter)));
    }

    void cancelStopsALongRunBetweenFiles() {
        Setup s;
        const std::string source = s.f.dir.makeFolder("many");
        // Enough files for the run to be still going when the test first sees progress; the checks
        // before the click need to catch it midway.
        constexpr int files = 20000;
        const std::string bytes(4096, 'x');
        for (int i = 0; i < files; ++i) {
            std::ofstream(source + "/" + std::to_string(i) + ".dat") << bytes;
        }
        tarvo::FileBackupForm form(s.f.state, s.f.ui, s.sounds);
        tarvo::CFileBackupDlg dialog(form, {}, nullptr);
        dialog.show();
        auto* progress = dialog.findChild<QProgressBar*>();
        QPushButton* cancel = pushButton(dialog, QStringLiteral("Cancel"));
        QVERIFY(progress && cancel);

        drop(dialog, source);
        // The window answers while the copy goes on: its progress moves.
        QTRY_VERIFY_WITH_TIMEOUT(progress->isVisible() && progress->value() > 1, 60000);
        // The source folder is an item as well, so the maximum is 20000 + 1 = 20001.
        QCOMPARE(progress->maximum(), files + 1);
        QVERIFY(progress->value() < progress->maximum());
        cancel->click();
        QVERIFY(dialog.isVisible()); // Cancel stops the run; the dialog stays
        QLabel* count = counter(dialog);
        // The run ends between two files and not within the click, so the text is awaited.
        QTRY_VERIFY(count->text().startsWith(QStringLiteral("Stopped: ")));
        QVERIFY(!form.running());
        std::size_t copied = 0;
        for (const auto& entry : fs::directory_iterator(s.root + source)) {
            QCOMPARE(entry.file_size(), bytes.size()); // whole files only
            ++copied;
        }
        QVERIFY(copied > 0 && copied < files);
        // The loop counted files only, while the dialog counts the folder too. With 500 files
        // copied the text is "Stopped: 501 of 20001 Files Copied".
        QCOMPARE(count->text(),
                 QStringLiteral("Stopped: %1 of %2 Files Copied").arg(copied + 1).arg(files + 1));
        // A run stopped by the user brings up no message.
        QVERIFY(s.f.ui.shown.empty());
        // Idle, Cancel closes the dialog.
        cancel->click();
        QVERIFY(!dialog.isVisible());
    }

    void aPathGivenAtTheStartIsBackedUpAndTheDialogCloses() {
        Setup s;
        const std::string file = s.f.dir.write("notes.txt", "notes");
        // Nothing is dropped in this test: the form gets the path itself, and the dialog closes
        // when the run is over.
        tarvo::FileBackupForm form(s.f.state, s.f.ui, s.sounds, file, true);
        tarvo::CFileBackupDlg dialog(form, {}, nullptr);
        dialog.show();
        // This wait has to come after show(), because a dialog not yet shown is not visible either
        // and would end it at once.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 10000);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(tarvo::test::readFile(s.root + file), std::string("notes"));
    }
};

QTEST_MAIN(FileBackupDialogTest)
#include "file_backup_dialog_test.moc"
