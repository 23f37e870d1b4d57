// The preferences module: automations added, edited and removed through the
// page's signals and stored in the real settings store, the accounts of an
// automation, the start-up entry and the restart.
#include "autostart.h"
#include "automationitem.h"
#include "callmodeitem.h"
#include "core.h"
#include "functions.h"
#include "modules/preferences.h"
#include "settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Both init(), which removes this key between tests, and stored(), which reads it, depend on it
// being the key the module writes under.
const QString kKey = QStringLiteral("preferences/automationList");

// The test never hands this object to the module: it is reachable only as a child of the root
// object, by the object name set in the constructor. Tests emit its signals directly, so an emit
// stands for a user action on the page.
class preferencesPage : public QObject {
    Q_OBJECT
public:
    explicit preferencesPage(QObject* parent) : QObject(parent) { setObjectName(QStringLiteral("preferences")); }
signals:
    void restartRequest();
    void updateAutomationItem(int index, const QVariant& valuesMap);
    void removeAutomationItem(int index);
    void addNewAutomationItem();
    void addSelectedAccount(int automationItemIndex, int accountIndex);
    void removeSelectedAccount(int automationItemIndex, const QString& accountId);
};

// Serves as parent of both the page and the module, and announces through its one signal that the
// page is there to be connected to.
class rootStandIn : public QObject {
    Q_OBJECT
signals:
    void preferencesReady();
};

// The stored list as JSON objects, read back from the settings file itself.
QList<QJsonObject> stored()
{
    // Comes before the file is opened, because the tests compare what has been written out and not
    // what is held in memory.
    syncSettings();
    QSettings file(core::instance()->dataPath() + QStringLiteral("/settings.ini"), QSettings::IniFormat);
    QList<QJsonObject> out;
    // An entry is UTF-8 text holding percent-encoded JSON, so it is decoded before it is parsed.
    // An entry that does not parse still adds an empty object, which keeps the size equal to the
    // number of entries. A missing key gives an empty list, the same result as a stored empty
    // list.
    for (const QVariant& entry : file.value(kKey).toList())
        out.append(QJsonDocument::fromJson(percentDecode(QString::fromUtf8(entry.toByteArray()))).object());
    return out;
}

// Keeps the order of the rows, so a test can tell an account put back at the end from one that
// never left.
QStringList accountIds(const automationItem* item)
{
    QStringList ids;
    for (listItem* row : item->selectedAccounts()->rows())
        ids.append(row->id());
    return ids;
}

// Gives null when the row is not an automationItem. Callers dereference the result at once, so the
// index must be one the test has already filled.
automationItem* row(int index)
{
    return qobject_cast<automationItem*>(core::instance()->automationListModel()->getRow(index));
}

} // namespace

// One core, one page and one module serve the whole run, and the slots run in the order declared
// here. A test that changes anything init() does not reset has to put it back itself.
class tst_preferences : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void newAutomationHasEveryAccount();
    void accountsChangeOnlyTheRow();
    void editIsStored_data();
    void editIsStored();
    void outOfRangeIndexesDoNothing();
    void removeLastStoresEmptyList();
    void storedListReadsBack();

    void execQuoting_data();
    void execQuoting();
    void startupEntryFollowsPreference();
    void startupCommand_data();
    void startupCommand();
    void installedStartupEntryMatchesDesktopEntry();
    void restartStartsOwnProgram();

private:
    rootStandIn* m_root = nullptr;
    preferencesPage* m_page = nullptr;
    preferences* m_prefs = nullptr;
    QTemporaryDir m_config;
};

