// The program as a user meets it: the real ravu (its start-up, core, modules
// and windows) against the local service, signed in by typing the demo login,
// then driven through its windows only. One journey per area; each run of
// this program takes one journey, so that each has its own time limit.
#include "journeyharness.h"

#include "core.h"
#include "democompany.h"
#include "settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QQmlContext>
#include <QQmlExpression>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QUrlQuery>

#include <functional>

using namespace journeys;

namespace {

// The id serves three ways in keypad(): it ends the object name of the menu entry
// ("account_a-100-desk"), it is what the core must report as its default account, and it stands in
// the path of the call request. The service's demo data has to hold an account with this id.
const QString kDesk = QStringLiteral("a-100-desk");
// historyNames() compares a row's trimmed text with this for equality, so it must match the demo
// data letter for letter. It also has to be wider than its row, or that journey fails for lack of
// anything to clip.
const QString kLongHistoryName = QStringLiteral("Jan Kowalczyk (Nordwind Logistics)");

// The first item under the object that the predicate accepts, the one in
// sight first.
QQuickItem* itemMatching(QObject* under, const std::function<bool(QQuickItem*)>& accept)
{
    // The first accepted item that is not in sight. It is only a fallback: the walk goes on after
    // finding it, because a later match may be visible.
    QQuickItem* hidden = nullptr;
    // Walks depth first and tests a child before that child's own children. It is a std::function
    // because a lambda cannot call itself by name, and it follows only the visual tree, unlike
    // items(), which also goes through object children. The starting item itself is not tested.
    std::function<QQuickItem*(QQuickItem*)> walk = [&](QQuickItem* parent) -> QQuickItem* {
        for (QQuickItem* child : parent->childItems()) {
            if (accept(child)) {
                if (shown(child))
                    return child;
                // A hidden match does not end the search below it: its children are walked as
                // well, and only the first hidden match is kept.
                if (!hidden)
                    hidden = child;
            }
            if (QQuickItem* found = walk(child))
                return found;
        }
        // Null here means that this branch has no match in sight. A hidden match may still have
        // been noted in the outer variable.
        return nullptr;
    };
    QQuickItem* root = nullptr;
    // A window is no item, so the walk starts at its content item. Anything that is neither window
    // nor item, null included, leaves the root null and the result is nullptr.
    if (auto* window = qobject_cast<QQuickWindow*>(under))
        root = window->contentItem();
    else
        root = qobject_cast<QQuickItem*>(under);
    if (!root)
        return nullptr;
    QQuickItem* found = walk(root);
    return found ? found : hidden;
}

// An item showing that text, the one in sight first.
QQuickItem* itemWithText(QObject* under, const QString& text)
{
    // The comparison is exact and case matters. An item without a text property reads as an empty
    // string, so this lookup is only of use with a text that is not empty.
    return itemMatching(under, [&](QQuickItem* candidate) { return candidate->property("text").toString() == text; });
}

// The text field inside a LineEdit or other composed field.
QQuickItem* textInputIn(QQuickItem* field)
{
    if (!field)
        return nullptr;
    // The classes are matched by name because Qt keeps them in private headers; types derived from
    // them match too. A field that is itself an input is returned as it is, so callers may pass
    // either the input or whatever wraps it.
    if (field->inherits("QQuickTextInput") || field->inherits("QQuickTextEdit"))
        return field;
    for (QQuickItem* child : field->childItems())
        if (QQuickItem* found = textInputIn(child))
            return found;
    return nullptr;
}

// Where the field draws its first character, from the field's left edge: at
// or right of 0 when the text's start is in sight.
qreal firstCharacterX(QQuickItem* input)
{
    // The item needs an invokable positionToRectangle(int), as TextInput and TextEdit have. If the
    // call fails the rectangle keeps its default and the result is 0. A text scrolled 12 px to the
    // left gives -12.
    QRectF rect;
    QMetaObject::invokeMethod(input, "positionToRectangle", Q_RETURN_ARG(QRectF, rect), Q_ARG(int, 0));
    return rect.x();
}

// Searches from the newest request back, so after several posts to one path it gives the latest:
// after the keypad's third key, the body of that key. The result is empty when nothing matched,
// and also when the matching request had no body.
QString lastBody(const QString& method, const QString& pathPattern)
{
    // The path is a regular expression that must fit the whole path: "/channel/5" does not match
    // "/channel/5/dtmf". The anchors are simply put around it, so a pattern with alternatives at
    // its top level needs a group of its own.
    const QRegularExpression pattern(QLatin1Char('^') + pathPattern + QLatin1Char('$'));
    const QList<ravuservice::RecordedRequest> all = service()->requests();
    for (int i = all.size() - 1; i >= 0; --i)
        if (all.at(i).method == method && pattern.match(all.at(i).path).hasMatch())
            return QString::fromUtf8(all.at(i).body);
    return QString();
}

// Form bodies write a space as "+", which QUrlQuery leaves alone. The replacement comes before
// decoding so that an encoded plus, %2B, still comes out as "+". "message=Hello+from" gives "Hello
// from" and "digit=%23" gives "#"; a key that is absent gives an empty string.
QString formValue(const QString& body, const QString& key)
{
    return QUrlQuery(QString(body).replace(QLatin1Char('+'), QLatin1Char(' ')))
        .queryItemValue(key, QUrl::FullyDecoded);
}

} // namespace

// The service as each journey finds it at start; set before the program
// starts, since the update check runs as the main window is made.
void prepareService(const QStringList& arguments)
{
    // startJourneys() calls this once the service has been made and started, so service() is not
    // null here. The arguments are the whole command line with the program's name first.
    ravuservice::DemoCompany& demo = service()->demo();
    // Whole arguments are compared, so the journey has to be named exactly like its slot. Every
    // other journey gets an empty set of updates, since an offer popping up would lie in the way
    // of its clicks.
    if (!arguments.contains(QStringLiteral("updateWindow")))
        // the update window belongs to its own journey
        demo.locked([](ravuservice::DemoState& state) { state.updates = QJsonObject(); });
    // The value is a string, not a bool. The same field is read back at the end of
    // secondaryWindows(), which expects "0" once the new password has been taken.
    if (arguments.contains(QStringLiteral("secondaryWindows")))
        demo.locked([](ravuservice::DemoState& state) { state.passwordExpired = QStringLiteral("1"); });
}

// QTest runs initTestCase() once, then each slot named on the command line, with cleanup() after
// each. A journey therefore begins signed in, with the main window exposed. Many checks compare
// request counts with fixed totals such as 1, counted from the start of the run, so they rely on a
// fresh service and on one journey per run. A new journey is a new private slot, plus a case in
// prepareService() if it needs the service in another state.
class tst_journeys : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // QTest calls this after a failed journey too. Warnings that came up during initTestCase() are
    // still in the list by then, so they are charged to the first journey that runs.
    void cleanup();

    void fonts();
    void updateWindow();
    void keypad();
    void profileSelector();
    void chat();
    void historyNames();
    void playback();
    void contactEditor();
    void pages();
    void secondaryWindows();

private:
    // A page of the main window opened by its button, once it shows.
    QQuickItem* openPage(const QString& button, const QString& page);
    // A main-menu entry: the bar's item, then the entry of its menu.
    bool menuEntry(const QString& barItem, const QString& entry);
    // Looked up anew on each call, so no pointer outlives a rebuilt search bar. If callSearch is
    // missing the inner lookup gives null, and item() answers null for a null parent.
    QQuickItem* searchInput() const { return item(item(m_main, QStringLiteral("callSearch")), QStringLiteral("input")); }
    // Pressing outside an open pop-up closes it, as it does for the user.
    bool clickAside();

    // Set in initTestCase() and not owned here; null until then. Every journey and helper below
    // relies on it.
    QQuickWindow* m_main = nullptr;
};

