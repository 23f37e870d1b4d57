// The displayed directory: search words, sorting, the built-in folders with
// their headers, and the grid's link between cells and folders.
#include "contactfolderitem.h"
#include "contactitem.h"
#include "core.h"
#include "listmodel.h"
#include "modules/contacts.h"
#include "yodtypes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace {

// Builds one entry of the "fields" array that the import calls take. The value goes under the key
// "field", next to "id" and "type", and the type decides how the entry is searched: "email" and
// "tag" values are found, a "twitter" value is not.
QJsonObject field(const QString& id, const QString& type, const QString& value)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("type"), type}, {QStringLiteral("field"), value}};
}

// What the displayed model shows: row keys, headers as "#" plus the folder id.
QStringList shown()
{
    // Reads the model as it stands, so a change shows up here only once a filter run has taken it
    // in. A header has an empty id, which is why it is written with its folder id instead: the
    // USERS header becomes "#1", a user row "1_user".
    QStringList out;
    for (const listItem* item : core::instance()->contactsModel()->rows()) {
        // The cast is unchecked and relies on every row of the contacts model being a contactItem,
        // headers included.
        const auto* row = static_cast<const contactItem*>(item);
        out << (row->isGroup() ? QStringLiteral("#") + row->folderId() : row->id());
    }
    return out;
}

// Finds a folder by its id, which for the built-in ones is "0", "1" or "2". Callers use the result
// without a null test, so they must pass an id that is present in the own folders model.
contactFolderItem* folder(const QString& id)
{
    return static_cast<contactFolderItem*>(core::instance()->ownFoldersModel()->find(id));
}

} // namespace

// Qt Test runs the private slots by name: initTestCase() once, then init() and cleanup() around
// every test function and around each data row of a function that has a _data partner. One object
// serves them all, so whatever must be fresh for a test is set up in init(), while
// core::instance() is shared by the whole run.
class tst_directoryFilter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void builtInFolders();
    void foldersFromDocument();
    void searchWords_data();
    void searchWords();
    void flatSort_data();
    void flatSort();
    void groupedSortHasOneKey();
    void orderFollowsChangesBetweenKeystrokes();
    void foldingAsQtDoes_data();
    void foldingAsQtDoes();
    void searchFollowsEveryChange();
    void groupedListWithHeaders();
    void collapsedFolder();
    void gridListsEveryFolderWithoutHeaders();
    void optionChangesRefilter();
    void folderClickScrollsToFirstCell();
    void gridScrollHighlights_data();
    void gridScrollHighlights();
    void gridSlotsOnlyWhileGridShown();
    void qmlViewsConnected();

private:
    // Imports a user whose list key becomes the id plus "_user"; addContact() does the same with
    // "_contact". Neither helper runs the filter, so shown() needs setView() or another trigger
    // first.
    void addUser(const QString& id, const QString& name, const QString& surname, bool favourite = false,
                 const QJsonArray& fields = {});
    void addContact(const QString& id, const QString& name, bool favourite = false, const QJsonArray& fields = {});
    void setView(bool grouped, bool grid, int sortBy = YODTypes::SortByFirstName);

    // Replaced for each test by init(). The tests reach the module directly for imports and slots,
    // and through core for the models and the options.
    std::unique_ptr<contacts> m_module;
};

void tst_directoryFilter::initTestCase()
{
    // Sends the QStandardPaths locations to test directories, so a run does not touch the user's
    // own settings and data. It has to come before the first module is made, and Qt Test calls
    // this slot before any init().
    QStandardPaths::setTestModeEnabled(true);
}

void tst_directoryFilter::init()
{
    // Both constructor arguments are null here, so these tests run without any QML views;
    // qmlViewsConnected() makes its own module with a root object.
    m_module = std::make_unique<contacts>(nullptr, nullptr);
    core* c = core::instance();
    // The core object outlives the module, so a search text left by the previous test would still
    // hide rows. Grouping, grid and sort order are not reset here; tests that depend on them call
    // setView().
    c->setContactsListFilter(QString());
    // The grid tests count on three columns: cell 4 is in row 4 / 3 = 1.
    c->setContactsListColumnsCount(3);
}

void tst_directoryFilter::cleanup()
{
    // The module is cleared while it still exists and only then destroyed, so the next test starts
    // with no rows from this one.
    m_module->clean();
    m_module.reset();
}