// The two redirections come before the first core::instance(), so that nothing is set up on the
// user's own folders. The variable puts the autostart entry under m_config, which
// startupEntryFollowsPreference() relies on when it compares paths.
void tst_preferences::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    core* c = core::instance();
    listModel* modes = c->callModesModel();
    // The arguments are id, name and label. These three rows stay for the whole run, and tests
    // address them either by id or by index: 0 is acc1, 1 is acc2, 2 is acc3.
    modes->appendRow(new callModeItem(QStringLiteral("acc1"), QStringLiteral("Desk"), QStringLiteral("100"), modes));
    modes->appendRow(new callModeItem(QStringLiteral("acc2"), QStringLiteral("Mobile"), QStringLiteral("200"), modes));
    modes->appendRow(new callModeItem(QStringLiteral("acc3"), QStringLiteral("Soft"), QStringLiteral("300"), modes));
    m_root = new rootStandIn;
    m_page = new preferencesPage(m_root);
    m_prefs = new preferences(m_root, m_root);
    // The page and the module both exist before the first report. If the second report connected
    // the signals again, one addNewAutomationItem() would append two rows and the count of 1 in
    // newAutomationHasEveryAccount() would fail.
    emit m_root->preferencesReady();
    // A second ready report must not double the connections.
    emit m_root->preferencesReady();
}

// Runs before each test function and again before each data row. Model and stored key are cleared
// separately, since emptying one must not be relied on to empty the other.
void tst_preferences::init()
{
    core::instance()->automationListModel()->clear(true);
    removeSetting(kKey);
}

void tst_preferences::newAutomationHasEveryAccount()
{
    emit m_page->addNewAutomationItem();
    QCOMPARE(core::instance()->automationListModel()->count(), 1);
    QCOMPARE(accountIds(row(0)), (QStringList{"acc1", "acc2", "acc3"}));
    const QList<QJsonObject> list = stored();
    QCOMPARE(list.size(), 1);
    QCOMPARE(list.first().value("name").toString(), QString());
    // The default of -1 keeps a missing or non-numeric value from passing as action type 0.
    QCOMPARE(list.first().value("actionType").toInt(-1), 0);
    const QJsonObject accounts = list.first().value("selectedAccounts").toObject();
    // Accounts are stored as an object from id to label, not as a list. QJsonObject returns its
    // keys sorted, so this checks which accounts are there and says nothing about row order.
    QCOMPARE(accounts.keys(), (QStringList{"acc1", "acc2", "acc3"}));
    QCOMPARE(accounts.value("acc2").toString(), QStringLiteral("200"));
}

void tst_preferences::accountsChangeOnlyTheRow()
{
    emit m_page->addNewAutomationItem();
    // Removal names the account by its id, while adding further down names it by its index in the
    // call modes model.
    emit m_page->removeSelectedAccount(0, QStringLiteral("acc2"));
    QCOMPARE(accountIds(row(0)), (QStringList{"acc1", "acc3"}));
    // Not stored until the next save.
    QCOMPARE(stored().first().value("selectedAccounts").toObject().size(), 3);

    // Index 0 is acc1, which the row still has, so the list must stay at two entries without a
    // duplicate.
    emit m_page->addSelectedAccount(0, 0); // already there
    QCOMPARE(accountIds(row(0)), (QStringList{"acc1", "acc3"}));
    // Index 1 is acc2, removed above. It comes back at the end and not in its old place, giving
    // acc1, acc3, acc2.
    emit m_page->addSelectedAccount(0, 1);
    QCOMPARE(accountIds(row(0)), (QStringList{"acc1", "acc3", "acc2"}));
    // Row 2 is the account just added. It must carry the name and label of its source, because the
    // label is what a save writes as the value.
    const auto* added = qobject_cast<callModeItem*>(row(0)->selectedAccounts()->getRow(2));
    QCOMPARE(added->name(), QStringLiteral("Mobile"));
    QCOMPARE(added->label(), QStringLiteral("200"));

    // The account change reaches the file only with the update that follows. The map there has no
    // accounts, so the saved ones, acc1 and acc2, come from the row.
    emit m_page->removeSelectedAccount(0, QStringLiteral("acc3"));
    emit m_page->updateAutomationItem(0, QVariantMap{{"name", "saved"}});
    QCOMPARE(stored().first().value("selectedAccounts").toObject().keys(), (QStringList{"acc1", "acc2"}));
}