// journeyharness.cpp declares this function by hand, so it must stay outside the unnamed namespace
// and keep this signature. The object has no parent: runJourneys() deletes it once QTest is done.
QObject* makeJourneys()
{
    return new tst_journeys;
}

// Brings the program from its start to a signed-in main window with its first data. Each QVERIFY
// leaves the function when it fails, and QTest then runs no journey, since none can work without
// these steps.
void tst_journeys::initTestCase()
{
    // Comes first so that loading and signing in are watched too. The handler passes each message
    // on to the program's own handler, so the program's log stays complete.
    watchWarnings();
    // The journeys are queued with a zero timer, which may fire before the engine has made its
    // root object. Until then mainWindow() gives null.
    QVERIFY(waitFor([] { return mainWindow() != nullptr; }, 10000));
    m_main = mainWindow();
    core* c = core::instance();

    // The sign-in window, as the program opens it at start.
    QQuickWindow* signIn = nullptr;
    // The main window hands out the sign-in window through a property. It is read again on every
    // poll because it may not be set at first, and the login field must be in sight as well, since
    // the window can be visible before its content is.
    QVERIFY(waitFor(
        [&] {
            signIn = qobject_cast<QQuickWindow*>(m_main->property("authorisationWindow").value<QObject*>());
            return signIn && signIn->isVisible() && shown(item(signIn, QStringLiteral("loginField")));
        },
        15000));
    QVERIFY(QTest::qWaitForWindowExposed(signIn, 5000));
    // typeText() sends one key press per character and converts each to Latin-1, so the demo login
    // and password must stay within that range.
    QVERIFY(typeText(item(signIn, QStringLiteral("loginField")), service()->demoLogin()));
    QVERIFY(typeText(item(signIn, QStringLiteral("passwordField")), service()->demoPassword()));
    // Checks that the typed login has reached the core before the button is pressed. A lost key
    // shows up here as a text difference and not later as a refused login.
    QCOMPARE(c->login(), service()->demoLogin());
    QVERIFY(click(signIn, QStringLiteral("logInButton")));

    // Signing in and loading the content are awaited one after the other so that the message tells
    // which of the two failed. The second gets twice the time.
    QVERIFY2(waitFor([c] { return c->authorised(); }, 10000), "the demo login did not sign in");
    QVERIFY2(waitFor([c] { return c->contentLoaded(); }, 20000), "signed in, but the content did not load");
    QVERIFY(waitFor([this] { return m_main->isVisible(); }, 5000));
    QVERIFY(QTest::qWaitForWindowExposed(m_main, 5000));
    // The start-up loads are through once the current calls were asked for
    // and the directory shows its rows.
    QVERIFY(waitFor([] { return requestCount(QStringLiteral("GET"), QStringLiteral("/user/calls")) > 0; }, 10000));
    QVERIFY(waitFor([this] { return !items(item(m_main, QStringLiteral("contactsList")), QStringLiteral("contactArea")).isEmpty(); },
                    10000));
}

void tst_journeys::cleanup()
{
    // Late replies and bindings of the last step may still warn.
    QTest::qWait(300);
    // The list is copied and cleared before the check, because QVERIFY2 returns from the function
    // when it fails. Cleared afterwards, the same warnings would be reported again by the next
    // cleanup().
    const QStringList warnings = forbiddenWarnings();
    clearForbiddenWarnings();
    QVERIFY2(warnings.isEmpty(), qPrintable(QStringLiteral("warnings in the program's log:\n") +
                                            warnings.join(QLatin1Char('\n'))));
}

// Gives the page if it is already in sight, without pressing its button: pressing again can close
// a page, as pages() shows with the contact grid. The result is null when the click fails or the
// page is not shown within 5 seconds.
QQuickItem* tst_journeys::openPage(const QString& button, const QString& page)
{
    QQuickItem* target = nullptr;
    // Besides answering, this stores the item in target on every poll, so the pointer returned
    // below is the one that was last seen on screen.
    const auto pageShown = [&] {
        target = item(m_main, page);
        return shown(target);
    };
    if (pageShown())
        return target;
    if (!click(item(item(m_main, QStringLiteral("topMenuBar")), button)))
        return nullptr;
    return waitFor(pageShown, 5000) ? target : nullptr;
}

bool tst_journeys::menuEntry(const QString& barItem, const QString& entry)
{
    // Two bars must not be mixed up: mainMenuBar holds the menus used here, while topMenuBar holds
    // the page buttons used by openPage() and clickAside().
    QQuickItem* bar = item(m_main, QStringLiteral("mainMenuBar"));
    if (!click(item(bar, barItem)))
        return false;
    QQuickItem* target = nullptr;
    // The entry is searched for under the whole main window and not under the bar. item() may also
    // give a hidden entry of that name, so finding one is not enough and shown() has to agree.
    if (!waitFor([&] { return shown(target = item(m_main, entry)); }, 3000)) {
        qWarning() << "journey: the menu shows no" << entry;
        return false;
    }
    return click(target);
}

bool tst_journeys::clickAside()
{
    // True says only that the click was made. The caller still has to wait until the pop-up has
    // closed, as profileSelector() does.
    return click(item(item(m_main, QStringLiteral("topMenuBar")), QStringLiteral("logo")));
}

// The window's four text faces are loaded and named, and each family and
// weight gives the face of that file.
void tst_journeys::fonts()
{
    // The font loaders are known only by their QML ids, which are not properties of the window. An
    // expression evaluated in the window's own context can resolve them.
    QQmlContext* context = qmlContext(m_main);
    QVERIFY(context);
    // The ids do not follow the names of the faces: fontSemilight is asked for with weight Light
    // and must give the style "Light", and fontSemibold goes with Medium.
    const struct {
        const char* id;
        QFont::Weight weight;
        const char* style;
    } faces[] = {{"fontRegular", QFont::Normal, "Regular"},
                 {"fontSemilight", QFont::Light, "Light"},
                 {"fontSemibold", QFont::Medium, "Medium"},
                 {"fontBold", QFont::Bold, "Bold"}};
    for (const auto& face : faces) {
        const QString id = QString::fromLatin1(face.id);
        // For fontBold this becomes: fontBold.status === FontLoader.Ready ? fontBold.name : "". A
        // loader that is not ready gives an empty name and fails the comparison below, while an id
        // that does not exist raises an error, which is checked first.
        QQmlExpression expression(context, m_main,
                                  id + QStringLiteral(".status === FontLoader.Ready ? ") + id +
                                      QStringLiteral(".name : \"\""));
        const QString family = expression.evaluate().toString();
        QVERIFY2(!expression.hasError(), qPrintable(expression.error().toString()));
        QCOMPARE(family, QStringLiteral("Roboto"));
        QFont font(family);
        font.setWeight(face.weight);
        // QFontInfo describes the face that was really chosen, while QFont only repeats the
        // request. A weight whose file is missing is replaced by the nearest face, and that shows
        // here as another style name.
        QCOMPARE(QFontInfo(font).styleName(), QString::fromLatin1(face.style));
    }
}