void tst_directoryFilter::addUser(const QString& id, const QString& name, const QString& surname, bool favourite,
                                  const QJsonArray& fields)
{
    // The extension is "2" followed by the id, so user 3 gets "23". Searches for digits can hit
    // it, which matters when choosing ids and phone numbers for a test. The favourite flag travels
    // as the text "1" or "0", not as a JSON boolean.
    m_module->importUser({{QStringLiteral("id"), id},
                          {QStringLiteral("name"), name},
                          {QStringLiteral("surname"), surname},
                          {QStringLiteral("extension"), QStringLiteral("2") + id},
                          {QStringLiteral("favorite"), favourite ? QStringLiteral("1") : QStringLiteral("0")},
                          {QStringLiteral("fields"), fields}});
}

void tst_directoryFilter::addContact(const QString& id, const QString& name, bool favourite, const QJsonArray& fields)
{
    m_module->importContact({{QStringLiteral("id"), id},
                             {QStringLiteral("name"), name},
                             {QStringLiteral("favorite"), favourite ? QStringLiteral("1") : QStringLiteral("0")},
                             {QStringLiteral("fields"), fields}});
}

// Puts all view options in a known state, then filters. The default order is by first name; a
// value outside the named modes, such as -1, leaves the rows in list order.
void tst_directoryFilter::setView(bool grouped, bool grid, int sortBy)
{
    core* c = core::instance();
    c->setContactsListGroupChecked(grouped ? 1 : 0);
    c->setContactsListExpanded(grid);
    c->setContactsListSortBy(YODTypes::ContactsListSortMode(sortBy));
    // The explicit run takes in rows imported since the last one, without relying on any of the
    // options above having changed.
    m_module->filterContacts();
}

void tst_directoryFilter::builtInFolders()
{
    const listModel* own = core::instance()->ownFoldersModel();
    QCOMPARE(own->size(), 3);
    const QStringList names{"FAVOURITES", "USERS", "CONTACTS"};
    // Ids equal positions here, which lets the other tests address FAVOURITES, USERS and CONTACTS
    // as "0", "1" and "2". With nothing imported, all three start expanded, not highlighted and
    // empty.
    for (int i = 0; i < 3; ++i) {
        const auto* f = static_cast<const contactFolderItem*>(own->getRow(i));
        QCOMPARE(f->id(), QString::number(i));
        QCOMPARE(f->name(), names.at(i));
        QVERIFY(f->expanded());
        QVERIFY(!f->highlighted());
        QVERIFY(f->empty());
        QCOMPARE(f->groupType(), 1);
    }
}

void tst_directoryFilter::foldersFromDocument()
{
    // The count of 9 disagrees with the two entries on purpose: the array decides how many folders
    // there are. The ids are JSON numbers and must come out as text, 4 as "4", and the escaped
    // quotes must be decoded in the name.
    QByteArray json = R"({"count": 9, "folders": [{"id": 4, "name": "Say \"hi\""}, {"id": 12, "name": "B"}]})";
    m_module->initFolders(&json);
    const listModel* own = core::instance()->ownFoldersModel();
    QCOMPARE(own->size(), 2);
    QCOMPARE(own->getRow(0)->id(), QStringLiteral("4"));
    QCOMPARE(static_cast<const contactFolderItem*>(own->getRow(0))->name(), QStringLiteral("Say \"hi\""));
    QCOMPARE(own->getRow(1)->id(), QStringLiteral("12"));
    // Called without a document, it brings the built-in folders back. They replace the two read
    // above rather than join them, so the size is 3 and not 5.
    m_module->initFolders();
    QCOMPARE(own->size(), 3);
    QCOMPARE(own->getRow(2)->id(), QStringLiteral("2"));
}

