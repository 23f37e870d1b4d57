// The start of the headset maker's SDK service: one argument, its own folder
// as working directory, started once per run and killed at the end. A small
// script stands in for the service in the folder beside the test program.
#include "headset/sennheiserprocess.h"

#include <QDir>
#include <QFile>
#include <QtTest>

class tst_sennheiser_process : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void startsOnceWithOneArgumentInItsFolder();

private:
    QString logFile() const { return SennheiserProcess::folder() + QStringLiteral("/started.log"); }
    QStringList starts() const;
};

void tst_sennheiser_process::initTestCase()
{
    QVERIFY(QDir().mkpath(SennheiserProcess::folder()));
    QFile script(SennheiserProcess::program());
    QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Records how it was started, then stays up until it is killed.
    script.write("#!/bin/sh\necho \"$# $1 $(pwd)\" >> started.log\nexec sleep 60\n");
    script.close();
    QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QFile::remove(logFile());
}

void tst_sennheiser_process::cleanupTestCase()
{
    QDir(SennheiserProcess::folder()).removeRecursively();
}

QStringList tst_sennheiser_process::starts() const
{
    QFile file(logFile());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void tst_sennheiser_process::startsOnceWithOneArgumentInItsFolder()
{
    const QString folder = QFileInfo(SennheiserProcess::folder()).canonicalFilePath();
    const QString expected = QStringLiteral("1 -initiateListener ") + folder;
    {
        SennheiserProcess process;
        process.start();
        QCOMPARE(process.state(), QProcess::Running);
        QTRY_COMPARE(starts(), QStringList{expected});

        process.start();
        process.kill();
        QCOMPARE(process.state(), QProcess::NotRunning);
        // Nothing starts the service again in this run.
        process.start();
        QCOMPARE(process.state(), QProcess::NotRunning);
    }
    QCOMPARE(starts(), QStringList{expected});
}

QTEST_GUILESS_MAIN(tst_sennheiser_process)
#include "tst_sennheiser_process.moc"