// Install downloads and verifies the installer (a wrong file is refused);
// Cancel asks question 4 first; "Remind me later" only hides the offer; Skip
// asks question 10 and stores the skipped version, which is offered no more.
void tst_journeys::updateWindow()
{
    QQuickWindow* offer = nullptr;
    // Used after each check for updates. It fetches the window again every time and asks for
    // visibility, since window() also gives a window that exists but is hidden.
    const auto offered = [&] {
        offer = window(QStringLiteral("updateWindow"));
        return offer && offer->isVisible();
    };
    QVERIFY2(waitFor(offered, 10000), "the update that the service offers is not shown");
    QVERIFY(QTest::qWaitForWindowExposed(offer, 3000));
    // The title line in capitals, whether written so or drawn so.
    const QString title = QStringLiteral("A NEW VERSION OF TALVORA IS AVAILABLE!");
    // A title written in mixed case is accepted only if its font is set to draw capitals; the same
    // text in a plain font is refused. A title already written in capitals passes with any font.
    QQuickItem* titleLine = itemMatching(offer, [&](QQuickItem* candidate) {
        const QString text = candidate->property("text").toString();
        if (text.toUpper() != title)
            return false;
        const QFont font = candidate->property("font").value<QFont>();
        return text == title || font.capitalization() == QFont::AllUppercase;
    });
    QVERIFY2(shown(titleLine), "the update window has no title line");
    QCOMPARE(offer->property("newVersion").toString(), QStringLiteral("1.4.0 stable"));
    QVERIFY(itemWithText(offer, QStringLiteral(
        "1.4.0 stable is now available - you have 1.3.1 stable. Would you like to download it now?")));
    for (const char* label : {"Skip this version", "Remind me later", "Install update"})
        QVERIFY2(shown(itemWithText(offer, QString::fromLatin1(label))), label);

    // Install, then cancel while the installer still arrives.
    service()->demo().setPacing({16 * 1024, 150});
    QVERIFY(click(itemWithText(offer, QStringLiteral("Install update"))));
    // The installer this platform takes, as the manifest names it.
    QString file;
    // Requests for .php files under the same folder are not the installer and are skipped. The
    // path found here is used to the end of the journey: requestCount() takes it as a pattern, in
    // which a dot also matches itself, and its last part names the saved file.
    QVERIFY2(waitFor([&] {
        const QList<ravuservice::RecordedRequest> all = service()->requests();
        for (const ravuservice::RecordedRequest& request : all)
            if (request.method == QLatin1String("GET") && request.path.startsWith(QLatin1String("/talvora/x86/stable/")) &&
                !request.path.endsWith(QLatin1String(".php")))
                file = request.path;
        return !file.isEmpty();
    }),
             "Install update asked for no installer");
    QQuickWindow* progress = nullptr;
    QVERIFY(waitFor([&] {
        progress = window(QStringLiteral("downloadUpdateProgressWindow"));
        return progress && progress->isVisible();
    }));
    QVERIFY(waitFor([&] { return !offer->isVisible(); }));
    // The count is never reset, so the later checks expect running totals: 1 after the cancelled
    // download, still 1 after "Remind me later", 2 after the refused file and 3 after the complete
    // one.
    QVERIFY(waitFor([&] { return requestCount(QStringLiteral("GET"), file) == 1; }));
    QVERIFY(QTest::qWaitForWindowExposed(progress, 3000));
    // Makes sure that bytes have arrived before Cancel is pressed, so that the cancel meets a
    // download under way and not one that is still to begin.
    QVERIFY(waitFor([&] { return progress->property("progress").toReal() > 0; }));
    QVERIFY(click(itemWithText(progress, QStringLiteral("Cancel"))));
    QQuickWindow* ask = question(QStringLiteral("Cancel download"));
    QVERIFY2(ask, "Cancel asked no question");
    QCOMPARE(ask->property("key").toInt(), 4);
    QCOMPARE(ask->property("content").toString(),
             QStringLiteral("Are you sure that you want to cancel downloading update?"));
    QVERIFY(answer(ask, true));
    QVERIFY(waitFor([&] { return !progress->isVisible(); }));
    // Cancelled: no check of a half file, no offer to install.
    service()->demo().setPacing({64 * 1024, 0});
    // That something does not happen cannot be polled for. The pause gives an unwanted error or
    // offer time to appear before the two checks look for it.
    QTest::qWait(500);
    // With a timeout of 0 the condition is tested once and not waited for.
    QVERIFY(!question(QStringLiteral("Error"), 0));
    // The window has to exist even while it is hidden, because the result of window() is used
    // directly.
    QVERIFY(!window(QStringLiteral("updateConfirmationWindow"))->isVisible());

    // The Updates page checks again; "Remind me later" only hides the offer.
    QVERIFY(menuEntry(QStringLiteral("optionsItem"), QStringLiteral("preferencesEntry")));
    // The preferences stay open from here on. Their updateNowButton starts each further check for
    // updates, so this pointer is used until the end of the journey.
    QQuickItem* preferences = nullptr;
    QVERIFY(waitFor([&] { return shown(preferences = item(m_main, QStringLiteral("preferences"))); }));
    QVERIFY(click(item(preferences, QStringLiteral("tab4"))));
    QVERIFY(waitFor([&] { return shown(item(preferences, QStringLiteral("updateNowButton"))); }));
    QVERIFY(click(item(preferences, QStringLiteral("updateNowButton"))));
    QVERIFY2(waitFor(offered, 5000), "the check from the Updates page offers nothing");
    QVERIFY(QTest::qWaitForWindowExposed(offer, 3000));
    QVERIFY(click(itemWithText(offer, QStringLiteral("Remind me later"))));
    QVERIFY(waitFor([&] { return !offer->isVisible(); }));
    // Gives a download that should not start the time to show itself. Then nothing may have
    // changed: no progress window, the same request count, and no skipped version in the settings.
    QTest::qWait(300);
    QVERIFY(!progress->isVisible());
    QCOMPARE(requestCount(QStringLiteral("GET"), file), 1);
    QVERIFY(readSetting(QStringLiteral("preferences/skippedUpdates")).toByteArray().isEmpty());

    // A download that is not the installer the manifest names fails its check.
    ravuservice::Fault wrongFile;
    // The fault is set before the check is started, so it is in place when the installer is
    // requested, and it is cleared before the next download, which must succeed.
    wrongFile.action = ravuservice::Fault::Action::NonJsonBody;
    wrongFile.times = 1;
    service()->setFault(QStringLiteral("GET"), QStringLiteral("/talvora/x86/{branch}/{file}"), wrongFile);
    QVERIFY(click(item(preferences, QStringLiteral("updateNowButton"))));
    QVERIFY(waitFor(offered, 5000));
    QVERIFY(QTest::qWaitForWindowExposed(offer, 3000));
    QVERIFY(click(itemWithText(offer, QStringLiteral("Install update"))));
    // Waits up to 10 seconds instead of the usual 5, because the error can come only after the
    // file has been downloaded and checked.
    ask = question(QStringLiteral("Error"), 10000);
    QVERIFY2(ask, "a wrong installer passed its check");
    QCOMPARE(ask->property("content").toString(), QStringLiteral("Downloaded file did not pass validation test"));
    QVERIFY(!window(QStringLiteral("updateConfirmationWindow"))->isVisible());
    QVERIFY(answer(ask, true));
    QCOMPARE(requestCount(QStringLiteral("GET"), file), 2);
    service()->clearFaults();

    // Again, and this time the download runs to its end; the file is checked
    // against the manifest before the offer to install.
    QVERIFY(click(item(preferences, QStringLiteral("updateNowButton"))));
    QVERIFY(waitFor(offered, 5000));
    QVERIFY(QTest::qWaitForWindowExposed(offer, 3000));
    QVERIFY(click(itemWithText(offer, QStringLiteral("Install update"))));
    // Fetched while still hidden, since window() falls back to a hidden window of that name. The
    // wait below is for its visibility.
    QQuickWindow* confirmation = window(QStringLiteral("updateConfirmationWindow"));
    QVERIFY(confirmation);
    QVERIFY2(waitFor([&] { return confirmation->isVisible(); }, 10000), "the downloaded installer was not offered");
    QCOMPARE(requestCount(QStringLiteral("GET"), file), 3);
    QVERIFY(!progress->isVisible());
    // mid() starts at the last slash and keeps it, so "/a/b/setup.exe" adds "/setup.exe" to the
    // folder without another separator. main() gives the run its own home folders, so a file found
    // here comes from this run.
    const QString downloaded = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) +
                               file.mid(file.lastIndexOf(QLatin1Char('/')));
    QVERIFY2(QFile::exists(downloaded), qPrintable(downloaded));
    // The expected size is read from the service's own list of updates, not written down here. If
    // version 1.4.0 is not in the stable branch the result is -1, which no file size equals, so
    // the comparison fails. Both returns spell out qint64 because a lambda needs one return type.
    const qint64 size = service()->demo().locked([](ravuservice::DemoState& state) {
        const QJsonArray stable = state.updates.value(QStringLiteral("branches")).toObject().value(QStringLiteral("stable")).toArray();
        for (const QJsonValue& entry : stable)
            if (entry.toObject().value(QStringLiteral("version")).toString() == QLatin1String("1.4.0"))
                return qint64(entry.toObject().value(QStringLiteral("size")).toInt());
        return qint64(-1);
    });
    QCOMPARE(QFileInfo(downloaded).size(), size);
    // Refuses the installation, so that the journey ends with the file on disk and no installer
    // started.
    QVERIFY(answer(confirmation, false));
    QVERIFY(waitFor([&] { return !confirmation->isVisible(); }));

    // Skip: question 10, then the version is stored and offered no more.
    QVERIFY(click(item(preferences, QStringLiteral("updateNowButton"))));
    QVERIFY(waitFor(offered, 5000));
    QVERIFY(QTest::qWaitForWindowExposed(offer, 3000));
    QVERIFY(click(itemWithText(offer, QStringLiteral("Skip this version"))));
    ask = question(QStringLiteral("Skipping update"));
    QVERIFY2(ask, "Skip asked no question");
    QCOMPARE(ask->property("key").toInt(), 10);
    QCOMPARE(ask->property("content").toString(), QStringLiteral("Are you sure that you want to skip this update?"));
    QVERIFY(answer(ask, true));
    QVERIFY(waitFor([&] { return !offer->isVisible(); }));
    // The setting is written some time after the answer, so it is polled. Version and branch are
    // stored as one value with an encoded semicolon between them: "1.4.0%3Bstable" stands for
    // "1.4.0;stable".
    QVERIFY(waitFor([] {
        return readSetting(QStringLiteral("preferences/skippedUpdates")).toByteArray() == "1.4.0%3Bstable";
    }));
    QVERIFY(click(item(preferences, QStringLiteral("updateNowButton"))));
    // The service's list is unchanged, and the same button led to an offer a moment ago. Only the
    // stored skip makes this check end in a message instead.
    ask = question(QStringLiteral("Information"));
    QVERIFY2(ask, "the check after skipping said nothing");
    QCOMPARE(ask->property("content").toString(), QStringLiteral("No new updates available"));
    QVERIFY(!offer->isVisible());
    QVERIFY(answer(ask, true));
}