// The expected object is compared as a whole, so a field added to the stored form has to be added
// to both rows here.
void tst_preferences::editIsStored_data()
{
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QJsonObject>("expected");
    // The edit leaves out launchInBackground, which must be stored as false although the row had
    // it set to true.
    QTest::newRow("all keys") << QVariantMap{{"name", "CRM"},
                                             {"webUrl", "https://crm/?n=$(REMOTE_NUMBER)"},
                                             {"appUrl", "/usr/bin/crm"},
                                             {"appArgs", "--number $(REMOTE_NUMBER)"},
                                             {"actionType", 1},
                                             {"viewOnCallTab", true},
                                             {"triggerOnIncomingCall", true},
                                             {"triggerOnOutgoingCall", false},
                                             {"triggerOnIncomingCallAnswer", true},
                                             {"triggerOnOutgoingCallAnswer", false},
                                             {"triggerOnCallHangup", true},
                                             {"triggerOnOutgoingCallNoAnswer", true}}
                              << QJsonObject{{"name", "CRM"},
                                             {"webUrl", "https://crm/?n=$(REMOTE_NUMBER)"},
                                             {"appUrl", "/usr/bin/crm"},
                                             {"appArgs", "--number $(REMOTE_NUMBER)"},
                                             {"actionType", 1},
                                             {"launchInBackground", false},
                                             {"viewOnCallTab", true},
                                             {"triggerOnIncomingCall", true},
                                             {"triggerOnOutgoingCall", false},
                                             {"triggerOnIncomingCallAnswer", true},
                                             {"triggerOnOutgoingCallAnswer", false},
                                             {"triggerOnCallHangup", true},
                                             {"triggerOnOutgoingCallNoAnswer", true}};
    // Only the action type is given. Strings must become empty and flags false, so an edit
    // replaces the whole item and does not merge into it.
    QTest::newRow("missing keys clear") << QVariantMap{{"actionType", 2}}
                                        << QJsonObject{{"name", ""},
                                                       {"webUrl", ""},
                                                       {"appUrl", ""},
                                                       {"appArgs", ""},
                                                       {"actionType", 2},
                                                       {"launchInBackground", false},
                                                       {"viewOnCallTab", false},
                                                       {"triggerOnIncomingCall", false},
                                                       {"triggerOnOutgoingCall", false},
                                                       {"triggerOnIncomingCallAnswer", false},
                                                       {"triggerOnOutgoingCallAnswer", false},
                                                       {"triggerOnCallHangup", false},
                                                       {"triggerOnOutgoingCallNoAnswer", false}};
}

void tst_preferences::editIsStored()
{
    QFETCH(QVariantMap, values);
    QFETCH(QJsonObject, expected);
    // Two automations, so that an edit of index 1 can be shown to leave index 0 alone.
    emit m_page->addNewAutomationItem();
    emit m_page->addNewAutomationItem();
    // Filled first, so that the edit has to clear what it does not name.
    automationItem* second = row(1);
    // These setters work on the row directly. With only an action type in the edit, "old" and
    // "/old" must end as empty strings and the three flags as false.
    second->setName(QStringLiteral("old"));
    second->setAppUrl(QStringLiteral("/old"));
    second->setLaunchInBackground(true);
    second->setViewOnCallTab(true);
    second->setTriggerOnCallHangup(true);

    emit m_page->updateAutomationItem(1, values);
    const QList<QJsonObject> list = stored();
    QCOMPARE(list.size(), 2);
    QJsonObject got = list.at(1);
    // The data rows describe only the editable fields. The accounts would make the comparison fail
    // and are covered by accountsChangeOnlyTheRow().
    got.remove(QStringLiteral("selectedAccounts"));
    QCOMPARE(got, expected);
    QCOMPARE(list.at(0).value("name").toString(), QString());
    // The pointer was taken before the edit, so this line also depends on the edit changing the
    // item in place and not replacing it.
    QVERIFY(!second->launchInBackground());
}