void tst_directoryFilter::searchWords_data()
{
    // Words are split at spaces, and a row must match every word, though each may be found in a
    // different text. "ann 070" keeps Anna, who has 0701456, and drops Annika, whose number is
    // 0809. Extra spaces must not change the result.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("empty lists all") << QString() << QStringList{"1_user", "2_user", "3_user", "50_contact"};
    QTest::newRow("two words both needed") << QStringLiteral("ann 070") << QStringList{"1_user"};
    QTest::newRow("trailing space") << QStringLiteral("ann ") << QStringList{"1_user", "2_user", "50_contact"};
    QTest::newRow("double space") << QStringLiteral("ann  070") << QStringList{"1_user"};
    QTest::newRow("e-mail any case") << QStringLiteral("ANNEX") << QStringList{"50_contact"};
    QTest::newRow("tag") << QStringLiteral("sales") << QStringList{"2_user"};
    // Matches the extension that addUser() derives for id 3, "2" + "3"; users 1 and 2 have "21"
    // and "22".
    QTest::newRow("extension") << QStringLiteral("23") << QStringList{"3_user"};
    QTest::newRow("social handle not searched") << QStringLiteral("hidden") << QStringList{};
    QTest::newRow("no match") << QStringLiteral("zzz") << QStringList{};
}

void tst_directoryFilter::searchWords()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    addUser(QStringLiteral("1"), QStringLiteral("Anna"), QStringLiteral("Berg"), false,
            {field("f1", "mobile", "0701456")});
    addUser(QStringLiteral("2"), QStringLiteral("Annika"), QStringLiteral("Lund"), false,
            {field("f2", "tag", "Sales"), field("f3", "work", "0809")});
    addUser(QStringLiteral("3"), QStringLiteral("Carl"), QStringLiteral("Moe"), false,
            {field("f4", "twitter", "hidden")});
    addContact(QStringLiteral("50"), QStringLiteral("Bob"), false, {field("f5", "email", "annex@firm.example")});
    // Mode -1 keeps list order, so the expected rows can be given in the order of import and the
    // test depends on matching alone.
    setView(false, false, -1);
    // Setting the text filters by itself; no filterContacts() call is needed after it.
    core::instance()->setContactsListFilter(text);
    QCOMPARE(shown(), expected);
}

void tst_directoryFilter::flatSort_data()
{
    // By first name, rows 1, 2 and 4 tie on "anna" when case is ignored. The surname then puts
    // both Adams rows before Berg, and "2_user" precedes "4_user" by key. Row 3, bert, comes last.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("expected");
    // 1 anna Berg, 2 Anna Adams, 3 bert Cole, 4 Anna Adams (same names: the key decides)
    QTest::newRow("first name") << int(YODTypes::SortByFirstName)
                                << QStringList{"2_user", "4_user", "1_user", "3_user"};
    QTest::newRow("last name") << int(YODTypes::SortByLastName) << QStringList{"2_user", "4_user", "1_user", "3_user"};
    QTest::newRow("unknown mode keeps list order") << 7 << QStringList{"1_user", "2_user", "3_user", "4_user"};
}

void tst_directoryFilter::flatSort()
{
    QFETCH(int, mode);
    QFETCH(QStringList, expected);
    addUser(QStringLiteral("1"), QStringLiteral("anna"), QStringLiteral("Berg"));
    addUser(QStringLiteral("2"), QStringLiteral("Anna"), QStringLiteral("Adams"));
    addUser(QStringLiteral("3"), QStringLiteral("bert"), QStringLiteral("Cole"));
    addUser(QStringLiteral("4"), QStringLiteral("Anna"), QStringLiteral("Adams"));
    setView(false, false, mode);
    QCOMPARE(shown(), expected);
}

