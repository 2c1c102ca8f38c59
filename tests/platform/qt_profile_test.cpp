// The profile file as the program keeps it, under a temporary config home.

#include "platform/linux/qt_profile.hpp"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <optional>

namespace {

// The file itself, read as text: another QSettings in this process could
// answer from values not yet written out.
QString fileText(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
}

} // namespace

class QtProfileTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keepsValuesPerVersion() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
        const QString folder = home.path() + QStringLiteral("/Norvane Software/Tarvo/9.0");
        QCOMPARE(tarvo::QtProfile::folderOf(9), folder);

        tarvo::QtProfile profile;
        QCOMPARE(profile.readInt("TarvoFirstUse", 1), 1);
        QCOMPARE(profile.readString("TarvoLastConfig", "none"), std::string("none"));
        profile.writeString("TarvoPath", "/home/u/Tarvo folder");
        profile.writeInt("TarvoFirstUse", 0);
        QCOMPARE(profile.readString("TarvoPath", {}), std::string("/home/u/Tarvo folder"));
        QCOMPARE(profile.readInt("TarvoFirstUse", 1), 0);

        const QSettings file(folder + QStringLiteral("/Tarvo.ini"), QSettings::IniFormat);
        QCOMPARE(file.value(QStringLiteral("Settings/TarvoPath")).toString(),
                 QStringLiteral("/home/u/Tarvo folder"));

        // A name that is not text is kept as its bytes, and the next start
        // reads it back as it was; a text value stays text in the file.
        profile.writeString("TarvoLastConfig", "Caf\xe9");
        profile.writeString("TarvoPath", "/home/u/prog-\xff\xfe");
        {
            tarvo::QtProfile next;
            QCOMPARE(next.readString("TarvoLastConfig", {}), std::string("Caf\xe9"));
            QCOMPARE(next.readString("TarvoPath", {}), std::string("/home/u/prog-\xff\xfe"));
        }
        profile.writeString("TarvoPath", "/home/u/Tarvo folder");

        // An older version's own file; versions out of range have none.
        QVERIFY(QDir().mkpath(home.path() + QStringLiteral("/Norvane Software/Tarvo/7.0")));
        QSettings seven(home.path() + QStringLiteral("/Norvane Software/Tarvo/7.0/Tarvo.ini"),
                        QSettings::IniFormat);
        seven.setValue(QStringLiteral("Settings/TarvoPath"), QStringLiteral("/old/seven"));
        seven.sync();
        QCOMPARE(profile.readOlderString(7, "TarvoPath"), std::string("/old/seven"));
        QCOMPARE(profile.readOlderString(8, "TarvoPath"), std::string());
        QCOMPARE(profile.readOlderString(9, "TarvoPath"), std::string());
        QCOMPARE(profile.readOlderString(0, "TarvoPath"), std::string());
    }

    void writesReachTheFileWithoutASyncPerValue() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
        const QString file = tarvo::QtProfile::folderOf(9) + QStringLiteral("/Tarvo.ini");
        {
            // Gone before the event loop runs: the object writes them as it goes.
            tarvo::QtProfile profile;
            profile.writeInt("TarvoFirstUse", 0);
            profile.writeString("TarvoLastConfig", "Evening");
        }
        QVERIFY(fileText(file).contains(QStringLiteral("TarvoFirstUse=0")));
        QVERIFY(fileText(file).contains(QStringLiteral("TarvoLastConfig=Evening")));

        // A run goes on: the values are out once the event loop has run.
        tarvo::QtProfile profile;
        QCOMPARE(profile.readString("TarvoLastConfig", {}), std::string("Evening"));
        profile.writeString("TarvoLastConfig", "Morning");
        profile.writeInt("TarvoFirstUse", 1);
        QCOMPARE(profile.readInt("TarvoFirstUse", 0), 1);
        QTRY_VERIFY(fileText(file).contains(QStringLiteral("TarvoLastConfig=Morning")));
        QVERIFY(fileText(file).contains(QStringLiteral("TarvoFirstUse=1")));

        // What a start records again, unchanged, leaves the file as it is.
        const QDateTime past = QDateTime::currentDateTime().addDays(-2);
        {
            QFile dated(file);
            QVERIFY(dated.open(QIODevice::ReadWrite));
            QVERIFY(dated.setFileTime(past, QFileDevice::FileModificationTime));
        }
        {
            tarvo::QtProfile again;
            again.writeString("TarvoLastConfig", "Morning");
            again.writeInt("TarvoFirstUse", 1);
            QCoreApplication::processEvents();
        }
        QCOMPARE(QFileInfo(file).lastModified().toSecsSinceEpoch(), past.toSecsSinceEpoch());
        // A value that differs only in its kind is still written.
        {
            tarvo::QtProfile again;
            again.writeString("TarvoFirstUse", "1x");
        }
        QVERIFY(fileText(file).contains(QStringLiteral("TarvoFirstUse=1x")));
    }

    // The start checks its writes: a config home that is a file says why,
    // and a profile that works says nothing, written to or not.
    void saysWhyItCannotWrite() {
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString notAFolder = home.filePath(QStringLiteral("config"));
        {
            QFile file(notAFolder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(notAFolder));
        {
            tarvo::QtProfile profile;
            profile.writeInt("TarvoFirstUse", 0);
            const std::optional<tarvo::ProfileFailure> failure = profile.checkWrites();
            QVERIFY(failure);
            QCOMPARE(failure->file,
                     (notAFolder + QStringLiteral("/Norvane Software/Tarvo/9.0/Tarvo.ini"))
                         .toStdString());
            QCOMPARE(failure->reason, std::string(std::strerror(ENOTDIR)));
            // Nothing was written, and nothing new pending: still not kept.
            QVERIFY(profile.checkWrites());
        }

        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.path()));
        {
            tarvo::QtProfile profile;
            profile.writeInt("TarvoFirstUse", 0);
            QVERIFY(!profile.checkWrites());
        }
        tarvo::QtProfile again;
        again.writeInt("TarvoFirstUse", 0);
        QVERIFY(!again.checkWrites());
    }

    void fallsBackToTheHomeConfigFolder() {
        qunsetenv("XDG_CONFIG_HOME");
        QCOMPARE(tarvo::QtProfile::folderOf(9),
                 QDir::homePath() + QStringLiteral("/.config/Norvane Software/Tarvo/9.0"));
    }
};

QTEST_GUILESS_MAIN(QtProfileTest)
#include "qt_profile_test.moc"
