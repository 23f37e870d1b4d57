// Writes PNGs of the main window in each theme, its menus, the sign-in window
// (with its proxy page, and in Polish), the change-password and About
// windows, the update offer and download windows, a question on the screen,
// the contact list, grid and card with demo rows, the call area with a demo
// call and the incoming-call pop-up, and the widget gallery:
//   ravu_screenshots <folder> <gallery.qml>
// Runs inside a desktop session (scripts/screenshots starts a headless one).
#include "callstabview.h"
#include "core.h"
#include "listmodel.h"
#include "models/callmodeitem.h"
#include "models/calltab.h"
#include "models/ciditem.h"
#include "models/contactfolderitem.h"
#include "models/contactitem.h"
#include "models/deviceitem.h"
#include "models/historyitem.h"
#include "models/localchannelcontainer.h"
#include "models/messageitem.h"
#include "models/queueitem.h"
#include "models/roomtab.h"
#include "qmlsetup.h"
#include "roomstabview.h"
#include "startup.h"
#include "yodtypes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QTextStream>
#include <QTranslator>
#include <functional>

namespace {

// Labels for the file names, in the order of the numbers written to currentThemeIndex and to the
// gallery's themeIndex. The loops that use them count to 3 or 2 by hand, so a new entry also needs
// new bounds.
const char* const kThemes[] = {"dark", "light", "pink"};

// Keeps the event loop turning for at least the given time, so that animations, timers and
// rendering go on while main() waits. processEvents() returns as soon as nothing is pending, hence
// the loop; the 20 ms cap bounds one round when events keep coming, though a single slow handler
// can still overrun it.
void settle(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Waits in two stages: up to 5 seconds for the window to be exposed, then a fixed 1200 ms, so a
// window that never shows costs about 6.2 seconds.
bool waitExposed(QQuickWindow* window)
{
    QElapsedTimer clock;
    clock.start();
    while (!window->isExposed() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // let the first animations (the tip bar fading in) finish
    settle(1200);
    // Asked again after the pause, so a window that was exposed late still counts and one that was
    // covered or hidden meanwhile does not.
    return window->isExposed();
}

// Renders the window's own scene into an image and writes it; other windows lying over it do not
// appear. Written paths go to stdout and failures to stderr, so the output can be read as a list
// of the pictures made.
bool save(QQuickWindow* window, const QString& path)
{
    const QImage image = window->grabWindow();
    if (image.isNull() || !image.save(path)) {
        QTextStream(stderr) << "could not write " << path << "\n";
        return false;
    }
    QTextStream(stdout) << path << "\n";
    return true;
}

// Searches the whole object tree below root by objectName, and matches only objects that really
// are QQuickWindows. A null root or an unknown name gives null, which shoot() accepts and reports.
QQuickWindow* findWindow(QObject* root, const char* name)
{
    return root ? root->findChild<QQuickWindow*>(QLatin1String(name)) : nullptr;
}

// Shows a secondary window of the shell, waits for it and saves it.
bool shoot(QQuickWindow* window, const QString& path)
{
    // A null window counts as a failed picture, so callers can pass the result of a lookup or a
    // cast straight in.
    if (!window) {
        QTextStream(stderr) << "no window for " << path << "\n";
        return false;
    }
    window->setPosition(60, 60);
    window->show();
    window->raise();
    // The result is not used: a window that was not exposed in time is still grabbed, and save()
    // decides whether that worked. The window stays visible afterwards, so hiding it is up to the
    // caller.
    waitExposed(window);
    return save(window, path);
}

bool setCoreProperty(const char* name, const QVariant& value)
{
    // QObject::setProperty() with an undeclared name would quietly create a dynamic property that
    // no QML binding reads. Checking the meta-object first turns a renamed property into a message
    // on stderr. The callers ignore the returned value, so such a miss does not change the exit
    // code.
    if (core::instance()->metaObject()->indexOfProperty(name) < 0) {
        QTextStream(stderr) << "the state holder has no property " << name << "\n";
        return false;
    }
    return core::instance()->setProperty(name, value);
}

} // namespace

// Works in three stages, each with engines of its own: the sign-in window once per language, the
// main window with demo data, and the gallery. The state holder behind core::instance() is common
// to them all, so a stage that fills its models and flags clears them before the next one starts.
// Returns 2 for missing arguments, 1 when a main or gallery window does not load or a picture
// fails, and 0 otherwise.
int main(int argc, char** argv)
{
    // Drawn as the program draws.
    startup::applyProcessDefaults();
    // Built after applyProcessDefaults(), because Qt reads some attributes and environment
    // settings only while the application object is constructed.
    QApplication app(argc, argv);
    // Counted after the QApplication exists, since it removes the options it handles itself, such
    // as -platform and its value, from argc and argv.
    if (argc < 3) {
        QTextStream(stderr) << "usage: ravu_screenshots <folder> <gallery.qml>\n";
        return 2;
    }
    // QDir only joins paths here and creates nothing, so the folder has to exist already or each
    // save fails.
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const QString gallery = QString::fromLocal8Bit(argv[2]);
    qmlsetup::prepareApplication();
    qmlsetup::registerTypes();
    // Collects the outcome of the pictures. The updates put the new call on the left of && and ok
    // on the right; the other way round, the first failure would short-circuit the pictures after
    // it.
    bool ok = true;

    // The sign-in window as the program starts, in English and in Polish.
    for (const QString& language : {QStringLiteral("English"), QStringLiteral("Polish")}) {
        // Declared before the engine, so it is destroyed after it and the texts stay available for
        // as long as the QML lives.
        QTranslator translator;
        const bool translated = language != QLatin1String("English");
        // English is the language of the source texts here and needs no catalogue. For Polish the
        // path becomes ":/languages/languages/Polish.qm"; if it does not load, this language is
        // skipped and the run ends with 1.
        if (translated) {
            if (!translator.load(QStringLiteral(":/languages/languages/") + language + QStringLiteral(".qm"))) {
                QTextStream(stderr) << "no catalogue for " << language << "\n";
                ok = false;
                continue;
            }
            app.installTranslator(&translator);
        }
        // A new engine for each language, created after the translator is installed, so that the
        // qsTr() texts are looked up in the right language when the document loads.
        QQmlApplicationEngine engine;
        qmlsetup::setContextProperties(&engine);
        engine.load(QUrl(QStringLiteral("qrc:///ui/main.qml")));
        // A document that fails to load leaves no root objects. The null root then passes through
        // the wait and the cast below, and shoot() reports the missing window.
        QObject* root = engine.rootObjects().isEmpty() ? nullptr : engine.rootObjects().first();
        QElapsedTimer clock;
        clock.start();
        // The window may appear in this property only some time after load() returns, so events
        // are processed until it is set or 5 seconds have gone. A null root ends the loop at once.
        while (root && !root->property("authorisationWindow").value<QObject*>() && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        auto* signIn =
            root ? qobject_cast<QQuickWindow*>(root->property("authorisationWindow").value<QObject*>()) : nullptr;
        // English gives "signin.png" and Polish "signin-polish.png".
        const QString suffix = translated ? QStringLiteral("-") + language.toLower() : QString();
        ok = shoot(signIn, folder.filePath(QStringLiteral("signin%1.png").arg(suffix))) && ok;
        // The failed and proxy states are taken in English only. Each is set on the same window
        // and undone afterwards, so that the error does not show on the proxy picture.
        if (signIn && !translated) {
            signIn->setProperty("authFailed", true);
            settle(1200);
            ok = save(signIn, folder.filePath(QStringLiteral("signin-failed.png"))) && ok;
            signIn->setProperty("authFailed", false);
            QMetaObject::invokeMethod(signIn, "openConnectionSettings");
            settle(700);
            ok = save(signIn, folder.filePath(QStringLiteral("signin-proxy.png"))) && ok;
            signIn->setProperty("connectionSettings", false);
        }
        if (signIn)
            signIn->deleteLater();
        // Uninstalled before the next round, so that a later engine starts again with the source
        // texts.
        if (translated)
            app.removeTranslator(&translator);
        // Lets the events caused by the removal run while the engine still exists.
        settle(200);
    }

    {
        // rows for the ACCOUNTS and NUMBERS menus, and the brand's links
        listModel* modes = core::instance()->callModesModel();
        const char* const accounts[][2] = {{"a1", "Softphone"}, {"a2", "Desk phone"}, {"a3", "Mobile"}};
        for (int i = 0; i < 3; ++i) {
            // The label serves as both text arguments. The rows are added to the shared model
            // before the engine loads, so the menus find them from the start, and they are cleared
            // at the end of this stage.
            auto* mode = new callModeItem(QLatin1String(accounts[i][0]), QLatin1String(accounts[i][1]),
                                          QLatin1String(accounts[i][1]), modes);
            // Three different states for the three rows: a1 gets 1, a2 gets 4 and a3 gets -1.
            mode->setStatus(i == 1 ? 4 : i == 2 ? -1 : 1);
            modes->appendRow(mode);
        }
        // Has to match the id of a row above; "a1" is the Softphone.
        setCoreProperty("defaultAccountId", QStringLiteral("a1"));
        listModel* cids = core::instance()->cidModel();
        const char* const numbers[][2] = {{"0", "As profile"}, {"c1", "+48 22 123 45 67"}, {"c2", "Support line"}};
        for (int i = 0; i < 3; ++i) {
            auto* cid = new cidItem(cids);
            cid->setIdentifier(QLatin1String(numbers[i][0]));
            cid->setName(QLatin1String(numbers[i][1]));
            // Checks exactly one row, the second, so the radio group shows a selected number that
            // is not the first.
            cid->setRadioChecked(i == 1);
            cids->appendRow(cid);
        }
        QQmlApplicationEngine engine;
        qmlsetup::setContextProperties(&engine);
        QTranslator brand;
        // The brand catalogue is not installed in the application; it is only asked directly for
        // three keys in the context "BRANDING". The answers replace the values that
        // setContextProperties() gave, and must do so before load() so the first bindings already
        // see them. Without the catalogue the earlier values stay.
        if (brand.load(QStringLiteral(":/languages/languages/marovel/English.qm"))) {
            engine.rootContext()->setContextProperty(QStringLiteral("ADMINISTRATION_URL"),
                                                     brand.translate("BRANDING", "$ADMINISTRATION_URL"));
            engine.rootContext()->setContextProperty(QStringLiteral("MANUALS_URL"),
                                                     brand.translate("BRANDING", "$MANUALS_URL"));
            engine.rootContext()->setContextProperty(QStringLiteral("SUPPORT_URL"),
                                                     brand.translate("BRANDING", "$SUPPORT_URL"));
        }
        engine.load(QUrl(QStringLiteral("qrc:///ui/main.qml")));
        auto* window =
            engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
        // Nothing below can work without the main window, so the run ends here and the gallery is
        // not drawn either.
        if (!window) {
            QTextStream(stderr) << "main.qml did not load\n";
            return 1;
        }
        // Gives the shell time to create its sign-in window, which is then hidden so that it does
        // not stay open beside the main window.
        settle(500);
        if (auto* signIn = qobject_cast<QQuickWindow*>(window->property("authorisationWindow").value<QObject*>()))
            signIn->hide();
        // the window shows only for a signed-in user whose content has arrived
        setCoreProperty("authorised", true);
        setCoreProperty("contentLoaded", true);
        // A three-digit and a one-digit count, so both widths are seen; they go back to 0 at the
        // end of the stage.
        setCoreProperty("recordingNewEntries", 250);
        setCoreProperty("historyNewEntries", 3);
        // the own-profile tab with a name and a note
        setCoreProperty("ownProfileName", QStringLiteral("Anna"));
        setCoreProperty("ownProfileSurname", QStringLiteral("Kowalska"));
        setCoreProperty("ownProfileTextNote", QStringLiteral("In the office until 4 pm"));
        window->setPosition(40, 40);
        // Only a message: the pictures are still attempted, and save() decides on each of them.
        if (!waitExposed(window))
            QTextStream(stderr) << "the main window did not show\n";
        // The tip is sent again for each theme because it fades after a while, and the 700 ms
        // pause is short enough to catch it. The files are main-dark.png, main-light.png and
        // main-pink.png.
        for (int theme = 0; theme < 3; ++theme) {
            setCoreProperty("currentThemeIndex", theme);
            emit core::instance()->toolTip(QStringLiteral("Talvora is ready"), false);
            settle(700);
            ok = save(window, folder.filePath(QStringLiteral("main-%1.png").arg(QLatin1String(kThemes[theme])))) && ok;
        }
        // The first theme stays in force for the pictures that follow.
        setCoreProperty("currentThemeIndex", 0);
        settle(5500); // the tip bar fades, the menu bar shows again

        // each menu open, as a click on its label leaves it
        QObject* menuBar = window->findChild<QObject*>(QStringLiteral("mainMenuBar"));
        // The position in this list is the number written to currentMenu, so the order has to
        // follow that of the menu bar; otherwise the files get the wrong names.
        const char* const menus[] = {"options", "view", "accounts", "numbers", "help"};
        for (int index = 0; index < 5 && menuBar; ++index) {
            // The menu is chosen before the bar is expanded. From the second round on the bar is
            // already open and just moves to the next menu.
            menuBar->setProperty("currentMenu", index);
            menuBar->setProperty("expanded", true);
            settle(500);
            ok = save(window, folder.filePath(QStringLiteral("menu-%1.png").arg(QLatin1String(menus[index])))) && ok;
        }
        if (menuBar)
            menuBar->setProperty("expanded", false);

        // the connection lost: the reconnect bar over the menus
        window->setProperty("connected", false);
        settle(500);
        ok = save(window, folder.filePath(QStringLiteral("main-reconnect.png"))) && ok;
        // Restored, or the reconnect bar would appear in the later pictures too.
        window->setProperty("connected", true);

        // the directory with a few rows: the list, the grid and a contact's card
        {
            listModel* contacts = core::instance()->contactsModel();
            listModel* folders = core::instance()->ownFoldersModel();
            const char* const folderNames[] = {"FAVOURITES", "USERS", "CONTACTS"};
            for (int i = 0; i < 3; ++i) {
                // The folders get the ids "1" to "3". The second one, USERS, is highlighted, and
                // its id "2" is used again for the header row of the contact list below.
                auto* f = new contactFolderItem(QString::number(i + 1), folders);
                f->setName(QLatin1String(folderNames[i]));
                f->setHighlighted(i == 1);
                folders->appendRow(f);
            }
            // The user flag chooses between a colleague and an outside contact: it decides the
            // suffix of the row id, the group type and whether a phone number is added.
            struct Demo {
                const char* name;
                const char* surname;
                const char* note;
                int status;
                bool user;
            };
            // The rows vary on purpose: different statuses, empty notes, and two companies without
            // a surname.
            const Demo demo[] = {{"Anna", "Berg", "In the office until 16", 0, true},
                                 {"Jonas", "Lind", "On a call", 1, true},
                                 {"Maja", "Nowak", "", 8, true},
                                 {"Piotr", "Zielinski", "Back on Monday", 4, true},
                                 {"Acme Ltd", "", "Supplier", 0, false},
                                 {"Nordic Parts", "", "", 0, false}};
            // The header is an item of the same type as the contacts, marked by its folder. It is
            // appended first because the rows are appended in the order in which they should
            // appear.
            auto* header = new contactItem(contacts);
            header->setFolder(QStringLiteral("2"), QStringLiteral("USERS"));
            header->setFolderExpanded(true);
            contacts->appendRow(header);
            for (int i = 0; i < 6; ++i) {
                // Gives ids from 100 up. Anna becomes row "100_user" and Acme Ltd, at i = 4, row
                // "104_contact", while the contact id stays the bare "104"; the profile picture
                // further down relies on that number.
                const QString id = QString::number(100 + i);
                auto* row = new contactItem(id + (demo[i].user ? QStringLiteral("_user") : QStringLiteral("_contact")),
                                            contacts);
                row->setContactId(id);
                row->setGroupType(demo[i].user ? 1 : 0);
                row->setContactName(QLatin1String(demo[i].name));
                row->setContactSurname(QLatin1String(demo[i].surname));
                row->setTextNote(QLatin1String(demo[i].note));
                row->setUserStatus(demo[i].status);
                row->setExtensionNumber(QString::number(200 + i));
                row->setCallingEnable(true);
                row->setFavouriteLevel(i == 0 ? 1 : 0);
                // Users are reached by the extension alone, while the two companies also get a
                // number: for i = 4 the entry "p4" with "+46 8 555 014".
                if (!demo[i].user)
                    row->addPhoneNumber(QStringLiteral("p%1").arg(i), QStringLiteral("+46 8 555 01%1").arg(i),
                                        QStringLiteral("work"), QString());
                contacts->appendRow(row);
            }
            settle(700);
            ok = save(window, folder.filePath(QStringLiteral("contacts-list.png"))) && ok;
            // during a call: a contact's transfer button, its numbers open
            {
                // A non-empty channel id stands in for a running call, without any SIP traffic. It
                // is emptied again after the picture, so the contact grid and the pages after it
                // are drawn without a call.
                core::instance()->setCurrentChannelId(QStringLiteral("demo-channel"));
                settle(300);
                QQuickItem* transfer = nullptr;
                // Walks the visual tree depth first. View delegates hang there through
                // childItems() and need not be QObject children of the window, so findChild()
                // could miss them. It is a std::function because a lambda cannot call itself by
                // name otherwise, and once transfer is set the remaining calls return at once.
                std::function<void(QQuickItem*)> look = [&](QQuickItem* item) {
                    if (transfer || !item)
                        return;
                    // Other rows may have the same dropdown with nothing in it, so the first one
                    // with at least one entry is taken.
                    if (item->objectName() == QLatin1String("transfersDropdown") &&
                        item->property("itemsCount").toInt() > 0)
                        transfer = item;
                    for (QQuickItem* child : item->childItems())
                        look(child);
                };
                look(window->contentItem());
                if (transfer) {
                    transfer->setProperty("expanded", true);
                    settle(500);
                    ok = save(window, folder.filePath(QStringLiteral("contacts-transfer.png"))) && ok;
                    QMetaObject::invokeMethod(transfer, "hide");
                } else {
                    QTextStream(stderr) << "no contact with a transfer button\n";
                    ok = false;
                }
                core::instance()->setCurrentChannelId(QString());
                settle(300);
            }
            QObject* rootItem = window->findChild<QObject*>(QStringLiteral("rootItem"));
            QObject* grid = window->findChild<QObject*>(QStringLiteral("contactsGrid"));
            if (rootItem && grid) {
                // Untyped parameters of a QML function are QVariants to the meta-object system, so
                // the pointer is wrapped; a plain QObject* argument would not match and the call
                // would fail.
                QMetaObject::invokeMethod(rootItem, "showModule", Q_ARG(QVariant, QVariant::fromValue(grid)));
                settle(900);
                ok = save(window, folder.filePath(QStringLiteral("contacts-grid.png"))) && ok;
            }
            // Cast to QQuickItem to get at parentItem(): the module to show is the item around
            // profileDetails, not the object with that name. The history, organizer and
            // preferences pages are opened in the same way.
            auto* details = qobject_cast<QQuickItem*>(window->findChild<QObject*>(QStringLiteral("profileDetails")));
            if (rootItem && details && details->parentItem()) {
                // Selects Acme Ltd, the row with i = 4: contact id "104" and group type 0, as
                // given when the rows were made. Set before the module opens, so the card is
                // filled when it appears.
                setCoreProperty("selectedUserId", QStringLiteral("104"));
                setCoreProperty("selectedContactGroupType", 0);
                setCoreProperty("profileIsUser", false);
                setCoreProperty("profileName", QStringLiteral("Acme Ltd"));
                setCoreProperty("profileOwnerId", QString());
                QMetaObject::invokeMethod(rootItem, "showModule",
                                          Q_ARG(QVariant, QVariant::fromValue<QObject*>(details->parentItem())));
                settle(900);
                ok = save(window, folder.filePath(QStringLiteral("profile-details.png"))) && ok;
            }
            auto* organizer = qobject_cast<QQuickItem*>(window->findChild<QObject*>(QStringLiteral("scheduler")));
            if (rootItem && organizer && organizer->parentItem()) {
                // The entries are filed under the id that the organizer itself holds, as
                // addSchedule() takes the user id as its first argument.
                const QString uid = organizer->property("userId").toString();
                // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so this is the Monday of the
                // current week: on a Thursday 1 - 4 goes back 3 days, on a Sunday 1 - 7 goes back
                // 6. The entries thus fall in the week on show, whatever the day of the run.
                const QDate monday = QDate::currentDate().addDays(1 - QDate::currentDate().dayOfWeek());
                struct Entry {
                    const char* name;
                    const char* colour;
                    // The day counts from Monday as 0, and the hours count from midnight of that
                    // day. The end may pass 24 for an entry that runs into the next day, but the
                    // start must stay below 24 because it goes into a QTime.
                    int day, from, to;
                    const char* repeat;
                };
                // Covers the awkward cases: a daily repeat, two entries that overlap on Wednesday
                // from 12 to 13, and a night shift across midnight.
                const Entry entries[] = {{"Stand-up", "#4EB862", 0, 9, 10, "daily"},
                                         {"Customer visit", "#E5A50A", 1, 13, 16, "no-repeat"},
                                         {"Lunch", "#DF5957", 2, 11, 13, "no-repeat"},
                                         {"Training", "#007ACC", 2, 12, 15, "no-repeat"},
                                         {"Night shift", "#777777", 3, 22, 26, "no-repeat"}};
                int n = 0;
                for (const Entry& e : entries) {
                    const QDateTime start(monday.addDays(e.day), QTime(e.from, 0));
                    QVariantMap map;
                    map.insert(QStringLiteral("scheduleId"), QStringLiteral("shot%1").arg(++n));
                    map.insert(QStringLiteral("name"), QLatin1String(e.name));
                    map.insert(QStringLiteral("backgroundColor"), QLatin1String(e.colour));
                    map.insert(QStringLiteral("scheduleIcon"), QString());
                    map.insert(QStringLiteral("start"), start);
                    // The end is worked out as a length from the start, so hour 26 is no problem:
                    // (26 - 22) * 3600 is 14400 seconds, and the shift that begins at 22:00 ends
                    // at 02:00 the next day.
                    map.insert(QStringLiteral("end"), start.addSecs((e.to - e.from) * 3600));
                    map.insert(QStringLiteral("repeat_every_end"), QDateTime());
                    map.insert(QStringLiteral("repeat"), QLatin1String(e.repeat));
                    map.insert(QStringLiteral("repeat_every"), 1);
                    map.insert(QStringLiteral("pbx_profile_id"), QString());
                    map.insert(QStringLiteral("pbx_calendar_id"), QString());
                    QMetaObject::invokeMethod(organizer, "addSchedule", Q_ARG(QVariant, uid), Q_ARG(QVariant, map),
                                              Q_ARG(QVariant, true));
                }
                QMetaObject::invokeMethod(rootItem, "showModule",
                                          Q_ARG(QVariant, QVariant::fromValue<QObject*>(organizer->parentItem())));
                // In the order of the values written to currentView, which is set back to 0 after
                // the loop.
                const char* const views[] = {"day", "week", "month"};
                for (int view = 0; view < 3; ++view) {
                    organizer->setProperty("currentView", view);
                    // a view asks the service when it shows: the demo rows go back in
                    settle(300);
                    // Asked for after the first pause, once the view has switched; the second
                    // pause leaves time to draw before the picture.
                    QMetaObject::invokeMethod(organizer, "dateChanged");
                    settle(500);
                    ok = save(window,
                              folder.filePath(QStringLiteral("organizer-%1.png").arg(QLatin1String(views[view])))) &&
                         ok;
                }
                organizer->setProperty("currentView", 0);
            }
            QObject* creator = window->findChild<QObject*>(QStringLiteral("scheduleCreator"));
            if (rootItem && creator) {
                // A fixed hour, from 10:00 to 11:00, keeps the times in the picture the same
                // whenever the program runs; only the date moves.
                const QDateTime from(QDate::currentDate(), QTime(10, 0));
                QMetaObject::invokeMethod(creator, "init", Q_ARG(QVariant, from), Q_ARG(QVariant, from.addSecs(3600)));
                settle(700);
                ok = save(window, folder.filePath(QStringLiteral("schedule-editor.png"))) && ok;
                // and its start date's calendar, then its start minute's list, open
                for (const auto& [name, file] :
                     {std::pair<const char*, const char*>{"fromPicker", "calendar"}, {"fromMinute", "minutes"}}) {
                    QObject* opened = creator->findChild<QObject*>(QLatin1String(name));
                    // A picker that is not found is skipped without failing the run.
                    if (!opened)
                        continue;
                    opened->setProperty("expanded", true);
                    settle(500);
                    ok = save(window,
                              folder.filePath(QStringLiteral("schedule-editor-%1.png").arg(QLatin1String(file)))) &&
                         ok;
                    // Closed before the next one opens, so that each picture shows a single open
                    // list.
                    opened->setProperty("expanded", false);
                    settle(300);
                }
            }
            // the preference pages, one tab after the other
            auto* prefs = qobject_cast<QQuickItem*>(window->findChild<QObject*>(QStringLiteral("preferences")));
            if (rootItem && prefs && prefs->parentItem()) {
                QMetaObject::invokeMethod(rootItem, "showModule",
                                          Q_ARG(QVariant, QVariant::fromValue<QObject*>(prefs->parentItem())));
                // The order follows the numbers written to currentTab, and the loop bound of 8 has
                // to match the length of this list.
                static const char* const tabs[] = {"general", "notifications", "sound",      "hotkeys",
                                                   "updates", "logs",          "connection", "automation"};
                for (int tab = 0; tab < 8; ++tab) {
                    prefs->setProperty("currentTab", tab);
                    settle(600);
                    ok = save(window,
                              folder.filePath(QStringLiteral("preferences-%1.png").arg(QLatin1String(tabs[tab])))) &&
                         ok;
                }
                prefs->setProperty("currentTab", 0);
            }
            if (rootItem)
                QMetaObject::invokeMethod(rootItem, "collapseModule");
            // Lets the module close before its rows disappear from the models.
            settle(300);
            contacts->clear(true);
            folders->clear(true);
        }

        // the queues, the call history and a chat room with a few demo rows
        {
            QObject* rootItem = window->findChild<QObject*>(QStringLiteral("rootItem"));
            listModel* queues = core::instance()->queuesModel();
            // Id, name and the value for setWaitColor(); the third queue leaves the last one
            // empty, so it shows the plain look.
            const char* const queueNames[][3] = {
                {"q1", "Sales", "notice"}, {"q2", "Support", "critical"}, {"q3", "Billing", ""}};
            for (int i = 0; i < 3; ++i) {
                auto* queue = new queueItem(queues);
                queue->setIdentifier(QLatin1String(queueNames[i][0]));
                queue->setName(QLatin1String(queueNames[i][1]));
                queue->setWaitColor(QLatin1String(queueNames[i][2]));
                queue->setQueueNumber(QString::number(800 + i));
                // The figures run against each other: 3, 2 and 1 callers wait, with longest waits
                // of 40, 110 and 180. Two members are available out of 3, 4 and 5, and the third
                // queue is the one not logged in.
                queue->setWaiting(3 - i);
                queue->setWaitLongest(40 + 70 * i);
                queue->setMemberAvailable(2);
                queue->setMemberTotal(3 + i);
                queue->setIsLoggedIn(i != 2);
                queues->appendRow(queue);
            }
            setCoreProperty("queuesHeight", 140);

            auto* history = qobject_cast<QQuickItem*>(window->findChild<QObject*>(QStringLiteral("history")));
            QObject* historyList = window->findChild<QObject*>(QStringLiteral("historyList"));
            // Unlike the other demo rows, the calls go into a model made here, which is handed to
            // the list through its model property and taken off again after the picture.
            auto* calls = new listModel(new historyItem, window);
            struct Cdr {
                const char* name;
                const char* src;
                const char* dst;
                const char* direction;
                const char* disposition;
                const char* duration;
            };
            // The first record is blank because its row becomes the "Today" header. The others
            // cover both directions and four outcomes, with and without a name.
            const Cdr cdrs[] = {{"", "", "", "", "", ""},
                                {"Anna Berg", "201", "107", "IN", "ANSWER", "184"},
                                {"", "107", "+46 8 555 0101", "OUT", "NOANSWER", ""},
                                {"Jonas Lind", "202", "107", "IN", "VOICEMAIL", "35"},
                                {"", "+48 22 123 45 67", "107", "IN", "BUSY", "0"}};
            for (int i = 0; i < 5; ++i) {
                auto* cdr = new historyItem(calls);
                cdr->setIdentifier(QString::number(i));
                cdr->setIsHeader(i == 0);
                cdr->setName(i == 0 ? QStringLiteral("Today") : QLatin1String(cdrs[i].name));
                cdr->setSrcNumber(QLatin1String(cdrs[i].src));
                cdr->setDstNumber(QLatin1String(cdrs[i].dst));
                cdr->setDirection(QLatin1String(cdrs[i].direction));
                cdr->setDisposition(QLatin1String(cdrs[i].disposition));
                cdr->setDuration(QLatin1String(cdrs[i].duration));
                // arg() replaces both places of %1 with the same number, so i = 3 gives "13:23".
                cdr->setTime(QStringLiteral("1%1:2%1").arg(i));
                // Only the row of Anna Berg counts as a known contact, so both cases can be
                // compared.
                cdr->setExistsInContacts(i == 1);
                calls->appendRow(cdr);
            }
            if (rootItem && history && historyList && history->parentItem()) {
                historyList->setProperty("end", true);
                historyList->setProperty("model", QVariant::fromValue<QObject*>(calls));
                QMetaObject::invokeMethod(rootItem, "showModule",
                                          Q_ARG(QVariant, QVariant::fromValue<QObject*>(history->parentItem())));
                settle(900);
                ok = save(window, folder.filePath(QStringLiteral("history.png"))) && ok;
                historyList->setProperty("model", QVariant());
            }

            // Looked up by its C++ type as well as its name, so the tabs can be filled through the
            // class's own methods instead of properties.
            auto* tabs = window->findChild<roomsTabView*>(QStringLiteral("roomsTabsModel"));
            if (tabs) {
                for (int i = 0; i < 2; ++i) {
                    auto* room = new roomTab;
                    room->setIdentifier(QStringLiteral("room%1").arg(i));
                    room->setName(i == 0 ? QStringLiteral("Sales team") : QStringLiteral("Anna"));
                    // The condition on i lets only the first room have messages; the second just
                    // adds another tab.
                    for (int k = 0; k < 3 && i == 0; ++k) {
                        auto* line = new messageItem;
                        line->setIdentifier(QString::number(k + 1));
                        // Senders alternate: Jonas, Anna, Jonas. The names and surnames use the
                        // same test on k and have to stay in step.
                        line->setName(k % 2 ? QStringLiteral("Anna") : QStringLiteral("Jonas"));
                        line->setSurname(k % 2 ? QStringLiteral("Berg") : QStringLiteral("Lind"));
                        line->setTime(QStringLiteral("2026.01.02 10:0%1:00").arg(k));
                        // The middle message carries a link as markup, to show how one looks
                        // between two plain lines.
                        line->setContent(k == 1 ? QStringLiteral("The offer is at <a href=\"https://example.org\">"
                                                                 "https://example.org</a>")
                                                : QStringLiteral("Good morning"));
                        room->addMessage(line);
                    }
                    room->setEnd(true);
                    tabs->appendTab(room);
                }
                // Brings the room with the messages to the front, whichever tab the appending left
                // active.
                tabs->activateTab(QStringLiteral("room0"), true);
                settle(900);
                ok = save(window, folder.filePath(QStringLiteral("chat.png"))) && ok;
                tabs->clear();
            }
            if (rootItem)
                QMetaObject::invokeMethod(rootItem, "collapseModule");
            settle(300);
            queues->clear(true);
        }

        // the call area with one call up, and the pop-up of a second, ringing one
        if (auto* tabs = window->findChild<callsTabView*>(QStringLiteral("callTabsModel"))) {
            auto* up = new callTab(tabs);
            up->setId(QStringLiteral("demo-call-1"));
            up->setName(QStringLiteral("Alma Lindqvist"));
            up->setCallNumber(QStringLiteral("+46 8 123 456"));
            up->setChannelId(QStringLiteral("demo-channel-1"));
            up->setAccountId(QStringLiteral("demo-desk"));
            up->setExistsOnList(true);
            up->setCallTalkTime(83);
            up->setChannelStatus(YODTypes::ChannelUp);
            tabs->appendTabByApi(up);
            auto* ringing = new callTab(tabs);
            ringing->setId(QStringLiteral("demo-call-2"));
            ringing->setName(QStringLiteral("Piotr Nowak"));
            ringing->setCallNumber(QStringLiteral("+48 22 765 43 21"));
            ringing->setChannelId(QStringLiteral("demo-channel-2"));
            ringing->setAccountId(QStringLiteral("demo-desk"));
            ringing->setExistsOnList(true);
            ringing->setChannelStatus(YODTypes::ChannelRinging);
            // The device belongs to the ringing call's own list and repeats its channel and
            // account ids, so both describe the same call. It is in place before the tab is
            // appended.
            auto* device = new deviceItem(ringing->ringingDevices());
            device->setName(QStringLiteral("Desk phone"));
            device->setChannelId(QStringLiteral("demo-channel-2"));
            device->setAccountId(QStringLiteral("demo-desk"));
            device->setPjsipCallId(-1);
            ringing->ringingDevices()->appendRow(device);
            tabs->appendTabByApi(ringing);
            settle(500);
            ok = save(window, folder.filePath(QStringLiteral("calls.png"))) && ok;
            // The same object now sits in two models: the tabs and the incoming calls that the
            // pop-up lists. It is added after calls.png is taken, so that the pop-up comes later.
            tabs->incomingCallsModel()->appendRow(ringing);
            settle(800);
            ok = shoot(findWindow(window, "callWindow"), folder.filePath(QStringLiteral("call-window.png"))) && ok;
            // The incoming list is emptied first and with false, unlike the other models here,
            // because the tabs still hold the ringing call. Then clearExcept() with an empty list
            // drops all the tabs.
            tabs->incomingCallsModel()->clear(false);
            tabs->clearExcept({});
            settle(300);
        }

        // the update offer, the download and a question where it is asked
        if (auto* update = findWindow(window, "updateWindow")) {
            // The notes are sample HTML with a style block, headings, lists and a link, set before
            // the window shows. They are emptied again after the download pictures.
            core::instance()->setReleaseNotes(
                QStringLiteral("<html><head><style>a { color: #FF6C3C; }</style></head><body><h1>Changelog</h1>"
                               "<b>1.4.0</b><ol><li>Call recording from the call tab </li><li>Faster directory "
                               "loading </li><li>See the <a href=\"https://talvora.example/1.4\">notes</a> </li>"
                               "</ol><b>1.3.1</b><ol><li>Security fixes </li></ol></body></html>"));
            update->setProperty("newVersion", QStringLiteral("1.4.0 stable"));
            // Shown directly and not through shoot(), which would move it to 60, 60; here the
            // window keeps the position it has chosen itself.
            update->show();
            waitExposed(update);
            ok = save(update, folder.filePath(QStringLiteral("update-window.png"))) && ok;
            update->hide();
        }
        if (auto* progress = findWindow(window, "downloadUpdateProgressWindow")) {
            // No download runs: the values are written straight into the window, so the picture is
            // the same each time.
            progress->setProperty("fileSize", 1048576);
            progress->setProperty("progress", 0.37);
            progress->setProperty("kBps", 262144);
            progress->show();
            waitExposed(progress);
            // Stops after the first two themes, dark and light. The window stays open while the
            // theme changes under it.
            for (int theme = 0; theme < 2; ++theme) {
                setCoreProperty("currentThemeIndex", theme);
                settle(500);
                ok = save(progress,
                          folder.filePath(
                              QStringLiteral("download-progress-%1.png").arg(QLatin1String(kThemes[theme])))) &&
                     ok;
            }
            setCoreProperty("currentThemeIndex", 0);
            // its question, centred on it, as the whole screen shows it
            QMetaObject::invokeMethod(progress, "askToCancel");
            settle(1200);
            if (QScreen* screen = QGuiApplication::primaryScreen()) {
                const QString path = folder.filePath(QStringLiteral("message-position.png"));
                // Grabs the whole screen instead of one scene, because the position of one window
                // over another cannot be seen in save()'s picture. Where the platform allows no
                // capture the pixmap is empty, save() returns false and the run counts as failed.
                if (screen->grabWindow(0).save(path))
                    QTextStream(stdout) << path << "\n";
                else
                    ok = false;
            }
            // The message window is used again for message.png further down, so the question is
            // put away first.
            if (QObject* box = findWindow(window, "messageBoxWindow"))
                QMetaObject::invokeMethod(box, "hide");
            progress->hide();
            core::instance()->setReleaseNotes(QString());
        }

        ok =
            shoot(findWindow(window, "changePasswordWindow"), folder.filePath(QStringLiteral("change-password.png"))) &&
            ok;
        ok = shoot(findWindow(window, "aboutWindow"), folder.filePath(QStringLiteral("about.png"))) && ok;
        if (QObject* box = findWindow(window, "messageBoxWindow")) {
            // The texts go in before the window shows; they replace those left by the cancel
            // question.
            box->setProperty("header", QStringLiteral("Recordings cleaning"));
            box->setProperty("content", QStringLiteral("Are you sure that you want to remove all recordings?"));
            box->setProperty("key", 11);
            ok = shoot(qobject_cast<QQuickWindow*>(box), folder.filePath(QStringLiteral("message.png"))) && ok;
        }
        // The state holder outlives this engine, so the counts, rows and flags are put back for
        // the gallery. The flags are dropped in the reverse of the order in which they were set.
        setCoreProperty("recordingNewEntries", 0);
        setCoreProperty("historyNewEntries", 0);
        modes->clear(true);
        cids->clear(true);
        setCoreProperty("contentLoaded", false);
        setCoreProperty("authorised", false);
    }

    QQmlApplicationEngine engine;
    // The gallery is a separate document, but gets the same context properties, so its widgets
    // find the style and the state objects they find in the program.
    qmlsetup::setContextProperties(&engine);
    engine.load(QUrl::fromLocalFile(gallery));
    auto* window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow*>(engine.rootObjects().first());
    if (!window) {
        QTextStream(stderr) << "the gallery did not load\n";
        return 1;
    }
    window->show();
    waitExposed(window);
    for (int theme = 0; theme < 3; ++theme) {
        // The gallery takes its theme through a property of its own window, not through the state
        // holder as the main window does.
        window->setProperty("themeIndex", theme);
        settle(700);
        ok = save(window, folder.filePath(QStringLiteral("gallery-%1.png").arg(QLatin1String(kThemes[theme])))) && ok;
    }
    return ok ? 0 : 1;
}
