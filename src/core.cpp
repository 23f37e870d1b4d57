/*
 * Keeps the application's shared state in a single object and offers QML a set of services on top
 * of it: settings, device choice, the dial hotkey, calendar expansion and picture cropping. The
 * constructor creates the list models and the data folder; loadSettings() then fills the theme,
 * language, branch and automation lists and restores the saved choices. A typical setter ignores
 * an equal or unlisted value, updates its member, saves it where it is persistent and then emits
 * the change signal, so a directly connected handler reads the new state. Secrets take a separate
 * path through SecretStore, and the generic settings access refuses their keys.
 */
#include "core.h"

#include "automations.h"
#include "functions.h"
#include "globalshortcut.h"
#include "headset/headsetapi.h"
#include "hotkeytext.h"
#include "localnetworkserver.h"
#include "logcategories.h"
#include "machineswitch.h"
#include "secretstore.h"
#include "settings.h"
#include "startup.h"

#include "models/automationitem.h"
#include "models/avataritem.h"
#include "models/calleritem.h"
#include "models/callmodeitem.h"
#include "models/ciditem.h"
#include "models/contactfolderitem.h"
#include "models/contactitem.h"
#include "models/deviceitem.h"
#include "models/dropdownitem.h"
#include "models/fielditem.h"
#include "models/historyitem.h"
#include "models/memberitem.h"
#include "models/profileitem.h"
#include "models/queueitem.h"
#include "models/recurrence.h"
#include "models/scheduleitem.h"

#include <QCoreApplication>
#include <QProcess>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>
#include <QVector>
#include <algorithm>
#include <memory>
#include <random>

// Built on the first call and alive until static destruction. The constructor uses the application
// object, its folder and the standard paths, so the first call has to come after the application
// has been created.
core* core::instance()
{
    static core instance;
    return &instance;
}

core::core() : coreProperties(nullptr)
{
    // QML hands lists and windows to the invokables below.
    qRegisterMetaType<listModel*>();
    qRegisterMetaType<QQuickWindow*>();
    // Created with the application object rather than with core, unlike the objects below.
    markToDialShortcut = new globalShortcut(QCoreApplication::instance());
    // A copy long after the hotkey has nothing to do with it.
    m_markToDialTimer = new QTimer(this);
    m_markToDialTimer->setSingleShot(true);
    connect(m_markToDialTimer, &QTimer::timeout, this, [this] { setMarkToDialPending(false); });

    // The lists are created here, before anything can fill them: the loaders and setters further
    // down use them without testing for null.
    m_profileNumbers = new listModel(new fieldItem, this);
    m_profileMobileNumbers = new listModel(new fieldItem, this);
    m_profileWorkNumbers = new listModel(new fieldItem, this);
    m_profileHomeNumbers = new listModel(new fieldItem, this);
    m_profileCustomFields = new listModel(new fieldItem, this);
    m_profileEmails = new listModel(new fieldItem, this);
    m_profileSearchTags = new listModel(new fieldItem, this);
    m_profileAvatars = new listModel(new avatarItem, this);
    m_callModes = new listModel(new callModeItem, this);
    m_contacts = new listModel(new contactItem, this);
    m_ownFolders = new listModel(new contactFolderItem, this);
    m_ownPhoneNumbers = new listModel(new fieldItem, this);
    m_ownSchedules = new listModel(new scheduleItem, this);
    m_ownSchedulesProxy = new listModel(new scheduleItem, this);
    m_userProfiles = new listModel(new profileItem, this);
    m_allProfiles = new listModel(new profileItem, this);
    m_queues = new listModel(new queueItem, this);
    m_members = new listModel(new memberItem, this);
    m_callers = new listModel(new callerItem, this);
    m_allCallers = new listModel(new callerItem, this);
    m_cid = new listModel(new cidItem, this);
    m_callsHistory = new listModel(new historyItem, this);
    m_phoneDevices = new listModel(new deviceItem, this);
    m_inputDevices = new listModel(new dropdownItem, this);
    m_outputDevices = new listModel(new dropdownItem, this);
    m_ringingDevices = new listModel(new dropdownItem, this);
    m_languages = new listModel(new dropdownItem, this);
    m_themes = new listModel(new dropdownItem, this);
    m_branches = new listModel(new dropdownItem, this);
    m_automationList = new listModel(new automationItem, this);

    headsetApi = new HeadsetApi(this);

    m_disableUpdates =
        machineswitch::isSet(QStringLiteral("marovel"), QStringLiteral("Talvora"), QStringLiteral("disableUpdater"));

    std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> distribution(0, 2147483547);
    // The upper limit of the distribution is 100 below the largest 32-bit int (2147483647), so up
    // to 100 can be added to the base without overflow.
    m_callIdBase = distribution(generator);

    initDataPath();
}

core::~core() = default;

// Chooses the folder under which the per-user folders and cropped pictures are put. Qt builds the
// location from the organisation and application names, so these must be set before core is first
// used. With no such location the program's own folder serves, which already exists and needs no
// mkpath().
void core::initDataPath()
{
    const QString location = QStandardPaths::writableLocation(QStandardPaths::DataLocation);
    if (location.isEmpty()) {
        m_dataPath = QCoreApplication::applicationDirPath();
        return;
    }
    m_dataPath = location;
    QDir().mkpath(m_dataPath);
}