// Search and sort fold case themselves for speed; they must give what
// QString's case-insensitive contains and compare give, letters outside
// ASCII, letters that fold into ASCII and surrogate pairs included.
void tst_directoryFilter::foldingAsQtDoes_data()
{
    // The rows hold no expected result: the test asks QString for it at run time, so a row may
    // stand for a match or for a miss.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("word");
    const QString kelvin = QString(QChar(0x212A));  // folds to "k"
    const QString longS = QString(QChar(0x017F));   // folds to "s"
    const QString dotted = QString(QChar(0x0130));  // capital I with a dot
    // In UTF-16 this is D801 DC00 and its small form D801 DC28. The second unit changes only when
    // the pair is folded as one character; folding unit by unit would miss the match.
    const QString deseret = QString::fromUcs4(U"\U00010400"); // a pair that folds to another pair
    const QString deseretSmall = QString::fromUcs4(U"\U00010428");
    QTest::newRow("ascii") << QStringLiteral("Karin") << QStringLiteral("ARI");
    QTest::newRow("kelvin sign in the text") << kelvin + QStringLiteral("arin") << QStringLiteral("kar");
    QTest::newRow("kelvin sign in the word") << QStringLiteral("Karin") << kelvin + QStringLiteral("a");
    QTest::newRow("long s") << QStringLiteral("Ro") + longS + QStringLiteral("a") << QStringLiteral("OSA");
    QTest::newRow("umlaut") << QStringLiteral("Öberg") << QStringLiteral("öBERG");
    // Folding works one character to one character, so the single sharp s does not turn into two
    // letters and "SS" is not found.
    QTest::newRow("sharp s") << QStringLiteral("Strauß") << QStringLiteral("SS");
    QTest::newRow("dotted capital i") << dotted + QStringLiteral("lker") << QStringLiteral("ilk");
    QTest::newRow("surrogate pair") << deseret + QStringLiteral("ab") << deseretSmall;
    QTest::newRow("ascii word beside a pair") << deseret + QStringLiteral("Ab") << QStringLiteral("ab");
    QTest::newRow("word longer than the text") << QStringLiteral("Al") << QStringLiteral("ala");
    // The text has 9 characters and the word 4, so the match starts at 5, the last position where
    // it fits. A search loop that stops one step early would miss it.
    QTest::newRow("at the end") << QStringLiteral("Lindqvist") << QStringLiteral("VIST");
}

void tst_directoryFilter::foldingAsQtDoes()
{
    QFETCH(QString, text);
    QFETCH(QString, word);
    contactItem row(QStringLiteral("1_user"));
    row.setContactName(text);
    QCOMPARE(row.matches(word), text.contains(word, Qt::CaseInsensitive));
    // The name is emptied so that the second comparison can succeed only through the e-mail, which
    // must fold in the same way as the name.
    row.setContactName(QString());
    row.addEmail(QString(), text, QStringLiteral("email"), QString());
    QCOMPARE(row.matches(word), text.contains(word, Qt::CaseInsensitive));

    // The sort puts the two names in Qt's case-insensitive order.
    addUser(QStringLiteral("1"), text, QString());
    addUser(QStringLiteral("2"), word, QString());
    setView(false, false, YODTypes::SortByFirstName);
    const int c = QString::compare(text, word, Qt::CaseInsensitive);
    // For names that differ only in case, such as "Öberg" and "öBERG", Qt's comparison gives 0. It
    // then says nothing about which row comes first, so no order is checked.
    if (c != 0)
        QCOMPARE(shown(), c < 0 ? QStringList({"1_user", "2_user"}) : QStringList({"2_user", "1_user"}));
}