// A key of the keypad sends its tone on the call the keypad belongs to.
void tst_journeys::keypad()
{
    // Calls on the desk phone, chosen in the ACCOUNTS menu.
    QVERIFY(click(item(item(m_main, QStringLiteral("mainMenuBar")), QStringLiteral("accountsItem"))));
    QQuickItem* desk = nullptr;
    QVERIFY(waitFor([&] { return shown(desk = item(m_main, QStringLiteral("account_") + kDesk)); }, 3000));
    QVERIFY(click(item(desk, QStringLiteral("radio"))));
    // Checked without waiting: the choice must have reached the core by the time the click has
    // been handled. The call below is expected under this account's path.
    QCOMPARE(core::instance()->defaultAccountId(), kDesk);

    QVERIFY(typeText(searchInput(), QStringLiteral("600123456")));
    QVERIFY(keyClick(m_main, Qt::Key_Return));
    const QString callPath = QStringLiteral("/account/%1/call").arg(kDesk);
    QVERIFY(waitFor([&] { return requestCount(QStringLiteral("POST"), callPath) == 1; }));
    QQuickItem* tab = nullptr;
    // Waits only for the tab to exist, not to be in sight. Whether its view has to be opened first
    // is settled further down.
    QVERIFY(waitFor([&] { return (tab = item(m_main, QStringLiteral("callTab0"))) != nullptr; }));
    // The channel id becomes part of the paths for the tones and the hang-up. An empty id would
    // make both patterns miss every request, so it is ruled out here.
    const QString channel = tab->property("channelId").toString();
    QVERIFY(!channel.isEmpty());
    QQuickItem* view = item(tab, QStringLiteral("callTabView"));
    if (!shown(view))
        QVERIFY(click(item(tab, QStringLiteral("headerArea"))));
    QVERIFY(waitFor([&] { return shown(item(view, QStringLiteral("keypadButton"))); }));
    QVERIFY(click(item(view, QStringLiteral("keypadButton"))));
    QQuickItem* pad = item(m_main, QStringLiteral("keypad"));
    // The pad may still be growing when this holds. click() then waits until the centre of the key
    // lies inside every clipping item above it.
    QVERIFY(waitFor([&] { return pad->property("expanded").toBool() && shown(pad); }));

    // A key of each row; the lower rows lie over the queues panel.
    const QString dtmf = QStringLiteral("/channel/%1/dtmf").arg(channel);
    // The number of tones expected so far. The count is for the whole call: after "8", the third
    // key, there must be three posts, and the last body must carry digit 8.
    int sent = 0;
    for (const QString& key : {QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("8"), QStringLiteral("0"),
                              QStringLiteral("#")}) {
        QVERIFY(click(item(pad, QStringLiteral("key") + key)));
        ++sent;
        QVERIFY2(waitFor([&] { return requestCount(QStringLiteral("POST"), dtmf) == sent; }, 3000),
                 qPrintable(QStringLiteral("the key %1 sent no tone").arg(key)));
        QCOMPARE(formValue(lastBody(QStringLiteral("POST"), dtmf), QStringLiteral("digit")), key);
    }

    QVERIFY(click(item(view, QStringLiteral("hangupButton"))));
    QVERIFY(waitFor([&] { return requestCount(QStringLiteral("DELETE"), QStringLiteral("/channel/") + channel) == 1; }));
    // Waits until the tab no longer exists at all. item() would still find one that is merely
    // hidden.
    QVERIFY(waitFor([&] { return item(m_main, QStringLiteral("callTab0")) == nullptr; }));
}

