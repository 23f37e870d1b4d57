// The liblinphone engine comes from its module, loaded the first time the
// program asks for an engine: from the installed library folder when it is
// there, else beside the program. A module that is missing or does not fit
// gives one warning naming its path and no engine, also when its load was
// started ahead on a thread of its own. The probe is linked like
// the program; each case lays out a tree of its own around a link to it.

#include "functions.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

class tst_EngineModule : public QObject {
    Q_OBJECT

    QString m_probe;
    QString m_module;
    QString m_noFactory;

    // What a place in the tree holds.
    static bool place(const QString& what, const QString& path, const QString& module, const QString& noFactory)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (what == QLatin1String("module"))
            return QFile::copy(module, path);
        if (what == QLatin1String("nofactory"))
            return QFile::copy(noFactory, path);
        if (what == QLatin1String("garbage")) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) &&
                   file.write(QByteArray("not a shared object, only text standing where one is looked for\n")) > 0;
        }
        return what == QLatin1String("none");
    }

private slots:
    void initTestCase()
    {
        const QString here = QCoreApplication::applicationDirPath();
        m_probe = here + QStringLiteral("/enginemodule_probe");
        m_module = QStringLiteral(RAVU_ENGINE_MODULE);
        m_noFactory = QStringLiteral(RAVU_NOFACTORY_MODULE);
        QVERIFY2(QFileInfo::exists(m_probe), qPrintable(m_probe));
        QVERIFY2(QFileInfo::exists(m_module), qPrintable(m_module));
        QVERIFY2(QFileInfo::exists(m_noFactory), qPrintable(m_noFactory));
    }

    void load_data()
    {
        QTest::addColumn<QString>("installed"); // what the installed library folder holds
        QTest::addColumn<QString>("beside");    // what the program's folder holds
        QTest::addColumn<QString>("loaded");    // "installed", "beside" or "" (no engine)
        QTest::addColumn<QString>("reason");    // part of the loader's reason; "" when none
        QTest::addColumn<bool>("preload");      // the load started ahead, on a thread of its own

        QTest::newRow("installed") << "module" << "none" << "installed" << "" << false;
        QTest::newRow("beside") << "none" << "module" << "beside" << "" << false;
        QTest::newRow("both: the installed one") << "module" << "module" << "installed" << "" << false;
        QTest::newRow("missing") << "none" << "none" << "" << "No such file or directory" << false;
        QTest::newRow("not a shared object") << "none" << "garbage" << "" << "invalid ELF header" << false;
        QTest::newRow("no factory")
            << "none" << "nofactory" << "" << "undefined symbol: ravu_create_linphone_engine" << false;
        QTest::newRow("a broken installed one is not passed over")
            << "garbage" << "module" << "" << "invalid ELF header" << false;
        QTest::newRow("beside, preloaded") << "none" << "module" << "beside" << "" << true;
        QTest::newRow("missing, preloaded") << "none" << "none" << "" << "No such file or directory" << true;
    }

    void load()
    {
        QFETCH(QString, installed);
        QFETCH(QString, beside);
        QFETCH(QString, loaded);
        QFETCH(QString, reason);
        QFETCH(bool, preload);

        // Inside the build tree, so that the probe can be a hard link: the
        // program's folder is where it was started from, not where a
        // symbolic link points.
        QTemporaryDir root(QCoreApplication::applicationDirPath() + QStringLiteral("/layout-XXXXXX"));
        QVERIFY(root.isValid());
        const QString bin = root.path() + QStringLiteral("/usr/bin");
        QVERIFY(QDir().mkpath(bin));
        const QString program = bin + QStringLiteral("/probe");
        if (::link(QFile::encodeName(m_probe).constData(), QFile::encodeName(program).constData()) != 0)
            QVERIFY(QFile::copy(m_probe, program));
        const QString name = QFileInfo(m_module).fileName();
        const QString installedPath =
            QDir::cleanPath(bin + QLatin1Char('/') + installedLibraryFolder() + QLatin1Char('/') + name);
        const QString besidePath = bin + QLatin1Char('/') + name;
        QVERIFY(installedPath.startsWith(root.path() + QStringLiteral("/usr/lib")));
        QVERIFY(place(installed, installedPath, m_module, m_noFactory));
        QVERIFY(place(beside, besidePath, m_module, m_noFactory));

        QProcess probe;
        probe.setProcessChannelMode(QProcess::MergedChannels);
        // Started from elsewhere: a module in the working folder is never taken.
        probe.setWorkingDirectory(QFileInfo(m_module).absolutePath());
        probe.start(program, preload ? QStringList{QStringLiteral("preload")} : QStringList());
        QVERIFY(probe.waitForFinished(30000));
        const QString out = QString::fromLocal8Bit(probe.readAll());
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QVERIFY2(probe.exitCode() == 0, qPrintable(out));
        const QStringList lines = out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);

        // The program itself does not bring liblinphone.
        QVERIFY2(lines.contains(QStringLiteral("liblinphone before: not loaded")), qPrintable(out));

        const QStringList warnings = lines.filter(QStringLiteral("The SIP engine module"));
        if (loaded.isEmpty()) {
            const QString tried = installed != QLatin1String("none") ? installedPath : besidePath;
            // Once, though the engine was asked for twice.
            QCOMPARE(lines.filter(QStringLiteral("engine: ")), QStringList({"engine: none", "engine: none"}));
            QCOMPARE(warnings.size(), 1);
            QVERIFY2(warnings.first().startsWith(QStringLiteral("[sip] The SIP engine module ") + tried +
                                                 QStringLiteral(" cannot be loaded: ")),
                     qPrintable(out));
            QVERIFY2(warnings.first().contains(reason), qPrintable(out));
            return;
        }
        QVERIFY2(warnings.isEmpty(), qPrintable(out));
        const QString from = loaded == QLatin1String("installed") ? installedPath : besidePath;
        QCOMPARE(lines.filter(QStringLiteral("engine: ")), QStringList({"engine: " + from, "engine: " + from}));
        QVERIFY2(lines.contains(QStringLiteral("state: created")), qPrintable(out));
        // The engine's log lines keep their category.
        QVERIFY2(lines.contains(QStringLiteral("[sip] Cannot open the tone file \"/nonexistent/tone.wav\"")),
                 qPrintable(out));
    }
};

QTEST_GUILESS_MAIN(tst_EngineModule)
#include "tst_enginemodule.moc"
