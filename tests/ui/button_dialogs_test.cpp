// The button dialogs wired to their rules: what is typed and clicked reaches
// the button, the saved configuration and, on Cancel, nothing.

#include "app/ui/value_input_dialog.hpp"
#include "edit/edit_fixture.hpp"
#include "edit/ui/button_dialogs.hpp"
#include "ui/widgets.hpp"
#include "view/launching.hpp"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QtTest>

namespace {
using tarvo::test::find;

// Every control explains itself on F1 or a right click.
bool everyControlHasHelp(QWidget& dialog) {
    // The search goes through all levels of children. Only buttons of any kind and line edits must
    // have a help text; labels and frames pass without one, and so would a dialog with no
    // controls.
    for (QWidget* control : dialog.findChildren<QWidget*>()) {
        if ((qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control)) &&
            control->whatsThis().isEmpty()) {
            return false;
        }
    }
    return true;
}

QString q(const std::string& text) {
    // Decodes with the locale's encoding, as paths from the fixture need, and stops at the first
    // null character.
    return QString::fromLocal8Bit(text.c_str());
}
} // namespace

// Each test builds its own EditFixture, so nothing carries over between them. The dialogs are not
// run with exec(): the tests click and type into them directly and then read result(). A form is
// declared before the dialog built on it and is therefore destroyed after it.
class ButtonDialogsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void propertiesEditTheButtonAndTheSavedConfiguration() {
        tarvo::test::EditFixture f;
        tarvo::Launcher launcher(f.state, f.services, f.sounds);
        // The fixture gives the button a second line of its own: "Shell" becomes "Shell\nline",
        // which is why a field reading "line" is looked for below.
        f.put(0, 3, "Shell");
        // Placing the button may have marked the model; cleared here, the mark checked at the end
        // can only come from the dialog.
        f.state.model.setModified(false);
        tarvo::ButtonPropertiesForm form(f.state, f.services, f.sounds, launcher,
                                         *f.state.model.buttonAt(0, 3), false, f.dir.path());
        tarvo::CButtonPropertiesDlg dialog(form, nullptr, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral(" Button Properties"));
        QVERIFY(everyControlHasHelp(dialog));

        auto* apply = find<QPushButton>(dialog, QStringLiteral("&Apply"));
        QVERIFY(apply && !apply->isEnabled());
        auto* line2 = find<QLineEdit>(dialog, QStringLiteral("line"));
        QVERIFY(line2);
        // With the old text selected the typing replaces it, giving "Now" and not "lineNow".
        line2->selectAll();
        QTest::keyClicks(line2, QStringLiteral("Now"));
        QVERIFY(apply->isEnabled());
        const auto edits = dialog.findChildren<QLineEdit*>();
        QLineEdit* parameters = nullptr;
        for (QLineEdit* edit : edits) {
            // The parameters field has no text to find it by, so it is picked as the empty one
            // that takes typing. This holds only while no other such field is empty.
            if (edit->text().isEmpty() && !edit->isReadOnly()) {
                parameters = edit;
            }
        }
        QVERIFY(parameters);
        QTest::keyClicks(parameters, QStringLiteral("-c true"));
        find<QRadioButton>(dialog, QStringLiteral("Minimized"))->click();

        // The sound: chosen through the file box, then playable.
        QToolButton* play = nullptr;
        // The play button is told from the other tool buttons by its help text, which the form
        // gives for each control.
        for (QToolButton* button : dialog.findChildren<QToolButton*>()) {
            if (button->whatsThis() == q(std::string(tarvo::ButtonPropertiesForm::helpText(
                                           tarvo::ButtonPropertiesForm::Control::SoundPlay)))) {
                play = button;
            }
        }
        QVERIFY(play && !play->isEnabled());
        const std::string sound = f.dir.write("tunes/ding.wav", "RIFF");
        // The file the fake file box will answer with; it has to be queued before the click that
        // opens the box.
        f.ui.files.push_back(sound);
        // More than one button reads "Browse...", and the last argument picks the one for the
        // sound.
        auto* soundBrowse = find<QPushButton>(dialog, QStringLiteral("Browse..."), 1);
        QVERIFY(soundBrowse);
        soundBrowse->click();
        QVERIFY(find<QLineEdit>(dialog, q(sound)));
        QVERIFY(play->isEnabled());
        // Forgets anything played so far, so the list compared below holds just what this click
        // played.
        f.player.played.clear();
        play->click();
        QCOMPARE(f.player.played, std::vector<std::string>{sound});