// Every profile of the selector can be picked and activated, and its last
// row opens the scheduler.
void tst_journeys::profileSelector()
{
    QQuickItem* strip = item(m_main, QStringLiteral("tabView"));
    QQuickItem* selector = item(strip, QStringLiteral("profileSelector"));
    QQuickItem* times = item(strip, QStringLiteral("timeSelector"));
    QVERIFY(selector && times);
    QVERIFY(click(strip, QStringLiteral("showProfilesButton")));
    QVERIFY(waitFor([&] { return shown(item(selector, QStringLiteral("schedulerRow"))); }));
    QStringList names;
    // Rows are numbered from 0 without gaps, so the first missing number ends the list. The names
    // are kept because the rows themselves may be made anew when the selector opens again.
    for (int i = 0;; ++i) {
        QQuickItem* row = item(selector, QStringLiteral("profileRow%1").arg(i));
        if (!row)
            break;
        names.append(textOf(row, QStringLiteral("name")));
    }
    QVERIFY2(names.size() >= 8, qPrintable(names.join(QLatin1Char(','))));
    QVERIFY(clickAside());
    // The selector has to be closed before the loop, since each round begins by pressing the
    // button that opens it.
    QVERIFY(waitFor([&] { return !selector->property("expanded").toBool(); }));

    for (int i = 0; i < names.size(); ++i) {
        const QString name = names.at(i);
        QVERIFY(click(strip, QStringLiteral("showProfilesButton")));
        // The selector grows as it opens. Once its height reaches the top of the scheduler row,
        // all the profile rows above that row are uncovered: with the row at y 320, the height
        // must be at least 320. The row to click is looked up only after that.
        QVERIFY(waitFor([&] { return selector->height() >= item(selector, QStringLiteral("schedulerRow"))->y(); }));
        QQuickItem* row = item(selector, QStringLiteral("profileRow%1").arg(i));
        QVERIFY2(click(row), qPrintable(name));
        QVERIFY2(waitFor([&] { return times->property("expanded").toBool() && shown(times); }, 3000),
                 qPrintable(QStringLiteral("a click on %1 opened no time choice").arg(name)));
        QCOMPARE(times->property("profileName").toString(), name);
        const QString profileId = times->property("profileId").toString();
        QVERIFY(!profileId.isEmpty());
        const QString activate = QStringLiteral("/user/profile/") + profileId;
        // The same profile may have been activated earlier in the run, so the check is for one
        // request more than before and not for a fixed total.
        const int before = requestCount(QStringLiteral("POST"), activate);
        QVERIFY(click(item(times, QStringLiteral("row_always"))));
        QVERIFY2(waitFor([&] { return requestCount(QStringLiteral("POST"), activate) == before + 1; }),
                 qPrintable(QStringLiteral("Always for %1 sent no activation").arg(name)));
        // The request alone is not enough: the core must take over the new active profile, and
        // then the title in the strip must follow.
        QVERIFY2(waitFor([&] { return core::instance()->activeProfileName() == name; }, 5000), qPrintable(name));
        QVERIFY(waitFor([&] { return textOf(strip, QStringLiteral("profileTitle")) == name; }));
    }

    QVERIFY(click(strip, QStringLiteral("showProfilesButton")));
    QQuickItem* scheduler = item(selector, QStringLiteral("schedulerArea"));
    // This row is the last, so its lower edge has to be uncovered, not just its top: with the row
    // at y 320 and an area 40 high, the selector must reach 360.
    QVERIFY(waitFor([&] { return selector->height() >= scheduler->parentItem()->y() + scheduler->height(); }));
    QVERIFY(click(scheduler));
    // A new entry in the schedule editor, for now.
    QQuickItem* editor = nullptr;
    QVERIFY2(waitFor([&] { return shown(editor = item(m_main, QStringLiteral("scheduleCreator"))); }),
             "Go to scheduler opened no schedule editor");
    QVERIFY(!selector->property("expanded").toBool());
    // A new entry has nothing to remove yet, so the remove button must be out of sight.
    QVERIFY(!shown(item(editor, QStringLiteral("removeButton"))));
}

// The chat page shows a room at once; a message typed in it is sent and shown.
void tst_journeys::chat()
{
    QQuickItem* page = openPage(QStringLiteral("chatButton"), QStringLiteral("chat"));
    QVERIFY2(page, "the chat page does not open");
    QQuickItem* room = nullptr;
    // Several rooms may exist with one message list each. The one in sight marks the current room,
    // which is the parent of that list.
    QVERIFY2(waitFor([&] {
        for (QQuickItem* candidate : items(page, QStringLiteral("messageList")))
            if (shown(candidate))
                return (room = candidate->parentItem()) != nullptr;
        return false;
    }),
             "the chat page shows no room");
    const QString roomId = room->property("identifier").toString();
    QVERIFY(!roomId.isEmpty());
    // The room in sight is the selected one: its tab carries no unread mark.
    QQuickItem* current = nullptr;
    // Each tab points to its room through its page property, and that is how the tab of the room
    // in sight is found.
    for (QQuickItem* tab : items(page, QStringLiteral("tabHeader")))
        if (tab->property("page").value<QQuickItem*>() == room)
            current = tab;
    QVERIFY(current);
    QVERIFY2(!shown(item(current, QStringLiteral("unreadLine"))), "the room in sight is marked unread");
    QVERIFY(waitFor([&] { return !items(room, QStringLiteral("body")).isEmpty(); }));

    // A click in the field's lower part still gives it the focus.
    QQuickItem* input = item(room, QStringLiteral("input"));
    // The frame is three levels above the input in the QML. Adding or removing a layer there
    // changes which item this is.
    QQuickItem* frame = input->parentItem()->parentItem()->parentItem();
    QVERIFY(click(frame));
    // A point 8 px above the frame's lower edge. Scene coordinates are the window's own, which is
    // what mouseClick() expects. The click on the frame before it has already made sure that the
    // frame is in sight.
    const QPointF low = frame->mapToScene(QPointF(frame->width() / 2, frame->height() - 8));
    QTest::mouseClick(m_main, Qt::LeftButton, Qt::NoModifier, low.toPoint());
    QVERIFY2(waitFor([&] { return input->hasActiveFocus(); }, 2000), "a click in the message field left it unfocused");
    const QString text = QStringLiteral("Hello from the journey");
    QVERIFY(keyClick(m_main, Qt::Key_End));
    // typeText() would click the field first and so give it the focus anyway. Sending the keys
    // directly makes them depend on the focus that the low click gave. The keyClick() above has
    // already made the window active.
    for (const QChar ch : text)
        QTest::keyClick(m_main, ch.toLatin1());
    QVERIFY(keyClick(m_main, Qt::Key_Return));
    const QString path = QStringLiteral("/chat/room/%1/message").arg(roomId);
    QVERIFY2(waitFor([&] { return requestCount(QStringLiteral("POST"), path) == 1; }), "the message was not sent");
    QCOMPARE(formValue(lastBody(QStringLiteral("POST"), path), QStringLiteral("message")), text);
    QVERIFY2(waitFor([&] {
        for (QQuickItem* body : items(room, QStringLiteral("body")))
            if (body->property("text").toString().contains(text))
                return true;
        return false;
    }),
             "the sent message does not show in the room");
    // Sending must also empty the field.
    QCOMPARE(input->property("text").toString(), QString());
}

