// The Customize Button Layout dialog wired to its rules.

#include "support/fakes.hpp"
#include "ui/widgets.hpp"
#include "view/ui/button_layout_dialog.hpp"

#include <QAbstractButton>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

namespace {
using tarvo::test::find;
} // namespace

// Drives the dialog with clicks and steps as a user would, then checks what reaches the settings.
// The form sits between the dialog and the fixture's state and reports sounds and layouts through
// two callbacks, which the test records. Nothing is read from the settings until Apply has been
// clicked.
class ButtonLayoutDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void choosesRulesSpinsAndApplies() {
        tarvo::test::Fixture f;
        std::vector<std::string> sounds;
        int layouts = 0;
        // Both callbacks capture locals by reference, so the sounds and the counter are declared
        // before the form and outlive it.
        tarvo::ButtonLayoutForm form(
            f.state, f.ui, [&](std::string_view s) { sounds.emplace_back(s); }, [&] { ++layouts; });
        tarvo::CButtonLayoutDlg dialog(form, nullptr, nullptr);

        auto* rowsUser = find<QRadioButton>(dialog, QStringLiteral("User-Specified"), 0);
        auto* columnsVariable =
            find<QRadioButton>(dialog, QStringLiteral("Variable (Automatically Adjusted)"), 1);
        QVERIFY(rowsUser && columnsVariable);
        QVERIFY(!columnsVariable->isEnabled()); // rows are variable
        rowsUser->click();
        QVERIFY(columnsVariable->isEnabled());

        const auto spins = dialog.findChildren<QSpinBox*>();
        // The count is checked before the list is indexed; the first box belongs to the rows.
        QCOMPARE(spins.size(), 2);
        QSpinBox* rows = spins[0];
        QVERIFY(rows->isEnabled());
        rows->stepDown(); // below 1: refused
        QCOMPARE(rows->value(), 1);
        rows->stepUp();
        rows->stepUp();
        QCOMPARE(rows->value(), 3);
        // The list is compared whole, so an extra, missing or reordered sound fails too.
        QCOMPARE(sounds, (std::vector<std::string>{"Remove Gaps", "High Beep", "High Beep"}));

        find<QPushButton>(dialog, QStringLiteral("&Apply"))->click();
        QCOMPARE(f.state.settings.LayoutRowType, 2);
        QCOMPARE(f.state.settings.NRowsConstant, 3);
        QCOMPARE(layouts, 1);
        QVERIFY(f.state.model.modified());

        // Every control explains itself on F1 or a right click.
        for (QWidget* control : dialog.findChildren<QWidget*>()) {
            // Labels and other helper widgets are passed over; only buttons and spin boxes need
            // help text.
            if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QSpinBox*>(control)) {
                QVERIFY2(!control->whatsThis().isEmpty(), qPrintable(control->objectName()));
            }
        }
        QCOMPARE(rowsUser->whatsThis(),
                 find<QRadioButton>(dialog, QStringLiteral("Set for Current Main Window Height"))
                     ->whatsThis());
    }
};

QTEST_MAIN(ButtonLayoutDialogTest)
#include "button_layout_dialog_test.moc"