void core::setForceCalleridPbxDidId(const QString& id)
{
    if (m_forceCalleridPbxDidId == id)
        return;
    m_forceCalleridPbxDidId = id;
    emit forceCalleridPbxDidIdChanged();
}

// Looks a contact up in a hash that is rebuilt only when the list has changed. m_indexedContacts
// is a shallow copy of m_allContacts; any change to the latter detaches it, the two stop sharing
// data, and that is the sign of a stale index. An id changed inside a listed contact detaches
// nothing, so ids must stay fixed while the contact is listed. An unknown id gives nullptr.
contactItem* core::contactById(const QString& id) const
{
    if (!m_allContacts.isSharedWith(m_indexedContacts))
        rebuildContactIndex();
    return m_contactIndex.value(id);
}

// Taking the copy marks the index as current for contactById(). Null rows are left out, and of
// several contacts with the same id the first in the list wins; appendContact() keeps to the same
// rule.
void core::rebuildContactIndex() const
{
    m_indexedContacts = m_allContacts;
    m_contactIndex.clear();
    m_contactIndex.reserve(m_indexedContacts.size());
    // Without qAsConst the loop would detach the copy from m_allContacts, and each later lookup
    // would rebuild the index.
    for (contactItem* item : qAsConst(m_indexedContacts))
        if (item && !m_contactIndex.contains(item->id()))
            m_contactIndex.insert(item->id(), item);
}

// Adds a contact while keeping a current index current, so that loading many contacts with lookups
// in between does not rebuild the hash each time.
void core::appendContact(contactItem* row)
{
    // Has to be asked before the shared copy is dropped below; afterwards the answer would be
    // lost.
    const bool current = m_allContacts.isSharedWith(m_indexedContacts);
    // Letting go of the shared copy first spares the append a copy of the list.
    m_indexedContacts = QList<contactItem*>();
    m_allContacts.append(row);
    // A stale index is not repaired here. The copy stays empty while the list now has a row, so
    // the next contactById() rebuilds everything.
    if (!current)
        return;
    if (row && !m_contactIndex.contains(row->id()))
        m_contactIndex.insert(row->id(), row);
    // Sharing again tells contactById() that the index matches the list, the new row included.
    m_indexedContacts = m_allContacts;
}

// Both flags are cleared before the signals go out, so that directly connected handlers of
// cleanRequest and authorisationError already find the session closed.
void core::invalidateSession()
{
    setAuthorised(false);
    setContentLoaded(false);
    emit cleanRequest();
    emit authorisationError();
}

// Blocks the caller but keeps the program responsive. Slots run during the wait, so the caller
// must expect changed state when it returns. Zero or a negative time returns at once, without
// handling any events.
void core::processEventsFor(int milliseconds)
{
    // A local event loop that waits for events instead of spinning; Qt's
    // timers and QElapsedTimer run on the monotonic clock, so a change of the
    // wall clock neither shortens nor stretches the wait. An application
    // quit ends the wait early.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QEventLoop loop;
        // The wait is cut into slices of at most 100 ms: 250 ms takes about 100, 100 and 50. The
        // loop is the timer's context, so a shot still outstanding goes away with it.
        QTimer::singleShot(int(qMin<qint64>(100, milliseconds - clock.elapsed())), &loop, &QEventLoop::quit);
        // The timer's quit() yields 0. Once the application is quitting, exec() of a new loop
        // returns -1 immediately, which ends the wait here.
        if (loop.exec() != 0)
            return;
    }
}

// Only announces the wish to quit; ending the program is up to the receivers of the signal.
void core::quit()
{
    emit quitRequest();
}