// A name too long for its row shows its start, clipped at the end; so does
// the own note on the profile card.
void tst_journeys::historyNames()
{
    QQuickItem* page = openPage(QStringLiteral("historyButton"), QStringLiteral("history"));
    QVERIFY2(page, "the history page does not open");
    // The list may make its rows anew while it loads: each look is a fresh one.
    QStringList seen;
    QString failure = QStringLiteral("not shown");
    // One poll makes all the checks on one look at the list, so no item is kept while rows are
    // replaced. The failure text holds the last reason found, and it is reported if the time runs
    // out.
    const bool startShown = waitFor([&] {
        seen.clear();
        QQuickItem* title = nullptr;
        for (QQuickItem* candidate : items(page, QStringLiteral("title"))) {
            seen.append(candidate->property("text").toString());
            if (candidate->property("text").toString().trimmed() == kLongHistoryName && shown(candidate))
                title = candidate;
        }
        if (!title)
            return false;
        // Without overflow the check would prove nothing: a text 150 px wide in a row of 180 px
        // shows its start however it is aligned. Such a row counts as a failure, not as a pass.
        if (title->property("contentWidth").toReal() <= title->width()) {
            failure = QStringLiteral("the long name fits its row: the check needs a narrower row");
            return false;
        }
        // Half a pixel is allowed for rounding: -0.3 passes, while -60 is reported as scrolled by
        // 60 px.
        if (firstCharacterX(title) < -0.5) {
            failure = QStringLiteral("the name is scrolled by %1 px").arg(-firstCharacterX(title));
            return false;
        }
        for (QQuickItem* other : items(page, QStringLiteral("title")))
            if (shown(other) && firstCharacterX(other) < -0.5) {
                failure = other->property("text").toString() + QStringLiteral(" shows its end");
                return false;
            }
        return true;
    });
    QVERIFY2(startShown, qPrintable(failure + QStringLiteral("; names: ") + seen.join(QStringLiteral(", "))));

    // The note line is a composed field. Its text and character positions belong to the input
    // inside it, so that input is taken out first.
    QQuickItem* note = textInputIn(item(item(m_main, QStringLiteral("profile")), QStringLiteral("noteLine")));
    QVERIFY(note);
    QVERIFY(waitFor([&] { return note->property("text").toString() == QStringLiteral("Product demo account"); }));
    QVERIFY2(firstCharacterX(note) >= -0.5,
             qPrintable(QStringLiteral("the note is scrolled by %1 px").arg(-firstCharacterX(note))));
}

// Playing a recording and a voicemail: the bar starts empty and fills.
void tst_journeys::playback()
{
    const struct {
        const char* button;
        const char* page;
    } kinds[] = {{"recordingsButton", "recordings"}, {"voicemailsButton", "voicemails"}};
    for (const auto& kind : kinds) {
        QQuickItem* page = openPage(QString::fromLatin1(kind.button), QString::fromLatin1(kind.page));
        QVERIFY2(page, kind.page);
        // The bar, its fill and the connections below all belong to this one row. A row that the
        // list is about to replace would take them with it, so it has to stay the same for a
        // moment first.
        QQuickItem* entry = settled([&] { return item(page, QStringLiteral("entry")); });
        QVERIFY2(entry, kind.page);
        QQuickItem* bar = item(entry, QStringLiteral("progressBar"));
        QQuickItem* fill = item(bar, QStringLiteral("fill"));
        QVERIFY(bar && fill);
        QList<qreal> widths;
        // Notes the width of the fill only while the bar is in sight, since what a hidden bar
        // holds does not matter to the user.
        const auto sample = [&] {
            if (shown(bar))
                widths.append(fill->width());
        };
        // Both connections are made before playing starts, so that the very first width is caught.
        // A bar that flashed full and then reset would be missed by looking afterwards. The second
        // signal covers the bar appearing without a change of width.
        QMetaObject::Connection onWidth = connect(fill, &QQuickItem::widthChanged, this, sample);
        QMetaObject::Connection onShow = connect(bar, &QQuickItem::visibleChanged, this, sample);
        QVERIFY(click(item(entry, QStringLiteral("playButton"))));
        QVERIFY2(waitFor([&] { return shown(bar); }, 5000), kind.page);
        // Adds a sample in case neither signal came while the bar was in sight, so that the list
        // is not empty.
        sample();
        QVERIFY2(waitFor([&] { return fill->width() > 0 && bar->property("progress").toInt() > 0; }, 8000),
                 "the bar does not fill while playing");
        // The lambda refers to variables of this round, so the connections must end with it. They
        // also end before the second press, which hides the bar and is not part of the
        // measurement.
        disconnect(onWidth);
        disconnect(onShow);
        QVERIFY(!widths.isEmpty());
        QVERIFY2(qFuzzyIsNull(widths.first()),
                 qPrintable(QStringLiteral("%1: the bar starts at %2 of %3 px").arg(QString::fromLatin1(kind.page))
                                .arg(widths.first()).arg(item(bar, QStringLiteral("background"))->width())));
        // Steps back of up to half a pixel are taken as rounding: 40.0 followed by 39.7 passes, 40
        // followed by 30 does not.
        for (int i = 1; i < widths.size(); ++i)
            QVERIFY2(widths.at(i) >= widths.at(i - 1) - 0.5, "the bar jumps back while playing");
        // The same button stops the playback. The next kind then starts with nothing playing.
        QVERIFY(click(item(entry, QStringLiteral("playButton"))));
        QVERIFY(waitFor([&] { return !shown(bar); }));
    }
}

