// The download notes dialog in the program: opened from the button menu,
// edited, saved into the configuration file, and left unchanged by Cancel.

#include "app/ui/main_frame.hpp"
#include "edit/ui/download_data_dialog.hpp"
#include "ui/program.hpp"
#include "view/ui/tarvo_view.hpp"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using tarvo::DownloadDataForm;
using tarvo::test::findAction;
using tarvo::test::Program;
using tarvo::test::pushButton;
using tarvo::test::Steps;

// Runs the dialog inside the whole program, on a configuration with one button, and checks the
// widgets, the notes in the model and the file written on closing. Each visit goes through
// openDialog, which right-clicks the button, triggers the menu entry and hands the open dialog to
// a callback. The first callback copies what it sees into locals that are compared once the dialog
// has gone. The second visit expects the notes just as the first one saved them, so their order
// matters.
QByteArray configuration() {
    return "TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\n"
           "BUTTONS\r\nCATEGORY Work\r\nBUTTON 1 /bin/sh\r\nNAME Shell\r\n"
           "ZIP_FILE_NAME shell.zip\r\nAUTHOR_URL https://example.org/\r\n"
           "SHAREWARE_SITE The Archive\r\nend\r\n";
}

QString q(std::string_view text) {
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The edit a screen reader calls by that label.
QLineEdit* edit(QWidget* dialog, DownloadDataForm::Field field) {
    for (QLineEdit* e : dialog->findChildren<QLineEdit*>()) {
        if (e->accessibleName() == q(DownloadDataForm::label(field))) {
            return e;
        }
    }
    return nullptr;
}

// Every control explains itself on F1 and has a name a screen reader reads.
bool everyControlIsExplainedAndNamed(QWidget* dialog) {
    // findChildren goes through all descendants, so controls nested in inner containers are
    // checked too.
    for (QWidget* control : dialog->findChildren<QWidget*>()) {
        auto* button = qobject_cast<QAbstractButton*>(control);
        auto* field = qobject_cast<QLineEdit*>(control);
        if (!button && !field) {
            continue;
        }
        // A button may go by its visible text, while a line edit needs an accessible name in every
        // case. A button reading "&Save" passes once it has its help text; one without text needs
        // an accessible name as well.
        if (control->whatsThis().isEmpty() || (field && control->accessibleName().isEmpty()) ||
            (button && control->accessibleName().isEmpty() && button->text().isEmpty())) {
            return false;
        }
    }
    return true;
}

} // namespace

class DownloadDataDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void editsSavesAndCancelsFromTheButtonMenu() {
        QTemporaryDir folder;
        QTemporaryDir profileHome;
        QVERIFY(tarvo::test::useKnownUser(folder, profileHome, configuration()));
        Program program(folder.path());
        tarvo::CTarvoApp& app = program.app;
        tarvo::test::startLoaded(app);
        QVERIFY(QTest::qWaitForWindowExposed(app.mainFrame()));
        using Field = DownloadDataForm::Field;

        // Step by step in the dialog, each check recorded for after it closed.
        const auto openDialog = [&](const std::function<void(QWidget*)>& inDialog) {
            // Made before the click below, because the menu and the dialog may run event loops of
            // their own inside it, and whatever acts on them has to be in place by then.
            Steps steps(Steps::Windows::PopupsFirst,
                        {[](QWidget* up) {
                             QAction* notes = findAction(up, QStringLiteral("Dow&nload Data..."));
                             QVERIFY(notes && notes->isEnabled());
                             // The menu is closed before the action is triggered, so the popup is
                             // out of the way when the dialog opens. trigger() works on the action
                             // itself and does not need the menu on screen.
                             up->close();
                             notes->trigger();
                         },
                         inDialog});
            QTest::mouseClick(app.view()->button(0), Qt::RightButton, {}, QPoint(5, 5));
            QTRY_VERIFY(steps.done());
            // Finished steps do not by themselves show that the dialog has closed, so its absence
            // is awaited before the caller looks at the model.
            QTRY_VERIFY(!QApplication::activeModalWidget());
        };

