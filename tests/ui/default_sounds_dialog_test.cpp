// The Default Sounds dialog wired to its rules: a row chosen, its sound
// removed and put back, the configuration marked changed.

#include "app/ui/default_sounds_dialog.hpp"
#include "ui/widgets.hpp"

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Drives the dialog on its own, built straight on a form, an application state and a temporary
// folder, without the rest of the program. The test makes the one sound file it needs, clicks the
// two buttons in turn and after each click checks the state as well as the widgets, so a click
// that reaches only one of them fails. The message interface answers Ok at once, so a message
// cannot hold up the run.
class SilentUi final : public tarvo::Ui {
public:
    tarvo::MessageResult showMessage(const tarvo::Message&) override {
        return tarvo::MessageResult::Ok;
    }
};

using tarvo::test::pushButton;

} // namespace

class DefaultSoundsDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void removesAndRestoresASound() {
        QTemporaryDir folder;
        QFile deleteSound(folder.filePath(QStringLiteral("Tarvo_Delete.wav")));
        QVERIFY(deleteSound.open(QIODevice::WriteOnly));
        deleteSound.close();
        tarvo::AppState state(folder.path().toStdString());
        tarvo::ActionSounds sounds(state, nullptr);
        SilentUi ui;
        tarvo::DefaultSoundsForm form(state, sounds, ui, folder.path().toStdString());
        tarvo::CDefaultSoundsDlg dialog(form, nullptr, "delete", nullptr);

        auto* list = dialog.findChild<QTreeWidget*>();
        QVERIFY(list);
        QCOMPARE(list->topLevelItemCount(), 25);
        // The dialog was given "delete" and opens with that row current, so the buttons can be
        // used without choosing a row first.
        QCOMPARE(list->currentItem()->text(0), QStringLiteral("Delete"));
        QPushButton* remove = pushButton(dialog, QStringLiteral("&Remove"));
        QPushButton* useDefault = pushButton(dialog, QStringLiteral("Use &Default"));
        QVERIFY(remove && useDefault);
        QVERIFY(remove->isEnabled());
        QVERIFY(!useDefault->isEnabled());

        remove->click();
        // Row 5 of the state is the sound of the Delete row in the list. An empty file name means
        // the sound is removed, and column 1 of the list goes blank with it.
        QCOMPARE(state.sounds.row(5).currentFile, std::string());
        QVERIFY(state.model.modified());
        QCOMPARE(list->currentItem()->text(1), QString());
        QVERIFY(!remove->isEnabled());
        QVERIFY(useDefault->isEnabled());

        useDefault->click();
        QCOMPARE(state.sounds.row(5).currentFile, state.sounds.row(5).defaultFile);
        QCOMPARE(dialog.findChild<QLineEdit*>()->text(),
                 QString::fromStdString(state.sounds.row(5).defaultFile));
    }
};

QTEST_MAIN(DefaultSoundsDialogTest)
#include "default_sounds_dialog_test.moc"