// A contact the user creates shows "Edit" in its details, and an edit is saved.
void tst_journeys::contactEditor()
{
    QQuickItem* list = item(m_main, QStringLiteral("contactsList"));
    QVERIFY(click(item(list, QStringLiteral("createContactButton"))));
    QQuickItem* creator = nullptr;
    QVERIFY(waitFor([&] { return shown(creator = item(m_main, QStringLiteral("contactCreator"))); }));
    QVERIFY(typeText(item(creator, QStringLiteral("nameLine")), QStringLiteral("Journey Testperson")));
    // Object names such as "line" and "addButton" are not tied to one section, so they are looked
    // up inside this one.
    QQuickItem* work = item(creator, QStringLiteral("workSection"));
    QVERIFY(typeText(item(work, QStringLiteral("line")), QStringLiteral("600111222")));
    QVERIFY(click(item(work, QStringLiteral("addButton"))));
    QVERIFY(click(item(creator, QStringLiteral("createButton"))));
    QQuickWindow* ask = question(QStringLiteral("Create contact"));
    QVERIFY2(ask, "Create asked no question");
    QCOMPARE(ask->property("key").toInt(), 16);
    QVERIFY(answer(ask, true));
    QVERIFY(waitFor([] { return requestCount(QStringLiteral("POST"), QStringLiteral("/contact")) == 1; }));

    // Found through the search bar, as a user looks for it.
    QVERIFY(typeText(searchInput(), QStringLiteral("Testperson")));
    // The search makes the list refill, so the label must be found twice in a row as the same item
    // before it is used. Null means that no matching name is in sight yet.
    QQuickItem* row = settled([&]() -> QQuickItem* {
        for (QQuickItem* name : items(list, QStringLiteral("name")))
            if (shown(name) && name->property("text").toString().contains(QStringLiteral("Journey Testperson")))
                return name;
        return nullptr;
    });
    QVERIFY2(row, "the new contact is not in the list");
    QQuickItem* area = nullptr;
    // Climbs from the label and takes the contactArea of the nearest parent that has one, which is
    // the area of the same row. Searching from the list down could give the area of another
    // contact.
    for (QQuickItem* up = row; up && !area; up = up->parentItem())
        area = item(up, QStringLiteral("contactArea"));
    QVERIFY(click(area));
    QQuickItem* details = nullptr;
    QVERIFY(waitFor([&] { return shown(details = item(m_main, QStringLiteral("profileDetails"))); }));
    // A contact has one name field: the whole name.
    QQuickItem* name = nullptr;
    QVERIFY(waitFor([&] {
        name = textInputIn(item(details, QStringLiteral("nameLine")));
        return name && name->property("text").toString() == QStringLiteral("Journey Testperson");
    }));
    QVERIFY2(waitFor([&] { return shown(item(details, QStringLiteral("editButton"))); }, 3000),
             "no Edit on the user's own new contact");
    QVERIFY(click(details, QStringLiteral("editButton")));
    QVERIFY(waitFor([&] { return !name->property("readOnly").toBool(); }));
    // In edit mode nothing of the form lies under its scroll bar.
    QQuickItem* scrollBar = nullptr;
    // Finds the first scroll bar in sight at any depth. The walk goes on after that, but the first
    // find is kept.
    std::function<void(QQuickItem*)> findBar = [&](QQuickItem* parent) {
        for (QQuickItem* child : parent->childItems()) {
            if (!scrollBar && child->inherits("QQuickScrollBar") && shown(child))
                scrollBar = child;
            findBar(child);
        }
    };
    // Gives the form time to take its edit layout before positions are measured.
    QTest::qWait(100);
    findBar(details);
    // No scroll bar in sight means that nothing can lie under one, so there is nothing to check.
    if (scrollBar) {
        const qreal barLeft = scrollBar->mapToScene(QPointF(0, 0)).x();
        // Right edges are compared with the bar's left edge in scene coordinates, since the items
        // have different parents. With the bar at 380, a part that ends at 380.4 passes and one
        // that ends at 392 fails.
        for (const QString& kind : {QStringLiteral("addButton"), QStringLiteral("addLine"), QStringLiteral("nameLine")})
            for (QQuickItem* part : items(details, kind))
                if (shown(part))
                    QVERIFY2(part->mapToScene(QPointF(part->width(), 0)).x() <= barLeft + 0.5,
                             qPrintable(QStringLiteral("%1 runs under the scroll bar").arg(kind)));
    }
    QVERIFY(click(name));
    QVERIFY(keyClick(m_main, Qt::Key_End));
    QVERIFY(typeText(name, QStringLiteral("ine")));
    // typeText() clicks the field again before it types. The exact comparison therefore also
    // proves that the new letters went to the end of the name and not into its middle.
    QCOMPARE(name->property("text").toString(), QStringLiteral("Journey Testpersonine"));
    QVERIFY(click(details, QStringLiteral("saveButton")));
    // The service gives the new contact its id, so the pattern accepts any single path segment in
    // its place.
    QVERIFY(waitFor([] { return requestCount(QStringLiteral("PATCH"), QStringLiteral("/contact/[^/]+")) >= 1; }));
    QVERIFY2(waitFor([&] {
        // The new name still contains "Testperson", the text typed into the search bar, so it fits
        // that search. The longer name must be looked for, because the old one is a part of it and
        // would match too.
        for (QQuickItem* text : items(list, QStringLiteral("name")))
            if (shown(text) && text->property("text").toString().contains(QStringLiteral("Journey Testpersonine")))
                return true;
        return false;
    }),
             "the edited name does not show in the list");
}

// Every page of the main window opens and shows its content.
void tst_journeys::pages()
{
    // The directory, as a list and as a grid.
    QQuickItem* list = item(m_main, QStringLiteral("contactsList"));
    QVERIFY(shown(list));
    QVERIFY(!items(list, QStringLiteral("contactArea")).isEmpty());
    QQuickItem* grid = openPage(QStringLiteral("contactsGridButton"), QStringLiteral("contactsGrid"));
    QVERIFY2(grid, "the contact grid does not open");
    QVERIFY(waitFor([&] { return !items(grid, QStringLiteral("contactArea")).isEmpty(); }));
    QVERIFY(!shown(list));
    // The same button leads back from the grid to the list. It is clicked directly because
    // openPage() would not press the button of a page already in sight.
    QVERIFY(click(item(item(m_main, QStringLiteral("topMenuBar")), QStringLiteral("contactsGridButton"))));
    QVERIFY(waitFor([&] { return shown(list) && !shown(grid); }));

    // The call area: the own tab and the search bar.
    QVERIFY(shown(item(m_main, QStringLiteral("calls"))));
    QVERIFY(shown(item(m_main, QStringLiteral("profileTab"))));
    QVERIFY(shown(searchInput()));
    // The search bar's recent calls: a row fills the field with its number.
    QQuickItem* searchBar = item(m_main, QStringLiteral("callSearch"));
    QVERIFY2(waitFor([&] { return shown(item(searchBar, QStringLiteral("historyButton"))); }),
             "the search bar offers no recent calls");
    QVERIFY(click(item(searchBar, QStringLiteral("historyButton"))));
    QQuickItem* recent = item(searchBar, QStringLiteral("callsHistoryList"));
    // Its last row lies furthest over the panels below the call area.
    QQuickItem* recentRow = settled([&]() -> QQuickItem* {
        // Rows are numbered from 0, and the last one before the first gap is taken. settled()
        // repeats this, so a list that is still growing is not used.
        QQuickItem* last = nullptr;
        for (int i = 0; QQuickItem* row = item(recent, QStringLiteral("historyRow%1").arg(i)); ++i)
            last = row;
        return last;
    });
    QVERIFY2(recentRow, "the recent-calls list shows no call");
    // Read before the click, which closes the list, so the row may no longer be there afterwards.
    const QString recentNumber = textOf(recentRow, QStringLiteral("number"));
    QVERIFY(!recentNumber.isEmpty());
    QVERIFY(click(recentRow));
    QVERIFY(waitFor([&] { return searchInput()->property("text").toString() == recentNumber; }));
    QVERIFY(!recent->property("expanded").toBool());
    QVERIFY(click(searchInput()));
    // Select all and delete, so that the number does not stay in the search bar for the steps that
    // follow.
    QVERIFY(keyClick(m_main, Qt::Key_A, Qt::ControlModifier));
    QVERIFY(keyClick(m_main, Qt::Key_Backspace));
    QCOMPARE(searchInput()->property("text").toString(), QString());

    // The record pages, each with its entries.
    const struct {
        const char* button;
        const char* page;
    } records[] = {{"historyButton", "history"}, {"recordingsButton", "recordings"}, {"voicemailsButton", "voicemails"}};
    for (const auto& record : records) {
        QQuickItem* page = openPage(QString::fromLatin1(record.button), QString::fromLatin1(record.page));
        QVERIFY2(page, record.page);
        QVERIFY2(waitFor([&] { return shown(item(page, QStringLiteral("entry"))); }), record.page);
    }

    // Queues and a queue's details, and the callers' overview.
    QQuickItem* queues = item(m_main, QStringLiteral("queues"));
    QQuickItem* queueTitle = settled([&] { return item(queues, QStringLiteral("title")); });
    QVERIFY(queueTitle);
    QVERIFY(click(queueTitle));
    QQuickItem* details = nullptr;
    QVERIFY2(waitFor([&] { return shown(details = item(m_main, QStringLiteral("queueDetails"))); }),
             "a click on a queue shows no details");
    QVERIFY(!textOf(details, QStringLiteral("title")).isEmpty());
    // The service level is a share of the calls: at most 100%.
    QString level;
    // Figures other than the share are passed over: only a text that ends in "%" counts. The value
    // may arrive after the details are shown, hence the poll.
    QVERIFY(waitFor([&] {
        for (QQuickItem* figure : items(details, QStringLiteral("figure")))
            if (figure->property("text").toString().endsWith(QLatin1Char('%')))
                level = figure->property("text").toString();
        return !level.isEmpty();
    }));
    // chopped(1) takes off the percent sign, so "85%" is compared as 85.
    QVERIFY2(level.chopped(1).toInt() <= 100, qPrintable(QStringLiteral("service level ") + level));
    QVERIFY(click(item(queues, QStringLiteral("overviewButton"))));
    QVERIFY(waitFor([&] { return shown(item(m_main, QStringLiteral("queuesCallersOverview"))); }));

    // Chat.
    QVERIFY2(openPage(QStringLiteral("chatButton"), QStringLiteral("chat")), "the chat page does not open");

    // The organizer in its three views (it opens on the day), and the
    // schedule editor from its "+".
    QQuickItem* organizer = openPage(QStringLiteral("schedulerButton"), QStringLiteral("scheduler"));
    QVERIFY2(organizer, "the organizer does not open");
    const char* const views[] = {"dayView", "weekView", "monthView"};
    QVERIFY(waitFor([&] { return shown(item(organizer, QStringLiteral("dayView"))); }));
    // The day view is in sight at the start, so it comes last. In this order each click really
    // changes the view. Button numbers and the positions in the list of views are the same.
    for (int i : {1, 2, 0}) {
        QVERIFY(click(item(organizer, QStringLiteral("viewButton%1").arg(i))));
        QVERIFY2(waitFor([&] { return shown(item(organizer, QString::fromLatin1(views[i]))); }),
                 qPrintable(describe(item(organizer, QString::fromLatin1(views[i])))));
    }
    QVERIFY(click(item(organizer, QStringLiteral("plusButton"))));
    QQuickItem* editor = nullptr;
    QVERIFY2(waitFor([&] { return shown(editor = item(m_main, QStringLiteral("scheduleCreator"))); }),
             "the organizer's + opens no schedule editor");
    QVERIFY(shown(item(editor, QStringLiteral("applyButton"))));
    QVERIFY(click(item(editor, QStringLiteral("cancelButton"))));
    QVERIFY(waitFor([&] { return !shown(editor); }));

    // Preferences, every tab.
    QVERIFY(menuEntry(QStringLiteral("optionsItem"), QStringLiteral("preferencesEntry")));
    QQuickItem* preferences = nullptr;
    QVERIFY(waitFor([&] { return shown(preferences = item(m_main, QStringLiteral("preferences"))); }));
    // The loader stays while its loaded item changes with the tab, so the loader is kept and its
    // item is read again on each poll.
    QQuickItem* loader = item(preferences, QStringLiteral("pageLoader"));
    for (int i = 0; i < 8; ++i) {
        QVERIFY(click(item(preferences, QStringLiteral("tab%1").arg(i))));
        // The tab number has to agree as well, because right after the click the loader may still
        // hold the page of the tab before.
        QVERIFY2(waitFor([&] {
            auto* page = loader->property("item").value<QQuickItem*>();
            return page && shown(page) && preferences->property("currentTab").toInt() == i;
        }),
                 qPrintable(QStringLiteral("preferences tab %1").arg(i)));
    }
    QVERIFY(click(item(preferences, QStringLiteral("closeButton"))));
    QVERIFY(waitFor([&] { return !shown(preferences); }));
}