// With one automation and three accounts, the valid indexes are 0 for the row and 0 to 2 for the
// account. Both sides of the range are tried for an edit.
void tst_preferences::outOfRangeIndexesDoNothing()
{
    emit m_page->addNewAutomationItem();
    emit m_page->updateAutomationItem(5, QVariantMap{{"name", "x"}});
    emit m_page->updateAutomationItem(-1, QVariantMap{{"name", "x"}});
    emit m_page->removeAutomationItem(3);
    // A good row with a bad account index, then the reverse, so that each of the two indexes is
    // checked by itself.
    emit m_page->addSelectedAccount(0, 9);
    emit m_page->addSelectedAccount(4, 0);
    emit m_page->removeSelectedAccount(7, QStringLiteral("acc1"));
    QCOMPARE(core::instance()->automationListModel()->count(), 1);
    QCOMPARE(row(0)->selectedAccounts()->count(), 3);
    QCOMPARE(stored().size(), 1);
    QCOMPARE(stored().first().value("name").toString(), QString());
}

void tst_preferences::removeLastStoresEmptyList()
{
    emit m_page->addNewAutomationItem();
    emit m_page->addNewAutomationItem();
    emit m_page->updateAutomationItem(1, QVariantMap{{"name", "keep"}});
    // The remaining automation moves from index 1 to index 0, which is why the second removal uses
    // 0 again.
    emit m_page->removeAutomationItem(0);
    QCOMPARE(stored().size(), 1);
    QCOMPARE(stored().first().value("name").toString(), QStringLiteral("keep"));
    emit m_page->removeAutomationItem(0);
    QCOMPARE(core::instance()->automationListModel()->count(), 0);
    // stored() cannot tell a missing key from an empty list, so the file is opened here to see
    // that the key exists. Removing the last automation has to write an empty list.
    syncSettings();
    QSettings file(core::instance()->dataPath() + QStringLiteral("/settings.ini"), QSettings::IniFormat);
    QVERIFY(file.contains(kKey));
    QVERIFY(stored().isEmpty());
}

void tst_preferences::storedListReadsBack()
{
    emit m_page->addNewAutomationItem();
    emit m_page->addNewAutomationItem();
    emit m_page->updateAutomationItem(0, QVariantMap{{"name", "first"}, {"appUrl", "/bin/a"}});
    // This stays in the row until the update on the next line saves it. Without that update, the
    // second automation would read back with three accounts.
    emit m_page->removeSelectedAccount(1, QStringLiteral("acc1"));
    emit m_page->updateAutomationItem(1, QVariantMap{{"name", "second"}, {"actionType", 2}, {"triggerOnCallHangup", true}});

    // A new start reads the list the module stored.
    core::instance()->automationListModel()->clear(true);
    // Clearing the model left the stored list in place, so the rows checked from here on come from
    // the settings.
    core::instance()->loadSettings();
    QCOMPARE(core::instance()->automationListModel()->count(), 2);
    QCOMPARE(row(0)->name(), QStringLiteral("first"));
    QCOMPARE(row(0)->appUrl(), QStringLiteral("/bin/a"));
    QCOMPARE(accountIds(row(0)).size(), 3);
    QCOMPARE(row(1)->name(), QStringLiteral("second"));
    QCOMPARE(row(1)->actionType(), 2);
    QVERIFY(row(1)->triggerOnCallHangup());
    // The accounts went through a JSON object, which does not keep row order, so the ids are
    // sorted before they are compared.
    QStringList ids = accountIds(row(1));
    ids.sort();
    QCOMPARE(ids, (QStringList{"acc2", "acc3"}));
}