// The searched texts are kept joined between searches; every way a row's
// texts change is seen by the next search, and no match reaches across two
// of them.
void tst_directoryFilter::searchFollowsEveryChange()
{
    contactItem row(QStringLiteral("1_user"));
    // Calls matches() on the row itself, without module or filter, so each check sees the row's
    // state at that moment.
    const auto found = [&row](const char* word) { return row.matches(QString::fromUtf8(word)); };
    row.setContactName(QStringLiteral("Ann"));
    row.setContactSurname(QStringLiteral("Berg"));
    QVERIFY(found("ann") && found("ERG"));
    // "nnb" would be found if "Ann" and "Berg" were joined with nothing between them.
    QVERIFY(!found("nnb"));
    // The searches above have already made the row build its joined text, so this change is seen
    // only if the setter makes that text out of date. The steps below repeat the pattern: search,
    // change, search again.
    row.setContactName(QStringLiteral("Bo"));
    QVERIFY(!found("ann") && found("bo"));
    row.setExtensionNumber(QStringLiteral("207"));
    row.setTextNote(QStringLiteral("VIP"));
    QVERIFY(found("207") && found("vip"));
    row.addEmail(QStringLiteral("e1"), QStringLiteral("x@firm.example"), QStringLiteral("email"), QString());
    QVERIFY(found("firm"));
    // The old address must disappear as well as the new one appear; adding to the joined text
    // instead of rebuilding it would fail the first half.
    row.updateEmail(QStringLiteral("e1"), QStringLiteral("y@other.example"));
    QVERIFY(!found("firm") && found("other"));
    row.addPhoneNumber(QStringLiteral("p1"), QStringLiteral("0809"), QStringLiteral("work"), QString());
    row.updatePhoneNumber(QStringLiteral("p1"), QStringLiteral("0707"));
    QVERIFY(!found("0809") && found("0707"));
    row.addTag(QStringLiteral("t1"), QStringLiteral("Sales"), QStringLiteral("tag"), QString());
    QVERIFY(found("sales"));
    QVERIFY(row.removeTag(QStringLiteral("t1")));
    QVERIFY(!found("sales"));
    row.addCustomField(QStringLiteral("c1"), QStringLiteral("blue"), QStringLiteral("custom"), QString());
    QVERIFY(found("blue"));
    row.clearFields();
    // Clearing the fields removes the custom value and the phone number but leaves the name, which
    // is not a field.
    QVERIFY(!found("blue") && !found("0707") && found("bo"));

    // and through the directory: a user imported again with another extension
    core* c = core::instance();
    addUser(QStringLiteral("1"), QStringLiteral("Cleo"), QString());
    setView(false, false);
    c->setContactsListFilter(QStringLiteral("555"));
    QCOMPARE(shown(), QStringList());
    // Imported directly because addUser() would give the extension "21" again. The same id updates
    // the existing row: the list ends with one "1_user", not two.
    m_module->importUser({{QStringLiteral("id"), QStringLiteral("1")},
                          {QStringLiteral("name"), QStringLiteral("Cleo")},
                          {QStringLiteral("extension"), QStringLiteral("555")},
                          {QStringLiteral("fields"), QJsonArray()}});
    // The import alone is not relied on to refresh the list; this run applies the search text
    // "555", which is still set.
    m_module->filterContacts();
    QCOMPARE(shown(), QStringList{"1_user"});
}

void tst_directoryFilter::groupedSortHasOneKey()
{
    addUser(QStringLiteral("1"), QStringLiteral("Zoe"), QStringLiteral("Berg"));
    addUser(QStringLiteral("2"), QStringLiteral("Adam"), QStringLiteral("berg"));
    addUser(QStringLiteral("3"), QStringLiteral("Bo"), QStringLiteral("Ahl"));
    // "Berg" and "berg" count as equal. A second key on the first name would put Adam, 2_user,
    // before Zoe, 1_user; the expected list has them the other way round. Folders 0 and 2 have no
    // rows but still show their headers.
    setView(true, false, YODTypes::SortByLastName);
    // Equal surnames: the key, not the first name, orders them.
    QCOMPARE(shown(), (QStringList{"#0", "#1", "3_user", "1_user", "2_user", "#2"}));
}

// The order is kept from one keystroke to the next; a renamed or a new row,
// or another order asked for, still puts every row in its place.
void tst_directoryFilter::orderFollowsChangesBetweenKeystrokes()
{
    core* c = core::instance();
    addUser(QStringLiteral("1"), QStringLiteral("Cleo"), QStringLiteral("Ahl"));
    addUser(QStringLiteral("2"), QStringLiteral("Adam"), QStringLiteral("Berg"));
    addUser(QStringLiteral("3"), QStringLiteral("Bea"), QStringLiteral("Cole"));
    setView(false, false, YODTypes::SortByFirstName);
    QCOMPARE(shown(), (QStringList{"2_user", "3_user", "1_user"}));
    // All three rows stay, Cleo through the surname Ahl, so the same order must come back.
    c->setContactsListFilter(QStringLiteral("a"));
    QCOMPARE(shown(), (QStringList{"2_user", "3_user", "1_user"}));

    // The row is renamed through its pointer, without an import or a call to the module. An order
    // kept from the last run must still notice, since Aaron now belongs before Adam.
    c->contactById(QStringLiteral("1_user"))->setContactName(QStringLiteral("Aaron"));
    c->setContactsListFilter(QStringLiteral("ar"));
    QCOMPARE(shown(), (QStringList{"1_user"}));
    c->setContactsListFilter(QString());
    QCOMPARE(shown(), (QStringList{"1_user", "2_user", "3_user"}));

    addUser(QStringLiteral("4"), QStringLiteral("Abe"), QStringLiteral("Dahl"));
    // "e" hits Abe, Bea and the surname Berg, but not Aaron Ahl. The new row has to be sorted in
    // at the front, ahead of Adam, although it was added last.
    c->setContactsListFilter(QStringLiteral("e"));
    QCOMPARE(shown(), (QStringList{"4_user", "2_user", "3_user"}));

    // Berg, Cole, Dahl: the search text "e" stays in force, so only the order of the three found
    // rows changes.
    c->setContactsListSortBy(YODTypes::SortByLastName);
    QCOMPARE(shown(), (QStringList{"2_user", "3_user", "4_user"}));
    c->setContactsListGroupChecked(1);
    QCOMPARE(shown(), (QStringList{"#0", "#1", "2_user", "3_user", "4_user", "#2"}));
}

