/*
 * Checks that machineswitch::isSet() finds a switch in the system-wide settings of a maker and
 * product, and that of the values tried only a plain 1 turns it on. Each test writes a settings
 * file below a temporary root and points the system scope of QSettings there before asking.
 */
#include "machineswitch.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// The update switch lives in the machine-wide settings file of the maker and
// product; each row writes its own file in a fresh system directory.
class tst_machineSwitch : public QObject {
    Q_OBJECT
private slots:
    void isSet_data();
    void isSet();
    void productsAreKeptApart();

private:
    QTemporaryDir m_root;
    // Numbers the directories, so no row can see the file of an earlier one.
    int m_dirs = 0;
};

void tst_machineSwitch::isSet_data()
{
    QTest::addColumn<QByteArray>("fileText"); // empty: no file at all
    QTest::addColumn<bool>("set");
    QTest::newRow("absent file") << QByteArray() << false;
    QTest::newRow("absent value") << QByteArray("[General]\nother=1\n") << false;
    QTest::newRow("number 1") << QByteArray("[General]\ndisableUpdater=1\n") << true;
    // The quotes belong to the INI syntax, so the value read is the same 1.
    QTest::newRow("text \"1\"") << QByteArray("[General]\ndisableUpdater=\"1\"\n") << true;
    QTest::newRow("number 2") << QByteArray("[General]\ndisableUpdater=2\n") << false;
    QTest::newRow("zero") << QByteArray("[General]\ndisableUpdater=0\n") << false;
    QTest::newRow("true is not 1") << QByteArray("[General]\ndisableUpdater=true\n") << false;
    QTest::newRow("empty") << QByteArray("[General]\ndisableUpdater=\n") << false;
    // Would pass as 1 if the value were cut to a whole number.
    QTest::newRow("fraction") << QByteArray("[General]\ndisableUpdater=1.5\n") << false;
    // QSettings reads an unquoted comma as a list, not as a single text.
    QTest::newRow("list") << QByteArray("[General]\ndisableUpdater=1, 1\n") << false;
    QTest::newRow("unreadable garbage") << QByteArray("\x01\x02[[[\n=\n") << false;
}

void tst_machineSwitch::isSet()
{
    QFETCH(QByteArray, fileText);
    QFETCH(bool, set);
    QVERIFY(m_root.isValid());
    const QString system = m_root.filePath(QString::number(++m_dirs));
    QVERIFY(QDir().mkpath(system + "/marovel"));
    if (!fileText.isEmpty()) {
        QFile file(system + "/marovel/Talvora.conf");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fileText);
    }
    // Must come before the call, as it only affects QSettings objects created afterwards.
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, system);
    QCOMPARE(machineswitch::isSet("marovel", "Talvora", "disableUpdater"), set);
    // Reading never writes the machine's file.
    QCOMPARE(QFile::exists(system + "/marovel/Talvora.conf"), !fileText.isEmpty());
}

void tst_machineSwitch::productsAreKeptApart()
{
    const QString system = m_root.filePath("apart");
    QVERIFY(QDir().mkpath(system + "/marovel"));
    QFile file(system + "/marovel/Other.conf");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[General]\ndisableUpdater=1\n");
    // Closing writes out the buffered text, so isSet() can read it.
    file.close();
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope, system);
    QVERIFY(machineswitch::isSet("marovel", "Other", "disableUpdater"));
    // The switch of Other sits in the same maker directory and must not count for Talvora, which
    // has no file here.
    QVERIFY(!machineswitch::isSet("marovel", "Talvora", "disableUpdater"));
}

QTEST_GUILESS_MAIN(tst_machineSwitch)
#include "tst_machineswitch.moc"