// Special characters are escaped twice: once for the quoted argument and once for the desktop
// file's string value. A double quote becomes \" and then \\", and a single backslash becomes two
// and then four. The C++ literals double each backslash once more.
void tst_preferences::execQuoting_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << "/usr/bin/ravu" << "/usr/bin/ravu";
    QTest::newRow("blank") << "/opt/my apps/ravu" << "\"/opt/my apps/ravu\"";
    QTest::newRow("double quote") << "/opt/a\"b/ravu" << "\"/opt/a\\\\\"b/ravu\"";
    // A single quote forces the surrounding double quotes but is not escaped inside them.
    QTest::newRow("single quote") << "/opt/it's/ravu" << "\"/opt/it's/ravu\"";
    QTest::newRow("dollar and backtick") << "/opt/$x`y`/ravu" << "\"/opt/\\\\$x\\\\`y\\\\`/ravu\"";
    QTest::newRow("backslash") << "/opt/a\\b/ravu" << "\"/opt/a\\\\\\\\b/ravu\"";
    // A percent sign starts a field code in an Exec line, so it is doubled. It does not call for
    // quotes.
    QTest::newRow("percent") << "/opt/100%/ravu" << "/opt/100%%/ravu";
}

void tst_preferences::execQuoting()
{
    QFETCH(QString, program);
    QFETCH(QString, exec);
    QCOMPARE(startupEntry::execValue(program), exec);
}