// About, the change of an expired password, and a question centred on the
// main window that does nothing when refused.
void tst_journeys::secondaryWindows()
{
    // The service marked the password expired: the program asks for a new one.
    QQuickWindow* password = nullptr;
    QVERIFY2(waitFor([&] {
        password = window(QStringLiteral("changePasswordWindow"));
        return password && password->isVisible();
    }, 10000),
             "an expired password asks for no new one");
    QVERIFY(QTest::qWaitForWindowExposed(password, 3000));
    // Has to differ from the password used to sign in. Both fields below get the same text.
    const QString newPassword = QStringLiteral("Journey-2%pass");
    QVERIFY(typeText(textInputIn(item(password, QStringLiteral("passwordField"))), newPassword));
    QVERIFY(typeText(textInputIn(item(password, QStringLiteral("retypeField"))), newPassword));
    QVERIFY(click(item(password, QStringLiteral("saveButton"))));
    QVERIFY(waitFor([] { return requestCount(QStringLiteral("POST"), QStringLiteral("/user/testpassword")) == 1; }));
    QVERIFY2(waitFor([&] { return !password->isVisible(); }), "the new password was not taken");
    // The window could close without the change having arrived, so the service's own state is
    // asked: the mark set to "1" before the start must now be "0".
    QVERIFY(service()->demo().locked([](ravuservice::DemoState& state) { return state.passwordExpired == QStringLiteral("0"); }));

    // About, from the HELP menu, over the main window.
    QVERIFY(menuEntry(QStringLiteral("helpItem"), QStringLiteral("aboutEntry")));
    QQuickWindow* about = nullptr;
    QVERIFY(waitFor([&] {
        about = window(QStringLiteral("aboutWindow"));
        return about && about->isVisible();
    }));
    QVERIFY(QTest::qWaitForWindowExposed(about, 3000));
    QVERIFY(waitFor([&] { return !textOf(about, QStringLiteral("licenceText")).isEmpty(); }));
    QVERIFY(click(item(about, QStringLiteral("closeButton"))));
    QVERIFY(waitFor([&] { return !about->isVisible(); }));

    // A question, centred on the window that asks; refused, it changes nothing.
    QQuickItem* history = openPage(QStringLiteral("historyButton"), QStringLiteral("history"));
    QVERIFY(history);
    // The remove button is taken from this row, so the row must have stopped being replaced first.
    QQuickItem* entry = settled([&] { return item(history, QStringLiteral("entry")); });
    QVERIFY(entry);
    QVERIFY(click(item(entry, QStringLiteral("removeButton"))));
    QQuickWindow* ask = question(QStringLiteral("Removing entry"));
    QVERIFY2(ask, "remove asked no question");
    QCOMPARE(ask->property("key").toInt(), 6);
    QVERIFY(QTest::qWaitForWindowExposed(ask, 3000));
    // Frames are compared with frames, so title bars count the same way for both windows. The
    // allowed distance is the sum of both directions: 2 px across and 2 px down still passes, 3
    // and 2 does not.
    const QPoint centre = m_main->frameGeometry().center();
    QVERIFY2((ask->frameGeometry().center() - centre).manhattanLength() <= 4,
             qPrintable(QStringLiteral("the question is at %1,%2 %3x%4, the main window's centre at %5,%6")
                            .arg(ask->x()).arg(ask->y()).arg(ask->width()).arg(ask->height())
                            .arg(centre.x()).arg(centre.y())));
    QVERIFY(answer(ask, false));
    QVERIFY(waitFor([&] { return !ask->isVisible(); }));
    // Gives a wrongly sent request time to reach the service. The pattern below covers every
    // history entry, so not one may have been deleted.
    QTest::qWait(300);
    QCOMPARE(requestCount(QStringLiteral("DELETE"), QStringLiteral("/call/history/.*")), 0);
}

#include "tst_journeys.moc"