void tst_directoryFilter::groupedListWithHeaders()
{
    addUser(QStringLiteral("1"), QStringLiteral("Bea"), QString(), true);
    addUser(QStringLiteral("2"), QStringLiteral("Al"), QString());
    addContact(QStringLiteral("50"), QStringLiteral("Cid"));
    QSignalSpy finished(m_module.get(), &contacts::filterContactsFinished);
    setView(true, false);
    // A favourite is listed twice, under FAVOURITES and again under its own folder. Sorting is
    // done within each folder, so Al comes before Bea under USERS.
    QCOMPARE(shown(), (QStringList{"#0", "1_user", "#1", "2_user", "1_user", "#2", "50_contact"}));
    // One setView() may filter more than once, as several options are set, so only a lower bound
    // is checked.
    QVERIFY(finished.count() >= 1);
    const auto* header = static_cast<const contactItem*>(core::instance()->contactsModel()->getRow(0));
    QCOMPARE(header->id(), QString());
    QCOMPARE(header->folderName(), QStringLiteral("FAVOURITES"));
    QVERIFY(header->folderExpanded());
    QVERIFY(!folder("0")->empty());

    // A search that leaves a folder without rows marks it empty.
    core::instance()->setContactsListFilter(QStringLiteral("al"));
    QCOMPARE(shown(), (QStringList{"#0", "#1", "2_user", "#2"}));
    QVERIFY(folder("0")->empty());
    QVERIFY(!folder("1")->empty());
    QVERIFY(folder("2")->empty());
}

void tst_directoryFilter::collapsedFolder()
{
    addUser(QStringLiteral("1"), QStringLiteral("Bea"), QString(), true);
    setView(true, false);
    QVERIFY(!folder("0")->empty());
    // Collapsing hides the rows but keeps the header, and Bea stays visible under USERS. The call
    // refreshes the list by itself.
    m_module->expandFolder(QStringLiteral("0"), false);
    QCOMPARE(shown(), (QStringList{"#0", "#1", "1_user", "#2"}));
    QVERIFY(!static_cast<const contactItem*>(core::instance()->contactsModel()->getRow(0))->folderExpanded());
    // A collapsed folder keeps its empty flag even when a search would empty it.
    core::instance()->setContactsListFilter(QStringLiteral("nobody"));
    QVERIFY(!folder("0")->empty());
    // An id that no folder has must be tolerated; the next call then works as usual.
    m_module->expandFolder(QStringLiteral("99"), false);
    m_module->expandFolder(QStringLiteral("0"), true);
    QVERIFY(folder("0")->expanded());
    // Expanding filters again with "nobody" still set, so the flag that was held while the folder
    // was collapsed is now brought up to date.
    QVERIFY(folder("0")->empty());
}

void tst_directoryFilter::gridListsEveryFolderWithoutHeaders()
{
    addUser(QStringLiteral("1"), QStringLiteral("Bea"), QString(), true);
    addContact(QStringLiteral("50"), QStringLiteral("Cid"));
    folder("0")->setExpanded(false);
    setView(false, true);
    QCOMPARE(shown(), (QStringList{"1_user", "1_user", "50_contact"}));
    // The cells pair a folder id with a row, in the same order as the model. The favourite
    // therefore has two cells, told apart only by the folder id, and the grid slots use these
    // pairs to turn a position into a folder and back.
    const auto& cells = m_module->folderCells();
    QCOMPARE(cells.size(), 3);
    QCOMPARE(cells.at(0).first, QStringLiteral("0"));
    QCOMPARE(cells.at(1).first, QStringLiteral("1"));
    QCOMPARE(cells.at(2).first, QStringLiteral("2"));
    QCOMPARE(cells.at(2).second, core::instance()->contactById(QStringLiteral("50_contact")));
    folder("0")->setExpanded(true);
}