namespace {

// Returns a reference to the one launcher in use, so that setProgramLauncher() can replace it in
// place. The default starts a detached process, which outlives this one.
core::programLauncher& currentProgramLauncher()
{
    static core::programLauncher start = [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
    return start;
}

} // namespace

// Replaces what restartProgram() uses to start the program; an empty function brings back the
// detached start.
void core::setProgramLauncher(programLauncher start)
{
    currentProgramLauncher() = start ? std::move(start) : [](const QString& program, const QStringList& arguments) {
        return QProcess::startDetached(program, arguments);
    };
}

void core::restartProgram()
{
    // The local server goes before the new process is started, so that the old one is no longer
    // there when the new one comes up. The pointer is reset because setContentLoaded() tests it.
    delete localServer;
    localServer = nullptr;
    // The new process gets no arguments, whatever this one was started with. A failed start is
    // only logged, and the program quits all the same.
    if (!currentProgramLauncher()(QCoreApplication::applicationFilePath(), QStringList()))
        qCWarning(lcCore) << "The program could not be started again";
    quit();
}

void core::clean()
{
    emit cleanRequest();
}

// Besides keeping the flag, it releases a call that was waiting for the content: the number is
// encoded into a "call ..." command and handed to the local server as if it had arrived there.
void core::setContentLoaded(bool value)
{
    qCInfo(lcCore) << "setContentLoaded";
    if (m_contentLoaded == value)
        return;
    m_contentLoaded = value;
    emit contentLoadedChanged();
    if (value && !pendingCallNumber.isEmpty()) {
        const QString command = QStringLiteral("call ") + QString::fromLatin1(percentEncode(pendingCallNumber));
        // Cleared before the command is run, so that a nested call of this method cannot dial the
        // number a second time.
        pendingCallNumber.clear();
        if (localServer)
            localServer->handleCommand(command);
    }
}

namespace {

const char kProxyPasswordKey[] = "preferences/proxyPassword";
const char kMarkToDialKey[] = "preferences/hotkeyMarkToDial";
const char kDefaultMarkToDial[] = "F3";

// Gives an empty string when the row is null or is no dropdownItem.
QString rowName(const listModel* list, int row)
{
    const auto* item = qobject_cast<const dropdownItem*>(list->getRow(row));
    return item ? item->name() : QString();
}

} // namespace

// Restores the saved state. The lists come first because the saved theme is checked against the
// number of themes. Meant to run once: themes, languages and automations are appended without
// clearing what is there.
void core::loadSettings()
{
    initThemes();
    initLanguages();
    initBranches();

    // Accounts, sound devices, the view and window keys, tones, hotkey texts
    // and switches, proxy, notifications and headset switches.
    readStoredValues();
    // The devices in use start out as the preferred ones; from then on the two sets of names are
    // separate members.
    m_currentInputDeviceName = m_preferredInputDeviceName;
    m_currentOutputDeviceName = m_preferredOutputDeviceName;
    m_currentRingingDeviceName = m_preferredRingingDeviceName;
    // An index outside the list, for example 3 with the three themes, falls back to 0.
    if (m_currentThemeIndex < 0 || m_currentThemeIndex >= m_themes->count())
        m_currentThemeIndex = 0;

    // The saved text is converted, then checked by fixHotkey(); a missing or unsuitable one ends
    // up as F3.
    const QString markToDial =
        fixHotkey(hotkeyTextFromStored(readSetting(QLatin1String(kMarkToDialKey)), QLatin1String(kDefaultMarkToDial)),
                  QLatin1String(kDefaultMarkToDial));
    m_markToDialSequence = QKeySequence::fromString(markToDial, QKeySequence::NativeText);
    setMarkToDialPending(false);
    // An empty sequence means no hotkey. The real one stays in m_markToDialSequence, so switching
    // the hotkey on later needs no new reading of the settings.
    if (markToDialShortcut)
        markToDialShortcut->setShortcut(m_hotkeyMarkToDialEnabled ? m_markToDialSequence : QKeySequence());

    // A clear-text password left by an older version moves into the store at
    // once; otherwise the store is asked when the password is first needed.
    m_proxyPasswordLoaded = false;
    m_proxyPassword.clear();
    // isValid() tests whether the key exists at all, so even an empty clear-text value is found
    // and cleared away.
    if (readSetting(QLatin1String(kProxyPasswordKey)).isValid())
        loadProxyPassword();

    // Each element is the JSON text of one automation. With nothing saved, the default converts to
    // an empty list and no rows are added.
    const QVariantList automations = readSetting(QStringLiteral("preferences/automationList"), QByteArray()).toList();
    for (const QVariant& element : qAsConst(automations)) {
        auto* item = new automationItem(m_automationList);
        item->fromJson(element.toByteArray());
        m_automationList->appendRow(item);
    }

    QRect available;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        available = screen->availableGeometry();
    // Used until a geometry has been saved: 360 by 900, centred by size. An available area of 1920
    // by 1080 gives x = 960 - 180 = 780 and y = 540 - 450 = 90.
    const QRect defaultGeometry(available.width() / 2 - 180, available.height() / 2 - 450, 360, 900);
    m_mainWindowGeometry = readSetting(QStringLiteral("main/geometry"), defaultGeometry).toRect();

    // Connected last, when the sequence and the pending state are set; a repeated connect is
    // refused by Qt::UniqueConnection instead of running hotkeysInit() twice per key press.
    if (markToDialShortcut)
        connect(markToDialShortcut, &globalShortcut::activated, this, &core::hotkeysInit, Qt::UniqueConnection);
}

// The settings keep the theme as a row number, so the order is part of the saved format: a new
// theme belongs at the end, or saved choices would point at another one.
void core::initThemes()
{
    m_themes->appendRow(new dropdownItem(tr("Dark"), m_themes));
    m_themes->appendRow(new dropdownItem(tr("Light"), m_themes));
    m_themes->appendRow(new dropdownItem(tr("Pink"), m_themes));
}

// Builds the list from the translation files in the resources, a file "German.qm" giving the row
// "German". The choice is saved by name, not by row, so added or removed translations do not shift
// it. A saved name that is not found leaves English, row 0.
void core::initLanguages()
{
    const QString saved = readSetting(QStringLiteral("main/language")).toString();
    m_languages->appendRow(new dropdownItem(QStringLiteral("English"), m_languages));
    m_currentLanguage = 0;
    const QDir folder(QStringLiteral(":/languages/languages/") + QLatin1String(startup::kBrandFolder));
    const QStringList files = folder.entryList(QDir::Files);
    for (const QString& file : files) {
        const int suffix = file.indexOf(QLatin1String(".qm"));
        if (suffix < 0)
            continue;
        const QString name = file.left(suffix);
        // English is already row 0; a file of that name would list it twice.
        if (name == QLatin1String("English"))
            continue;
        m_languages->appendRow(new dropdownItem(name, m_languages));
        if (name == saved)
            m_currentLanguage = m_languages->count() - 1;
    }
}

// Clears the list first, so it can be called again. The alpha row exists only in an alpha build,
// which is why a saved index may not fit here.
void core::initBranches()
{
    m_branches->clear(true);
    m_branches->appendRow(new dropdownItem(QStringLiteral("stable"), m_branches));
    m_branches->appendRow(new dropdownItem(QStringLiteral("beta"), m_branches));
    if (QLatin1String(startup::kBranch) == QLatin1String("alpha"))
        m_branches->appendRow(new dropdownItem(QStringLiteral("alpha"), m_branches));
    // -1 stands for "nothing saved" and leads to the search for the stable row.
    int index = readSetting(QStringLiteral("preferences/currentBranchIndex"), -1).toInt();
    if (index == -1) {
        for (int row = m_branches->count() - 1; row >= 0; --row) {
            if (rowName(m_branches, row) == QLatin1String("stable")) {
                index = row;
                break;
            }
        }
    }
    // An index of 2 saved by an alpha build is out of range in a build with two rows and becomes
    // 0, stable.
    if (index < 0 || index >= m_branches->count())
        index = 0;
    m_currentBranchIndex = index;
    m_currentBranchName = rowName(m_branches, index);
}

// The proxy password lives in the secret store. One found in clear text in
// settings.ini (written by older versions) moves there and leaves the file.
// The keyring is asked only when the password is needed (a proxy of our
// own at start, the proxy settings shown): a start without one then waits
// for no round trip to the keyring, or for its unlock prompt.
QString core::proxyPassword() const
{
    // The getter is const for its callers, while the first call fills the cached password; hence
    // the cast.
    if (!m_proxyPasswordLoaded)
        const_cast<core*>(this)->loadProxyPassword();
    return m_proxyPassword;
}

// Reads the password from the store and, where possible, moves a clear-text one out of the
// settings file.
void core::loadProxyPassword()
{
    // Set before the attempt, so that a failure is not repeated, perhaps with another unlock
    // prompt, on each call of proxyPassword().
    m_proxyPasswordLoaded = true;
    const QString key = QLatin1String(kProxyPasswordKey);
    SecretStore* store = SecretStore::instance();
    QByteArray secret;
    const SecretStore::Status status = store->readSecret(key, &secret);
    const QVariant clearText = readSetting(key);
    // The store wins over a clear-text value. Without an entry there, the clear text is used, or
    // an empty password if there is none.
    if (status == SecretStore::Status::Ok)
        m_proxyPassword = QString::fromUtf8(secret);
    else
        m_proxyPassword = clearText.toString();
    if (status == SecretStore::Status::Unavailable)
        qCWarning(lcCore).noquote() << "No protected secret storage (" + store->lastError() +
                                           "): the proxy password is not kept";
    if (!clearText.isValid())
        return;

    // The clear text may go once it is not needed any more: the store already has a password, the
    // text is empty, or it has just been written successfully. A store that cannot be reached
    // leaves it in place.
    bool moved = status == SecretStore::Status::Ok;
    if (status == SecretStore::Status::NotFound) {
        const QByteArray text = clearText.toString().toUtf8();
        moved = text.isEmpty() || store->writeSecret(key, text) == SecretStore::Status::Ok;
    }
    if (moved) {
        removeSetting(key);
        // Written out at once, so that the clear text leaves the file now and not at some later
        // save.
        syncSettings();
    } else {
        // Removing it now would lose it; it moves at a start with a store.
        qCWarning(lcCore) << "The proxy password in settings.ini stays there until a secret store is available";
    }
}

// Compares with the index each row carries, which need not be its row number. The default is
// accepted without a row, so it can be chosen even while the list is empty; the callers pass -1
// for input and -2 for output and ringing.
bool core::isDeviceIndex(const listModel* list, int index, int defaultIndex) const
{
    if (index == defaultIndex)
        return true;
    const QList<listItem*>& rows = list->rows();
    for (const listItem* row : rows) {
        const auto* device = qobject_cast<const dropdownItem*>(row);
        if (device && device->index() == index)
            return true;
    }
    return false;
}

// The folder is made before the signal, so that handlers can use it. mkdir() creates only the last
// level: the "data" folder itself must already exist. An unfit id is still taken over as the
// user's id.
void core::setOwnUserId(const QString& value)
{
    if (m_ownUserId == value)
        return;
    // The per-user caches live in a folder named after the id; an id that
    // is no plain file name gets none.
    if (isSafeFileId(value))
        QDir(m_dataPath + QStringLiteral("/data")).mkdir(value);
    else if (!value.isEmpty())
        qCWarning(lcCore) << "The user id is not fit for a folder name; nothing is cached for it";
    m_ownUserId = value;
    emit ownUserIdChanged();
}

// Shows another user's schedule. Contacts of users carry the id with a suffix, so "17" is looked
// up as "17_user". The profile fields are copied before the signal; if no contact is found they
// keep their values.
void core::setScheduleUserId(const QString& value)
{
    if (m_scheduleUserId == value)
        return;
    if (const contactItem* user = contactById(value + QStringLiteral("_user"))) {
        setProfileAvatar(user->contactAvatar());
        setProfileAvatarId(user->contactAvatarId());
        setProfileName(user->contactName());
        setProfileSurname(user->contactSurname());
        setProfileIcon(user->activeEventIcon());
        setProfileColor(user->activeEventColor());
    }
    m_scheduleUserId = value;
    emit scheduleUserIdChanged();
}

void core::setContactsListGroupChecked(int value)
{
    // Any value but 0 counts as 1, so going from 1 to 5 is no change and emits nothing.
    const int flag = value != 0 ? 1 : 0;
    if (m_contactsListGroupChecked == flag)
        return;
    m_contactsListGroupChecked = flag;
    emit contactsListGroupCheckedChanged();
}

void core::setCurrentLanguage(int value)
{
    if (m_currentLanguage == value || value < 0 || value >= m_languages->count())
        return;
    m_currentLanguage = value;
    // Saved by name because initLanguages() looks for the name.
    storeSetting(QStringLiteral("main/language"), rowName(m_languages, value));
    emit currentLanguageChanged();
}

void core::setCurrentThemeIndex(int value)
{
    if (m_currentThemeIndex == value || value < 0 || value >= m_themes->count())
        return;
    m_currentThemeIndex = value;
    storeSetting(QStringLiteral("preferences/currentThemeIndex"), value);
    emit currentThemeIndexChanged();
}

// Index and name are two views of one choice. This setter changes both and saves the index; the
// name signal is left out when the name was already set by setCurrentBranchName().
void core::setCurrentBranchIndex(int value)
{
    if (m_currentBranchIndex == value || value < 0 || value >= m_branches->count())
        return;
    m_currentBranchIndex = value;
    storeSetting(QStringLiteral("preferences/currentBranchIndex"), value);
    const QString name = rowName(m_branches, value);
    const bool nameChanged = name != m_currentBranchName;
    m_currentBranchName = name;
    emit currentBranchIndexChanged();
    // Views bound to the name follow it too.
    if (nameChanged)
        emit currentBranchNameChanged();
}

// Choosing "beta" while "stable" is current emits the name signal, then setCurrentBranchIndex(1)
// saves the index and emits only its own signal, as the name already matches. A name without a row
// is kept, with the index unchanged.
void core::setCurrentBranchName(const QString& value)
{
    if (m_currentBranchName == value)
        return;
    m_currentBranchName = value;
    emit currentBranchNameChanged();
    for (int row = 0; row < m_branches->count(); ++row) {
        if (rowName(m_branches, row) == value) {
            setCurrentBranchIndex(row);
            return;
        }
    }
}

// A device index is the device's place in the softphone's enumeration (or
// the list's default): only indices that a row of the list carries count.
void core::setCurrentInputDeviceIndex(int value)
{
    // -1 is the default of the input list; the output and ringing setters below use -2.
    if (m_currentInputDeviceIndex == value || !isDeviceIndex(m_inputDevices, value, -1))
        return;
    m_currentInputDeviceIndex = value;
    emit currentInputDeviceIndexChanged();
}

// This index and the ringing one are accessed through load() and store(), so other threads can
// read them without a lock. The signal follows the store, so handlers find the new value.
void core::setCurrentOutputDeviceIndex(int value)
{
    if (m_currentOutputDeviceIndex.load() == value || !isDeviceIndex(m_outputDevices, value, -2))
        return;
    m_currentOutputDeviceIndex.store(value);
    emit currentOutputDeviceIndexChanged();
}

void core::setCurrentRingingDeviceIndex(int value)
{
    if (m_currentRingingDeviceIndex.load() == value || !isDeviceIndex(m_ringingDevices, value, -2))
        return;
    m_currentRingingDeviceIndex.store(value);
    emit currentRingingDeviceIndexChanged();
}

// The preferred setters change the wish only; the index in use has its own setter above.
void core::setPreferredInputDeviceIndex(int value)
{
    if (m_preferredInputDeviceIndex == value || !isDeviceIndex(m_inputDevices, value, -1))
        return;
    m_preferredInputDeviceIndex = value;
    emit preferredInputDeviceIndexChanged();
}

void core::setPreferredOutputDeviceIndex(int value)
{
    if (m_preferredOutputDeviceIndex == value || !isDeviceIndex(m_outputDevices, value, -2))
        return;
    m_preferredOutputDeviceIndex = value;
    emit preferredOutputDeviceIndexChanged();
}

void core::setPreferredRingingDeviceIndex(int value)
{
    if (m_preferredRingingDeviceIndex == value || !isDeviceIndex(m_ringingDevices, value, -2))
        return;
    m_preferredRingingDeviceIndex = value;
    emit preferredRingingDeviceIndexChanged();
}

QString core::hotkeyMarkToDial() const
{
    return m_markToDialSequence.toString(QKeySequence::PortableText);
}

void core::setHotkeyMarkToDial(const QString& value)
{
    // Compared with the sequence itself, so that an equal text changes
    // nothing even while the system-wide hotkey is off.
    const QKeySequence sequence = QKeySequence::fromString(value, QKeySequence::NativeText);
    if (sequence == m_markToDialSequence)
        return;
    // Kept even while the hotkey is off, so that setHotkeyMarkToDialEnabled() can register it
    // later.
    m_markToDialSequence = sequence;
    if (m_hotkeyMarkToDialEnabled && markToDialShortcut)
        markToDialShortcut->setShortcut(sequence);
    // The counterpart of hotkeyTextFromStored() in loadSettings(); both conversions have to change
    // together.
    storeSetting(QLatin1String(kMarkToDialKey), hotkeyTextToStored(value));
    emit hotkeyMarkToDialChanged();
}

void core::setHotkeyMarkToDialEnabled(bool value)
{
    if (m_hotkeyMarkToDialEnabled == value)
        return;
    m_hotkeyMarkToDialEnabled = value;
    // Switching off registers an empty sequence, which releases the keys, and leaves
    // m_markToDialSequence for the next time it is switched on.
    if (markToDialShortcut)
        markToDialShortcut->setShortcut(value ? m_markToDialSequence : QKeySequence());
    storeSetting(QStringLiteral("preferences/hotkeyMarkToDialEnabled"), value);
    emit hotkeyMarkToDialEnabledChanged();
}

void core::setProxyPassword(const QString& value)
{
    // Goes through the getter on purpose: it loads the saved password first, so the comparison is
    // with the real value and no later load can overwrite the new one.
    if (proxyPassword() == value)
        return;
    // Set before the store is asked, so the new password works in this run even if it cannot be
    // kept.
    m_proxyPassword = value;
    const QString key = QLatin1String(kProxyPasswordKey);
    SecretStore* store = SecretStore::instance();
    const SecretStore::Status status =
        value.isEmpty() ? store->removeSecret(key) : store->writeSecret(key, value.toUtf8());
    if (status != SecretStore::Status::Ok)
        qCWarning(lcCore).noquote() << "No protected secret storage (" + store->lastError() +
                                           "): the proxy password is kept for this run only";
    // A clear-text value left by an older version must not outlive a change.
    if (readSetting(key).isValid())
        removeSetting(key);
    emit proxyPasswordChanged();
}

// Keeps copy, select all and paste from being taken: registered system-wide, these keys would no
// longer reach the other programs.
QString core::fixHotkey(const QString& hotkey, const QString& defaultHotkey) const
{
    if (hotkey == QLatin1String("Ctrl+C") || hotkey == QLatin1String("Ctrl+A") || hotkey == QLatin1String("Ctrl+V"))
        return defaultHotkey;
    return hotkey;
}

// Marks whether a copied text may still belong to the hotkey. Setting it again while it is pending
// restarts the full expiry time; clearing it stops the timer.
void core::setMarkToDialPending(bool pending)
{
    m_markToDialPending = pending;
    if (pending)
        m_markToDialTimer->start(m_markToDialExpiry);
    else
        m_markToDialTimer->stop();
}

// Start of the dial sequence: the pending mark is set, markToDialStarted goes out at once, and
// half a second later markToDialCopyDone() asks for the tray menu.
void core::hotkeysInit()
{
    // Catches an activation that is delivered after the hotkey has been switched off.
    if (!m_hotkeyMarkToDialEnabled)
        return;
    setMarkToDialPending(true);
    QTimer::singleShot(500, this, &core::markToDialCopyDone);
    // The marked text is the X11 primary selection, already there: no keys
    // are sent to the other program to make it copy.
    emit markToDialStarted();
}

void core::markToDialCopyDone()
{
    emit trayMenuOpen();
}

// Invokable services ----------------------------------------------------------

namespace {

// Settings keys that hold secrets: never through the generic QML access.
bool isSecretKey(const QString& key)
{
    // A new secret has to be added here, or readStoredValue() and storeValue() will pass it on.
    // Code in this class that handles secrets uses readSetting() directly and is not stopped by
    // this.
    return key == QLatin1String(kProxyPasswordKey) || key == QLatin1String("authorisation/refreshToken");
}

// A copy of a cropped picture larger than this is refused (pixels).
constexpr qint64 kMaxCropPixels = qint64(8192) * 8192;

} // namespace

// Looks for the object named "trayIcon" below the first root object of the QML engine. Before the
// QML is loaded, or without such an object, the message is dropped.
void core::showTrayMessage(const QString& title, const QString& text)
{
    if (!m_engine || m_engine->rootObjects().isEmpty())
        return;
    QObject* root = m_engine->rootObjects().first();
    QObject* tray = root ? root->findChild<QObject*>(QStringLiteral("trayIcon")) : nullptr;
    if (!tray)
        return;
    // The tray icon's own method takes strings; a QML function takes values.
    if (!QMetaObject::invokeMethod(tray, "showMessage", Qt::DirectConnection, Q_ARG(QString, title),
                                   Q_ARG(QString, text)))
        QMetaObject::invokeMethod(tray, "showMessage", Qt::DirectConnection, Q_ARG(QVariant, title),
                                  Q_ARG(QVariant, text));
}

// Returns an empty string for an id that is not in the list.
QString core::userProfileName(const QString& id) const
{
    for (int row = 0; row < m_allProfiles->count(); ++row) {
        const auto* profile = qobject_cast<const profileItem*>(m_allProfiles->getRow(row));
        if (profile && profile->id() == id)
            return profile->name();
    }
    return QString();
}

// A refused key returns the caller's default, so to QML it looks like a setting that was never
// saved.
QVariant core::readStoredValue(const QString& key, const QVariant& defaultValue) const
{
    if (isSecretKey(key)) {
        qCWarning(lcCore) << "Refused to read a secret through the settings access:" << key;
        return defaultValue;
    }
    return readSetting(key, defaultValue);
}

void core::storeValue(const QString& key, const QVariant& value)
{
    if (isSecretKey(key)) {
        qCWarning(lcCore) << "Refused to store a secret through the settings access:" << key;
        return;
    }
    storeSetting(key, value);
}

void core::raiseWindow(QQuickWindow* wnd)
{
    if (!wnd || wnd->windowStates().testFlag(Qt::WindowFullScreen))
        return;
    // Remembered before the hint is added, so that a window that stays on top by its own choice
    // keeps doing so after the last step.
    const Qt::WindowFlags flags = wnd->flags();
    wnd->setFlags(flags | Qt::WindowStaysOnTopHint);
    // show() alone leaves a minimised window minimised
    if (wnd->windowStates().testFlag(Qt::WindowMinimized))
        wnd->setWindowStates(wnd->windowStates() & ~Qt::WindowMinimized);
    wnd->show();
    wnd->raise();
    wnd->requestActivate();
    wnd->setFlags(flags);
}

// Compares whole tags without regard to case: "VIP" finds "vip" but not "vip2".
bool core::checkTag(const QString& value) const
{
    for (int row = 0; row < m_profileSearchTags->count(); ++row) {
        const auto* tag = qobject_cast<const fieldItem*>(m_profileSearchTags->getRow(row));
        if (tag && tag->field().compare(value, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Appends to the output list without clearing it. The same list for both is refused, because the
// loop would then walk over the rows it adds.
void core::filterSchedules(listModel* in, listModel* out, const QDateTime& startDate, const QDateTime& endDate)
{
    if (!in || !out || in == out)
        return;
    for (int row = 0; row < in->count(); ++row) {
        const auto* entry = qobject_cast<const scheduleItem*>(in->getRow(row));
        if (!entry)
            continue;
        // the row itself is tested against the window's start only
        if (!(entry->endDate() < startDate))
            out->appendRow(new scheduleItem(*entry, out));
        // Start near the window: the cap below counts only what is walked.
        std::unique_ptr<scheduleItem> current(entry->occurrenceNear(startDate));
        if (!current)
            current.reset(entry->nextOccurrence());
        // Counts every occurrence visited, also those not added, so that an endless series or a
        // very long window cannot hold up the program.
        int taken = 0;
        while (current && current->startDate() < endDate) {
            if (++taken > kMaxOccurrencesPerRow) {
                qCWarning(lcCore) << "Schedule" << entry->id() << "has too many occurrences in the window; cut short";
                break;
            }
            // One that ends exactly at the window's start is still added, while the loop condition
            // leaves out one that starts exactly at its end.
            if (!(current->endDate() < startDate))
                out->appendRow(new scheduleItem(*current, out));
            // The next occurrence is computed before reset() deletes the current one, so the
            // object is still alive during the call. The items in the output list are separate
            // copies.
            current.reset(current->nextOccurrence());
        }
    }
}

// Turns calendar entries into one map per occurrence within the range, sorted for display. Entries
// without a valid start or end, or that end before they start, are skipped; the others keep their
// extra fields, since each result is a copy of its entry.
QVariantList core::scheduleOccurrences(const QVariantList& entries, const QDateTime& rangeStart,
                                       const QDateTime& rangeEnd) const
{
    struct occurrence {
        QVariantMap map;
        QDateTime start;
        QDateTime end;
    };
    // True if the event starts in the range, ends in it, or runs across its start. For 10:00 to
    // 12:00, 11:30-13:00 and 08:00-14:00 count, while 09:00-10:00 and 12:00-13:00 only touch the
    // edge and do not.
    const auto meets = [&](const QDateTime& s, const QDateTime& e) {
        return (s >= rangeStart && s < rangeEnd) || (e > rangeStart && e <= rangeEnd) || (s < rangeStart && e > rangeStart);
    };
    QVector<occurrence> kept;
    for (const QVariant& value : entries) {
        const QVariantMap entry = value.toMap();
        const QDateTime start = entry.value(QStringLiteral("start")).toDateTime();
        QDateTime end = entry.value(QStringLiteral("end")).toDateTime();
        if (!start.isValid() || !end.isValid())
            continue;
        if (end < start) {
            qCInfo(lcCore).noquote() << "Skipping event \"" + entry.value(QStringLiteral("scheduleId")).toString() +
                                            "\" because it ends before it starts.";
            continue;
        }
        // An event without length gets one hour, so 10:00-10:00 becomes 10:00-11:00. The copies
        // below must therefore carry the new end and not the one in the entry.
        if (end == start)
            end = start.addSecs(3600);

        const QString repeat = entry.value(QStringLiteral("repeat")).toString();
        // A missing, zero or negative "repeat_every" counts as 1.
        const recurrencePeriod period =
            recurrencePeriodOf(repeat, std::max(1, entry.value(QStringLiteral("repeat_every")).toInt()));
        if (!period.isValid()) {
            if (meets(start, end)) {
                QVariantMap copy = entry;
                copy.insert(QStringLiteral("end"), end);
                kept.append({copy, start, end});
            }
            continue;
        }
        const QDateTime bound = entry.value(QStringLiteral("repeat_every_end")).toDateTime();
        // Start a little before the first occurrence that can reach the
        // range, using the longest length a period can have.
        const qint64 longest = period.days > 0 ? qint64(period.days) * 25 * 3600 * 1000
                                               : qint64(period.months) * 31 * 25 * 3600 * 1000;
        // Days are taken as 25 hours, for the day the clocks go back, and months as 31 such days.
        // Too long a period can only make the walk begin early, never skip an occurrence.
        const qint64 gap = end.msecsTo(rangeStart);
        // For a weekly event that ended 700 hours before the range, 700 / 175 = 4, less one is 3.
        // Occurrence 5 is the first to reach the range (5 * 168 = 840), so two are walked in vain.
        // The minimum limits the number before it is cast to int.
        int k = gap > 0 ? int(std::min<qint64>(gap / longest, kMaxOccurrencesPerRow * 1000LL)) - 1 : 0;
        k = std::max(k, 0);
        for (int taken = 0; taken <= kMaxOccurrencesPerRow; ++taken, ++k) {
            const occurrenceSpan span = occurrenceAt(start, end, period, k);
            // The end of the repetition is exclusive and does not apply to k = 0: the entry itself
            // counts even if the repetition ends before it. An invalid bound means no end.
            if (!span.start.isValid() || span.start > rangeEnd || (bound.isValid() && k > 0 && span.start >= bound))
                break;
            if (meets(span.start, span.end)) {
                QVariantMap copy = entry;
                copy.insert(QStringLiteral("start"), span.start);
                copy.insert(QStringLiteral("end"), span.end);
                kept.append({copy, span.start, span.end});
            }
        }
    }
    // By start, then the shorter event first; entries equal in both keep the order in which they
    // came in.
    std::stable_sort(kept.begin(), kept.end(), [](const occurrence& a, const occurrence& b) {
        if (a.start != b.start)
            return a.start < b.start;
        return a.start.msecsTo(a.end) < b.start.msecsTo(b.end);
    });
    QVariantList result;
    result.reserve(kept.size());
    for (const occurrence& item : kept)
        result.append(item.map);
    return result;
}

// Adds to what the output list already holds; updateModel2() replaces it.
void core::updateModel1(listModel* in, listModel* out, const QDateTime& startDate, const QDateTime& endDate)
{
    filterSchedules(in, out, startDate, endDate);
}

void core::updateModel2(listModel* in, listModel* out, const QDateTime& startDate, const QDateTime& endDate)
{
    // Tested here as well, although filterSchedules() refuses equal lists: by then clear() would
    // have emptied the input.
    if (!out || in == out)
        return;
    out->clear(true);
    filterSchedules(in, out, startDate, endDate);
}

void core::triggerOnce(int automationItemIndex, const QString& callerNumber, const QString& callerName,
                       const QString& did, const QString& diversion)
{
    triggerAutomationAt(automationItemIndex, callerNumber, callerName, did, diversion);
}

// One automation of this type is enough; nothing else about it is looked at.
bool core::copyToClipboardOnAnswer() const
{
    for (listItem* row : m_automationList->rows())
        if (auto* automation = qobject_cast<automationItem*>(row);
            automation && automation->actionType() == automationItem::CopyToClipboard)
            return true;
    return false;
}

// Saves a rectangle of a local picture as a new file and returns its path, or an empty string on
// any failure, each of which is logged. The cheap checks on path, size and format come before the
// picture is read.
QString core::cutImage(const QString& fileName, int x, int y, int w, int h)
{
    // A file URL or a plain absolute path; nothing from the network or the
    // resources.
    const QUrl url(fileName, QUrl::TolerantMode);
    QString source;
    if (url.isLocalFile())
        source = url.toLocalFile();
    else if (url.scheme().isEmpty() && QDir::isAbsolutePath(fileName))
        source = fileName;
    if (source.isEmpty()) {
        qCWarning(lcCore) << "cutImage: not a local picture:" << fileName;
        return QString();
    }
    // The product is taken in 64 bits: 65536 by 65536 would overflow an int and could slip under
    // the limit.
    if (w <= 0 || h <= 0 || qint64(w) * h > kMaxCropPixels) {
        qCWarning(lcCore) << "cutImage: refused rectangle" << x << y << w << h;
        return QString();
    }

    // For "photo.old.PNG" the base name is "photo", the complete suffix "old.PNG" and the format
    // "png", which gives "copy_photo.old.PNG". A name such as ".png" has an empty base name and is
    // refused.
    const QFileInfo info(source);
    const QString suffix = info.completeSuffix();
    const QByteArray format = info.suffix().toLower().toLatin1();
    if (info.baseName().isEmpty() || format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format)) {
        qCWarning(lcCore) << "cutImage: no picture format to write for" << info.fileName();
        return QString();
    }

    QImageReader reader(source);
    QImage picture;
    if (!reader.read(&picture)) {
        qCWarning(lcCore) << "cutImage: cannot read" << source << reader.errorString();
        return QString();
    }
    // The rectangle may reach beyond the picture; QImage::copy() fills the part outside with zero
    // pixels.
    const QImage copy = picture.copy(x, y, w, h);
    if (copy.isNull()) {
        qCWarning(lcCore) << "cutImage: cannot copy the rectangle";
        return QString();
    }

    // Only the file name of the picture is kept: the copy goes into the
    // data directory, never beside the source.
    QDir().mkpath(m_dataPath);
    const QString target = m_dataPath + QStringLiteral("/copy_") + info.baseName() + QLatin1Char('.') + suffix;
    // QSaveFile puts the file in place only on commit(), so a failed write leaves an earlier copy
    // of the same name untouched. The format is passed because save() has no file name here to
    // take it from.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || !copy.save(&file, format.constData()) || !file.commit()) {
        qCWarning(lcCore) << "cutImage: cannot write" << target;
        return QString();
    }
    return target;
}

void core::showToolTip(const QString& text, bool error)
{
    emit toolTip(text, error);
}

QString core::localPathFromUrl(const QString& url)
{
    // backslashes first: the URL parser would encode them
    const QUrl parsed(QString(url).replace(QLatin1Char('\\'), QLatin1Char('/')), QUrl::TolerantMode);
    const QString path = parsed.isLocalFile() ? parsed.toLocalFile() : parsed.toString();
    return QDir::fromNativeSeparators(path);
}
