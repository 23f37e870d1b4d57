/*
 * Drives readSetting, storeSetting, removeSetting and syncSettings against a real INI file in a
 * temporary directory, comparing both the values read back and the raw text on disk. initTestCase
 * must run before anything asks core for its data path, because it sets the environment and the
 * names that path is built from. The tests share one store and run in declaration order, so values
 * carry over: the last test still expects the language that the first one stored.
 */
#include "core.h"
#include "settings.h"

#include <QCoreApplication>
#include <QFile>
#include <QRect>
#include <QTemporaryDir>
#include <QtTest>

class tst_settings : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void firstWriteCreatesFileInDataDirectory();
    void absentKeyGivesDefault();
    void storedValueVisibleBeforeSync();
    void wrongTypeIsNotDefault();
    void removeGroup();
    void removeMissingKeyChangesNothing();
    void syncWritesTaggedForms();
    void syncTakesInOtherWriters();

private:
    QString fileText() const;
    QString settingsPath() const { return core::instance()->dataPath() + "/settings.ini"; }
    QTemporaryDir m_home;
};

void tst_settings::initTestCase()
{
    QVERIFY(m_home.isValid());
    // QStandardPaths takes the data directory from this variable on Unix, and the organization and
    // application names are appended to it, which gives <m_home>/marovel/Talvora.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path()));
    QCoreApplication::setOrganizationName("marovel");
    QCoreApplication::setApplicationName("Talvora");
}

QString tst_settings::fileText() const
{
    QFile file(settingsPath());
    // A missing file reads as empty text, so a check that some text is absent also passes before
    // the first sync.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

void tst_settings::firstWriteCreatesFileInDataDirectory()
{
    // The first call builds the state holder, which makes the directory.
    QCOMPARE(readSetting("main/language", "x").toString(), QString("x"));
    QCOMPARE(core::instance()->dataPath(), m_home.path() + "/marovel/Talvora");
    QVERIFY(QFileInfo(core::instance()->dataPath()).isDir());
    QVERIFY(!QFile::exists(settingsPath()));
    storeSetting("main/language", "Polish");
    syncSettings();
    QVERIFY(QFile::exists(settingsPath()));
    QVERIFY2(fileText().contains("[main]\nlanguage=Polish"), qPrintable(fileText()));
}

void tst_settings::absentKeyGivesDefault()
{
    const QVariant value = readSetting("preferences/neverStored", 42);
    // The type is checked too: a default that came back as the text "42" would still pass toInt().
    QCOMPARE(value.userType(), int(QMetaType::Int));
    QCOMPARE(value.toInt(), 42);
    QVERIFY(!readSetting("preferences/neverStored").isValid());
}

void tst_settings::storedValueVisibleBeforeSync()
{
    storeSetting("account/defaultAccountId", "acc-7");
    QCOMPARE(readSetting("account/defaultAccountId", "none").toString(), QString("acc-7"));
    // Nothing has reached the disk yet: no sync and no event loop ran.
    QVERIFY(!fileText().contains("acc-7"));
    syncSettings();
    QVERIFY(fileText().contains("defaultAccountId=acc-7"));
}

void tst_settings::wrongTypeIsNotDefault()
{
    storeSetting("main/queuesHeight", "tall");
    // The default of 300 stands in only for an absent key. "tall" is present, and QVariant turns
    // it into 0.
    QCOMPARE(readSetting("main/queuesHeight", 300).toInt(), 0);
}

void tst_settings::removeGroup()
{
    const QStringList keys{"profile/profileId", "profile/profileName", "profile/profileSurname",
                           "profile/profileTextNote", "profile/avatarId"};
    for (const QString& key : keys)
        storeSetting(key, "v");
    // A key in another group shows that removing "profile" stops at its own group.
    storeSetting("main/geometry", QRect(1, 2, 3, 4));
    syncSettings();
    removeSetting("profile");
    for (const QString& key : keys)
        QVERIFY2(!readSetting(key).isValid(), qPrintable(key));
    QCOMPARE(readSetting("main/geometry").toRect(), QRect(1, 2, 3, 4));
    syncSettings();
    QVERIFY(!fileText().contains("[profile]"));
}

void tst_settings::removeMissingKeyChangesNothing()
{
    // Writes out what earlier tests left pending, which would otherwise show up as a difference
    // from the text taken here.
    syncSettings();
    const QString before = fileText();
    removeSetting("authorisation/neverThere");
    removeSetting("nogroup");
    syncSettings();
    QCOMPARE(fileText(), before);
}

void tst_settings::syncWritesTaggedForms()
{
    storeSetting("main/geometry", QRect(10, 20, 300, 400));
    storeSetting("preferences/minimizeOnClose", true);
    storeSetting("main/blob", QByteArray("\x01\x02", 2));
    syncSettings();
    const QString text = fileText();
    QVERIFY2(text.contains("geometry=@Rect(10 20 300 400)"), qPrintable(text));
    QVERIFY(text.contains("minimizeOnClose=true"));
    QCOMPARE(readSetting("main/blob").toByteArray(), QByteArray("\x01\x02", 2));
}

void tst_settings::syncTakesInOtherWriters()
{
    syncSettings();
    // Another writer (a second copy, the user's editor) appends a key.
    QFile file(settingsPath());
    QVERIFY(file.open(QIODevice::Append));
    file.write("\n[call]\nexternal=from-outside\n");
    // The text must reach the file before its time is set, as a later write would put the time
    // back to now.
    file.flush();
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    file.close();
    syncSettings();
    QCOMPARE(readSetting("call/external").toString(), QString("from-outside"));
    // Earlier values survive the merge.
    QCOMPARE(readSetting("main/language").toString(), QString("Polish"));
}

QTEST_MAIN(tst_settings)
#include "tst_settings.moc"