void tst_directoryFilter::optionChangesRefilter()
{
    addUser(QStringLiteral("1"), QStringLiteral("Bea"), QString());
    setView(false, false);
    // Created after setView(), so its runs are not counted.
    QSignalSpy finished(m_module.get(), &contacts::filterContactsFinished);
    core* c = core::instance();
    c->setContactsListFilter(QStringLiteral("b"));
    c->setContactsListSortBy(YODTypes::SortByLastName);
    c->setContactsListGroupChecked(1);
    c->setContactsListExpanded(true);
    // Each of the four calls changes its option, and each change causes exactly one run, finished
    // before the call returns.
    QCOMPARE(finished.count(), 4);
    // The grid takes precedence over grouping: as a grouped list the same data would show "#0",
    // "#1", "1_user", "#2".
    QCOMPARE(shown(), QStringList{"1_user"});
}

void tst_directoryFilter::folderClickScrollsToFirstCell()
{
    // FAVOURITES 1 cell, USERS 3, CONTACTS 3: CONTACTS starts at cell 4.
    addContact(QStringLiteral("50"), QStringLiteral("Fav"), true);
    addContact(QStringLiteral("51"), QStringLiteral("Gus"));
    addUser(QStringLiteral("1"), QStringLiteral("A"), QString());
    addUser(QStringLiteral("2"), QStringLiteral("B"), QString());
    addUser(QStringLiteral("3"), QStringLiteral("C"), QString());
    addContact(QStringLiteral("52"), QStringLiteral("Hal"));
    setView(false, true);
    QCOMPARE(m_module->folderCells().size(), 7);
    QSignalSpy scroll(m_module.get(), &contacts::scrollContactsGridToY);
    // The target is the row of the folder's first cell times the cell height: 4 / 3 = 1 in whole
    // numbers, and 1 * 120 = 120.
    m_module->scrollToFolderRequest(QStringLiteral("2"), 120);
    QCOMPARE(scroll.count(), 1);
    QCOMPARE(scroll.at(0).at(0).value<QVariant>().toInt(), 120);
    QVERIFY(folder("2")->highlighted());
    QVERIFY(!folder("0")->highlighted());

    // A folder without cells is highlighted, and nothing scrolls.
    core::instance()->setContactsListFilter(QStringLiteral("fav"));
    m_module->scrollToFolderRequest(QStringLiteral("1"), 120);
    QCOMPARE(scroll.count(), 1);
    QVERIFY(folder("1")->highlighted());
    QVERIFY(!folder("2")->highlighted());
}

void tst_directoryFilter::gridScrollHighlights_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("expected");
    // 3 columns, 7 cells (FAVOURITES 0, USERS 1-3, CONTACTS 4-6), cell 100, view 100:
    // content 300, the last rows are shown once 200 < y + 50.
    QTest::newRow("top") << 0 << QStringLiteral("0");
    QTest::newRow("second row") << 100 << QStringLiteral("1");
    // 200 < 160 + 50 holds, so the last folder is chosen. At 100 the sum is 150 and the top row
    // decides: row 1 starts with cell 3, the last one of USERS.
    QTest::newRow("end") << 160 << QStringLiteral("2");
    // A view can be dragged past its start, which gives a negative position; it must count as the
    // first cell and not index before the list.
    QTest::newRow("above the top") << -500 << QStringLiteral("0");
}

