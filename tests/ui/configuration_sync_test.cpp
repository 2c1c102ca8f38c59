// The real program, offscreen, while another process rewrites the file of
// its configuration as a sync tool does: in steps, and by an atomic replace.

#include "app/ui/tarvo_app.hpp"
#include "ui/program.hpp"
#include "view/ui/tarvo_view.hpp"

#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using tarvo::test::Program;

// Categories of one button each, its text "<name> button".
QByteArray configuration(const QStringList& categories) {
    QByteArray text = "TARVO CONFIGURATION FILE v9.0\r\n01/01/2026  00:00:00\r\nBUTTONS\r\n";
    for (const QString& name : categories) {
        const QByteArray n = name.toUtf8();
        text += "CATEGORY " + n + "\r\nBUTTON 1 /bin/sh\r\nNAME " + n + " button\r\nTEXT " + n +
                " button\r\nend\r\n";
    }
    return text;
}

// Another process writes `text` to `file`: in place in two steps a moment
// apart, or to a file beside it that is then renamed over it.
void writeElsewhere(const QString& file, const QByteArray& text, bool replace) {
    const QByteArray first = text.left(text.size() / 2);
    const QByteArray rest = text.mid(text.size() / 2);
    const QString script =
        replace ? QStringLiteral("printf '%s' \"$1\" > \"$3.part\" && sleep 0.1 && "
                                 "printf '%s' \"$2\" >> \"$3.part\" && mv \"$3.part\" \"$3\"")
                : QStringLiteral("printf '%s' \"$1\" > \"$3\" && sleep 0.1 && "
                                 "printf '%s' \"$2\" >> \"$3\"");
    QProcess writer;
    writer.start(QStringLiteral("sh"), {QStringLiteral("-c"), script, QStringLiteral("sh"),
                                        QString::fromUtf8(first), QString::fromUtf8(rest), file});
    QVERIFY(writer.waitForFinished(10000));
    QCOMPARE(writer.exitCode(), 0);
}

QByteArray contents(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class ConfigurationSyncTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theWindowShowsTheButtonsWrittenElsewhere() {
        QTemporaryDir folder;
        QTemporaryDir profileHome;
        QVERIFY(tarvo::test::useKnownUser(
            folder, profileHome, configuration({QStringLiteral("Work"), QStringLiteral("Play")})));
        const QString file = folder.path() + QStringLiteral("/Buttons.cfg");
        Program program(folder.path());
        tarvo::test::startLoaded(program.app);
        tarvo::CTarvoView* view = program.app.view();
        QVERIFY(program.app.controller().showCategory(1));
        QCOMPARE(view->face(0).line1, std::string("Play button"));

        // An atomic replace: the watch follows it to the new file.
        writeElsewhere(file,
                       configuration({QStringLiteral("Work"), QStringLiteral("Play"),
                                      QStringLiteral("Games")}),
                       true);
        QTRY_COMPARE_WITH_TIMEOUT(program.app.state().model.categoryCount(), 3, 10000);
        QCOMPARE(program.app.state().model.currentCategoryIndex(), 1);
        QCOMPARE(view->face(0).line1, std::string("Play button"));

        // Then written in place, in steps: read once it has settled.
        writeElsewhere(file, configuration({QStringLiteral("News"), QStringLiteral("Play")}),
                       false);
        QTRY_COMPARE_WITH_TIMEOUT(program.app.state().model.categoryCount(), 2, 10000);
        QCOMPARE(program.app.state().model.category(0)->name, std::string("News"));
        QCOMPARE(view->face(0).line1, std::string("Play button"));
        QVERIFY(!program.app.state().model.modified());

        // With a change of its own unsaved, the program asks before it
        // writes; the user keeps theirs over the file.
        program.app.state().model.category(1)->name = "Mine";
        program.app.state().model.markModified();
        QStringList asked;
        // A second box, which must not come, is recorded and closed.
        tarvo::test::Steps steps({[&asked](QWidget* up) {
                                      auto* box = qobject_cast<QMessageBox*>(up);
                                      QVERIFY(box);
                                      asked.push_back(box->windowTitle());
                                      QPushButton* over = tarvo::test::pushButton(
                                          box, QStringLiteral("Save Mine Over It"));
                                      QVERIFY(over);
                                      over->click();
                                  },
                                  [](QWidget* up) { up->close(); }});
        writeElsewhere(file, configuration({QStringLiteral("Theirs")}), true);
        QTRY_COMPARE_WITH_TIMEOUT(steps.titles.size(), 1, 10000);
        QCOMPARE(asked, QStringList{QStringLiteral("Configuration Changed Elsewhere")});
        QTRY_VERIFY_WITH_TIMEOUT(contents(file).contains("CATEGORY Mine"), 10000);
        QVERIFY(!program.app.state().model.modified());
        QCOMPARE(program.app.state().model.category(1)->name, std::string("Mine"));

        // The program's own save is not taken for another program's.
        QTest::qWait(3 * tarvo::configurationSettleMilliseconds);
        QCOMPARE(steps.titles.size(), 1);
        QCOMPARE(program.app.state().model.category(1)->name, std::string("Mine"));
    }
};

QTEST_MAIN(ConfigurationSyncTest)
#include "configuration_sync_test.moc"