        // Apply also ends the dialog, with the same result as an OK.
        apply->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const tarvo::LaunchButton* b = f.state.model.buttonAt(0, 3);
        // Only the second line was typed over, so the first stays "Shell".
        QCOMPARE(b->buttonText(), std::string("Shell\\nNow"));
        QCOMPARE(b->parameters(), std::string("-c true"));
        // 3 is the mode that the Minimized choice stores.
        QCOMPARE(b->openMode(), 3);
        QCOMPARE(b->soundFile(), sound);
        QCOMPARE(b->launchCount(), 3); // the user's button, with its history
        QVERIFY(f.state.model.modified());
        const std::string saved = f.text();
        // The line break is saved as a backslash and an n, which keeps the whole text on one line
        // of the configuration.
        QVERIFY(saved.find("TEXT Shell\\nNow") != std::string::npos);
        QVERIFY(saved.find("PARAMETERS -c true") != std::string::npos);
        QVERIFY(saved.find("SOUND " + sound) != std::string::npos);
        QCOMPARE(f.state.undoLog.newest()->description, std::string("Change Button Properties"));
    }

    void propertiesOfASpecialFolderWithoutDateKeepItsName() {
        tarvo::test::EditFixture f;
        tarvo::Launcher launcher(f.state, f.services, f.sounds);
        // Without a creation date there is nothing to show beside "Created", so the label has to
        // go as well.
        f.put(0, 0, "Printers")->setCreatedDate("");
        tarvo::ButtonPropertiesForm form(f.state, f.services, f.sounds, launcher,
                                         *f.state.model.buttonAt(0, 0), false, f.dir.path());
        tarvo::CButtonPropertiesDlg dialog(form, nullptr, nullptr);
        QVERIFY(!find<QLineEdit>(dialog, QStringLiteral("Printers"))->isEnabled());
        // The dialog is not shown in this test, so isVisible() would be false for all its
        // children. isHidden() is true only for a widget that was itself hidden.
        QVERIFY(find<QLabel>(dialog, QStringLiteral("Created"))->isHidden());

        find<QPushButton>(dialog, QStringLiteral("&Cancel"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // A cancelled dialog leaves no entry that Undo could take back.
        QVERIFY(f.state.undoLog.empty());
    }

    // An address shows as an address, with its picture, in a slot and as a
    // favorites item.
    void propertiesOfAnAddressLabelItAndShowItsIcon() {
        tarvo::test::EditFixture f;
        tarvo::Launcher launcher(f.state, f.services, f.sounds);
        auto made = tarvo::LaunchButton::create(f.services, "https://example.org/",
                                                "https://example.org/", "", 0);
        made->setUrlTarget("https://example.org/");
        // The button moves into the model here, so the test goes on with the returned pointer and
        // no longer with made.
        const tarvo::LaunchButton* site = f.state.model.placeButton(0, 2, std::move(made));
        // The same button is shown both ways, so only the favorites flag differs between the two
        // rounds.
        for (const bool favorites : {false, true}) {
            tarvo::ButtonPropertiesForm form(f.state, f.services, f.sounds, launcher, *site,
                                             favorites, f.dir.path());
            tarvo::CButtonPropertiesDlg dialog(form, nullptr, nullptr);
            QVERIFY(find<QLabel>(dialog, QStringLiteral("Address:")));
            QVERIFY(!find<QLabel>(dialog, QStringLiteral("Exe File:")));
            QToolButton* icon = nullptr;
            for (QToolButton* button : dialog.findChildren<QToolButton*>()) {
                if (button->whatsThis() == q(std::string(tarvo::ButtonPropertiesForm::helpText(
                                               tarvo::ButtonPropertiesForm::Control::Icon)))) {
                    icon = button;
                }
            }
            QVERIFY(icon);
            const QImage picture = icon->icon().pixmap(icon->iconSize()).toImage();
            QVERIFY(!picture.isNull());
            // A picture can have a size and still be wholly transparent, which isNull() does not
            // notice. One pixel with some alpha is enough, and both loops stop at it.
            bool drawn = false;
            for (int y = 0; y < picture.height() && !drawn; ++y) {
                for (int x = 0; x < picture.width() && !drawn; ++x) {
                    drawn = qAlpha(picture.pixel(x, y)) != 0;
                }
            }
            QVERIFY2(drawn, favorites ? "a favorites item" : "a button");
        }
    }

    void textAppliesAsTypedAndCancelRestores() {
        tarvo::test::EditFixture f;
        f.put(0, 1, "Run");
        f.state.model.setModified(false);
        // Both rounds work on the same button, so the second, which looks for "Run" again, also
        // needs the first to have put the text back.
        for (const bool byEscape : {false, true}) {
            tarvo::ButtonTextForm form(f.state, 1);
            tarvo::CButtonTextDlg dialog(form, nullptr);
            QCOMPARE(dialog.windowTitle(), QStringLiteral(" Button Text"));
            QVERIFY(everyControlHasHelp(dialog));
            auto* line1 = find<QLineEdit>(dialog, QStringLiteral("Run"));
            // The first line comes up selected, so typing "Go" replaces "Run" instead of adding to
            // it.
            QVERIFY(line1 && line1->hasSelectedText());
            QTest::keyClicks(line1, QStringLiteral("Go"));
            // The model already has the new text while the dialog is open, so Cancel has to
            // restore the old one and not merely drop the typing.
            QCOMPARE(f.state.model.buttonAt(0, 1)->buttonText(), std::string("Go\\nline"));
            // Typing has its own redraws; cleared here, the list shows that cancelling redraws
            // slot 1 once and nothing else.
            f.events.redrawn.clear();

            if (byEscape) {
                QTest::keyClick(&dialog, Qt::Key_Escape);
            } else {
                find<QPushButton>(dialog, QStringLiteral("&Cancel"))->click();
            }
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
            QCOMPARE(f.state.model.buttonAt(0, 1)->buttonText(), std::string("Run\\nline"));
            QCOMPARE(f.events.redrawn, std::vector<int>{1});
        }

        // OK keeps what was typed.
        tarvo::ButtonTextForm form(f.state, 1);
        tarvo::CButtonTextDlg dialog(form, nullptr);
        // The second line is not selected, so the key adds to its end and "line" becomes "lines".
        QTest::keyClicks(find<QLineEdit>(dialog, QStringLiteral("line")), QStringLiteral("s"));
        find<QPushButton>(dialog, QStringLiteral("&OK"))->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(f.state.model.buttonAt(0, 1)->buttonText(), std::string("Run\\nlines"));
        QVERIFY(f.text().find("TEXT Run\\nlines") != std::string::npos);
    }

    // The suggested text is taken as it stands: OK is the default button,
    // enabled before anything is typed, and Return in either line presses it.
    void textTakesTheTextAsItStandsOnReturn() {
        tarvo::test::EditFixture f;
        f.put(0, 1, "Run");
        f.state.settings.TextOnButtons = 2;
        for (const QString& line : {QStringLiteral("Run"), QStringLiteral("line")}) {
            tarvo::ButtonTextForm form(f.state, 1);
            tarvo::CButtonTextDlg dialog(form, nullptr);
            // The dialog is shown because keyboard focus and the default button count only in a
            // window that is up.
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            auto* ok = find<QPushButton>(dialog, QStringLiteral("&OK"));
            QVERIFY(ok && ok->isEnabled() && ok->isDefault());
            auto* edit = find<QLineEdit>(dialog, line);
            QVERIFY(edit);
            edit->setFocus();
            // The key goes to the line and not to the button: a QLineEdit passes Return on to its
            // dialog, which presses the default button.
            QTest::keyClick(edit, Qt::Key_Return);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(dialog.isHidden());
            QCOMPARE(f.state.model.buttonAt(0, 1)->buttonText(), std::string("Run\\nline"));
        }
    }

    // The Directory field shows it takes no typing; a long target keeps its
    // start and its end in sight, and shows the whole path as its tip.
    void propertiesShowWhatCanBeTypedAndTheWholeTarget() {
        tarvo::test::EditFixture f;
        tarvo::Launcher launcher(f.state, f.services, f.sounds);
        // The path is made long on purpose, so that it cannot fit the field at the dialog's first
        // width. write() returns the full path of the new file.
        const std::string deep =
            f.dir.write("a folder with a rather long name/and another one below it/and a third/"
                        "the program at the end.exe",
                        "MZ");
        tarvo::LaunchButton* b = f.put(0, 3, "Deep");
        b->setTarget(deep);
        b->setDirectory(f.dir.path());
        tarvo::ButtonPropertiesForm form(f.state, f.services, f.sounds, launcher, *b, false,
                                         f.dir.path());
        tarvo::CButtonPropertiesDlg dialog(form, nullptr, nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        auto* directory = find<QLineEdit>(dialog, q(f.dir.path()));
        QVERIFY(directory && directory->isReadOnly());
        // The field takes the window's own colour in place of the usual background of an input
        // field, so it looks like plain text.
        QCOMPARE(directory->palette().color(QPalette::Base),
                 directory->palette().color(QPalette::Window));
        directory->setFocus();
        QTest::keyClicks(directory, QStringLiteral("xyz"));
        QCOMPARE(directory->text(), q(f.dir.path()));

        QLineEdit* target = nullptr;
        for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
            // The target's text is shortened and cannot be searched for, but its tip holds the
            // whole path.
            if (edit->toolTip() == q(deep)) {
                target = edit;
            }
        }
        QVERIFY(target);
        QVERIFY(target->isReadOnly());
        const QString shown = target->text();
        // U+2026 is the ellipsis. Together with the next two checks it shows that the cut is in
        // the middle: the first four characters and "end.exe" are both still there.
        QVERIFY2(shown.contains(QChar(0x2026)), qPrintable(shown));
        QVERIFY2(shown.startsWith(q(deep).left(4)), qPrintable(shown));
        QVERIFY2(shown.endsWith(QStringLiteral("end.exe")), qPrintable(shown));
        // The shortened text is measured in the field's own font, as an ellipsis alone would not
        // prove that it fits.
        QVERIFY(target->fontMetrics().horizontalAdvance(shown) <= target->width());
        // Wide enough, the whole path shows.
        dialog.resize(target->fontMetrics().horizontalAdvance(q(deep)) + 600, dialog.height());
        QTRY_COMPARE(target->text(), q(deep));
    }

    // Each dialog is wide enough for its whole title in the title bar.
    void titlesAreNotCut() {
        tarvo::test::EditFixture f;
        tarvo::Launcher launcher(f.state, f.services, f.sounds);
        f.put(0, 1, "Run");
        // Shows the dialog, compares its width with what its title needs and hides it again. A
        // window that does not come up counts as not fitting.
        const auto fits = [](QDialog& dialog) {
            dialog.show();
            if (!QTest::qWaitForWindowExposed(&dialog)) {
                return false;
            }
            // The title bar is drawn outside the dialog, so its font is estimated as the dialog's
            // own in bold. A title of 180 pixels then asks for a dialog at least 280 wide.
            QFont bold = dialog.font();
            bold.setBold(true);
            // The text, and room for the icon and the window's buttons.
            const int needed = QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + 100;
            const bool wide = dialog.width() >= needed;
            if (!wide) {
                // QVERIFY would only say that the check failed, so the two widths are written out
                // here.
                qWarning("%s: %d of %d", qPrintable(dialog.windowTitle()), dialog.width(), needed);
            }
            dialog.hide();
            return wide;
        };
        tarvo::ValueInput input;
        input.title = "Rename the Current Configuration";
        input.message = "Enter a new name for the current configuration";
        input.label = "New Name";
        input.value = "Buttons";
        input.okText = "Rename";
        tarvo::CValueInputDlg rename(input, nullptr);
        QVERIFY(fits(rename));
        tarvo::ButtonTextForm text(f.state, 1);
        tarvo::CButtonTextDlg textDialog(text, nullptr);
        QVERIFY(fits(textDialog));
        tarvo::CButtonUsageDlg usage(tarvo::buttonUsage(*f.state.model.buttonAt(0, 1)), nullptr);
        QVERIFY(fits(usage));
        tarvo::ButtonPropertiesForm properties(f.state, f.services, f.sounds, launcher,
                                               *f.state.model.buttonAt(0, 1), false, f.dir.path());
        tarvo::CButtonPropertiesDlg propertiesDialog(properties, nullptr, nullptr);
        QVERIFY(fits(propertiesDialog));
    }

    void usageShowsTheHistory() {
        tarvo::test::EditFixture f;
        tarvo::LaunchButton* b = f.put(0, 0, "Fresh");
        // Clears the date and the history that the fixture gives a button, leaving one that looks
        // never used.
        b->setCreatedDate("");
        b->setUsage(0, "");
        tarvo::CButtonUsageDlg dialog(tarvo::buttonUsage(*b), nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral(" Button Usage"));
        QVERIFY(everyControlHasHelp(dialog));
        // A missing date is spelled out as "unknown", and a count of zero shows as "0" instead of
        // an empty field.
        QVERIFY(find<QLineEdit>(dialog, QStringLiteral("unknown")));
        QVERIFY(find<QLineEdit>(dialog, QStringLiteral("0")));
    }
};

// The dialogs are widgets and need a QApplication, which this main function makes before it runs
// the slots.
QTEST_MAIN(ButtonDialogsTest)
#include "button_dialogs_test.moc"