void tst_directoryFilter::gridScrollHighlights()
{
    QFETCH(int, y);
    QFETCH(QString, expected);
    addContact(QStringLiteral("50"), QStringLiteral("Fav"), true);
    addUser(QStringLiteral("1"), QStringLiteral("A"), QString());
    addUser(QStringLiteral("2"), QStringLiteral("B"), QString());
    addUser(QStringLiteral("3"), QStringLiteral("C"), QString());
    addContact(QStringLiteral("51"), QStringLiteral("Gus"));
    addContact(QStringLiteral("52"), QStringLiteral("Hal"));
    setView(false, true);
    QCOMPARE(m_module->folderCells().size(), 7);
    // The arguments are the scroll position, the cell height and the height of the visible area.
    m_module->gridContentYChanged(y, 100, 100);
    // All three folders are checked, so the previous highlight must be cleared as well as the new
    // one set.
    for (const QString& id : {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")})
        QCOMPARE(folder(id)->highlighted(), id == expected);
}

void tst_directoryFilter::gridSlotsOnlyWhileGridShown()
{
    addUser(QStringLiteral("1"), QStringLiteral("A"), QString());
    setView(true, false);
    QSignalSpy scroll(m_module.get(), &contacts::scrollContactsGridToY);
    // Both slots work from cells, so while the list is shown they must leave scrolling and
    // highlights alone.
    m_module->scrollToFolderRequest(QStringLiteral("1"), 100);
    m_module->gridContentYChanged(0, 100, 100);
    QCOMPARE(scroll.count(), 0);
    QVERIFY(!folder("1")->highlighted());

    // With no cells at all the end branch clears every highlight.
    setView(false, true);
    core::instance()->setContactsListFilter(QStringLiteral("nobody"));
    // Set by hand so that the clearing can be seen; without it the last check would pass even if
    // nothing happened.
    folder("1")->setHighlighted(true);
    m_module->gridContentYChanged(0, 100, 100);
    // A cell height of 0 must not be used as a divisor.
    m_module->gridContentYChanged(0, 0, 100);
    QVERIFY(!folder("1")->highlighted());
}

void tst_directoryFilter::qmlViewsConnected()
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick 2.15
        Item {
            property var scrolledTo: undefined
            property int finishedCalls: 0
            Item {
                objectName: "contactsList"
                signal expandFolder(string folderId, bool expand)
                function filterContactsFinished() { parent.finishedCalls += 1 }
            }
            Item {
                objectName: "contactsGrid"
                signal gridContentYChanged(int y, int cellHeight, int listHeight)
                signal scrollToFolderRequest(string folderId, int cellHeight)
                function scrollToY(contentY) { parent.scrolledTo = contentY }
            }
        })",
                      QUrl());
    // The caller owns the created object. Being declared after the engine, root is destroyed
    // before it, as QML objects must be.
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    // Takes the place of the module made in init(). cleanup() clears and destroys this one after
    // root is already gone.
    m_module = std::make_unique<contacts>(root.get(), nullptr);
    addContact(QStringLiteral("50"), QStringLiteral("Cid"));
    setView(true, false);

    QObject* list = root->findChild<QObject*>(QStringLiteral("contactsList"));
    QObject* grid = root->findChild<QObject*>(QStringLiteral("contactsGrid"));
    // The list hears of a finished run only through the event loop.
    const int before = root->property("finishedCalls").toInt();
    // Emits the signal of the QML item. The folder changes before the call returns, while the
    // report back to the list waits for the event loop, so the counter must still be unchanged
    // right after it.
    QMetaObject::invokeMethod(list, "expandFolder", Q_ARG(QString, QStringLiteral("2")), Q_ARG(bool, false));
    QVERIFY(!folder("2")->expanded());
    QCOMPARE(root->property("finishedCalls").toInt(), before);
    // Runs the event loop until the counter grows. Runs started by setView() may be waiting too,
    // so the exact number is not fixed.
    QTRY_VERIFY(root->property("finishedCalls").toInt() > before);

    m_module->expandFolder(QStringLiteral("2"), true);
    core::instance()->setContactsListExpanded(true);
    QMetaObject::invokeMethod(grid, "scrollToFolderRequest", Q_ARG(QString, QStringLiteral("2")), Q_ARG(int, 80));
    // The one contact is cell 0, so the target is 0 * 80 = 0. An undefined value also converts to
    // 0, which is why the next check is needed to prove that scrollToY() was called.
    QCOMPARE(root->property("scrolledTo").toInt(), 0);
    QVERIFY(root->property("scrolledTo").isValid());
    QMetaObject::invokeMethod(grid, "gridContentYChanged", Q_ARG(int, 0), Q_ARG(int, 80), Q_ARG(int, 400));
    QVERIFY(folder("2")->highlighted());
}

// Supplies main() with an application object, which the QML engine and the event loop need. The
// .moc include after it is required because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(tst_directoryFilter)
#include "tst_filter.moc"