        QString title;
        // Each flag from here on starts as the opposite of what is expected below, so a callback
        // that never ran, or left early at a failed QVERIFY, cannot pass for a success.
        bool named = false;
        bool savedAtStart = true;
        bool savedAfterCase = true;
        bool savedAfterTyping = false;
        bool goDownloadEnabled = true;
        bool goAuthorEnabled = false;
        QString zip;
        openDialog([&](QWidget* up) {
            QVERIFY(qobject_cast<tarvo::CDownloadDataDlg*>(up));
            title = up->windowTitle();
            named = everyControlIsExplainedAndNamed(up);
            QPushButton* save = pushButton(up, QStringLiteral("&Save"));
            QVERIFY(save);
            // The three "saved" flags hold whether the Save button was enabled at that moment, not
            // whether anything was saved.
            savedAtStart = save->isEnabled();
            zip = edit(up, Field::ZipFile)->text();
            QPushButton* goAuthor = nullptr;
            QPushButton* goDownload = nullptr;
            for (QPushButton* b : up->findChildren<QPushButton*>()) {
                if (b->accessibleName() == q(DownloadDataForm::goAuthorUrlName)) {
                    goAuthor = b;
                } else if (b->accessibleName() == q(DownloadDataForm::goDownloadUrlName)) {
                    goDownload = b;
                }
            }
            QVERIFY(goAuthor && goDownload);
            // The configuration has an author URL and no download URL, so only the first of these
            // two buttons is expected to be enabled.
            goAuthorEnabled = goAuthor->isEnabled();
            goDownloadEnabled = goDownload->isEnabled();

            QLineEdit* zipEdit = edit(up, Field::ZipFile);
            // With all selected, the typed text replaces "shell.zip" instead of adding to it. It
            // differs in case only, which must leave Save disabled; the version typed next is what
            // enables it.
            zipEdit->selectAll();
            QTest::keyClicks(zipEdit, QStringLiteral("SHELL.ZIP"));
            savedAfterCase = save->isEnabled();
            QTest::keyClicks(edit(up, Field::Version), QStringLiteral("5.2"));
            savedAfterTyping = save->isEnabled();
            save->click();
        });
        QCOMPARE(title, QStringLiteral("Application/File Download Data"));
        QVERIFY(named);
        QCOMPARE(zip, QStringLiteral("shell.zip"));
        QVERIFY(!savedAtStart);
        QVERIFY(goAuthorEnabled);
        QVERIFY(!goDownloadEnabled);
        QVERIFY(!savedAfterCase);
        QVERIFY(savedAfterTyping);
        // Save has changed the model only, which now counts as modified. The file is written when
        // the main window closes.
        QVERIFY(app.state().model.modified());
        QVERIFY(!app.state().modalDialogOpen);
        tarvo::DownloadInfo expected;
        // The capitals do not enable Save by themselves, but they are stored along with the
        // version.
        expected.zipFile = "SHELL.ZIP";
        expected.version = "5.2";
        expected.authorUrl = "https://example.org/";
        expected.downloadSite = "The Archive";
        QVERIFY(app.state().model.buttonAt(0, 0)->downloadInfo() == expected);

        // Edited and cancelled: the notes stay as saved.
        openDialog([&](QWidget* up) {
            QTest::keyClicks(edit(up, Field::Author), QStringLiteral("Someone"));
            pushButton(up, QStringLiteral("&Cancel"))->click();
        });
        QVERIFY(app.state().model.buttonAt(0, 0)->downloadInfo() == expected);

        // Closing saves the modified configuration, the site with it.
        app.mainFrame()->close();
        QFile saved(folder.filePath(QStringLiteral("Buttons.cfg")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray text = saved.readAll();
        // Matched as one run of text, which checks the order of the lines and their CRLF ends as
        // well as their presence. ZIP_FILE_VERSION, absent from the starting configuration, has
        // its place between the file name and the author URL.
        QVERIFY2(text.contains("ZIP_FILE_NAME SHELL.ZIP\r\nZIP_FILE_VERSION 5.2\r\n"
                               "AUTHOR_URL https://example.org/\r\nSHAREWARE_SITE The Archive\r\n"),
                 text.constData());
        QVERIFY(!text.contains("Someone"));
    }
};

QTEST_MAIN(DownloadDataDialogTest)
#include "download_data_dialog_test.moc"
