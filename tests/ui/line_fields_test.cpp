// The dialogs' single-line fields take no control characters: a paste or an
// input method's text loses them and keeps the rest, keys that would type
// one do nothing, and what the dialog hands on is the text without them.

#include "app/ui/value_input_dialog.hpp"
#include "edit/edit_fixture.hpp"
#include "edit/ui/button_dialogs.hpp"
#include "schedule/schedule_form.hpp"
#include "schedule/ui/schedule_dialogs.hpp"
#include "view/launching.hpp"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest>

namespace {

// Pastes, types and sends an input method's text with control characters
// into every field of the dialog that can be typed into; false, with the
// field's text, at the first that keeps one.
bool everyFieldDropsControlCharacters(QWidget& dialog, int& fields, QString& failed) {
    fields = 0;
    for (QLineEdit* field : dialog.findChildren<QLineEdit*>()) {
        if (field->isReadOnly()) {
            continue;
        }
        ++fields;
        // One of a group the dialog has off for now, as a user finds it once on.
        for (QWidget* w = field; w && w != &dialog; w = w->parentWidget()) {
            w->setEnabled(true);
        }
        field->setFocus();
        field->clear();
        QGuiApplication::clipboard()->setText(QStringLiteral("1\n2\r3\x1a"
                                                             "4\t5"));
        QTest::keySequence(field, QKeySequence::Paste);
        for (const QChar c : {QChar(u'\n'), QChar(u'\r'), QChar(0x1a)}) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
        }
        QTest::keyClick(field, Qt::Key_J, Qt::ControlModifier);
        QInputMethodEvent typed;
        typed.setCommitString(QStringLiteral("a\nb\x1a"
                                             "c\u2028"));
        QApplication::sendEvent(field, &typed);
        if (field->text() != QStringLiteral("12345abc")) {
            failed = field->objectName() + QStringLiteral(": ") +
                     QString::fromLatin1(field->text().toUtf8().toHex());
            return false;
        }
    }
    return true;
}

} // namespace

class LineFieldsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theValueInputDropsThemAndHandsOnTheRest() {
        tarvo::ValueInput input;
        input.title = "Rename Category";
        input.value = "kept\nas given";
        tarvo::CValueInputDlg dialog(input, nullptr);
        auto* field = dialog.findChild<QLineEdit*>();
        QVERIFY(field);
        QCOMPARE(field->text(), QStringLiteral("kept\nas given"));
        int fields = 0;
        QString failed;
        QVERIFY2(everyFieldDropsControlCharacters(dialog, fields, failed), qPrintable(failed));
        QCOMPARE(fields, 1);
        QCOMPARE(dialog.value(), QStringLiteral("12345abc"));
    }

    void theButtonDialogsDropThemAndHandOnTheRest() {
        tarvo::test::EditFixture f;
        tarvo::Launcher launcher(f.state, f.services, f.sounds);
        f.put(0, 3, "Shell");
        tarvo::ButtonPropertiesForm properties(f.state, f.services, f.sounds, launcher,
                                               *f.state.model.buttonAt(0, 3), false, f.dir.path());
        tarvo::CButtonPropertiesDlg propertiesDialog(properties, nullptr, nullptr);
        int fields = 0;
        QString failed;
        QVERIFY2(everyFieldDropsControlCharacters(propertiesDialog, fields, failed),
                 qPrintable(failed));
        QCOMPARE(fields, 4); // popup text, the two lines of text, parameters
        QCOMPARE(properties.fields().parameters, std::string("12345abc"));
        QCOMPARE(properties.fields().popupText, std::string("12345abc"));

        tarvo::ButtonTextForm text(f.state, 3);
        tarvo::CButtonTextDlg textDialog(text, nullptr);
        QVERIFY2(everyFieldDropsControlCharacters(textDialog, fields, failed), qPrintable(failed));
        QCOMPARE(fields, 2);
        QCOMPARE(text.line1(), std::string("12345abc"));
    }

    void theScheduleDialogDropsThem() {
        tarvo::test::EditFixture f;
        tarvo::ScheduleForm form = tarvo::ScheduleForm::forAlarm(f.state, f.services, f.sounds, 0);
        tarvo::CScheduleDlg dialog(form, nullptr, nullptr, nullptr);
        int fields = 0;
        QString failed;
        QVERIFY2(everyFieldDropsControlCharacters(dialog, fields, failed), qPrintable(failed));
        QCOMPARE(fields, 7); // the message, the date, the day of the month and the time
        QCOMPARE(form.fields().name, std::string("12345abc"));
    }
};

QTEST_MAIN(LineFieldsTest)
#include "line_fields_test.moc"