void tst_preferences::startupEntryFollowsPreference()
{
    const QString path = m_config.filePath(QStringLiteral("autostart/ravu.desktop"));
    QCOMPARE(startupEntry::filePath(QStringLiteral("ravu")), path);
    core* c = core::instance();
    // Starts from a known "off", so that the "on" below is a real change. Setting the value it
    // already has would write no file.
    c->setLaunchOnStartup(false);
    QFile::remove(path);

    c->setLaunchOnStartup(true);
    QVERIFY(QFile::exists(path));
    // Reads the entry as a settings file to check its group and key. The raw bytes are read as
    // well, because a parsed value would not show the exact header line or the escaping in Exec.
    QSettings entry(path, QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    QCOMPARE(entry.value(QStringLiteral("Type")).toString(), QStringLiteral("Application"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    file.close();
    QVERIFY(text.startsWith("[Desktop Entry]\n"));
    // This test program is on no search path: the entry names its path.
    QVERIFY2(text.contains("\nExec=" + startupEntry::execValue(QCoreApplication::applicationFilePath()).toUtf8() +
                           " %u\n"),
             text.constData());

    // Written once: the same value again changes nothing on disk.
    QFile::remove(path);
    c->setLaunchOnStartup(true);
    QVERIFY(!QFile::exists(path));

    // The preference is still on here but its file is gone, so switching off has to cope with a
    // missing entry. The next change to "on" must then write it again.
    c->setLaunchOnStartup(false);
    QVERIFY(!QFile::exists(path));
    c->setLaunchOnStartup(true);
    QVERIFY(QFile::exists(path));
    // Leaves the preference off and the entry gone for the tests that follow, one of which writes
    // to the same path.
    c->setLaunchOnStartup(false);
    QVERIFY(!QFile::exists(path));
}

void tst_preferences::startupCommand_data()
{
    // Folders of programs named ravu; "path" is the search path, "program"
    // the running one, both as folders under a temporary tree.
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("bare");
    // The short name is right only if the first ravu found on the path is the running program.
    // Otherwise the full path must be used.
    QTest::newRow("installed: found on the path") << QStringList{"usr/bin"} << "usr/bin" << true;
    QTest::newRow("build folder: not on the path") << QStringList{"usr/bin"} << "build/bin" << false;
    // Here the search reaches opt/bin/ravu first, so the bare name would start a different program
    // from the one running in usr/bin.
    QTest::newRow("another ravu comes first") << QStringList{"opt/bin", "usr/bin"} << "usr/bin" << false;
    // A folder without a ravu is passed over, so usr/bin still supplies the first match and the
    // bare name holds.
    QTest::newRow("later on the path") << QStringList{"opt/empty", "usr/bin"} << "usr/bin" << true;
}

void tst_preferences::startupCommand()
{
    QFETCH(QStringList, path);
    QFETCH(QString, program);
    QFETCH(bool, bare);
    QTemporaryDir tree;
    // All three programs exist in each data row, and only the path decides which are found. The
    // files are empty because nothing runs them, but they need the execute permission to count as
    // programs in a path search.
    for (const QString& folder : {QStringLiteral("usr/bin"), QStringLiteral("build/bin"), QStringLiteral("opt/bin")}) {
        QVERIFY(QDir(tree.path()).mkpath(folder));
        QFile file(tree.filePath(folder + "/ravu"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    QVERIFY(QDir(tree.path()).mkpath("opt/empty"));
    QStringList search;
    for (const QString& folder : path)
        search.append(tree.filePath(folder));
    const QByteArray saved = qgetenv("PATH");
    qputenv("PATH", search.join(':').toLocal8Bit());
    const QString running = tree.filePath(program + "/ravu");
    const QString got = startupEntry::command(running);
    // Restored before the comparison: a failing QCOMPARE returns from the function at once and
    // would leave the changed path to later tests.
    qputenv("PATH", saved);
    QCOMPARE(got, bare ? QStringLiteral("ravu") : running);
}

void tst_preferences::installedStartupEntryMatchesDesktopEntry()
{
    // The installed program's autostart entry starts it as its desktop entry does.
    QFile desktop(qEnvironmentVariable("RAVU_TEST_SOURCE_DIR") + "/dist/linux/ravu.desktop");
    // The source folder comes from the environment. If the variable is unset, the open fails and
    // the message shows the incomplete path.
    QVERIFY2(desktop.open(QIODevice::ReadOnly), qPrintable(desktop.fileName()));
    QByteArray desktopExec;
    // Keeps the whole line with its key, so the later check covers the arguments as well as the
    // program. If there are several Exec lines, the last one is used.
    for (const QByteArray& line : desktop.readAll().split('\n'))
        if (line.startsWith("Exec="))
            desktopExec = line;
    QVERIFY(!desktopExec.isEmpty());

    QTemporaryDir bin;
    QFile program(bin.filePath("ravu"));
    QVERIFY(program.open(QIODevice::WriteOnly));
    program.close();
    QVERIFY(program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray saved = qgetenv("PATH");
    // The temporary folder comes first, so its ravu is the one found and the entry can use the
    // bare name.
    qputenv("PATH", bin.path().toLocal8Bit() + ":/usr/bin:/bin");
    // The result is kept and checked only after the path is restored, so that a failure cannot
    // leave the changed path behind.
    const bool written = startupEntry::set(QStringLiteral("ravu"), program.fileName());
    qputenv("PATH", saved);
    QVERIFY(written);
    QFile entry(startupEntry::filePath(QStringLiteral("ravu")));
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = entry.readAll().split('\n');
    // Compares complete lines, so a different argument or an extra blank in either file makes this
    // fail.
    QVERIFY2(lines.contains(desktopExec), desktopExec.constData());
    entry.close();
    // The entry lies in the folder shared by the whole run, so it is taken away again, and the
    // removal itself must report success.
    QVERIFY(startupEntry::remove(QStringLiteral("ravu")));
}

void tst_preferences::restartStartsOwnProgram()
{
    QStringList started;
    // Records the start in place of launching anything, and returns true to report that it worked.
    // Arguments join the same list, so the one-element comparison below also proves that none were
    // passed.
    core::setProgramLauncher([&started](const QString& program, const QStringList& arguments) {
        started.append(program);
        started.append(arguments);
        return true;
    });
    // Set up before the signal is emitted, since a spy counts only what is emitted after it
    // exists.
    QSignalSpy quit(core::instance(), &core::quitRequest);
    emit m_page->restartRequest();
    // The launcher holds a reference to the local list, so it is dropped before any check can
    // return early and leave it dangling.
    core::setProgramLauncher({});
    QCOMPARE(started, QStringList{QCoreApplication::applicationFilePath()});
    QCOMPARE(quit.count(), 1);
    QVERIFY(!core::instance()->localServer);
}

// Creates the application object before the tests run, which applicationFilePath() needs. The moc
// file is included below because the Q_OBJECT classes are declared in this source file and not in
// a header.
QTEST_MAIN(tst_preferences)
#include "tst_preferences.moc"
